// The Debian package as a user gets it: made by CPack from this build, unpacked with
// `dpkg -x` into a folder, and the server started headless from there. It must find its
// resources in the package's share/pagewarden, keep its data in the user's data folder and
// write nothing below the unpacked installation.
#include "support/freeport.h"
#include "support/lineclient.h"
#include "support/nginxserver.h"
#include "support/servedlist.h"
#include "support/testhome.h"

#include "store/paths.h"
#include "store/webbox.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// finished is kept apart from status because a killed process still reports an exit code. Output
// is kept as raw bytes, and text() joins both streams for failure messages.
struct Outcome
{
    bool finished = false;
    int status = -1;
    QByteArray out;
    QByteArray err;
    QByteArray text() const { return out + err; }
};

Outcome run(const QString &program, const QStringList &arguments, int timeoutMs = 60000,
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Outcome outcome;
    // A run counts as finished only when it ended normally within the timeout; otherwise it is
    // killed. Its status and output are still read either way, so a failure message shows what was
    // printed before the kill.
    outcome.finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!outcome.finished) {
        process.kill();
        process.waitForFinished();
    }
    outcome.status = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

// Every file and folder below `root` with its size and modification time.
QStringList snapshot(const QString &root)
{
    // Each entry holds the path relative to root, the size (or -1 for a folder) and the
    // modification time in milliseconds. Hidden and system entries are included, so a dot-file
    // written anywhere shows up too. Sorting makes two snapshots comparable regardless of the
    // order the iterator walks in.
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries += u"%1 %2 %3"_s.arg(info.filePath().mid(root.size()))
                       .arg(info.isDir() ? -1 : info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The package is built once for all tests into out under the work folder, with up to five
    // minutes allowed for cpack. Exactly one .deb must result. dpkg -x unpacks it into root
    // without installing it, and the later tests read from that copy.
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        const QString out = m_work.filePath(u"out"_s);
        const Outcome cpack = run(
            u"cpack"_s, {u"--config"_s, QStringLiteral(PW_BINARY_DIR) + u"/CPackConfig.cmake"_s, u"-B"_s, out}, 300000);
        QVERIFY2(cpack.finished && cpack.status == 0, cpack.text().constData());
        const QStringList debs = QDir(out).entryList({u"*.deb"_s}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        m_deb = out + u'/' + debs.constFirst();
        m_root = m_work.filePath(u"root"_s);
        const Outcome unpack = run(u"dpkg"_s, {u"-x"_s, m_deb, m_root});
        QVERIFY2(unpack.finished && unpack.status == 0, unpack.err.constData());
    }

    void filesWhereTheDesktopLooks()
    {
        const QStringList expected{
            u"/usr/bin/pagewarden"_s,
            u"/usr/bin/wardserv"_s,
            u"/usr/share/pagewarden/help/1000.html"_s,
            u"/usr/share/pagewarden/help/1064.html"_s,
            u"/usr/share/pagewarden/tutorial/tutorial1.htm"_s,
            u"/usr/share/pagewarden/tutorial/main.png"_s,
            u"/usr/share/pagewarden/wizdata/01-releases.dta"_s,
            u"/usr/share/applications/pagewarden.desktop"_s,
            u"/usr/share/icons/hicolor/scalable/apps/pagewarden.svg"_s,
            u"/usr/share/metainfo/com.norvane.Pagewarden.metainfo.xml"_s,
            u"/usr/lib/systemd/user/wardserv.service"_s,
            u"/usr/share/man/man1/pagewarden.1.gz"_s,
            u"/usr/share/man/man1/wardserv.1.gz"_s,
            u"/usr/share/doc/pagewarden/copyright"_s,
            u"/usr/share/doc/pagewarden/changelog.gz"_s,
        };
        for (const QString &path : expected)
            QVERIFY2(QFileInfo(m_root + path).isFile(), qPrintable(path));
        // Both programs must keep their executable bits through packaging and unpacking.
        QVERIFY(QFileInfo(m_root + u"/usr/bin/wardserv"_s).isExecutable());
        QVERIFY(QFileInfo(m_root + u"/usr/bin/pagewarden"_s).isExecutable());
        // Nothing of the one-folder layout: no programs among the resources, no opt/.
        QVERIFY(!QFileInfo::exists(m_root + u"/usr/share/pagewarden/wardserv"_s));
        QVERIFY(!QFileInfo::exists(m_root + u"/usr/share/pagewarden/systemd"_s));
        QVERIFY(!QFileInfo::exists(m_root + u"/opt"_s));

        const QByteArray unit = pwtest::readAll(m_root + u"/usr/lib/systemd/user/wardserv.service"_s);
        // The newlines on both sides make the whole line match: the service runs the installed
        // absolute path, while the desktop entry names the program alone.
        QVERIFY2(unit.contains("\nExecStart=/usr/bin/wardserv\n"), unit.constData());
        const QByteArray desktop = pwtest::readAll(m_root + u"/usr/share/applications/pagewarden.desktop"_s);
        QVERIFY2(desktop.contains("\nExec=pagewarden\n"), desktop.constData());

        // The library dependencies were read from the binaries; the SQLite driver, a
        // plugin, is named by hand.
        const Outcome depends = run(u"dpkg-deb"_s, {u"--field"_s, m_deb, u"Depends"_s});
        QVERIFY(depends.finished && depends.status == 0);
        // Each package name is matched as a substring of the Depends field, so version constraints
        // in the field do not matter.
        for (const char *package : {"libqt6widgets6", "libqt6network6", "libcurl4", "libc6", "libqt6sql6-sqlite"})
            QVERIFY2(depends.out.contains(package), depends.out.constData());
    }

    void desktopEntryAndAppStreamDataValidate()
    {
        const Outcome desktop =
            run(u"desktop-file-validate"_s, {m_root + u"/usr/share/applications/pagewarden.desktop"_s});
        QVERIFY2(desktop.finished && desktop.status == 0, desktop.text().constData());
        // Status 0 alone is not enough: the validator must also print nothing, so its warnings
        // fail the test too.
        QVERIFY2(desktop.out.isEmpty() && desktop.err.isEmpty(), desktop.text().constData());
        // No network here: the screenshot's address is not fetched.
        const Outcome appstream =
            run(u"appstreamcli"_s, {u"validate"_s, u"--no-net"_s, u"--no-color"_s,
                                    m_root + u"/usr/share/metainfo/com.norvane.Pagewarden.metainfo.xml"_s});
        QVERIFY2(appstream.finished && appstream.status == 0, appstream.text().constData());
    }

    void serverRunsHeadlessFromTheUnpackedPackage()
    {
        pwtest::NginxServer web;
        QVERIFY2(web.isRunning(), "nginx is installed by scripts/install-deps.sh");
        const QString data = m_work.filePath(u"data"_s);
        const QString config = m_work.filePath(u"config"_s);
        const QString runtime = m_work.filePath(u"runtime"_s);
        for (const QString &dir : {data, config, runtime, m_work.filePath(u"home"_s)})
            QVERIFY(QDir().mkpath(dir));
        // The runtime folder is made accessible to its owner only, as the XDG base directory rules
        // require of XDG_RUNTIME_DIR.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const quint16 port = pwtest::freeLoopbackPort();

        // A URL List in the user's data folder, written by this test as the client would.
        const QString dataHome = data + u"/pagewarden/"_s;
        // These variables are set in the test's own process, where serveList writes the list and
        // the final WebBox check runs. The server's environment below removes PAGEWARDEN_HOME
        // again, so the server has to reach the same folder through XDG_DATA_HOME.
        qputenv("PAGEWARDEN_HOME", QFile::encodeName(dataHome));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        QVERIFY(pwtest::serveList(web, u"News"_s, 2));

        // The server's environment: no display, no test overrides, folders of its own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PAGEWARDEN_HOME", "PAGEWARDEN_INSTALL"})
            env.remove(QString::fromLatin1(name));
        // HOME and the XDG folders all point into the work folder, so the server's data, settings
        // and runtime files land where the test can look, and nowhere in the user's real home.
        env.insert(u"HOME"_s, m_work.filePath(u"home"_s));
        env.insert(u"XDG_DATA_HOME"_s, data);
        env.insert(u"XDG_CONFIG_HOME"_s, config);
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        env.insert(u"PAGEWARDEN_PORT"_s, QString::number(port));

        // The snapshot is taken before either program runs from the unpacked tree, so anything
        // they write or touch there shows in the final comparison.
        const QStringList before = snapshot(m_root);
        const QString bin = m_root + u"/usr/bin/"_s;

        // Both programs name the package's resources and the user's data folder.
        for (const QString &program : {u"wardserv"_s, u"pagewarden"_s}) {
            const Outcome help = run(bin + program, {u"--help"_s}, 20000, env);
            QVERIFY2(help.finished && help.status == 0, help.err.constData());
            const QString text = QString::fromLocal8Bit(help.out);
            QVERIFY2(text.contains(u"Programs:   "_s + bin + u'\n'), qPrintable(text));
            QVERIFY2(text.contains(u"Help pages: "_s + m_root + u"/usr/share/pagewarden/help/\n"_s), qPrintable(text));
            QVERIFY2(text.contains(u"Data:       "_s + dataHome + u'\n'), qPrintable(text));
        }

        // Started the way the client starts it, from inside the installation, so a file
        // written to the current folder would show too.
        QProcess server;
        server.setProcessEnvironment(env);
        server.setWorkingDirectory(bin);
        // The server's standard error goes straight to the test's output, which helps when a step
        // below times out.
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(bin + u"wardserv"_s, {u"--minimized"_s});
        QVERIFY(server.waitForStarted());
        // If a check fails before the SIGTERM further down, the guard still kills and reaps the
        // server.
        auto stop = qScopeGuard([&server] {
            if (server.state() != QProcess::NotRunning) {
                server.kill();
                server.waitForFinished();
            }
        });

        std::unique_ptr<pwtest::LineClient> client;
        // Each attempt makes a fresh connection, replacing the last one, until one connects or ten
        // seconds pass while the server is still starting to listen.
        QVERIFY(QTest::qWaitFor(
            [&] {
                client = std::make_unique<pwtest::LineClient>(port);
                return client->waitConnected();
            },
            10000));
        // The first three lines are awaited before GETALL is sent. ABORTING FALSE marks the end of
        // the retrieval, after which the counters must report both served pages as completed and
        // new.
        QVERIFY(client->waitForLines(3));
        client->send("GETALL\n");
        QVERIFY(client->waitForLine("ABORTING FALSE"));
        QVERIFY2(client->lines.contains("TRANSFERINFO Last Retrieval: [Completed:2] [New/Modified:2] [Unchanged:0] "
                                        "[Errors:0]"),
                 client->lines.join('\n').constData());
        // The connection is closed before the server is told to end.
        client.reset();

        ::kill(pid_t(server.processId()), SIGTERM);
        // SIGTERM must lead to a normal exit with status 0 within ten seconds.
        QVERIFY(server.waitForFinished(10000));
        QCOMPARE(server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(server.exitCode(), 0);

        // The run's pages, WebBox and log are in the user's data folder ...
        QCOMPARE(pw::readWebBox(pw::paths::webBoxFile(pw::paths::dataDir(), u"News"_s), pw::ReaderSide::Client)
                     .entries.size(),
                 2);
        QVERIFY(QFileInfo(dataHome + u"logdata"_s).isDir());
        QVERIFY(QFileInfo(dataHome + u"reports"_s).isDir());
        // ... and the installation is as it was unpacked.
        QCOMPARE(snapshot(m_root), before);
        qunsetenv("PAGEWARDEN_HOME");
    }

private:
    // The work folder holds the cpack output, the unpacked root and the server's data, config,
    // runtime and home folders, and it is removed when the test object is destroyed.
    QTemporaryDir m_work;
    QString m_deb;
    QString m_root;
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
