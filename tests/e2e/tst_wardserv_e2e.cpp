// Starts the real wardserv with a home of its own, lets it fetch pages from nginx on
// request of a client on the link, and checks what it says against what it wrote.
#include "support/freeport.h"
#include "support/nginxserver.h"
#include "support/servedlist.h"
#include "support/testhome.h"
#include "support/urlentries.h"

#include "store/actionlog.h"
#include "store/linkframing.h"
#include "store/paths.h"
#include "store/urllist.h"
#include "store/webbox.h"
#include "store/webboxeslist.h"

#include <QDir>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <utime.h>

using namespace Qt::StringLiterals;

namespace {

QString serverProgram()
{
    return QCoreApplication::applicationDirPath() + u"/../bin/wardserv"_s;
}

QProcessEnvironment serverEnvironment(quint16 port)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PAGEWARDEN_PORT"_s, QString::number(port));
    return env;
}

// Starts wardserv with its errors on ours, so a failing test shows what the server said.
bool startServer(QProcess &server, const QProcessEnvironment &env)
{
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(serverProgram(), {});
    return server.waitForStarted();
}

// Connects to a server that is starting: it listens only once its start-up is done.
bool connectWhenListening(QTcpSocket &client, quint16 port)
{
    return QTest::qWaitFor(
        [&] {
            client.connectToHost(QHostAddress::LocalHost, port);
            if (client.waitForConnected(200))
                return true;
            client.abort();
            return false;
        },
        10000);
}

// Connects to a server that is starting and collects its greeting.
QList<QByteArray> greeting(quint16 port)
{
    QTcpSocket client;
    if (!connectWhenListening(client, port))
        return {};
    pw::link::LineFramer framer;
    QList<QByteArray> lines;
    // A greeting cut short comes back as far as it came: the caller checks the lines.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            client.waitForReadyRead(50);
            lines += framer.feed(client.readAll());
            return lines.size() >= 3;
        },
        10000));
    return lines;
}

// Processes whose command line holds `text`.
QList<int> processesWith(const QByteArray &text)
{
    QList<int> found;
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline(u"/proc/"_s + entry + u"/cmdline"_s);
        if (entry.toInt() != QCoreApplication::applicationPid() && cmdline.open(QIODevice::ReadOnly)
            && cmdline.readAll().contains(text))
            found.append(entry.toInt());
    }
    return found;
}

void setAge(const QString &path, int seconds)
{
    const qint64 then = QDateTime::currentDateTime().addSecs(-seconds).toSecsSinceEpoch();
    const utimbuf times{then, then};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

} // namespace

class TestWardservE2E : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void getAllOverTheLinkThenSigterm()
    {
        pwtest::TestHome home;
        pwtest::NginxServer web;
        QVERIFY2(web.isRunning(), "nginx is installed by scripts/install-deps.sh");
        QVERIFY(pwtest::serveList(web, u"News"_s, 3));
        const quint16 port = pwtest::freeLoopbackPort();

        QProcess server;
        const QProcessEnvironment env = serverEnvironment(port);
        QVERIFY(startServer(server, env));

        QTcpSocket client;
        QVERIFY(connectWhenListening(client, port));
        pw::link::LineFramer framer;
        QList<QByteArray> lines;
        connect(&client, &QTcpSocket::readyRead, this, [&] { lines += framer.feed(client.readAll()); });
        QTRY_COMPARE(lines.size(), 3);
        QCOMPARE(lines, (QList<QByteArray>{"DUNCONNECTING FALSE", "DUNCONNECTED FALSE", "TRANSFERACTIVE FALSE"}));

        client.write("GETALL\n");
        QTRY_VERIFY_WITH_TIMEOUT(lines.contains("ABORTING FALSE"), 30000);
        const QList<QByteArray> run = lines.mid(3);
        // In order: the run starts, three pages each with an edit and an inbox block, the end.
        QCOMPARE(run.first(), QByteArray("TRANSFERACTIVE TRUE"));
        QCOMPARE(run.count("BEGINEDITUPDATE"), 3);
        QCOMPARE(run.count("BEGININBOXUPDATE"), 3);
        const QList<QByteArray> tail = run.mid(run.size() - 4);
        QCOMPARE(tail, (QList<QByteArray>{"ABORTING TRUE",
                                          "TRANSFERINFO Last Retrieval: [Completed:3] [New/Modified:3] [Unchanged:0] "
                                          "[Errors:0]",
                                          "TRANSFERACTIVE FALSE", "ABORTING FALSE"}));

        // What the blocks said is what the files hold.
        const QList<pw::WebBoxEntry> box =
            pw::readWebBox(pw::paths::webBoxFile(pw::paths::dataDir(), u"News"_s), pw::ReaderSide::Client).entries;
        QCOMPARE(box.size(), 3);
        for (qsizetype i = 0; i < run.size(); ++i) {
            if (run[i] != "BEGININBOXUPDATE")
                continue;
            const QString url = QString::fromUtf8(run[i + 3]);
            const QString file = QString::fromUtf8(run[i + 7]);
            const auto record =
                std::find_if(box.begin(), box.end(), [&](const pw::WebBoxEntry &e) { return e.url == url; });
            QVERIFY(record != box.end());
            QCOMPARE(record->fileLocation, file);
            QCOMPARE(record->size, QString::fromUtf8(run[i + 6]));
            QVERIFY(pwtest::readAll(file).contains("<p>Page "));
        }
        const QList<pw::UrlEntry> saved =
            pw::readUrlList(pw::paths::urlListFile(pw::paths::dataDir(), u"News"_s), pw::ReaderSide::Client).entries;
        for (const pw::UrlEntry &e : saved) {
            QVERIFY(e[pw::UrlEntry::Size] != u"*"_s);
            QVERIFY(e[pw::UrlEntry::LastModified] != u"*"_s); // nginx sends Last-Modified
        }

        // A second server for the same settings hands over to the first and ends.
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(serverProgram(), {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(server.state(), QProcess::Running);

        ::kill(pid_t(server.processId()), SIGTERM);
        QVERIFY(server.waitForFinished(10000));
        QCOMPARE(server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(server.exitCode(), 0);
    }

    // A server killed in the middle of its work leaves its single-instance socket, and
    // perhaps temporaries and page files without a record: the next start is not blocked
    // and clears them away.
    void killedServerLeavesNothingInTheWay()
    {
        pwtest::TestHome home;
        const quint16 port = pwtest::freeLoopbackPort();
        const QProcessEnvironment env = serverEnvironment(port);
        const QList<QByteArray> idle{"DUNCONNECTING FALSE", "DUNCONNECTED FALSE", "TRANSFERACTIVE FALSE"};

        pw::paths::createDataDirectories();
        const QString data = pw::paths::dataDir();
        QVERIFY(pw::writeUrlList(data, u"News"_s, {}));
        auto store = pw::paths::openSettings();
        pw::saveWebBoxesList(*store, {u"News"_s});
        store->sync();

        QProcess first;
        QVERIFY(startServer(first, env));
        QCOMPARE(greeting(port), idle);
        // Its socket is in the user's runtime folder, not in the shared temporary one.
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QStringList sockets = QDir(runtime).entryList({u"wardserv-*"_s}, QDir::System);
        QCOMPARE(sockets.size(), 1);
        QVERIFY(!QFile::exists(QDir::tempPath() + u'/' + sockets.first()));

        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(QFile::exists(runtime + u'/' + sockets.first())); // left behind

        // What a kill in the middle of a run leaves.
        const QString folder = pw::paths::urlListFolder(data, u"News"_s);
        const QString orphan = folder + u"server_page_html_1_2_2026_3_04_05_PM"_s;
        const QString named = folder + u"server_named_html_1_2_2026_3_04_05_PM"_s;
        const QString temporary = folder + u"News.wbx.AbCdEf"_s;
        QVERIFY(pw::appendWebBox(
            pw::paths::webBoxFile(data, u"News"_s), u"News"_s,
            {u"d"_s, u"http://server/named.html"_s, u"*"_s, u"1"_s, named, u"1/2/2026 3:04:05 PM"_s, false}));
        for (const QString &path : {orphan, named, temporary}) {
            QVERIFY(!home.writeFile(path.mid(home.path().size() + 1), "left over").isEmpty());
            setAge(path, 2 * 3600);
        }

        QProcess second;
        QVERIFY(startServer(second, env));
        QCOMPARE(greeting(port), idle);
        QTRY_VERIFY(!QFile::exists(orphan) && !QFile::exists(temporary));
        QVERIFY(QFile::exists(named));
        const auto cleanUpLines = [] {
            QStringList lines;
            for (const pw::LogEntry &entry : pw::loadLog(pw::paths::logFile()).entries) {
                if (entry.message.startsWith(u"Start-up clean-up"_s))
                    lines.append(entry.message);
            }
            return lines;
        };
        QTRY_COMPARE(cleanUpLines().size(), 2);
        QCOMPARE(cleanUpLines(),
                 (QStringList{u"Start-up clean-up removed temporary files of interrupted writes: 1"_s,
                              u"Start-up clean-up removed page files that no WebBox record names: 1"_s}));

        // The new socket answers: a third start hands over to the second and ends.
        QProcess third;
        third.setProcessEnvironment(env);
        third.start(serverProgram(), {});
        QVERIFY(third.waitForFinished(10000));
        QCOMPARE(third.exitCode(), 0);
        QCOMPARE(second.state(), QProcess::Running);

        ::kill(pid_t(second.processId()), SIGTERM);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
    }
    // A server ended while it renders pages, by SIGTERM or SIGKILL, leaves no browser
    // process and no profile folder behind.
    void serverEndedWhileRendering_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }
    void serverEndedWhileRendering()
    {
        QFETCH(int, signal);
        pwtest::TestHome home;
        pwtest::NginxServer web;
        QVERIFY2(web.isRunning(), "nginx is installed by scripts/install-deps.sh");
        QVERIFY(web.put(u"endless.html"_s, "<html><body><p>Start</p><script>for (;;) {}</script></body></html>\n"));
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < 2; ++i) {
            pw::UrlEntry e = pwtest::urlEntry(web.url(u"endless.html?%1"_s.arg(i)), u"Endless"_s);
            e.setExtension(pw::kFetchKey, pw::kFetchByBrowser);
            entries.append(e);
        }
        QDir().mkpath(pw::paths::dataDir());
        QVERIFY(pw::writeUrlList(pw::paths::dataDir(), u"Apps"_s, entries));
        pw::saveWebBoxesList(*pw::paths::openSettings(), {u"Apps"_s});

        QTemporaryDir tmp;
        const quint16 port = pwtest::freeLoopbackPort();
        QProcessEnvironment env = serverEnvironment(port);
        env.insert(u"TMPDIR"_s, tmp.path());
        QProcess server;
        QVERIFY(startServer(server, env));
        QTcpSocket client;
        QVERIFY(connectWhenListening(client, port));
        client.write("GETALL\n");
        QVERIFY(client.waitForBytesWritten(5000));
        const auto browsers = [] { return processesWith("--remote-debugging-pipe"); };
        QTRY_VERIFY_WITH_TIMEOUT(browsers().size() >= 2, 20000);
        QTest::qWait(500);

        ::kill(pid_t(server.processId()), signal);
        QVERIFY(server.waitForFinished(10000));
        QTRY_COMPARE_WITH_TIMEOUT(browsers(), QList<int>(), 10000);
        // What a render leaves when nothing cleans up: its profile, the browser's own files.
        const auto left = [&tmp] {
            return QDir(tmp.path())
                .entryList({u"pagewarden-render-*"_s, u"*chromium*"_s},
                           QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(left().isEmpty(), qPrintable(left().join(u' ')), 5000);
    }
};

QTEST_GUILESS_MAIN(TestWardservE2E)
#include "tst_wardserv_e2e.moc"
