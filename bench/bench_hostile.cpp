// The real wardserv against a server that misbehaves on purpose (bench/hostileserver.py,
// a process of its own): the resident memory while ten slots meet bodies far over the page
// limit (announced, and without a length) and 20 s after that run; the CPU used in the 5 s
// after a run that met header-flooding answers; and how long SIGTERM takes to end the
// server during hostile transfers.
#include "support/freeport.h"
#include "support/urlentries.h"

#include "store/linkframing.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/urllist.h"
#include "store/webboxeslist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Ten URLs per list, matching the ten threads and ten transfers per host set below, so that one
// list fills every slot at once.
constexpr int kSlots = 10;

// Reads /proc/<pid>/status and returns the first number after the line that starts with `field` (a
// kB figure for VmRSS), or -1 when the file can't be opened or has no such line.
long statusKb(qint64 pid, const char *field)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Adds user and system CPU time, in clock ticks, and converts the sum to seconds; returns -1 when
// the process's stat file can't be read.
double cpuSeconds(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Counting from the state field just after ") ", index 11 is utime and index 12 is stime
    // (fields 14 and 15 of /proc/<pid>/stat).
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Owns a wardserv child process and one link connection to it. Every line the server sends is
// collected in m_lines. start must succeed before retrieve, send or terminate are used.
class Server
{
public:
    bool start(const QProcessEnvironment &env, quint16 port)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Runs the wardserv binary from this program's own directory, with the environment the
        // caller built.
        m_process.start(QCoreApplication::applicationDirPath() + u"/wardserv"_s, {});
        if (!m_process.waitForStarted())
            return false;
        // Keeps trying to connect, for up to 10 s, because the server opens its port some time
        // after the process starts; abort resets the socket between tries.
        const bool connected = QTest::qWaitFor(
            [&] {
                m_client.connectToHost(QHostAddress::LocalHost, port);
                if (m_client.waitForConnected(200))
                    return true;
                m_client.abort();
                return false;
            },
            10000);
        // Connected only after the socket is up. The framer turns the byte stream into whole lines
        // and holds any partial line until the rest of it arrives.
        QObject::connect(&m_client, &QTcpSocket::readyRead, &m_client,
                         [this] { m_lines += m_framer.feed(m_client.readAll()); });
        // The server is treated as ready once it reports that no transfer is active.
        return connected && QTest::qWaitFor([&] { return m_lines.contains("TRANSFERACTIVE FALSE"); }, 10000);
    }

    qint64 pid() const { return m_process.processId(); }
    long rssKb() const { return statusKb(pid(), "VmRSS:"); }

    // Queues a list; `sample` is called every 20 ms until the run has ended.
    bool retrieve(const QString &list, const std::function<void()> &sample)
    {
        // Cleared first, so that an earlier run's "ABORTING FALSE" cannot end this wait at once.
        m_lines.clear();
        m_client.write("RETR " + list.toUtf8() + '\n');
        QElapsedTimer waited;
        waited.start();
        // qWait runs the event loop, so readyRead keeps filling m_lines. The wait gives up after
        // 300 s, and the return value then tells the caller that the run did not end.
        while (!m_lines.contains("ABORTING FALSE") && waited.elapsed() < 300000) {
            QTest::qWait(20);
            sample();
        }
        return m_lines.contains("ABORTING FALSE");
    }

    // Writes without waiting for any answer.
    void send(const QByteArray &line) { m_client.write(line + '\n'); }

    // Seconds from SIGTERM until the process has ended.
    double terminate()
    {
        QElapsedTimer timer;
        timer.start();
        ::kill(pid_t(pid()), SIGTERM);
        // If the process outlives the 60 s wait, the figure returned is about 60 s, not the time
        // it really took to end.
        m_process.waitForFinished(60000);
        return timer.elapsed() / 1000.0;
    }

    ~Server()
    {
        // Kills a server that is still running, so that it does not outlive the benchmark.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QProcess m_process;
    QTcpSocket m_client;
    pw::link::LineFramer m_framer;
    QList<QByteArray> m_lines;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir temp;
    const quint16 hostilePort = pwtest::freeLoopbackPort();
    QProcess hostile;
    // The hostile server gets its own free port. Its first output within 10 s is taken as the sign
    // that it is up.
    hostile.start(u"python3"_s, {QStringLiteral(PW_BENCH_DIR "/hostileserver.py"), QString::number(hostilePort)});
    if (!hostile.waitForStarted() || !hostile.waitForReadyRead(10000)) {
        out << "bench_hostile: python3 could not run hostileserver.py" << Qt::endl;
        return 1;
    }

    for (const char *sub : {"home", "config", "data", "runtime"})
        QDir(temp.path()).mkdir(QString::fromLatin1(sub));
    // The runtime directory is made accessible to its owner only, as an XDG runtime directory is
    // expected to be.
    QFile::setPermissions(temp.path() + u"/runtime"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const quint16 linkPort = pwtest::freeLoopbackPort();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PAGEWARDEN_HOME"_s, temp.path() + u"/home"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, temp.path() + u"/config"_s);
    env.insert(u"XDG_DATA_HOME"_s, temp.path() + u"/data"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, temp.path() + u"/runtime"_s);
    env.insert(u"PAGEWARDEN_PORT"_s, QString::number(linkPort));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // Copies the same PAGEWARDEN_ and XDG_ variables into this process, so that pw::paths here
    // resolves the settings and data directories the child will use.
    for (const QString &name : env.keys()) {
        if (name.startsWith(u"PAGEWARDEN_"_s) || name.startsWith(u"XDG_"_s))
            qputenv(name.toLocal8Bit().constData(), env.value(name).toLocal8Bit());
    }

    // Ten slots, all of them at the one hostile server at once.
    const QStringList lists{u"Length"_s, u"Chunked"_s, u"Flood"_s, u"Hostile"_s};
    {
        // Scoped so that the store is synced and destroyed before wardserv starts and reads it.
        auto store = pw::paths::openSettings();
        store->setValue(u"Defaults/Threads"_s, u"10"_s);
        store->setValue(u"Defaults/Transfers Per Host"_s, u"10"_s);
        pw::saveWebBoxesList(*store, lists);
        store->sync();
    }
    const QString dataDir = pw::paths::dataDir();
    QDir().mkpath(dataDir);
    auto urls = [&](const QString &kind) {
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < kSlots; ++i)
            entries.append(pwtest::urlEntry(u"http://127.0.0.1:%1/%2/%3"_s.arg(hostilePort).arg(kind).arg(i)));
        return entries;
    };
    pw::writeUrlList(dataDir, u"Length"_s, urls(u"length"_s));
    pw::writeUrlList(dataDir, u"Chunked"_s, urls(u"chunked"_s));
    pw::writeUrlList(dataDir, u"Flood"_s, urls(u"flood"_s));
    // Four stalling, three flooding and three chunked answers: ten transfers, one per slot.
    QList<pw::UrlEntry> mixed = urls(u"stall"_s).mid(0, 4) + urls(u"flood"_s).mid(0, 3) + urls(u"chunked"_s).mid(0, 3);
    pw::writeUrlList(dataDir, u"Hostile"_s, mixed);

    Server server;
    if (!server.start(env, linkPort)) {
        out << "bench_hostile: wardserv did not start" << Qt::endl;
        return 1;
    }
    // Two seconds for the server to settle before the idle baseline is taken.
    QTest::qWait(2000);
    const long idle = server.rssKb();
    out << "wardserv idle: " << idle / 1024 << " MB resident" << Qt::endl;

    for (const QString &list : {u"Length"_s, u"Chunked"_s}) {
        long peak = 0;
        QElapsedTimer run;
        run.start();
        // Resident memory is sampled every 20 ms while the run lasts, and the highest value is
        // kept.
        const bool ended = server.retrieve(list, [&] { peak = std::max(peak, server.rssKb()); });
        const double seconds = run.elapsed() / 1000.0;
        QTest::qWait(20000);
        const long after = server.rssKb();
        // Figures are converted from kB to MB by integer division, so fractions of a MB are
        // dropped.
        out << u"ten bodies over 64 MB, %1: run %2 s, peak %3 MB resident (goal under 250), "
               "20 s later %4 MB, %5 MB above idle (goal within 30)%6"_s
                   .arg(list == u"Length"_s ? u"announced"_s : u"no length"_s)
                   .arg(seconds, 0, 'f', 2)
                   .arg(peak / 1024)
                   .arg(after / 1024)
                   .arg((after - idle) / 1024)
                   .arg(ended ? QString() : u" (the run did not end)"_s)
            << Qt::endl;
    }

    {
        const bool ended = server.retrieve(u"Flood"_s, [] {});
        // CPU time is measured only in the 5 s after the flood run has ended, so it shows work the
        // server keeps doing once the transfers are over.
        const double before = cpuSeconds(server.pid());
        QTest::qWait(5000);
        const double used = cpuSeconds(server.pid()) - before;
        out << u"5 s after a run against ten header-flooding answers: %1 s of CPU (goal: idle)%2"_s.arg(used, 0, 'f', 2)
                   .arg(ended ? QString() : u" (the run did not end)"_s)
            << Qt::endl;
    }

    // Sent without waiting, so that SIGTERM lands while the hostile transfers are still under way.
    server.send("RETR Hostile");
    QTest::qWait(1500); // ten hostile transfers under way
    out << u"SIGTERM during ten hostile transfers: ended after %1 s (goal under 3)"_s.arg(server.terminate(), 0, 'f', 2)
        << Qt::endl;
    hostile.kill();
    hostile.waitForFinished();
    // Exits with 0 whatever the figures are: the goals are printed but never enforced.
    return 0;
}
