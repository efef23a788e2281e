/*
 * Tests reading and writing the program's settings through a QSettings store, mostly in its
 * "Defaults" group. Each test gets a fresh TestHome from init, so every test starts from an empty
 * settings file. Tests put raw values into the store and then load a pw::Settings, or they save a
 * Settings and load it back. Several tests also call the list, schedule and flag helpers directly
 * on the store. Every load and every save opens its own store with pw::paths::openSettings, so
 * values written through one store have to reach the file before another store reads them.
 */
#include "support/testhome.h"

#include "store/dialup.h"
#include "store/passwordcipher.h"
#include "store/paths.h"
#include "store/settings.h"

#include <QSettings>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Phone book with a fixed list of entry names, so the dial-up tests can check how the stored entry
// index is judged against a book of known size.
class FakePhoneBook final : public pw::PhoneBook
{
public:
    QStringList names;
    // Clears any error text the caller passed in and returns the names unchanged, so a lookup
    // through this book never fails.
    QStringList entries(QString *error) const override
    {
        if (error)
            error->clear();
        return names;
    }
};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private:
    // Created again for each test in init and destroyed in cleanup; its path(u"home"_s) is the
    // directory the loaded data directory must lie under.
    std::unique_ptr<pwtest::TestHome> m_home;

    // Writes each name and value pair into the "Defaults" group, the group where load reads its
    // scalar settings and flags.
    void setDefaults(const QList<std::pair<QString, QString>> &values)
    {
        auto store = pw::paths::openSettings();
        store->beginGroup(u"Defaults"_s);
        for (const auto &[name, value] : values)
            store->setValue(name, value);
        store->endGroup();
        // Syncs before the store goes out of scope, so the separate store that load opens reads
        // these values from the file.
        store->sync();
    }

    // Opens a new store on each call, so the result shows only what reached the settings file; the
    // phone book defaults to an empty one unless a test passes its own.
    pw::Settings load(const pw::PhoneBook &book = pw::EmptyPhoneBook())
    {
        auto store = pw::paths::openSettings();
        return pw::settings::load(*store, book);
    }

private Q_SLOTS:
    // A new TestHome per test keeps settings files and directories from leaking between tests.
    void init() { m_home = std::make_unique<pwtest::TestHome>(); }
    void cleanup() { m_home.reset(); }

    // With nothing stored, every field takes its built-in default; numeric settings are kept as
    // text except threadCount, which is an int.
    void emptyStoreGivesDefaults()
    {
        const pw::Settings s = load();
        QCOMPARE(s.proxyPort, u"80"_s);
        QCOMPARE(s.userAgent, u"Pagewarden 1.0"_s);
        QCOMPARE(s.timeLimit, u"180"_s);
        QCOMPARE(s.slowTimeout, u"120"_s);
        QCOMPARE(s.byteThreshold, u"500"_s);
        QCOMPARE(s.sizeProtection, u"50"_s);
        QCOMPARE(s.threadCount, 10);
        QVERIFY(!s.dialUpEnabled);
        QVERIFY(!s.reportsEnabled);
        QVERIFY(s.minimizeToTray);
        QVERIFY(s.showTrayIcon);
        QVERIFY(s.printDate);
        QVERIFY(s.printListName);
        QVERIFY(s.hints);
        QVERIFY(!s.retrieveNewPages);
        QCOMPARE(s.titleFont, u"Times New Roman,12,Bold,Black,Underline"_s);
        QCOMPARE(s.subtitleFont, u"Times New Roman,10,Red"_s);
        QCOMPARE(s.bodyFont, u"Times New Roman,9,Blue"_s);
        QCOMPARE(s.defaultUrl, QString::fromLatin1(pw::kDefaultHomePage));
        // The directories exist after a load.
        QVERIFY(QFileInfo(s.dataDir).isDir());
        QVERIFY(QFileInfo(s.logDir).isDir());
        QVERIFY(QFileInfo(s.reportsDir).isDir());
        // The data directory is made under the test home, not anywhere outside it.
        QVERIFY(s.dataDir.startsWith(m_home->path(u"home"_s)));
    }

    // Stored thread counts are bounded to the range 1 to 10: zero and negative values read as 1
    // and 25 reads as 10, while text and an empty value fall back to the default of 10.
    void threadsAreBounded_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("threads");
        QTest::newRow("zero") << u"0"_s << 1;
        QTest::newRow("negative") << u"-3"_s << 1;
        QTest::newRow("inside") << u"4"_s << 4;
        QTest::newRow("above") << u"25"_s << 10;
        QTest::newRow("text") << u"x"_s << 10;
        QTest::newRow("empty") << QString() << 10;
    }
    void threadsAreBounded()
    {
        QFETCH(QString, stored);
        QFETCH(int, threads);
        setDefaults({{u"Threads"_s, stored}});
        QCOMPARE(load().threadCount, threads);
    }

    // A stored number that is not a whole integer falls back to that setting's default, for
    // example "1.5" for HTTPTimeout reads as "180"; a valid "0" is kept as given.
    void numbersFallBackWhenNotIntegers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("SizeProt text") << u"SizeProt"_s << u"abc"_s << u"50"_s;
        QTest::newRow("SizeProt number") << u"SizeProt"_s << u"75"_s << u"75"_s;
        QTest::newRow("HTTPTimeout fraction") << u"HTTPTimeout"_s << u"1.5"_s << u"180"_s;
        QTest::newRow("SlowTimeout empty") << u"SlowTimeout"_s << QString() << u"120"_s;
        QTest::newRow("ByteThresh number") << u"ByteThresh"_s << u"0"_s << u"0"_s;
    }
    void numbersFallBackWhenNotIntegers()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        setDefaults({{name, stored}});
        const pw::Settings s = load();
        // Maps the stored key to the Settings field it feeds; any name not listed here is read
        // from byteThreshold.
        const QString actual = name == u"SizeProt"_s      ? s.sizeProtection
                               : name == u"HTTPTimeout"_s ? s.timeLimit
                               : name == u"SlowTimeout"_s ? s.slowTimeout
                                                          : s.byteThreshold;
        QCOMPARE(actual, expected);
    }

    // Each flag has its own test: "is On", "not Off" or "is TRUE", case-sensitive.
    void flagSpellings_data()
    {
        // Rows show, for each flag, the test named in the comment above: DUN and Reporting are
        // "not Off", System Tray and DispName are "is On", Hints and NewRetrieve are "is TRUE".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("DUN on lower case") << u"DUN"_s << u"on"_s << true;
        QTest::newRow("DUN Off") << u"DUN"_s << u"Off"_s << false;
        // DUN is on unless the value is exactly "Off", so the lower-case "off" counts as on.
        QTest::newRow("DUN off lower case") << u"DUN"_s << u"off"_s << true;
        // System Tray needs exactly "On", so "on" reads as off.
        QTest::newRow("System Tray on lower case") << u"System Tray"_s << u"on"_s << false;
        QTest::newRow("System Tray On") << u"System Tray"_s << u"On"_s << true;
        QTest::newRow("TrayClose Off") << u"TrayClose"_s << u"Off"_s << false;
        QTest::newRow("Reporting yes") << u"Reporting"_s << u"yes"_s << true;
        // Hints is true only for "TRUE", so both "true" and "FALSE" read as false.
        QTest::newRow("Hints true lower case") << u"Hints"_s << u"true"_s << false;
        QTest::newRow("Hints FALSE") << u"Hints"_s << u"FALSE"_s << false;
        QTest::newRow("NewRetrieve TRUE") << u"NewRetrieve"_s << u"TRUE"_s << true;
        QTest::newRow("DispDate On") << u"DispDate"_s << u"On"_s << true;
        QTest::newRow("DispName off") << u"DispName"_s << u"off"_s << false;
    }
    void flagSpellings()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(bool, on);
        setDefaults({{name, stored}});
        const pw::Settings s = load();
        // Maps each stored key to the field it loads into; value() returns false for a name that
        // is not in the table.
        const QHash<QString, bool> flags{
            {u"DUN"_s, s.dialUpEnabled},
            {u"System Tray"_s, s.showTrayIcon},
            {u"TrayClose"_s, s.minimizeToTray},
            {u"Reporting"_s, s.reportsEnabled},
            {u"Hints"_s, s.hints},
            {u"NewRetrieve"_s, s.retrieveNewPages},
            {u"DispDate"_s, s.printDate},
            {u"DispName"_s, s.printListName},
        };
        QCOMPARE(flags.value(name), on);
    }

    // The sound effect is used only when "Sound Effect" is exactly "On" and "Sound File" is not
    // empty.
    void soundNeedsAFile_data()
    {
        QTest::addColumn<QString>("effect");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("on");
        QTest::newRow("on with file") << u"On"_s << u"/tmp/ding.wav"_s << true;
        QTest::newRow("on without file") << u"On"_s << QString() << false;
        QTest::newRow("lower-case on") << u"on"_s << u"/tmp/ding.wav"_s << false;
    }
    void soundNeedsAFile()
    {
        QFETCH(QString, effect);
        QFETCH(QString, file);
        QFETCH(bool, on);
        setDefaults({{u"Sound Effect"_s, effect}, {u"Sound File"_s, file}});
        const pw::Settings s = load();
        QCOMPARE(s.useSoundEffect, on);
        // The file path is compared only when the effect is on.
        if (on)
            QCOMPARE(s.soundEffect, file);
    }

    // Mailed reports need reporting on, "E-Mail Reports" on, and all three of server, sender and
    // recipient set; removing any one of them turns mailing off.
    void mailNeedsAllThreeValues_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("on");
        QTest::newRow("complete") << u"smtp.example.org"_s << u"me@example.org"_s << u"you@example.org"_s << true;
        QTest::newRow("no recipient") << u"smtp.example.org"_s << u"me@example.org"_s << QString() << false;
        QTest::newRow("no server") << QString() << u"me@example.org"_s << u"you@example.org"_s << false;
    }
    void mailNeedsAllThreeValues()
    {
        QFETCH(QString, server);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, on);
        // A value that is empty in the row is not written at all, so the key is absent from the
        // store rather than stored empty.
        QList<std::pair<QString, QString>> values{{u"Reporting"_s, u"On"_s}, {u"E-Mail Reports"_s, u"On"_s}};
        if (!server.isEmpty())
            values.append({u"SMTP Server"_s, server});
        if (!from.isEmpty())
            values.append({u"Mail-Originator"_s, from});
        if (!to.isEmpty())
            values.append({u"Mail-Receipt"_s, to});
        setDefaults(values);
        QCOMPARE(load().mailReports, on);
    }

    // With "Reporting" set to "Off", load clears every report option even when each option is
    // stored as "On".
    void reportingOffClearsReportValues()
    {
        setDefaults({{u"Reporting"_s, u"Off"_s},
                     {u"E-Mail Reports"_s, u"On"_s},
                     {u"EMAIL-Blank"_s, u"On"_s},
                     {u"Report-Unchanged"_s, u"On"_s}});
        // The report list is written through a second store and synced, so the store opened by
        // load sees both this list and the defaults.
        auto store = pw::paths::openSettings();
        pw::settings::writeList(*store, u"Reports"_s, {u"News"_s});
        store->sync();
        const pw::Settings s = load();
        QVERIFY(!s.reportsEnabled);
        QVERIFY(!s.mailReports);
        QVERIFY(!s.mailEmptyReports);
        QVERIFY(!s.reportUnchanged);
        // Kept while reports are off, so a save does not forget it.
        QCOMPARE(s.reportLists, QStringList{u"News"_s});
    }

    // readList returns at most the number of items given by Count and drops empty items: with
    // Count 2, item 0 "News", an empty item 1 and item 2 "Stale", only "News" comes back.
    void listsReadExactlyCountItems()
    {
        auto store = pw::paths::openSettings();
        store->beginGroup(u"Reports"_s);
        store->setValue(u"Count"_s, u"2"_s);
        store->setValue(u"0"_s, u"News"_s);
        store->setValue(u"1"_s, QString());
        store->setValue(u"2"_s, u"Stale"_s);
        store->endGroup();
        QCOMPARE(pw::settings::readList(*store, u"Reports"_s), QStringList{u"News"_s});

        // A list that shrinks keeps its stale values, which are never read.
        pw::settings::writeList(*store, u"WebBoxes"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s});
        pw::settings::writeList(*store, u"WebBoxes"_s, {u"a"_s, u"b"_s, u"c"_s});
        store->sync();
        // A freshly opened store reads the file, showing that the stale item 4 from the longer
        // list was really written and kept.
        auto fresh = pw::paths::openSettings();
        QCOMPARE(fresh->value(u"WebBoxes/Count"_s).toString(), u"3"_s);
        QCOMPARE(fresh->value(u"WebBoxes/4"_s).toString(), u"e"_s);
        QCOMPARE(pw::settings::readList(*fresh, u"WebBoxes"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    }

    // A Count that is not a number, or is negative, gives an empty list; a very large Count gives
    // only the one item that is actually stored.
    void damagedCountsReadAsEmptyOrBounded_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("items");
        QTest::newRow("text") << u"many"_s << 0;
        QTest::newRow("negative") << u"-1"_s << 0;
        QTest::newRow("huge") << u"2000000000"_s << 1;
    }
    void damagedCountsReadAsEmptyOrBounded()
    {
        QFETCH(QString, count);
        QFETCH(int, items);
        auto store = pw::paths::openSettings();
        // Nothing is synced here; readList is called on the same store object, so it sees these
        // values without going through the file.
        store->setValue(u"Reports/Count"_s, count);
        store->setValue(u"Reports/0"_s, u"News"_s);
        QCOMPARE(pw::settings::readList(*store, u"Reports"_s).size(), items);
    }

    // Schedule rows use the keys "N Time", "N WebBox" and "N Last Run" inside the "Schedule"
    // group; a row with an empty time is left out, so three stored rows read as two.
    void scheduleSkipsIncompleteRows()
    {
        auto store = pw::paths::openSettings();
        store->beginGroup(u"Schedule"_s);
        store->setValue(u"Count"_s, u"3"_s);
        store->setValue(u"0 Time"_s, u"3/7/1999 9:05 PM"_s);
        store->setValue(u"0 WebBox"_s, u"News"_s);
        store->setValue(u"1 Time"_s, QString()); // skipped
        store->setValue(u"1 WebBox"_s, u"Prices"_s);
        store->setValue(u"2 Time"_s, u"3/8/1999 6:00 AM"_s);
        store->setValue(u"2 WebBox"_s, u"All WebBoxes 30 Minute Interval"_s);
        store->setValue(u"2 Last Run"_s, u"3/7/1999 5:30 AM"_s);
        store->endGroup();
        const QList<pw::ScheduleRow> rows = pw::settings::readSchedule(*store);
        QCOMPARE(rows.size(), 2);
        // Row 0 has no "Last Run" key, so its last run reads as "*".
        QCOMPARE(rows[0], (pw::ScheduleRow{u"3/7/1999 9:05 PM"_s, u"News"_s, u"*"_s}));
        QCOMPARE(rows[1].lastRun, u"3/7/1999 5:30 AM"_s);
    }

    // An entry index is selected only when both user and password are set and the index falls
    // inside the two-entry book; otherwise the selection is -1.
    void dialUpEntrySelectedOnlyWithCredentials_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("index");
        QTest::addColumn<int>("selected");
        QTest::newRow("both set") << u"joe"_s << u"secret"_s << u"1"_s << 1;
        QTest::newRow("no password") << u"joe"_s << QString() << u"1"_s << -1;
        QTest::newRow("no user") << QString() << u"secret"_s << u"0"_s << -1;
        QTest::newRow("index past the book") << u"joe"_s << u"secret"_s << u"2"_s << -1;
        // With credentials set, an index that is not a number reads as entry 0.
        QTest::newRow("index not a number") << u"joe"_s << u"secret"_s << u"x"_s << 0;
    }
    void dialUpEntrySelectedOnlyWithCredentials()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, index);
        QFETCH(int, selected);
        // The password is stored enciphered, as save writes it, and load must give back the plain
        // text.
        setDefaults({{u"DUN"_s, u"On"_s},
                     {u"DUN-Index"_s, index},
                     {u"DUN-User"_s, user},
                     {u"DUN-Password"_s, pw::PasswordCipher::encipher(password)}});
        FakePhoneBook book;
        book.names = {u"Office"_s, u"Home"_s};
        const pw::Settings s = load(book);
        QVERIFY(s.dialUpEnabled);
        QCOMPARE(s.phoneBookEntries, book.names);
        QCOMPARE(s.phoneBookIndex, selected);
        QCOMPARE(s.dialUpPassword, password);
        // Busy retries and disconnecting afterwards are never stored in this test, so these checks
        // cover their defaults of "5" and true.
        QCOMPARE(s.busyRetries, u"5"_s);
        QVERIFY(s.disconnectDialUp);
    }

    // A stored value that cannot be deciphered gives an empty proxy password instead of failing
    // the load.
    void damagedPasswordReadsAsEmpty()
    {
        setDefaults({{u"Proxy Pass"_s, u"4G"_s}});
        QCOMPARE(load().proxyPassword, QString());
    }

    void listValueWithCommasIsReadAsText()
    {
        // A hand-edited INI line without quotes is a list to QSettings; it must still read
        // as the one text the user meant.
        QDir().mkpath(QFileInfo(pw::paths::settingsFile()).absolutePath());
        QFile file(pw::paths::settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "%20" is how QSettings writes the space in the key "Title Font" in an INI file; the
        // value is left unquoted on purpose, so QSettings reads it back as a list.
        file.write("[Defaults]\nTitle%20Font=Arial,14,Italic,Navy\n");
        file.close();
        QCOMPARE(load().titleFont, u"Arial,14,Italic,Navy"_s);
    }

    // Saves a Settings with many fields set away from their defaults, then loads it with a
    // two-entry phone book and checks each field it set.
    void saveThenLoadRoundTrips()
    {
        pw::Settings s;
        s.defaultUrl = u"http://"_s; // saved as the default address
        s.dialUpEnabled = true;
        s.phoneBookIndex = 1;
        s.dialUpUser = u"joe"_s;
        s.dialUpPassword = u" secret "_s;
        s.busyRetries = u"3"_s;
        s.disconnectDialUp = false;
        s.printDate = false;
        s.titleFont = u"Arial,14,Italic,Navy"_s;
        s.reportsEnabled = true;
        s.mailReports = true;
        s.smtpServer = u"smtp.example.org"_s;
        s.senderAddress = u"me@example.org"_s;
        s.recipientAddress = u"you@example.org"_s;
        s.mailEmptyReports = true;
        s.reportLists = {u"All WebBoxes"_s};
        s.useProxy = true;
        s.proxyServer = u"proxy.example.org"_s;
        s.proxyPort = u"3128"_s;
        s.proxyUser = u"pu"_s;
        s.proxyPassword = u"pp"_s;
        s.userAgent = u"Agent/2"_s;
        s.sizeProtection = u"30"_s;
        s.useSoundEffect = true;
        s.soundEffect = u"/tmp/ding.wav"_s;
        s.showTrayIcon = false;
        s.shortcutsShown = false;
        s.threadCount = 4;
        s.minimizeToTray = false;
        s.urlShortcuts = {{u"News site"_s, u"http://news.example.org/"_s}};
        s.scheduleRows = {{u"3/7/1999 9:05 PM"_s, u"News"_s, u"*"_s}};
        {
            // The store lives in its own scope, so it is destroyed, and its data written out,
            // before load opens another store on the file.
            auto store = pw::paths::openSettings();
            pw::settings::save(*store, s);
        }
        FakePhoneBook book;
        book.names = {u"Office"_s, u"Home"_s};
        const pw::Settings r = load(book);
        QCOMPARE(r.defaultUrl, QString::fromLatin1(pw::kDefaultHomePage));
        QVERIFY(r.dialUpEnabled);
        QCOMPARE(r.phoneBookIndex, 1);
        QCOMPARE(r.dialUpPassword, u"secret"_s); // blanks trimmed before enciphering
        QCOMPARE(r.busyRetries, u"3"_s);
        QVERIFY(!r.disconnectDialUp);
        QVERIFY(!r.printDate);
        QCOMPARE(r.titleFont, s.titleFont);
        // reportUnchanged was never set on the saved Settings, so it must read back as false.
        QVERIFY(r.reportsEnabled && r.mailReports && r.mailEmptyReports && !r.reportUnchanged);
        QCOMPARE(r.reportLists, s.reportLists);
        QVERIFY(r.useProxy);
        QCOMPARE(r.proxyServer, s.proxyServer);
        QCOMPARE(r.proxyPort, s.proxyPort);
        QCOMPARE(r.proxyPassword, u"pp"_s);
        QCOMPARE(r.userAgent, s.userAgent);
        QCOMPARE(r.sizeProtection, s.sizeProtection);
        QVERIFY(r.useSoundEffect);
        QCOMPARE(r.soundEffect, s.soundEffect);
        QVERIFY(!r.showTrayIcon && !r.shortcutsShown && !r.minimizeToTray);
        QCOMPARE(r.threadCount, 4);
        QCOMPARE(r.urlShortcuts, s.urlShortcuts);
        QCOMPARE(r.scheduleRows, s.scheduleRows);

        // Stored passwords are never plain text.
        auto store = pw::paths::openSettings();
        QVERIFY(store->value(u"Defaults/Proxy Pass"_s).toString() != u"pp"_s);
    }

    // Saving with the proxy turned off leaves the stored proxy server as it was instead of writing
    // the new one.
    void proxyValuesAreKeptWhenProxyIsOff()
    {
        setDefaults({{u"Proxy Server"_s, u"old.example.org"_s}});
        pw::Settings s;
        s.useProxy = false;
        s.proxyServer = u"new.example.org"_s;
        auto store = pw::paths::openSettings();
        pw::settings::save(*store, s);
        QCOMPARE(load().proxyServer, u"old.example.org"_s);
    }

    // writeFlag writes into the group that is currently open, so the store opens "Defaults" first,
    // the group load reads its flags from.
    void singleFlagsRoundTrip()
    {
        auto store = pw::paths::openSettings();
        store->beginGroup(u"Defaults"_s);
        // With FlagTest::IsTrue the flag is written as "TRUE", the spelling that NewRetrieve needs
        // in order to read as on.
        pw::settings::writeFlag(*store, pw::settings::kNewRetrieve, true, pw::settings::FlagTest::IsTrue);
        // Without a test argument a flag is written as "On" or "Off"; false here gives "Off".
        pw::settings::writeFlag(*store, pw::settings::kTrayClose, false);
        QCOMPARE(store->value(pw::settings::kNewRetrieve).toString(), u"TRUE"_s);
        QCOMPARE(store->value(pw::settings::kTrayClose).toString(), u"Off"_s);
        store->endGroup();
        store->sync();
        const pw::Settings s = load();
        QVERIFY(s.retrieveNewPages);
        QVERIFY(!s.minimizeToTray);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
