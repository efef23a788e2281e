#!/usr/bin/env python3
"""Kills the real wardserv with SIGKILL at random moments of its retrieval runs, starts it
again, and checks what it left on disk.

    bench/sigkill_loop.py BUILD_DIR [--kills 30] [--pages 300] [--seed N]

wardserv runs headless in a home of its own and retrieves a few hundred pages from a
small HTTP server in this script, pages that change between runs (new Last-Modified, new
size, some with highlighting, keywords or KeepOne). A small link client of its own, on
127.0.0.1, starts each run with "GETALL" and records every edit and inbox update it is
told. After each kill, before the next start, the script counts:

- torn files: URL List, WebBox, reports index and log files that are not whole, page
  files and stored copies without their last line;
- WebBox records whose page file is missing;
- edit-update values the client was told that the URL List file does not hold, and
  inbox updates whose record is not in the WebBox;
- temporary files of atomic writes. They are then dated back two minutes, as a later
  restart would find them, and counted again once the next server has started (removing
  them is the start-up cleanup's work).

It prints the figures and exits with 1 when any of the first three is not 0. Not part of
the test suite: a run takes a few minutes.
"""
import argparse
import email.utils
import http.server
import os
import random
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

LISTS = ["Alpha", "Beta", "Gamma"]
TEMP_NAME = re.compile(r"\.[A-Za-z0-9]{6}$")
DATE_TIME = re.compile(r"^\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM)$")
END_OF_PAGE = b"<p>end of page</p>"
URL_KEYS = ["Description", "URL", "Last Modified", "Size", "Username", "Password", "KeepOne",
            "SizePriority", "Highlighting", "Delay", "TimeOut", "HighlightColor", "KeywordColor",
            "Keywording", "KeywordsToHighlight", "WordChecked", "CaseSensitive", "SizeThreshold"]
WEBBOX_KEYS = ["Description", "URL", "Last Modified", "Size", "File Location", "Date/Time", "Read"]


# ---- The web server: pages that change with each generation ----------------------------

class Pages:
    generation = 0


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        match = re.fullmatch(r"/p(\d+)\.html", self.path)
        if not match:
            self.send_error(404)
            return
        n = int(match.group(1))
        g = Pages.generation
        random_delay = random.Random(n * 7919 + g).uniform(0.02, 0.15)
        time.sleep(random_delay)
        lines = [b"<html><head><title>Page %d</title></head><body>" % n,
                 b"<p>Page %d, generation %d: news of the day.</p>" % (n, g)]
        # The size moves by more than the threshold from one generation to the next, never
        # by half (size protection would refuse the page).
        for i in range(6 + (n + g) % 4):
            lines.append(b"<p>Paragraph %d of page %d, generation %d. %s</p>"
                         % (i, n, g, b"x" * (120 + (n * 31 + g * 17 + i) % 200)))
        lines.append(END_OF_PAGE)
        lines.append(b"</body></html>")
        body = b"\r\n".join(lines) + b"\r\n"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", email.utils.formatdate(1_700_000_000 + g * 3600, usegmt=True))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class PageServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a killed server leaves its connections reset: nothing to report


# ---- The home and its files --------------------------------------------------------------

def write_settings(config, names):
    folder = os.path.join(config, "Norvane")
    os.makedirs(folder, exist_ok=True)
    lines = ["[Defaults]", "Threads=10", "Reporting=On", "System Tray=Off", "TrayClose=Off", "",
             "[Reports]", "Count=1", "0=All WebBoxes", "",
             "[WebBoxes]", "Count=%d" % len(names)]
    lines += ["%d=%s" % (i, name) for i, name in enumerate(names)]
    with open(os.path.join(folder, "Pagewarden.ini"), "w") as f:
        f.write("\n".join(lines) + "\n")


def write_url_list(data_dir, name, urls):
    folder = os.path.join(data_dir, name)
    os.makedirs(folder, exist_ok=True)
    out = ["Pagewarden URL List file.", "Norvane Software's Pagewarden", "URL List: " + name, ""]
    for n, url in urls:
        values = ["Page %d" % n, url, "*", "*", "", "",
                  "TRUE" if n % 4 == 0 else "FALSE", "FALSE",
                  "TRUE" if n % 3 == 0 else "FALSE", "60", "30", "clYellow", "clRed",
                  "TRUE" if n % 7 == 0 else "FALSE", "news generation", "FALSE", "FALSE", "500"]
        out.append("[ENTRY]")
        out += ["%s=%s" % (k, v) for k, v in zip(URL_KEYS, values)]
    with open(os.path.join(folder, name + ".lst"), "w", newline="") as f:
        f.write("\r\n".join(out) + "\r\n")


def value(line):
    return line.split("=", 1)[1] if "=" in line else line


def read_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    return data, data.decode("utf-8", "replace").splitlines()


def check_url_list(path, problems):
    """The list's entries by lower-cased URL (the first of each); counts a torn file."""
    data, lines = read_lines(path)
    entries = {}
    if not data.endswith(b"\r\n") or (len(lines) - 4) % 19 != 0 or b"\0" in data:
        problems.append("torn URL List " + path)
        return entries
    for i in range(4, len(lines), 19):
        keys = [line.split("=", 1)[0] for line in lines[i + 1:i + 19]]
        if lines[i] != "[ENTRY]" or keys != URL_KEYS:
            problems.append("torn URL List %s at line %d" % (path, i + 1))
            return entries
        url = value(lines[i + 2]).lower()
        entries.setdefault(url, (value(lines[i + 3]), value(lines[i + 4])))
    return entries


def check_webbox(path, problems):
    """The WebBox's records as (URL, File Location, Date/Time); counts a torn file."""
    data, lines = read_lines(path)
    records = []
    if not data.endswith(b"\r\n") or (len(lines) - 4) % 8 != 0:
        problems.append("torn WebBox " + path)
        return records
    for i in range(4, len(lines), 8):
        keys = [line.split("=", 1)[0] for line in lines[i + 1:i + 8]]
        record = [value(line) for line in lines[i + 1:i + 8]]
        if (lines[i] != "[URL]" or keys != WEBBOX_KEYS or not DATE_TIME.match(record[5])
                or record[6] not in ("True", "False")):
            problems.append("torn WebBox %s at line %d" % (path, i + 1))
            continue
        records.append((record[1], record[4], record[5]))
    return records


def check_reports_index(path, problems):
    if not os.path.exists(path):
        return
    data, lines = read_lines(path)
    if not data.endswith(b"\r\n") or len(lines) % 4 != 0:
        problems.append("torn reports index")
        return
    for i in range(0, len(lines), 4):
        if lines[i] != "[ENTRY]" or not lines[i + 1].startswith("DateTime=") \
                or not lines[i + 2].startswith("URLList=") or not lines[i + 3].startswith("FileLocation="):
            problems.append("torn reports index at line %d" % (i + 1))
            return


def check_log(path, problems):
    if not os.path.exists(path):
        return
    data, lines = read_lines(path)
    if data and not data.endswith(b"\r\n"):
        problems.append("torn log")
    for line in lines:
        if " AM " not in line and " PM " not in line:
            problems.append("torn log line: " + line[:80])


def has_whole_page(path):
    with open(path, "rb") as f:
        data = f.read()
    return END_OF_PAGE in data and data.endswith(b"\r\n")


def temporary_files(home):
    found = []
    for folder, _, files in os.walk(home):
        found += [os.path.join(folder, f) for f in files if TEMP_NAME.search(f)]
    return found


class Findings:
    def __init__(self):
        self.torn = []
        self.missing_pages = []
        self.untold_values = []  # told but not on disk
        self.untold_records = []
        self.temps_after_kill = set()
        self.temps_after_start = set()  # left by a kill, still there once the next server started
        self.orphans = 0
        self.values_told = 0
        self.records_told = 0


def check_disk(home, told_edits, told_records, findings):
    data_dir = os.path.join(home, "webdata")
    for name in LISTS:
        folder = os.path.join(data_dir, name)
        entries = check_url_list(os.path.join(folder, name + ".lst"), findings.torn)
        webbox = os.path.join(folder, name + ".wbx")
        records = check_webbox(webbox, findings.torn) if os.path.exists(webbox) else []
        named = set()
        for url, location, _ in records:
            named.add(location)
            if not os.path.exists(location):
                findings.missing_pages.append(location)
            elif not has_whole_page(location):
                findings.torn.append("torn page " + location)
        for f in os.listdir(folder):
            path = os.path.join(folder, f)
            if f.endswith(".tmp") and not has_whole_page(path):
                findings.torn.append("torn stored copy " + path)
            if not (f.endswith((".lst", ".wbx", ".tmp", ".lock")) or TEMP_NAME.search(f)) and path not in named:
                findings.orphans += 1
        for (list_name, url), (lm, size) in told_edits.items():
            if list_name == name and entries.get(url.lower()) != (lm, size):
                findings.untold_values.append("%s %s: told %s/%s, on disk %s" % (name, url, lm, size,
                                                                              entries.get(url.lower())))
        for (list_name, url), location in told_records.items():
            if list_name == name and location not in named:
                findings.untold_records.append(location)
    check_reports_index(os.path.join(home, "reports", "reports.dir"), findings.torn)
    check_log(os.path.join(home, "logdata", "error.log"), findings.torn)


# ---- The link client ---------------------------------------------------------------------

class LinkClient:
    """Records what the server says: run state, and every edit and inbox update."""

    def __init__(self, port):
        self.sock = None
        deadline = time.time() + 20
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=1)
                break
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.05)
        self.sock.settimeout(None)
        self.lock = threading.Lock()
        self.lines = []
        self.edits = {}  # (list, URL) -> (Last Modified, Size), the last told
        self.records = {}  # (list, URL) -> File Location, the last told
        self.closed = threading.Event()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        buffer = b""
        block = None
        try:
            while True:
                data = self.sock.recv(65536)
                if not data:
                    break
                buffer += data
                while b"\n" in buffer:
                    raw, buffer = buffer.split(b"\n", 1)
                    line = raw.decode("utf-8", "replace")
                    with self.lock:
                        self.lines.append(line)
                        if line in ("BEGINEDITUPDATE", "BEGININBOXUPDATE"):
                            block = [line]
                        elif block is not None and line in ("ENDEDITUPDATE", "ENDINBOXUPDATE"):
                            body = [b.strip() for b in block[1:]]
                            if line == "ENDEDITUPDATE" and len(body) >= 4:
                                self.edits[(body[0], body[1])] = (body[2], body[3])
                            elif line == "ENDINBOXUPDATE" and len(body) >= 8:
                                self.records[(body[0], body[2])] = body[6]
                            block = None
                        elif block is not None:
                            block.append(line)
        except OSError:
            pass
        self.closed.set()

    def send(self, line):
        self.sock.sendall(line.encode() + b"\n")

    def count(self, line):
        with self.lock:
            return self.lines.count(line)

    def wait_for(self, line, timeout, at_least=1):
        deadline = time.time() + timeout
        while self.count(line) < at_least:
            if time.time() > deadline:
                return False
            time.sleep(0.01)
        return True

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


# ---- The loop ------------------------------------------------------------------------------

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_server(wardserv, env, log):
    return subprocess.Popen([wardserv], env=env, stdout=log, stderr=log)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--kills", type=int, default=30)
    parser.add_argument("--pages", type=int, default=300)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()
    random.seed(args.seed)
    wardserv = os.path.abspath(os.path.join(args.build, "bin", "wardserv"))
    if not os.access(wardserv, os.X_OK):
        sys.exit("no wardserv in %s/bin: build first" % args.build)

    web = PageServer(("127.0.0.1", 0), PageHandler)
    threading.Thread(target=web.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % web.server_address[1]

    root = tempfile.mkdtemp(prefix="pw-sigkill-")
    home = os.path.join(root, "home")
    for sub in ("home", "config", "data", "runtime"):
        os.makedirs(os.path.join(root, sub))
    os.chmod(os.path.join(root, "runtime"), 0o700)
    port = free_port()
    env = dict(os.environ, PAGEWARDEN_HOME=home, XDG_CONFIG_HOME=os.path.join(root, "config"),
               XDG_DATA_HOME=os.path.join(root, "data"), XDG_RUNTIME_DIR=os.path.join(root, "runtime"),
               PAGEWARDEN_PORT=str(port), QT_QPA_PLATFORM="offscreen")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    write_settings(os.path.join(root, "config"), LISTS)
    per_list = args.pages // len(LISTS)
    for i, name in enumerate(LISTS):
        write_url_list(os.path.join(home, "webdata"), name,
                       [(n, "%s/p%d.html" % (base, n)) for n in range(i * per_list, (i + 1) * per_list)])
    log = open(os.path.join(root, "wardserv.log"), "wb")
    print("sigkill loop: %d pages in %d lists, seed %d, home %s" % (per_list * len(LISTS), len(LISTS),
                                                                   args.seed, root))

    # A first run to its end, ended cleanly, tells how long a run takes. Each killed server
    # then does one run, so every URL is told at most one value before the kill.
    server = start_server(wardserv, env, log)
    client = LinkClient(port)
    client.wait_for("TRANSFERACTIVE FALSE", 20)
    started = time.time()
    client.send("GETALL")
    if not client.wait_for("ABORTING FALSE", 600):
        sys.exit("the first run did not end")
    run_seconds = time.time() - started
    print("a whole run takes %.1f s" % run_seconds)
    client.close()
    server.send_signal(signal.SIGTERM)
    server.wait(60)

    findings = Findings()
    kills = 0
    attempts = 0
    while kills < args.kills:
        attempts += 1
        Pages.generation += 1
        server = start_server(wardserv, env, log)
        client = LinkClient(port)
        if not client.wait_for("TRANSFERACTIVE FALSE", 20) and not client.wait_for("TRANSFERACTIVE TRUE", 1):
            sys.exit("wardserv did not greet")
        findings.temps_after_start.update(temporary_files(home))
        started = time.time()
        client.send("GETALL")
        client.wait_for("TRANSFERACTIVE TRUE", 20)
        time.sleep(random.uniform(0.02, 0.95) * run_seconds)
        during_run = client.count("ABORTING FALSE") == 0
        server.send_signal(signal.SIGKILL)
        server.wait()
        client.closed.wait(5)
        client.close()
        if during_run:
            kills += 1
        with client.lock:
            told_edits = dict(client.edits)
            told_records = dict(client.records)
        findings.values_told += len(told_edits)
        findings.records_told += len(told_records)
        check_disk(home, told_edits, told_records, findings)
        temps = temporary_files(home)
        findings.temps_after_kill.update(temps)
        for t in temps:  # as a restart a few minutes later finds them
            stamp = time.time() - 120
            os.utime(t, (stamp, stamp))
        print("kill %d after %.2f s%s: %d values and %d records told, %d temporary files"
              % (attempts, time.time() - started, "" if during_run else " (after the run)", len(told_edits),
                 len(told_records), len(temps)))

    # One more start: what the last kill left must be gone too.
    server = start_server(wardserv, env, log)
    client = LinkClient(port)
    client.wait_for("TRANSFERACTIVE FALSE", 20)
    findings.temps_after_start.update(temporary_files(home))
    client.close()
    server.send_signal(signal.SIGTERM)
    server.wait(30)

    after_last = Findings()
    check_disk(home, {}, {}, after_last)
    print()
    print("kills during runs:                          %d (of %d kills)" % (kills, attempts))
    # A damaged file stays damaged: each is counted once, however many checks saw it.
    print("torn files:                                 %d" % len(set(findings.torn)))
    print("records pointing at missing page files:     %d" % len(set(findings.missing_pages)))
    print("edit values told but not on disk:           %d (of %d told)" % (len(findings.untold_values),
                                                                          findings.values_told))
    print("inbox records told but not in the WebBox:   %d (of %d told)" % (len(findings.untold_records),
                                                                          findings.records_told))
    print("temporary files left by the kills:          %d" % len(findings.temps_after_kill))
    print("temporary files left after the next start:  %d" % len(findings.temps_after_start))
    print("page files that no record names, at the end: %d" % after_last.orphans)
    for line in (findings.torn + findings.missing_pages + findings.untold_values + findings.untold_records)[:20]:
        print("  " + line)
    bad = findings.torn or findings.missing_pages or findings.untold_values or findings.untold_records
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
