#!/usr/bin/env python3
"""A web server that misbehaves on purpose, for bench_hostile. It runs as a process of its
own so that what it buffers never counts in the memory of the server measured.

    hostileserver.py PORT

/length/N   announces 200 MB and sends bytes until the client closes
/chunked/N  sends bytes without a length until the client closes
/flood/N    sends header lines without end
/stall/N    sends a head and a little of the body, then nothing
"""
import socket
import sys
import threading

CHUNK = b"<p>" + b"x" * 65530 + b"</p>"


def answer(conn):
    try:
        request = b""
        while b"\r\n\r\n" not in request:
            data = conn.recv(4096)
            if not data:
                return
            request += data
        kind = request.split(b" ", 2)[1].split(b"/")[1]
        if kind == b"length":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 209715200\r\n\r\n")
            while True:
                conn.sendall(CHUNK)
        elif kind == b"chunked":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n")
            while True:
                conn.sendall(CHUNK)
        elif kind == b"flood":
            conn.sendall(b"HTTP/1.1 200 OK\r\n")
            lines = (b"X-Filler: " + b"f" * 100 + b"\r\n") * 600
            while True:
                conn.sendall(lines)
        else:
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + b"s" * 1000)
            conn.recv(1)  # until the client closes
    except OSError:
        pass
    finally:
        conn.close()


def main():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", int(sys.argv[1])))
    listener.listen(64)
    print("ready", flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=answer, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    main()
