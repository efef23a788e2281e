// Retrieval runs over 1,000 and 10,000 pages of about 20 KB served by nginx on loopback,
// with ten slots: first every page is new, then every page is unchanged. The same URLs
// fetched by curl with ten parallel transfers, in the same invocation, are the reference;
// the run of 10,000 pages is compared with the run of 1,000 for linearity.
#include "support/nginxserver.h"
#include "support/urlentries.h"

#include "server/engine/clientlink.h"
#include "server/engine/runengine.h"
#include "store/dialup.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/urllist.h"
#include "store/webbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPageBytes = 20 * 1024;

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakRssKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QByteArray pageBody(int n)
{
    QByteArray body = "<html><head><title>Page " + QByteArray::number(n) + "</title></head><body>\n";
    int paragraph = 0;
    while (body.size() < kPageBytes - 100) {
        body += "<p>Paragraph " + QByteArray::number(paragraph++) + " of page " + QByteArray::number(n)
                + ": the quick brown fox jumps over the lazy dog, again and again.</p>\n";
    }
    return body + "</body></html>\n";
}

struct Figures
{
    double wall = 0;
    double cpu = 0;
};

void print(QTextStream &out, const QString &what, int pages, const Figures &f)
{
    out << what.leftJustified(44)
        << u"%1 pages/s  wall %2 s  cpu %3 s  (%4 ms cpu/page)"_s.arg(pages / f.wall, 0, 'f', 0)
               .arg(f.wall, 0, 'f', 3)
               .arg(f.cpu, 0, 'f', 3)
               .arg(f.cpu * 1000 / pages, 0, 'f', 3)
        << Qt::endl;
}

struct SizeFigures
{
    Figures curl;
    Figures allNew;
    Figures unchanged;
    bool counted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);

    const QString curl = QStandardPaths::findExecutable(u"curl"_s);
    if (curl.isEmpty()) {
        out << "bench_retrieval: curl is needed (scripts/install-deps.sh installs it)" << Qt::endl;
        return 1;
    }

    QTemporaryDir temp;
    pwtest::NginxServer server;
    if (!server.isRunning()) {
        out << "bench_retrieval: nginx did not start" << Qt::endl;
        return 1;
    }
    constexpr int kMostPages = 10000;
    for (int i = 0; i < kMostPages; ++i)
        server.put(u"p%1.html"_s.arg(i), pageBody(i));
    const QString base = server.url(u"p"_s);

    qputenv("PAGEWARDEN_HOME", QFile::encodeName(temp.path() + u"/home"_s));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp.path() + u"/config"_s));
    auto store = pw::paths::openSettings();
    pw::Settings settings = pw::settings::load(*store, pw::EmptyPhoneBook());
    settings.threadCount = 10;
    // curl opens ten connections to the one server: so may the slots here. The default
    // of two is measured once more below.
    settings.hostLimit = 10;

    pw::server::NoClientLink link;
    pw::server::RunEngine engine(link);
    engine.setSettings(settings);
    auto runOnce = [&](const QString &list) {
        QSignalSpy finished(&engine, &pw::server::RunEngine::runFinished);
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        QElapsedTimer timer;
        timer.start();
        engine.queueList(list);
        finished.wait(1800000);
        return Figures{timer.elapsed() / 1000.0, cpuSeconds(RUSAGE_SELF) - cpuBefore};
    };

    QMap<int, SizeFigures> bySize;
    for (const int pages : {1000, kMostPages}) {
        SizeFigures &f = bySize[pages];
        // curl, ten transfers at a time, bodies thrown away.
        const QString curlConfig = temp.path() + u"/curl%1.cfg"_s.arg(pages);
        {
            QFile file(curlConfig);
            file.open(QIODevice::WriteOnly);
            for (int i = 0; i < pages; ++i)
                file.write("url = \"" + (base + QString::number(i)).toUtf8() + ".html\"\noutput = \"/dev/null\"\n");
        }
        {
            const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
            QElapsedTimer timer;
            timer.start();
            QProcess run;
            run.start(curl, {u"--parallel"_s, u"--parallel-max"_s, u"10"_s, u"-s"_s, u"-K"_s, curlConfig});
            run.waitForFinished(-1);
            f.curl = {timer.elapsed() / 1000.0, cpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
            if (run.exitCode() != 0)
                out << "curl exited with " << run.exitCode() << Qt::endl;
        }

        // The engine, in a data home of its own.
        const QString list = u"Bench%1"_s.arg(pages);
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < pages; ++i)
            entries.append(pwtest::urlEntry(base + QString::number(i) + u".html"_s, u"Page %1"_s.arg(i)));
        pw::writeUrlList(settings.dataDir, list, entries);
        engine.setKnownLists({list});
        f.allNew = runOnce(list);
        const pw::server::Counters newCounts = engine.counters();
        f.unchanged = runOnce(list);
        const pw::server::Counters sameCounts = engine.counters();
        f.counted = newCounts.modified == pages && sameCounts.unchanged == pages;

        out << "Retrieval of " << pages << " pages of about " << kPageBytes / 1024 << " KB from nginx on loopback"
            << Qt::endl;
        print(out, u"curl --parallel --parallel-max 10"_s, pages, f.curl);
        print(out, u"engine, 10 slots, all new"_s, pages, f.allNew);
        print(out, u"engine, 10 slots, all unchanged"_s, pages, f.unchanged);
        out << "  all new:       completed " << newCounts.completed << ", new/modified " << newCounts.modified
            << ", errors " << newCounts.errors << Qt::endl;
        out << "  all unchanged: completed " << sameCounts.completed << ", unchanged " << sameCounts.unchanged
            << ", errors " << sameCounts.errors << Qt::endl;
        out << u"  wall time / curl's: all new %1 (goal at most 3), all unchanged %2 (goal at most 1.5)"_s
                   .arg(f.allNew.wall / f.curl.wall, 0, 'f', 2)
                   .arg(f.unchanged.wall / f.curl.wall, 0, 'f', 2)
            << Qt::endl
            << Qt::endl;
    }

    // The default politeness: two transfers at a time to the one server.
    {
        settings.hostLimit = 2;
        engine.setSettings(settings);
        const QString list = u"Polite"_s;
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < 1000; ++i)
            entries.append(pwtest::urlEntry(base + QString::number(i) + u".html"_s, u"Page %1"_s.arg(i)));
        pw::writeUrlList(settings.dataDir, list, entries);
        engine.setKnownLists({list});
        print(out, u"engine, 2 per host (default), all new"_s, 1000, runOnce(list));
        print(out, u"engine, 2 per host (default), all unchanged"_s, 1000, runOnce(list));
    }

    const SizeFigures &small = bySize[1000];
    const SizeFigures &large = bySize[kMostPages];
    out << Qt::endl
        << u"10,000 pages / 1,000 pages, wall time: all new %1, all unchanged %2 (goal at most 11)"_s
               .arg(large.allNew.wall / small.allNew.wall, 0, 'f', 2)
               .arg(large.unchanged.wall / small.unchanged.wall, 0, 'f', 2)
        << Qt::endl;
    out << "  peak memory of the engine process: " << peakRssKb() / 1024 << " MB" << Qt::endl;
    return small.counted && large.counted ? 0 : 1;
}
