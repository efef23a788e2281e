// Retrieval runs of the real wardserv as users run it: the shipped program, headless
// (offscreen, its windows made), driven over the link as the client drives it, ten slots
// and the default per-host limit, pages of about 20 KB spread over ten loopback hosts
// (127.0.0.1 to 127.0.0.10) served by nginx. The entries are what the editor makes with its
// defaults: judged by their text, changes framed. First every page is new, then every page
// is unchanged (the server answers 304).
//
// The reference, in the same invocation and on the same URLs: curl with ten parallel
// transfers, fetching every page, then asking with If-Modified-Since. Runs of 1,000 and
// 10,000 pages, the larger compared with the smaller for linearity. Timings are ratios.
//
// Each figure is the best of several rounds (PW_BENCH_ROUNDS, 3 by default): the machines
// are shared, and what others do only ever makes a round slower. Before each round the
// list is made new again (its values, stored copies and WebBox go), as a reset does.
//
// With PW_BENCH_PERF=<folder>, the first round of 1,000 pages (10,000 with
// PW_BENCH_PERF_LARGE set) is sampled by `perf record` into <folder>/all-new.data and
// <folder>/unchanged.data. PW_BENCH_WRAP runs wardserv under another program.
#include "support/freeport.h"
#include "support/nginxserver.h"
#include "support/urlentries.h"

#include "store/linkframing.h"
#include "store/paths.h"
#include "store/urllist.h"
#include "store/webboxeslist.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPageBytes = 20 * 1024;
constexpr int kHosts = 10;
// Every page carries this date, so one If-Modified-Since fits them all for curl.
const QDateTime kPageDate = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);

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

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User and system time of a running process, all its threads.
double processCpuSeconds(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

long peakRssKb(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

struct Figures
{
    double wall = 0;
    double cpu = 0;
};

// wardserv started as the client starts it, and a link to it.
class Server
{
public:
    bool start(const QProcessEnvironment &env, quint16 port)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // PW_BENCH_WRAP runs it under another program ("valgrind --tool=callgrind", say).
        const QString wardserv = QCoreApplication::applicationDirPath() + u"/wardserv"_s;
        QStringList wrap = qEnvironmentVariable("PW_BENCH_WRAP").split(u' ', Qt::SkipEmptyParts);
        if (wrap.isEmpty())
            m_process.start(wardserv, {u"--minimized"_s});
        else
            m_process.start(wrap.takeFirst(), wrap + QStringList{wardserv, u"--minimized"_s});
        if (!m_process.waitForStarted())
            return false;
        const bool connected = QTest::qWaitFor(
            [&] {
                m_link.connectToHost(QHostAddress::LocalHost, port);
                if (m_link.waitForConnected(200))
                    return true;
                m_link.abort();
                return false;
            },
            60000);
        QObject::connect(&m_link, &QTcpSocket::readyRead, &m_link, [this] {
            for (const QByteArray &line : m_framer.feed(m_link.readAll())) {
                if (line.startsWith("TRANSFERINFO"))
                    m_info = line;
                if (line == "ABORTING FALSE" && !m_ended) {
                    m_ended = true;
                    m_wall = m_timer.elapsed() / 1000.0;
                }
            }
        });
        return connected;
    }

    qint64 pid() const { return m_process.processId(); }

    // Retrieves a list; its wall time runs from the request to the run's last line.
    std::optional<Figures> retrieve(const QString &list)
    {
        m_ended = false;
        m_info.clear();
        const double cpuBefore = processCpuSeconds(pid());
        m_timer.start();
        m_link.write("RETR " + list.toUtf8() + '\n');
        if (!QTest::qWaitFor([this] { return m_ended; }, 1800000))
            return std::nullopt;
        return Figures{m_wall, processCpuSeconds(pid()) - cpuBefore};
    }

    // "Last Retrieval: [Completed:...] ..." of the last run.
    QByteArray counters() const { return m_info.mid(qstrlen("TRANSFERINFO ")); }

    ~Server()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(pid()), SIGTERM);
            if (!m_process.waitForFinished(10000))
                m_process.kill();
        }
    }

private:
    QProcess m_process;
    QTcpSocket m_link;
    pw::link::LineFramer m_framer;
    QElapsedTimer m_timer;
    bool m_ended = false;
    double m_wall = 0;
    QByteArray m_info;
};

// `perf record` on a process while it lives; nothing when PW_BENCH_PERF is not set.
class Sampler
{
public:
    Sampler(qint64 pid, const QString &name)
    {
        const QString folder = qEnvironmentVariable("PW_BENCH_PERF");
        if (folder.isEmpty() || name.isEmpty())
            return;
        QDir().mkpath(folder);
        m_perf.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_perf.start(u"perf"_s, {u"record"_s, u"-q"_s, u"-F"_s, u"2000"_s, u"-g"_s, u"-p"_s, QString::number(pid),
                                 u"-o"_s, folder + u'/' + name + u".data"_s});
        m_perf.waitForStarted();
        QTest::qWait(300); // attached before the run begins
    }
    ~Sampler()
    {
        if (m_perf.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_perf.processId()), SIGINT);
        m_perf.waitForFinished(30000);
    }

private:
    QProcess m_perf;
};

Figures runCurl(const QString &curl, const QString &config, const QStringList &extra)
{
    const double cpuBefore = childCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    QProcess run;
    run.start(curl, QStringList{u"--parallel"_s, u"--parallel-max"_s, u"10"_s, u"-s"_s} + extra
                        + QStringList{u"-K"_s, config});
    run.waitForFinished(-1);
    const Figures f{timer.elapsed() / 1000.0, childCpuSeconds() - cpuBefore};
    if (run.exitCode() != 0)
        QTextStream(stdout) << "curl exited with " << run.exitCode() << Qt::endl;
    return f;
}

void print(QTextStream &out, const QString &what, int pages, const Figures &f)
{
    out << u"  "_s << what.leftJustified(42)
        << u"wall %1 s  cpu %2 s  (%3 ms cpu/page)"_s.arg(f.wall, 6, 'f', 3)
               .arg(f.cpu, 6, 'f', 2)
               .arg(f.cpu * 1000 / pages, 0, 'f', 3)
        << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    const QString curl = QStandardPaths::findExecutable(u"curl"_s);
    if (curl.isEmpty()) {
        out << "bench_retrieval: curl is needed (scripts/install-deps.sh installs it)" << Qt::endl;
        return 1;
    }
    pwtest::NginxServer web({}, kHosts);
    if (!web.isRunning()) {
        out << "bench_retrieval: nginx did not start" << Qt::endl;
        return 1;
    }
    // PW_BENCH_ONLY_SMALL leaves out the run of 10,000 (under a profiler, say).
    const QList<int> sizes =
        qEnvironmentVariableIsSet("PW_BENCH_ONLY_SMALL") ? QList<int>{1000} : QList<int>{1000, 10000};
    const int most = sizes.last();
    for (int i = 0; i < most; ++i) {
        const QString name = u"p%1.html"_s.arg(i);
        web.put(name, pageBody(i));
        QFile file(web.root() + u'/' + name);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(kPageDate, QFileDevice::FileModificationTime);
    }
    auto pageUrl = [&](int i) { return web.url(u"p%1.html"_s.arg(i), 1 + i % kHosts); };

    QTemporaryDir temp;
    for (const char *sub : {"home", "config", "data", "runtime"})
        QDir(temp.path()).mkdir(QString::fromLatin1(sub));
    QFile::setPermissions(temp.path() + u"/runtime"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const quint16 linkPort = pwtest::freeLoopbackPort();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PAGEWARDEN_HOME"_s, temp.path() + u"/home"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, temp.path() + u"/config"_s);
    env.insert(u"XDG_DATA_HOME"_s, temp.path() + u"/data"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, temp.path() + u"/runtime"_s);
    env.insert(u"PAGEWARDEN_PORT"_s, QString::number(linkPort));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    for (const QString &name : env.keys()) {
        if (name.startsWith(u"PAGEWARDEN_"_s) || name.startsWith(u"XDG_"_s))
            qputenv(name.toLocal8Bit().constData(), env.value(name).toLocal8Bit());
    }

    QStringList lists;
    QDir().mkpath(pw::paths::dataDir());
    // A list of new pages: the entries as the editor makes them with its defaults, and
    // nothing kept of an earlier round.
    const auto makeList = [&](int pages) {
        const QString list = u"Bench%1"_s.arg(pages);
        QDir(pw::paths::urlListFolder(pw::paths::dataDir(), list)).removeRecursively();
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < pages; ++i) {
            pw::UrlEntry e = pwtest::urlEntry(pageUrl(i), u"Page %1"_s.arg(i));
            e[pw::UrlEntry::Highlighting] = u"TRUE"_s;
            e.setExtension(pw::kChangeDetectionKey, pw::kDetectByText);
            entries.append(e);
        }
        return pw::writeUrlList(pw::paths::dataDir(), list, entries);
    };
    for (const int pages : sizes) {
        lists.append(u"Bench%1"_s.arg(pages));
        if (!makeList(pages)) {
            out << "bench_retrieval: cannot write the URL List " << lists.last() << Qt::endl;
            return 1;
        }
    }
    const int rounds =
        qEnvironmentVariableIsSet("PW_BENCH_ROUNDS") ? std::max(1, qEnvironmentVariableIntValue("PW_BENCH_ROUNDS")) : 3;
    {
        auto store = pw::paths::openSettings();
        store->setValue(u"Defaults/Threads"_s, u"10"_s);
        pw::saveWebBoxesList(*store, lists);
        store->sync();
    }

    Server server;
    if (!server.start(env, linkPort)) {
        out << "bench_retrieval: wardserv did not start" << Qt::endl;
        return 1;
    }
    QTest::qWait(1000);

    out << "wardserv (headless, windows made, driven over the link), 10 slots, 2 per host; nginx on " << kHosts
        << " loopback hosts; pages of about " << kPageBytes / 1024 << " KB; best of " << rounds << " rounds"
        << Qt::endl;
    bool ok = true;
    QHash<int, Figures> allNewBySize;
    QHash<int, Figures> unchangedBySize;
    for (const int pages : sizes) {
        const QString config = temp.path() + u"/curl%1.cfg"_s.arg(pages);
        {
            QFile file(config);
            file.open(QIODevice::WriteOnly);
            for (int i = 0; i < pages; ++i)
                file.write("url = \"" + pageUrl(i).toUtf8() + "\"\noutput = \"/dev/null\"\n");
        }
        const auto best = [](const Figures &a, const Figures &b) {
            return Figures{std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)};
        };
        const QStringList ifModifiedSince{u"-z"_s,
                                          QLocale::c().toString(kPageDate, u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s)};
        const QString list = u"Bench%1"_s.arg(pages);
        Figures curlAll{1e9, 1e9};
        Figures curlSame{1e9, 1e9};
        std::optional<Figures> allNew;
        std::optional<Figures> unchanged;
        QByteArray newCounts;
        QByteArray sameCounts;
        for (int round = 0; round < rounds; ++round) {
            curlAll = best(curlAll, runCurl(curl, config, {}));
            curlSame = best(curlSame, runCurl(curl, config, ifModifiedSince));
            if (round > 0 && !makeList(pages)) {
                out << "bench_retrieval: cannot write the URL List " << list << Qt::endl;
                return 1;
            }
            const bool sampled =
                round == 0
                && pages == (qEnvironmentVariableIsSet("PW_BENCH_PERF_LARGE") ? sizes.last() : sizes.first());
            std::optional<Figures> figures;
            {
                Sampler sampler(server.pid(), sampled ? u"all-new"_s : QString());
                figures = server.retrieve(list);
                newCounts = server.counters();
            }
            if (!figures)
                break;
            allNew = allNew ? best(*allNew, *figures) : *figures;
            {
                Sampler sampler(server.pid(), sampled ? u"unchanged"_s : QString());
                figures = server.retrieve(list);
                sameCounts = server.counters();
            }
            if (!figures)
                break;
            unchanged = unchanged ? best(*unchanged, *figures) : *figures;
            const QByteArray n = QByteArray::number(pages);
            ok = ok && newCounts.contains(QByteArray("[New/Modified:" + n + "]"))
                 && sameCounts.contains(QByteArray("[Unchanged:" + n + "]"));
        }
        if (!allNew || !unchanged) {
            out << "bench_retrieval: a run did not end" << Qt::endl;
            return 1;
        }
        allNewBySize[pages] = *allNew;
        unchangedBySize[pages] = *unchanged;

        out << Qt::endl << pages << " pages" << Qt::endl;
        print(out, u"curl, every page"_s, pages, curlAll);
        print(out, u"wardserv, every page new"_s, pages, *allNew);
        print(out, u"curl, If-Modified-Since (304)"_s, pages, curlSame);
        print(out, u"wardserv, every page unchanged (304)"_s, pages, *unchanged);
        out << "  all new:   " << newCounts << Qt::endl << "  unchanged: " << sameCounts << Qt::endl;
        out << u"  wall time / curl's: all new %1 (goal at most 3), unchanged %2 (goal at most 1.5)"_s
                   .arg(allNew->wall / curlAll.wall, 0, 'f', 2)
                   .arg(unchanged->wall / curlSame.wall, 0, 'f', 2)
            << Qt::endl;
    }
    if (sizes.size() > 1)
        out << Qt::endl
            << u"10,000 pages / 1,000 pages, wall time: all new %1, unchanged %2 (goal at most 11)"_s
                   .arg(allNewBySize[most].wall / allNewBySize[sizes.first()].wall, 0, 'f', 2)
                   .arg(unchangedBySize[most].wall / unchangedBySize[sizes.first()].wall, 0, 'f', 2)
            << Qt::endl;
    out << "  peak memory of wardserv: " << peakRssKb(server.pid()) / 1024 << " MB" << Qt::endl;
    if (!ok)
        out << "bench_retrieval: the counters are not what the runs should give" << Qt::endl;
    return ok ? 0 : 1;
}
