// The Setup dialog's rules without the dialog: the checked save into a real settings file,
// and the rules of the schedule, report and shortcut lists.
#include "support/testhome.h"

#include "client/core/clientmessages.h"

#include "client/core/setuplists.h"
#include "client/core/setupsave.h"
#include "client/core/setuptexts.h"
#include "store/passwordcipher.h"
#include "store/paths.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using pw::client::qs;
using namespace pw::client;

namespace {

// Opens the settings through pw::paths::openSettings on every call and reads the key as text, so
// the test sees what the save put in the store; a missing key reads as an empty string.
QString stored(const QString &key)
{
    auto store = pw::paths::openSettings();
    return store->value(key).toString();
}

// Uses contains rather than the value, so a key that was written with an empty value still counts
// as written; the save checks depend on this.
bool hasStored(const QString &key)
{
    auto store = pw::paths::openSettings();
    return store->contains(key);
}

// Values that pass every check.
pw::Settings validValues()
{
    // Only the user agent is set beyond the defaults; each data row below changes one area of this
    // base, so exactly one check can fail.
    pw::Settings s;
    s.userAgent = u"Agent/1"_s;
    return s;
}

using Edit = std::function<void(pw::Settings &)>;

} // namespace

// QTest::addColumn and QFETCH need a registered metatype, so the std::function edits can be stored
// in the test table.
Q_DECLARE_METATYPE(Edit)

class TestSetupRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row applies an edit to the valid values and gives the refusal expected from saveSetup,
    // or an empty message if the save should succeed. It also gives two keys that show where the
    // save stopped. It had already written writtenBefore but had not yet written notWritten. So
    // the rows also fix the order of writes and checks. For example, a failed dial-up check leaves
    // Default URL written but not Title Font.
    void saveChecks_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("message");       // empty: saved
        QTest::addColumn<QString>("writtenBefore"); // a value the save reached before the check
        QTest::addColumn<QString>("notWritten");    // a value after the check

        // These keys mark the stages of the save and are shared by many rows.
        const QString font = u"Defaults/Title Font"_s;
        const QString agent = u"Defaults/User Agent"_s;
        const QString schedule = u"Schedule/Count"_s;

        // No notWritten key is given, so the test only checks that the save wrote the user agent.
        QTest::newRow("all valid") << Edit([](pw::Settings &) {}) << QString() << agent << QString();
        // Index -1 means no phone book entry is chosen. The save has written Default URL but not
        // the title font, so this check runs between those two writes.
        QTest::newRow("dial-up without entry") << Edit([](pw::Settings &s) {
            s.dialUpEnabled = true;
            s.phoneBookIndex = -1;
        }) << qs(text::kDunNoEntry) << u"Defaults/Default URL"_s
                                               << font;
        // With a user but no password the save stops after DUN-Index and before DUN-User, so the
        // user key is written only once the credentials pass.
        QTest::newRow("dial-up without password") << Edit([](pw::Settings &s) {
            s.dialUpEnabled = true;
            s.phoneBookIndex = 1;
            s.dialUpUser = u"me"_s;
        }) << qs(text::kDunNoCredentials) << u"Defaults/DUN-Index"_s
                                                  << u"Defaults/DUN-User"_s;
        // A single blank counts as empty retries, not as a badly formed number, and the message is
        // different.
        QTest::newRow("dial-up retries empty") << Edit([](pw::Settings &s) {
            s.dialUpEnabled = true;
            s.phoneBookIndex = 0;
            s.dialUpUser = u"me"_s;
            s.dialUpPassword = u"secret"_s;
            s.busyRetries = u" "_s;
        }) << qs(text::kDunNoRetries) << u"Defaults/DUN-Password"_s
                                               << u"Defaults/DUN-Retries"_s;
        // DUN-User is already written but the DUN on/off key is not, so the switch is written only
        // after every dial-up check passes.
        QTest::newRow("dial-up retries no number") << Edit([](pw::Settings &s) {
            s.dialUpEnabled = true;
            s.phoneBookIndex = 0;
            s.dialUpUser = u"me"_s;
            s.dialUpPassword = u"secret"_s;
            s.busyRetries = u"five"_s;
        }) << qs(text::kDunBadRetries) << u"Defaults/DUN-User"_s
                                                   << u"Defaults/DUN"_s;
        // Builds an edit that turns on both reports and mailing with the given server and
        // addresses, so each row below varies only one address.
        const auto mail = [](const QString &server, const QString &from, const QString &to) {
            return Edit([=](pw::Settings &s) {
                s.reportsEnabled = true;
                s.mailReports = true;
                s.smtpServer = server;
                s.senderAddress = from;
                s.recipientAddress = to;
            });
        };
        // An empty server stops the save after Reporting and before the SMTP server key.
        QTest::newRow("no SMTP server") << mail(u""_s, u"a@b"_s, u"c@d"_s) << qs(text::kNoSmtpServer)
                                        << u"Defaults/Reporting"_s << u"Defaults/SMTP Server"_s;
        QTest::newRow("no from address") << mail(u"smtp"_s, u""_s, u"c@d"_s) << qs(text::kNoFromAddress) << font
                                         << u"Defaults/Mail-Originator"_s;
        // An address needs an "@" and may hold no blank, as the next row shows. The two faults
        // give the same message.
        QTest::newRow("from without @") << mail(u"smtp"_s, u"ab"_s, u"c@d"_s) << qs(text::kBadFromAddress) << font
                                        << u"Defaults/Mail-Receipt"_s;
        QTest::newRow("from with a blank") << mail(u"smtp"_s, u"a @b"_s, u"c@d"_s) << qs(text::kBadFromAddress) << font
                                           << u"Defaults/E-Mail Reports"_s;
        QTest::newRow("no receipt address")
            << mail(u"smtp"_s, u"a@b"_s, u""_s) << qs(text::kNoReceiptAddress) << font << u"Defaults/Mail-Originator"_s;
        QTest::newRow("receipt without @")
            << mail(u"smtp"_s, u"a@b"_s, u"cd"_s) << qs(text::kBadReceiptAddress) << font << u"Defaults/UseProxy"_s;
        // With every address valid the save goes past Mail-Receipt and succeeds.
        QTest::newRow("mail fine") << mail(u"smtp"_s, u"a@b"_s, u"c@d"_s) << QString() << u"Defaults/Mail-Receipt"_s
                                   << QString();
        // Turns the proxy on with the given port and server text, so each row tests one of the
        // two.
        const auto proxy = [](const QString &port, const QString &server) {
            return Edit([=](pw::Settings &s) {
                s.useProxy = true;
                s.proxyPort = port;
                s.proxyServer = server;
            });
        };
        // The valid ports are 1 to 65535. Port 0 fails after UseProxy is written and before Proxy
        // Port is written.
        QTest::newRow("proxy port 0") << proxy(u"0"_s, u"proxy"_s) << qs(text::kBadProxyPort) << u"Defaults/UseProxy"_s
                                      << u"Defaults/Proxy Port"_s;
        // 65536 is one past the top of the range and gets the same message as 0 and as a
        // non-number.
        QTest::newRow("proxy port above 65535")
            << proxy(u"65536"_s, u"proxy"_s) << qs(text::kBadProxyPort) << font << agent;
        QTest::newRow("proxy port no number")
            << proxy(u"http"_s, u"proxy"_s) << qs(text::kBadProxyPort) << font << agent;
        // The port 3128 passes and is written. The two-blank server then fails as if it were
        // empty.
        QTest::newRow("proxy server blank") << proxy(u"3128"_s, u"  "_s) << qs(text::kBadProxyServer)
                                            << u"Defaults/Proxy Port"_s << u"Defaults/Proxy Server"_s;
        // With the proxy off a bad port is not checked, and Proxy Port is not written at all.
        QTest::newRow("proxy port 0 while off")
            << Edit([](pw::Settings &s) { s.proxyPort = u"0"_s; }) << QString() << agent << u"Defaults/Proxy Port"_s;
        // Takes a pointer to one of the QString fields of pw::Settings, so one helper can edit any
        // limit field.
        const auto limit = [](QString pw::Settings::*field, const QString &value) {
            return Edit([=](pw::Settings &s) { s.*field = value; });
        };
        // The limits are checked in order: HTTP timeout, slow timeout, byte threshold, size
        // protection. Each of those rows expects the key of the one before it to be written.
        QTest::newRow("HTTP timeout -1") << limit(&pw::Settings::timeLimit, u"-1"_s) << qs(text::kBadTimeLimit) << agent
                                         << u"Defaults/HTTPTimeout"_s;
        QTest::newRow("slow timeout x") << limit(&pw::Settings::slowTimeout, u"x"_s) << qs(text::kBadSlowTimeout)
                                        << u"Defaults/HTTPTimeout"_s << u"Defaults/SlowTimeout"_s;
        QTest::newRow("byte threshold empty")
            << limit(&pw::Settings::byteThreshold, QString()) << qs(text::kBadByteThreshold)
            << u"Defaults/SlowTimeout"_s << u"Defaults/ByteThresh"_s;
        QTest::newRow("size protection x")
            << limit(&pw::Settings::sizeProtection, u"x"_s) << qs(text::kBadSizeProtection) << u"Defaults/ByteThresh"_s
            << u"Defaults/SizeProt"_s;
        // The size protection range is 1 to 100. Values outside it get a range message that
        // differs from the non-number message.
        QTest::newRow("size protection 0")
            << limit(&pw::Settings::sizeProtection, u"0"_s) << qs(text::kSizeProtectionRange)
            << u"Defaults/ByteThresh"_s << u"Defaults/Sound Effect"_s;
        // A failing size protection check stops the save after the user agent and before the
        // schedule, so the lists are written last.
        QTest::newRow("size protection 101")
            << limit(&pw::Settings::sizeProtection, u"101"_s) << qs(text::kSizeProtectionRange) << agent << schedule;
        // Both ends of the range, 1 and 100, are accepted, and the save goes on to write
        // Schedule/Count.
        QTest::newRow("size protection 1")
            << limit(&pw::Settings::sizeProtection, u"1"_s) << QString() << schedule << QString();
        QTest::newRow("size protection 100")
            << limit(&pw::Settings::sizeProtection, u"100"_s) << QString() << schedule << QString();
    }

    // The TestHome is constructed before the settings are opened and lives until the function
    // returns.
    void saveChecks()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, message);
        QFETCH(QString, writtenBefore);
        QFETCH(QString, notWritten);
        pwtest::TestHome home;
        pw::Settings values = validValues();
        edit(values);
        auto store = pw::paths::openSettings();
        // saveSetup returns no value on success and the message on refusal, so value_or turns
        // success into the empty message of the row.
        const auto failure = saveSetup(*store, values);
        QCOMPARE(failure.value_or(QString()), message);
        // The save must have written this key even when it was refused, so keys written before the
        // failing check stay in the store.
        QVERIFY2(hasStored(writtenBefore), qPrintable(writtenBefore));
        if (!notWritten.isEmpty())
            QVERIFY2(!hasStored(notWritten), qPrintable(notWritten));
    }

    // Checks the normalised forms the save writes, as opposed to the text the user typed.
    void savedForms()
    {
        pwtest::TestHome home;
        pw::Settings s = validValues();
        s.defaultUrl = u"http://"_s;
        // " 090 " is trimmed and its leading zero dropped, giving "90". The same happens to
        // "+3128" → "3128" and "07" → "7".
        s.timeLimit = u" 090 "_s;
        s.useProxy = true;
        s.proxyPort = u"+3128"_s;
        s.proxyServer = u"  proxy.example  "_s;
        // The passwords go into the store enciphered. The test reads them back with
        // PasswordCipher::decipher and expects the plain text.
        s.proxyPassword = u"pass"_s;
        s.dialUpEnabled = true;
        s.phoneBookIndex = 2;
        s.dialUpUser = u"me"_s;
        s.dialUpPassword = u"secret"_s;
        s.busyRetries = u"07"_s;
        // With the sound turned off, "Off" is stored and the sound file path is not written, even
        // though one is set.
        s.useSoundEffect = false;
        s.soundEffect = u"/sounds/new.wav"_s;
        // A shortcut is stored as description, "&&&", then URL. That is why the shortcut checks
        // refuse "&&&" in either part.
        s.urlShortcuts = {{u"Qt"_s, u"https://qt.io/"_s}};
        s.scheduleRows = {{u"3/7/2026 9:05 PM"_s, u"News"_s, u"*"_s}};
        s.reportsEnabled = true;
        s.reportLists = {u"News"_s};
        auto store = pw::paths::openSettings();
        QVERIFY(!saveSetup(*store, s));

        QCOMPARE(stored(u"Defaults/Default URL"_s), QString::fromLatin1(pw::kDefaultHomePage));
        QCOMPARE(stored(u"Defaults/HTTPTimeout"_s), u"90"_s);
        QCOMPARE(stored(u"Defaults/Proxy Port"_s), u"3128"_s);
        QCOMPARE(stored(u"Defaults/Proxy Server"_s), u"proxy.example"_s);
        QCOMPARE(pw::PasswordCipher::decipher(stored(u"Defaults/Proxy Pass"_s)).value_or(QString()), u"pass"_s);
        QCOMPARE(stored(u"Defaults/DUN"_s), u"On"_s);
        QCOMPARE(stored(u"Defaults/DUN-Index"_s), u"2"_s);
        QCOMPARE(stored(u"Defaults/DUN-Retries"_s), u"7"_s);
        QCOMPARE(pw::PasswordCipher::decipher(stored(u"Defaults/DUN-Password"_s)).value_or(QString()), u"secret"_s);
        QCOMPARE(stored(u"Defaults/Sound Effect"_s), u"Off"_s);
        QVERIFY(!hasStored(u"Defaults/Sound File"_s));
        QCOMPARE(stored(u"Shortcuts/0"_s), u"Qt&&&https://qt.io/"_s);
        QCOMPARE(stored(u"Schedule/0 WebBox"_s), u"News"_s);
        QCOMPARE(stored(u"Reports/0"_s), u"News"_s);
        // Threads is never set here, yet the save writes "10".
        QCOMPARE(stored(u"Defaults/Threads"_s), u"10"_s);
    }

    // Each row gives the hour, minute and AM/PM fields and a target list. It expects either the
    // date and time of the new row or a refusal message. Times that have already passed today roll
    // over to tomorrow.
    void addTime_data()
    {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("amPm");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("time");    // the row's Date/Time, or
        QTest::addColumn<QString>("message"); // the refusal
        // now: 3/7/2026 3:00:40 PM; an entry "3/8/2026 9:00 AM" for News exists
        QTest::newRow("earlier today: tomorrow")
            << u"9"_s << u"00"_s << u"AM"_s << u"Weather"_s << u"3/8/2026 9:00 AM"_s << QString();
        // The time 3:00 PM is earlier than now (3:00:40 PM) but in the same minute, so it still
        // counts as today.
        QTest::newRow("the current minute: today")
            << u"3"_s << u"00"_s << u"PM"_s << u"News"_s << u"3/7/2026 3:00 PM"_s << QString();
        // A one-digit minute is padded, so "5" becomes "3:05 PM".
        QTest::newRow("one-digit minute, two stored")
            << u"3"_s << u"5"_s << u"PM"_s << u"News"_s << u"3/7/2026 3:05 PM"_s << QString();
        // 9:00 AM has passed today, so the time rolls to 3/8 9:00 AM. News already has that time,
        // so the row is refused.
        QTest::newRow("same time, same list")
            << u"9"_s << u"00"_s << u"AM"_s << u"News"_s << QString() << qs(text::kScheduleTwice);
        QTest::newRow("no hour") << QString() << u"00"_s << u"AM"_s << u"News"_s << QString()
                                 << qs(text::kNoHourOrMinute);
        // A minute of only blanks counts as missing, not as a bad number.
        QTest::newRow("no minute") << u"9"_s << u" "_s << u"AM"_s << u"News"_s << QString()
                                   << qs(text::kNoHourOrMinute);
        QTest::newRow("minute no number")
            << u"9"_s << u"ab"_s << u"AM"_s << u"News"_s << QString() << qs(text::kBadMinute);
        // A minute outside the range 0 to 59 gets the same message as text that is not a number.
        QTest::newRow("minute 75") << u"9"_s << u"75"_s << u"AM"_s << u"News"_s << QString() << qs(text::kBadMinute);
        QTest::newRow("no list") << u"9"_s << u"00"_s << u"AM"_s << QString() << QString()
                                 << qs(text::kNoWebBoxToSchedule);
    }

    // The current time is fixed instead of read from the clock, so the rows about today and
    // tomorrow always give the same dates.
    void addTime()
    {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, amPm);
        QFETCH(QString, target);
        QFETCH(QString, time);
        QFETCH(QString, message);
        const QDateTime now(QDate(2026, 3, 7), QTime(15, 0, 40));
        const QList<pw::ScheduleRow> existing{{u"3/8/2026 9:00 AM"_s, u"News"_s, u"*"_s}};
        const auto added = setuplists::addTime(hour, minute, amPm, target, now, existing);
        QCOMPARE(added.error, message);
        // On success the error is empty and a row is returned. On refusal no row is returned.
        QCOMPARE(added.row.has_value(), !time.isEmpty());
        if (added.row) {
            QCOMPARE(added.row->time, time);
            QCOMPARE(added.row->webBox, target);
            // A new entry has not run yet and carries "*" as its last run.
            QCOMPARE(added.row->lastRun, u"*"_s);
        }
    }

    // The accepted values are whole numbers from 1 to 1000. Zero, negatives, text and decimals
    // share one message, and 1001 gets its own.
    void interval_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("1") << u"1"_s << QString();
        QTest::newRow("1000") << u"1000"_s << QString();
        QTest::newRow("0") << u"0"_s << qs(text::kBadInterval);
        QTest::newRow("-5") << u"-5"_s << qs(text::kBadInterval);
        QTest::newRow("text") << u"ten"_s << qs(text::kBadInterval);
        QTest::newRow("1.5") << u"1.5"_s << qs(text::kBadInterval);
        QTest::newRow("1001") << u"1001"_s << qs(text::kIntervalTooLarge);
    }

    void interval()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(setuplists::checkInterval(text).value_or(QString()), message);
    }

    // Adding 600 minutes to 8:00:12 PM gives 6:00 AM the next day. The seconds are not shown. The
    // interval is put into the WebBox text of the row.
    void intervalRow()
    {
        const auto row = setuplists::addInterval(600, u"News"_s, QDateTime(QDate(2026, 3, 7), QTime(20, 0, 12)));
        QCOMPARE(row.time, u"3/8/2026 6:00 AM"_s);
        QCOMPARE(row.webBox, u"News 600 Minute Interval"_s);
        QCOMPARE(row.lastRun, u"*"_s);
    }

    // Rows a, b, a with the key of a leave b, a. Each key removes only the first matching row.
    void removeKeysTakesTheFirstRowOfEach()
    {
        const pw::ScheduleRow a{u"3/7/2026 9:00 AM"_s, u"News 5 Minute Interval"_s, u"*"_s};
        const pw::ScheduleRow b{u"3/7/2026 9:00 AM"_s, u"Weather"_s, u"*"_s};
        QList<pw::ScheduleRow> rows{a, b, a};
        setuplists::removeScheduleKeys(rows, {setuplists::scheduleKey(a)});
        QCOMPARE(rows, (QList<pw::ScheduleRow>{b, a}));
    }

    // The rows of sort() are chosen so each column gives a different order. Dates and last runs
    // are compared as times, not as text: "3/8/2026 11:00 PM" comes before "3/8/2026 9:00 AM" when
    // the latest is first.
    void sort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("order"); // the rows' WebBox texts
        QTest::newRow("Date/Time, latest first") << 0 << QStringList{u"c"_s, u"B"_s, u"a"_s, u"d"_s};
        QTest::newRow("WebBox, ignoring case") << 1 << QStringList{u"a"_s, u"B"_s, u"c"_s, u"d"_s};
        // "*" equals anything, so a stable sort leaves it where the others let it stay.
        QTest::newRow("Last Run, latest first") << 2 << QStringList{u"B"_s, u"a"_s, u"c"_s, u"d"_s};
    }

    void sort()
    {
        QFETCH(int, column);
        QFETCH(QStringList, order);
        QList<pw::ScheduleRow> rows{{u"3/7/2026 9:00 AM"_s, u"a"_s, u"3/6/2026 9:00 AM"_s},
                                    {u"3/8/2026 9:00 AM"_s, u"B"_s, u"3/7/2026 9:00 AM"_s},
                                    {u"3/8/2026 11:00 PM"_s, u"c"_s, u"*"_s},
                                    {u"3/6/2026 9:00 AM"_s, u"d"_s, u"3/1/2026 9:00 AM"_s}};
        // The data column's int is cast to ScheduleColumn: 0 is Date/Time, 1 is WebBox, 2 is Last
        // Run.
        setuplists::sortSchedule(rows, static_cast<setuplists::ScheduleColumn>(column));
        QStringList got;
        for (const auto &row : rows)
            got << row.webBox;
        QCOMPARE(got, order);
    }

    // clears tells whether adding the name empties the list first. That happens only when All is
    // added to a list that already has names. Adding All to an empty list clears nothing.
    void reportAdd_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("clears");
        const QString all = QString::fromLatin1(pw::kAllWebBoxes);
        QTest::newRow("first name") << QStringList() << u"News"_s << QString() << false;
        QTest::newRow("All to an empty list") << QStringList() << all << QString() << false;
        QTest::newRow("All after names") << QStringList{u"News"_s} << all << QString() << true;
        QTest::newRow("a name after All") << QStringList{all} << u"News"_s << qs(text::kAllAlreadyReported) << false;
        // Duplicates are compared without regard to case, and the message quotes the name as
        // typed.
        QTest::newRow("a name twice, other case")
            << QStringList{u"News"_s} << u"news"_s << u"URL List \"news\" is already being reported."_s << false;
        // A name of only blanks counts as no choice.
        QTest::newRow("nothing chosen") << QStringList() << u"  "_s << qs(text::kNoReportListChosen) << false;
    }

    // The check and the clear decision are separate calls on the same inputs, so each can be
    // tested for every row.
    void reportAdd()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, clears);
        QCOMPARE(setuplists::checkReportAdd(list, name).value_or(QString()), message);
        QCOMPARE(setuplists::addClearsReportList(list, name), clears);
    }

    void shortcut_data()
    {
        QTest::addColumn<int>("existing"); // shortcuts "S0".."Sn-1"
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("modifying"); // -1: Add
        QTest::addColumn<QString>("storedUrl");
        QTest::addColumn<QString>("message");
        QTest::newRow("no scheme gets http://")
            << 0 << u"example.org"_s << u"Ex"_s << -1 << u"http://example.org"_s << QString();
        QTest::newRow("https kept") << 0 << u"https://example.org/"_s << u"Ex"_s << -1 << u"https://example.org/"_s
                                    << QString();
        QTest::newRow("ftp kept") << 0 << u"ftp://example.org/"_s << u"Ex"_s << -1 << u"ftp://example.org/"_s
                                  << QString();
        QTest::newRow("the tenth") << 9 << u"example.org"_s << u"Ex"_s << -1 << u"http://example.org"_s << QString();
        QTest::newRow("the eleventh") << 10 << u"example.org"_s << u"Ex"_s << -1 << QString()
                                      << qs(text::kShortcutLimit);
        QTest::newRow("modify with ten") << 10 << u"example.org"_s << u"S3"_s << 3 << u"http://example.org"_s
                                         << QString();
        QTest::newRow("no URL") << 0 << QString() << u"Ex"_s << -1 << QString() << qs(text::kShortcutNoUrl);
        QTest::newRow("URL with separator, Add")
            << 0 << u"a&&&b"_s << u"Ex"_s << -1 << QString() << qs(text::kShortcutBadUrlAdd);
        QTest::newRow("URL with separator, Modify")
            << 1 << u"a&&&b"_s << u"Ex"_s << 0 << QString() << qs(text::kShortcutBadUrlModify);
        QTest::newRow("no description") << 0 << u"a.org"_s << QString() << -1 << QString()
                                        << qs(text::kShortcutNoDescription);
        QTest::newRow("description with separator")
            << 0 << u"a.org"_s << u"E&&&x"_s << -1 << QString() << qs(text::kShortcutBadDescription);
        QTest::newRow("description taken")
            << 2 << u"a.org"_s << u"S1"_s << -1 << QString() << qs(text::kShortcutDescriptionUsed);
        QTest::newRow("description taken, other case is another")
            << 2 << u"a.org"_s << u"s1"_s << -1 << u"http://a.org"_s << QString();
        QTest::newRow("Modify keeps its own description")
            << 2 << u"a.org"_s << u"S1"_s << 1 << u"http://a.org"_s << QString();
        QTest::newRow("Modify to another's description")
            << 2 << u"a.org"_s << u"S0"_s << 1 << QString() << qs(text::kShortcutDescriptionUsed);
    }

    // The list holds S0 to Sn-1. A negative modifying value means Add; otherwise it is the index
    // of the row being modified.
    void shortcut()
    {
        QFETCH(int, existing);
        QFETCH(QString, url);
        QFETCH(QString, description);
        QFETCH(int, modifying);
        QFETCH(QString, storedUrl);
        QFETCH(QString, message);
        QList<pw::UrlShortcut> list;
        for (int i = 0; i < existing; ++i)
            list.append({u"S"_s + QString::number(i), u"http://s%1.example/"_s.arg(i)});
        const auto check = setuplists::checkShortcut(
            list, url, description, modifying < 0 ? setuplists::ShortcutEdit::Add : setuplists::ShortcutEdit::Modify,
            modifying);
        QCOMPARE(check.error.value_or(QString()), message);
        // The stored URL is compared only when the check passed, since it holds nothing useful on
        // refusal.
        if (!check.error)
            QCOMPARE(check.url, storedUrl);
    }

    // The order is the resulting descriptions joined together. The row is the position the
    // selection ends on, or -1 when the move is refused.
    void moveShortcut_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("message");
        // Moving the first row up or the last row down is not refused. The list stays as it is and
        // the selection stays where it was.
        QTest::newRow("first up: nothing") << 3 << 0 << true << 0 << u"012"_s << QString();
        QTest::newRow("last down: nothing") << 3 << 2 << false << 2 << u"012"_s << QString();
        QTest::newRow("middle up") << 3 << 1 << true << 0 << u"102"_s << QString();
        QTest::newRow("middle down") << 3 << 1 << false << 2 << u"021"_s << QString();
        QTest::newRow("one shortcut") << 1 << 0 << true << -1 << u"0"_s << qs(text::kShortcutNothingToReorder);
        QTest::newRow("none selected") << 3 << -1 << false << -1 << u"012"_s << qs(text::kShortcutNoneToMove);
    }

    // moveShortcut reorders the list in place, so the order is read back from the same list.
    void moveShortcut()
    {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(bool, up);
        QFETCH(int, row);
        QFETCH(QString, order);
        QFETCH(QString, message);
        QList<pw::UrlShortcut> list;
        for (int i = 0; i < count; ++i)
            list.append({QString::number(i), u"u"_s});
        const auto moved = setuplists::moveShortcut(list, selected, up);
        QCOMPARE(moved.error.value_or(QString()), message);
        QCOMPARE(moved.row, row);
        QString got;
        for (const auto &s : list)
            got += s.description;
        QCOMPARE(got, order);
    }
};

// Only rules and the settings store are tested, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSetupRules)
#include "tst_setuprules.moc"
