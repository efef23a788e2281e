// The programs' command line, run for real without a display: --help and --version answer
// on standard output, anything unknown gets a short usage on standard error and status 2.
#include "support/testhome.h"

#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A status of -1 stays when the program timed out or ended abnormally, so no expected status can
// match it.
struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

// Runs a program of the build with no display at all and a home of the test's own.
Outcome run(const QString &program, const QStringList &arguments)
{
    // Removing all three display variables means any answer must come without a windowing system;
    // a program that needed one would fail these rows.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(env);
    // Programs are looked up in the bin folder beside the test's own folder.
    process.start(QCoreApplication::applicationDirPath() + u"/../bin/"_s + program, arguments);
    Outcome outcome;
    // After 20 seconds, or on a crash, the process is killed and reaped so nothing is left
    // running, and the default Outcome is returned.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    outcome.status = process.exitCode();
    outcome.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    outcome.err = QString::fromLocal8Bit(process.readAllStandardError());
    return outcome;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each of the two programs gets eight rows, and one more row covers the client alone, giving
    // 17 rows in total.
    void answers_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // what standard output starts with; "" for nothing
        QTest::addColumn<QString>("err"); // what standard error holds; "" for nothing

        const QString version = QStringLiteral(PW_VERSION);
        for (const QString &program : {u"wardserv"_s, u"pagewarden"_s}) {
            // The UTF-8 copy is kept alive in p so that the %s format of addRow reads valid
            // memory.
            const QByteArray p = program.toUtf8();
            const QString usage = u"Usage: "_s + program + u" [options]"_s;
            QTest::addRow("%s --help", p.constData()) << program << QStringList{u"--help"_s} << 0 << usage << QString();
            QTest::addRow("%s -h", p.constData()) << program << QStringList{u"-h"_s} << 0 << usage << QString();
            // The version line must be exactly the program name, a space, the version and a
            // newline, and it must begin standard output, because answers compares by prefix.
            QTest::addRow("%s --version", p.constData())
                << program << QStringList{u"--version"_s} << 0 << program + u' ' + version + u'\n' << QString();
            QTest::addRow("%s -v", p.constData())
                << program << QStringList{u"-v"_s} << 0 << program + u' ' + version + u'\n' << QString();
            // Qt's own options are the application's to take, not errors.
            QTest::addRow("%s Qt options", p.constData())
                << program
                << QStringList{u"-platform"_s, u"offscreen"_s, u"-session"_s, u"1a2b"_s, u"-reverse"_s, u"--version"_s}
                << 0 << program + u' ' + version + u'\n' << QString();
            // The error repeats the option without its dashes and is followed by the usage line,
            // all on standard error, and standard output stays empty.
            QTest::addRow("%s unknown", p.constData()) << program << QStringList{u"--bogus"_s} << 2 << QString()
                                                       << program + u": Unknown option 'bogus'.\n"_s + usage;
            QTest::addRow("%s stray argument", p.constData())
                << program << QStringList{u"file.txt"_s} << 2 << QString()
                << program + u": Unexpected argument 'file.txt'.\n"_s + usage;
            // -style is a Qt option that takes a value, so giving it with nothing after it is an
            // error rather than an unknown option.
            QTest::addRow("%s missing value", p.constData())
                << program << QStringList{u"-style"_s} << 2 << QString()
                << program + u": Missing value after '-style'.\n"_s + usage;
        }
        // The server's one option of its own; the client has none.
        QTest::newRow("pagewarden --minimized") << u"pagewarden"_s << QStringList{u"--minimized"_s} << 2 << QString()
                                                << u"pagewarden: Unknown option 'minimized'."_s;
    }

    // An empty expected text demands that the stream be exactly empty; any other expected text
    // only has to be a prefix of it. The TestHome lives for the whole run of the program.
    void answers()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        pwtest::TestHome home;

        const Outcome outcome = run(program, arguments);
        QCOMPARE(outcome.status, status);
        if (out.isEmpty())
            QCOMPARE(outcome.out, QString());
        else
            QVERIFY2(outcome.out.startsWith(out), qPrintable(outcome.out));
        if (err.isEmpty())
            QCOMPARE(outcome.err, QString());
        else
            QVERIFY2(outcome.err.startsWith(err), qPrintable(outcome.err));
    }

    // The help names the options and where this installation's files are.
    void helpListsOptionsAndFolders_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("wardserv") << u"wardserv"_s << QStringList{u"--minimized"_s, u"--help"_s, u"--version"_s};
        QTest::newRow("pagewarden") << u"pagewarden"_s << QStringList{u"--help"_s, u"--version"_s};
    }

    // The help must list every option of the program and leave out Qt's own -platform. Its folder
    // lines must name the build's bin folder and the data and settings paths under the test's
    // home.
    void helpListsOptionsAndFolders()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, options);
        pwtest::TestHome home;

        const Outcome outcome = run(program, {u"--help"_s});
        QCOMPARE(outcome.status, 0);
        for (const QString &option : options)
            QVERIFY2(outcome.out.contains(option), qPrintable(option));
        QVERIFY(!outcome.out.contains(u"-platform"_s));
        // cleanPath removes the "/../" step, so the comparison is with the normalised path the
        // help prints.
        const QString bin = QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../bin"_s) + u'/';
        QVERIFY2(outcome.out.contains(u"Help pages: "_s + bin + u"help/\n"_s), qPrintable(outcome.out));
        QVERIFY2(outcome.out.contains(u"Data:       "_s + home.path(u"home/"_s) + u'\n'), qPrintable(outcome.out));
        QVERIFY2(outcome.out.contains(u"Settings:   "_s + home.path(u"config/Norvane/Pagewarden.ini\n"_s)),
                 qPrintable(outcome.out));
    }
};

// The test runner itself needs no display; only the programs it starts are checked for that.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
