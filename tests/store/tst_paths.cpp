// Where the programs find each other, their resources and their data, in the package's
// system layout and in the one-folder layout of the build tree and `make install`.
#include "support/testhome.h"

#include "store/paths.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutAndDataHome_data()
    {
        QTest::addColumn<QStringList>("folders"); // made below the temporary folder
        QTest::addColumn<QString>("executable");  // folder of the running program
        QTest::addColumn<QString>("install");     // PAGEWARDEN_INSTALL, or empty
        QTest::addColumn<QString>("programs");
        QTest::addColumn<QString>("resources");
        QTest::addColumn<QString>("dataHome"); // "xdg" for $XDG_DATA_HOME/pagewarden

        // The package: programs in usr/bin, resources in usr/share/pagewarden. Its folders
        // are writable here (a package unpacked by the user, or root), and still the data
        // goes to the user's data folder.
        QTest::newRow("system") << QStringList{u"usr/bin"_s, u"usr/share/pagewarden/help"_s} << u"usr/bin"_s
                                << QString() << u"usr/bin/"_s << u"usr/share/pagewarden/"_s << u"xdg"_s;
        QTest::newRow("system, another prefix")
            << QStringList{u"opt/x/bin"_s, u"opt/x/share/pagewarden"_s} << u"opt/x/bin"_s << QString()
            << u"opt/x/bin/"_s << u"opt/x/share/pagewarden/"_s << u"xdg"_s;
        // One folder holds everything, as build/bin and `make install` have it: the data
        // lives there while it is writable.
        QTest::newRow("portable") << QStringList{u"opt/pagewarden/help"_s} << u"opt/pagewarden"_s << QString()
                                  << u"opt/pagewarden/"_s << u"opt/pagewarden/"_s << u"opt/pagewarden/"_s;
        QTest::newRow("build tree") << QStringList{u"build/bin/help"_s} << u"build/bin"_s << QString()
                                    << u"build/bin/"_s << u"build/bin/"_s << u"build/bin/"_s;
        // A share/pagewarden beside a folder that is not bin/ is no system layout.
        QTest::newRow("not bin") << QStringList{u"usr/tools"_s, u"usr/share/pagewarden"_s} << u"usr/tools"_s
                                 << QString() << u"usr/tools/"_s << u"usr/tools/"_s << u"usr/tools/"_s;
        // A portable folder that cannot be written to keeps its data in the user's folder.
        QTest::newRow("portable, missing")
            << QStringList{} << u"gone"_s << QString() << u"gone/"_s << u"gone/"_s << u"xdg"_s;
        // PAGEWARDEN_INSTALL names a portable installation, whatever the program's own layout.
        QTest::newRow("override") << QStringList{u"usr/bin"_s, u"usr/share/pagewarden"_s, u"test-install"_s}
                                  << u"usr/bin"_s << u"test-install"_s << u"test-install/"_s << u"test-install/"_s
                                  << u"test-install/"_s;
    }

    void layoutAndDataHome()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, executable);
        QFETCH(QString, install);
        QFETCH(QString, programs);
        QFETCH(QString, resources);
        QFETCH(QString, dataHome);

        pwtest::TestHome home;
        qunsetenv("PAGEWARDEN_HOME");
        const QString root = home.path(u"root"_s) + u'/';
        for (const QString &folder : folders)
            QVERIFY(QDir().mkpath(root + folder));
        if (!install.isEmpty())
            qputenv("PAGEWARDEN_INSTALL", QFile::encodeName(root + install));
        const pw::paths::InstallLayout layout = pw::paths::installLayout(root + executable);
        const QString data = pw::paths::dataHome(layout);
        qunsetenv("PAGEWARDEN_INSTALL");

        QCOMPARE(layout.programs, root + programs);
        QCOMPARE(layout.resources, root + resources);
        QCOMPARE(layout.portable, programs == resources);
        QCOMPARE(data, dataHome == u"xdg"_s ? home.path(u"data/pagewarden/"_s) : root + dataHome);
    }

    void dataHomeSetByTheEnvironmentWins()
    {
        pwtest::TestHome home;
        QVERIFY(QDir().mkpath(home.path(u"root/opt/pagewarden"_s)));
        const pw::paths::InstallLayout layout = pw::paths::installLayout(home.path(u"root/opt/pagewarden"_s));
        QCOMPARE(pw::paths::dataHome(layout), home.path(u"home/"_s));
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
