// Rendering a page in the headless browser against a plain fetch of the same page: time
// per page and the browser's peak memory (proportional set size of all its processes).
// Goal: under 2 s and 300 MB per rendered test page.
#include "support/httpserver.h"

#include "net/browserrender.h"
#include "net/httpsession.h"
#include "net/httptransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using Response = pwtest::ScriptedHttpServer::Response;

namespace {

// Five rounds per page; after sorting, index kRounds / 2 (2) is the median and the last entry is
// the maximum.
constexpr int kRounds = 5;

Response html(const QByteArray &body)
{
    Response r;
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    r.body = body;
    return r;
}

// The proportional set size, in KB, of `root` and every process below it.
qint64 treePssKb(pid_t root)
{
    // Maps each process id under /proc to its parent's id, so the tree below `root` can be found
    // by walking upward.
    QHash<int, int> parentOf;
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(u"/proc/"_s + entry + u"/stat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command name sits in parentheses and may hold blanks, so fields start two bytes
        // after the last ')'. fields[0] is the state and fields[1] the parent id.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parentOf.insert(entry.toInt(), fields[1].toInt());
    }
    qint64 total = 0;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        int p = it.key();
        // Climbs the parents until it reaches `root`, init (1) or an id not in the map (value 0).
        // `root` itself matches at once. With 300→200→100 and root 100, pid 300 is counted.
        while (p > 1 && p != root)
            p = parentOf.value(p, 0);
        if (p != root)
            continue;
        QFile rollup(u"/proc/%1/smaps_rollup"_s.arg(it.key()));
        // Processes that ended or cannot be read since the scan are skipped.
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        // Only the "Pss:" total line matches, not "Pss_Anon:" and the like. "Pss:   1234 kB"
        // yields 1234.
        for (const QByteArray &l : rollup.readAll().split('\n')) {
            if (l.startsWith("Pss:"))
                total += l.mid(4).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return total;
}

struct Figures
{
    qint64 resultMs = 0; // until the document is in
    qint64 ms = 0;       // until every process of the render is gone
    qint64 peakKb = 0;
};

Figures renderOnce(const QString &url)
{
    pw::net::BrowserRender render;
    QEventLoop loop;
    bool ok = false;
    Figures f;
    // The result only records success and time. The loop ends on browserEnded instead, so `ms`
    // also covers the browser's teardown.
    QObject::connect(&render, &pw::net::BrowserRender::finished, &loop, [&](const pw::net::RenderResult &r) {
        ok = r.succeeded;
        f.resultMs = r.elapsedMs;
    });
    QObject::connect(&render, &pw::net::BrowserRender::browserEnded, &loop, &QEventLoop::quit);
    QTimer sampler;
    // Every 25 ms the whole tree under the guard process is measured and the largest sum kept.
    // Peaks shorter than the interval can be missed.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (render.guardPid() > 0)
            f.peakKb = std::max(f.peakKb, treePssKb(render.guardPid()));
    });
    pw::net::RenderRequest request;
    request.url = url;
    QElapsedTimer clock;
    clock.start();
    render.start(request);
    // Started after render.start so the first samples can already find the guard process.
    sampler.start(25);
    loop.exec();
    f.ms = clock.elapsed(); // until every process of the render is gone
    // A failed render is reported but its times still enter the median.
    if (!ok)
        std::fprintf(stderr, "render of %s failed\n", qPrintable(url));
    return f;
}

double fetchOnceMs(pw::net::HttpSession &session, const QString &url)
{
    pw::net::HttpTransfer transfer(session);
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    pw::net::HttpRequest request;
    request.url = url;
    // The response is ignored; only the time to completion matters.
    transfer.start(request, [&loop](pw::net::HttpResponse &) { loop.quit(); });
    loop.exec();
    // Nanoseconds turned into fractional milliseconds, since a local fetch can take well under one
    // millisecond.
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Nothing is measured unless both the browser and the guard program are found.
    if (pw::net::findBrowser({}).isEmpty() || pw::net::renderGuardProgram().isEmpty()) {
        std::printf("no browser or no guard program: nothing measured\n");
        return 1;
    }
    pwtest::ScriptedHttpServer web;
    web.setResponse("/inline", html("<html><body><h1 id=n></h1><p id=p></p><script>document.getElementById('n')."
                                    "textContent = 'Kettle'; document.getElementById('p').textContent = 'Price 19.99';"
                                    "</script></body></html>"));
    // The list is filled only after the load event and a second request to /d. The document time
    // thus includes a script-driven fetch.
    web.setResponse("/json", html("<html><body><ul id=l></ul><script>addEventListener('load', () => fetch('/d')."
                                  "then(r => r.json()).then(a => a.forEach(t => { const li = document.createElement"
                                  "('li'); li.textContent = t; document.getElementById('l').append(li); })));"
                                  "</script></body></html>"));
    Response data;
    data.headers = {{"Content-Type", "application/json"}};
    data.body = R"(["Kettle 24.99", "Toaster 39.00", "Grill 89.00"])";
    web.setResponse("/d", data);

    pw::net::HttpSession session;
    std::printf("%d rounds per page\n", kRounds);
    for (const QString &path : {u"/inline"_s, u"/json"_s}) {
        const QString url = web.url(path);
        QList<qint64> times;
        QList<qint64> results;
        qint64 peak = 0;
        for (int i = 0; i < kRounds; ++i) {
            const Figures f = renderOnce(url);
            times.append(f.ms);
            results.append(f.resultMs);
            peak = std::max(peak, f.peakKb);
        }
        std::sort(times.begin(), times.end());
        std::sort(results.begin(), results.end());
        // Unlike the render figures, the plain fetch is an average of kRounds runs, not a median.
        double plain = 0;
        for (int i = 0; i < kRounds; ++i)
            plain += fetchOnceMs(session, url);
        // Peak KB is divided by 1024 with integer division, so 307,199 KB prints as 299 MB.
        std::printf("%-8s rendered: document in %lld ms, browser gone %lld ms (median; max %lld), peak %lld MB; "
                    "plain fetch: %.1f ms\n",
                    qPrintable(path), qlonglong(results[kRounds / 2]), qlonglong(times[kRounds / 2]),
                    qlonglong(times.last()), qlonglong(peak / 1024), plain / kRounds);
    }
    return 0;
}
