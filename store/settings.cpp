/*
 * Loads and saves the program's settings in a QSettings INI store, and checks that store's file
 * for damage. Every value is kept as text: flags as the words On/Off or TRUE/FALSE, numbers as
 * digit strings, passwords enciphered, and numbered lists as a "Count" key plus items "0", "1" and
 * so on inside their own group. load() reads mostly from the "Defaults" group through GroupScope,
 * falls back to defaults and clamps numbers into range. save() writes the same keys back and syncs
 * the file. damage() inspects the raw file and the list counts, so a caller can report a broken
 * file.
 */
#include "settings.h"

#include "fileio.h"
#include "passwordcipher.h"
#include "paths.h"
#include "urllist.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pw {

// A Settings that is never loaded still has a home page and fonts.
Settings::Settings()
    : defaultUrl(QString::fromLatin1(kDefaultHomePage))
    , titleFont(QString::fromLatin1(kDefaultTitleFont))
    , subtitleFont(QString::fromLatin1(kDefaultSubTitleFont))
    , bodyFont(QString::fromLatin1(kDefaultBodyFont))
{
}

namespace settings {

namespace {

const QString kDefaults = u"Defaults"_s;
const QString kOn = u"On"_s;
const QString kOff = u"Off"_s;

// Pairs beginGroup with endGroup for the scope's lifetime; copying is deleted so no group is ended
// twice.
class GroupScope
{
public:
    GroupScope(QSettings &store, const QString &group)
        : m_store(store)
    {
        m_store.beginGroup(group);
    }
    ~GroupScope() { m_store.endGroup(); }
    GroupScope(const GroupScope &) = delete;
    GroupScope &operator=(const GroupScope &) = delete;

private:
    QSettings &m_store;
};

QString valueText(const QVariant &value)
{
    // An INI value holding unquoted commas comes back from QSettings as a string list; joining it
    // gives back the text as written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

bool isInteger(const QString &text, int *value = nullptr)
{
    bool ok = false;
    // Base 10 only, so "0x10" is not an integer; value is written only on success, so the caller's
    // default survives a failure.
    const int number = text.toInt(&ok, 10);
    if (ok && value)
        *value = number;
    return ok;
}

// A number value kept as text: the stored text when it is an integer, else the default.
QString readNumberText(QSettings &store, const QString &name, const QString &fallback)
{
    const QString text = readText(store, name, fallback);
    // e.g. a stored "abc" for HTTPTimeout gives "180".
    return isInteger(text) ? text : fallback;
}

QString readSecret(QSettings &store, const QString &name)
{
    const QString stored = readText(store, name).trimmed();
    if (stored.isEmpty())
        return {};
    // A damaged cipher text must not become a garbage password.
    return PasswordCipher::decipher(stored).value_or(QString());
}

QString encipherTrimmed(const QString &plain)
{
    return PasswordCipher::encipher(plain.trimmed());
}

int readCount(QSettings &store)
{
    int count = 0;
    // A missing, non-numeric or negative count reads as an empty list.
    if (!isInteger(valueText(store.value(u"Count"_s)), &count) || count < 0)
        return 0;
    // A damaged count must not make the reader loop for ever.
    return std::min<int>(count, int(kMaxRecords));
}

QString flagWord(bool on, FlagTest test)
{
    // The IsTrue test reads the words TRUE/FALSE; both other tests read On/Off.
    if (test == FlagTest::IsTrue)
        return on ? u"TRUE"_s : u"FALSE"_s;
    return on ? kOn : kOff;
}

} // namespace

QString readText(QSettings &store, const QString &name, const QString &fallback)
{
    const QVariant value = store.value(name);
    // Only a missing key takes the fallback; a key present with an empty value reads as empty.
    if (!value.isValid())
        return fallback;
    return valueText(value);
}

void writeText(QSettings &store, const QString &name, const QString &value)
{
    store.setValue(name, value);
}

bool readFlag(QSettings &store, const QString &name, FlagTest test, const QString &fallback)
{
    const QString value = readText(store, name, fallback);
    switch (test) {
    case FlagTest::IsOn:
        // Matching is exact: "on" is false under IsOn but true under NotOff, which is true for
        // every value other than "Off".
        return value == kOn;
    case FlagTest::NotOff:
        return value != kOff;
    case FlagTest::IsTrue:
        return value == u"TRUE"_s;
    }
    return false;
}

void writeFlag(QSettings &store, const QString &name, bool on, FlagTest test)
{
    writeText(store, name, flagWord(on, test));
}

QStringList readList(QSettings &store, const QString &section)
{
    GroupScope group(store, section);
    QStringList items;
    const int count = readCount(store);
    for (int i = 0; i < count; ++i) {
        const QString item = valueText(store.value(QString::number(i)));
        // Empty items are skipped, so the indexes of the returned list can differ from the stored
        // ones.
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

void writeList(QSettings &store, const QString &section, const QStringList &items)
{
    GroupScope group(store, section);
    // Count is stored as text, as readCount expects.
    store.setValue(u"Count"_s, QString::number(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        store.setValue(QString::number(i), items[i]);
}

QList<ScheduleRow> readSchedule(QSettings &store)
{
    GroupScope group(store, u"Schedule"_s);
    QList<ScheduleRow> rows;
    const int count = readCount(store);
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        ScheduleRow row{valueText(store.value(n + u" Time"_s)), valueText(store.value(n + u" WebBox"_s)),
                        valueText(store.value(n + u" Last Run"_s))};
        // A row without a time or a WebBox is dropped; a missing last run reads as "*".
        if (row.time.isEmpty() || row.webBox.isEmpty())
            continue;
        if (row.lastRun.isEmpty())
            row.lastRun = u"*"_s;
        rows.append(row);
    }
    return rows;
}

void writeSchedule(QSettings &store, const QList<ScheduleRow> &rows)
{
    GroupScope group(store, u"Schedule"_s);
    store.setValue(u"Count"_s, QString::number(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString n = QString::number(i);
        store.setValue(n + u" Time"_s, rows[i].time);
        store.setValue(n + u" WebBox"_s, rows[i].webBox);
        store.setValue(n + u" Last Run"_s, rows[i].lastRun);
    }
}

Settings load(QSettings &store, const PhoneBook &phoneBook)
{
    Settings s;
    // Loading also creates the data, log and reports folders.
    paths::createDataDirectories();
    s.dataDir = paths::dataDir();
    s.logDir = paths::logDir();
    s.reportsDir = paths::reportsDir();

    {
        GroupScope group(store, kDefaults);

        // Proxy settings are read even when UseProxy is off, so the stored values survive toggling
        // it.
        s.proxyPort = readText(store, u"Proxy Port"_s, u"80"_s);
        s.proxyServer = readText(store, u"Proxy Server"_s);
        s.userAgent = readText(store, u"User Agent"_s, u"Pagewarden 1.0"_s);
        s.proxyUser = readText(store, u"Proxy User"_s);
        s.proxyPassword = readSecret(store, u"Proxy Pass"_s);
        s.useProxy = readFlag(store, u"UseProxy"_s, FlagTest::IsOn, kOff);

        s.timeLimit = readNumberText(store, u"HTTPTimeout"_s, u"180"_s);
        s.slowTimeout = readNumberText(store, u"SlowTimeout"_s, u"120"_s);
        s.byteThreshold = readNumberText(store, u"ByteThresh"_s, u"500"_s);
        s.sizeProtection = readNumberText(store, u"SizeProt"_s, u"50"_s);
        s.browser = readText(store, settings::kBrowser);
        // Renders default to 2 and are clamped to 1..4: "9" gives 4, "x" gives 2.
        int renders = 2;
        if (!isInteger(readText(store, settings::kBrowserRenders), &renders))
            renders = 2;
        s.browserRenders = std::clamp(renders, 1, 4);

        s.useSoundEffect = readFlag(store, u"Sound Effect"_s, FlagTest::IsOn, kOff);
        // The sound effect counts as on only when a sound file is named as well.
        if (s.useSoundEffect) {
            s.soundEffect = readText(store, u"Sound File"_s);
            if (s.soundEffect.isEmpty())
                s.useSoundEffect = false;
        }

        s.defaultUrl = readText(store, u"Default URL"_s);
        if (s.defaultUrl.isEmpty())
            s.defaultUrl = QString::fromLatin1(kDefaultHomePage);

        // A missing DUN key reads as off; any value but "Off" turns dial-up on.
        s.dialUpEnabled = readFlag(store, u"DUN"_s, FlagTest::NotOff, kOff);
        if (s.dialUpEnabled) {
            // The phone book is consulted only when dial-up is on; otherwise its fields keep their
            // struct defaults.
            s.phoneBookEntries = phoneBook.entries(); // a failing phone book leaves it empty
            int index = 0;
            if (!isInteger(readText(store, u"DUN-Index"_s, u"0"_s), &index))
                index = 0;
            s.dialUpUser = readText(store, u"DUN-User"_s);
            s.dialUpPassword = readSecret(store, u"DUN-Password"_s);
            s.busyRetries = readText(store, u"DUN-Retries"_s);
            if (s.busyRetries.isEmpty())
                s.busyRetries = u"5"_s;
            s.disconnectDialUp = readFlag(store, u"DUNDisconnect"_s, FlagTest::IsOn, kOn);
            const bool credentials = !s.dialUpUser.isEmpty() && !s.dialUpPassword.isEmpty();
            // The index is kept only with both user and password and when it points at an existing
            // entry; otherwise -1 means none is chosen.
            s.phoneBookIndex = (credentials && index >= 0 && index < s.phoneBookEntries.size()) ? index : -1;
        }

        s.printDate = readFlag(store, u"DispDate"_s, FlagTest::IsOn, kOn);
        s.printListName = readFlag(store, u"DispName"_s, FlagTest::IsOn, kOn);
        // An empty font name falls back to the built-in font.
        auto readFont = [&store](const QString &name, const char *fallback) {
            const QString text = readText(store, name);
            return text.isEmpty() ? QString::fromLatin1(fallback) : text;
        };
        s.titleFont = readFont(u"Title Font"_s, kDefaultTitleFont);
        s.subtitleFont = readFont(u"SubTitle Font"_s, kDefaultSubTitleFont);
        s.bodyFont = readFont(u"Body Font"_s, kDefaultBodyFont);

        s.reportsEnabled = readFlag(store, u"Reporting"_s, FlagTest::NotOff, kOff);
    }

    // The report list is read whatever "Reporting" says: it is saved back with the other
    // lists, and turning reports off for a while must not forget which lists had them.
    s.reportLists = readList(store, u"Reports"_s);
    // The mail and blank-report flags are read only when reporting is on; otherwise they keep
    // their struct defaults.
    if (s.reportsEnabled) {
        {
            GroupScope group(store, kDefaults);
            s.mailEmptyReports = readFlag(store, u"EMAIL-Blank"_s, FlagTest::NotOff, kOff);
            s.reportUnchanged = readFlag(store, u"Report-Unchanged"_s, FlagTest::NotOff, kOff);
        }
        GroupScope group(store, kDefaults);
        s.mailReports = readFlag(store, u"E-Mail Reports"_s, FlagTest::NotOff, kOff);
        if (s.mailReports) {
            s.smtpServer = readText(store, u"SMTP Server"_s);
            s.senderAddress = readText(store, u"Mail-Originator"_s);
            s.recipientAddress = readText(store, u"Mail-Receipt"_s);
            // Mailing stays on only when server, sender and recipient are all given.
            if (s.smtpServer.isEmpty() || s.senderAddress.isEmpty() || s.recipientAddress.isEmpty())
                s.mailReports = false;
        }
    }

    {
        GroupScope group(store, kDefaults);
        s.minimizeToTray = readFlag(store, settings::kTrayClose, FlagTest::IsOn, kOn);
        s.showTrayIcon = readFlag(store, u"System Tray"_s, FlagTest::IsOn, kOn);
        s.notifications = readFlag(store, u"Notifications"_s, FlagTest::IsOn, kOn);
        // simplified() collapses runs of whitespace, so the same text is compared as save() writes
        // it.
        s.notificationUrls = readText(store, settings::kNotificationUrls).simplified();
        s.language = readText(store, settings::kLanguage, u"System"_s);
        s.shortcutsShown = readFlag(store, u"Shortcuts"_s, FlagTest::IsOn, kOn);
        s.hints = readFlag(store, settings::kHints, FlagTest::IsTrue, u"TRUE"_s);
        s.retrieveNewPages = readFlag(store, settings::kNewRetrieve, FlagTest::IsTrue, u"FALSE"_s);

        int threads = 10;
        if (!isInteger(readText(store, u"Threads"_s), &threads))
            threads = 10;
        // Threads are clamped to 1..10, the host limit likewise, and failing-after runs to 1..100;
        // unreadable text takes the default.
        s.threadCount = std::clamp(threads, 1, 10);

        int perHost = 2;
        if (!isInteger(readText(store, settings::kHostLimit), &perHost))
            perHost = 2;
        s.hostLimit = std::clamp(perHost, 1, 10);

        int failingAfter = 3;
        if (!isInteger(readText(store, settings::kFailingAfter), &failingAfter))
            failingAfter = 3;
        s.failingAfterRuns = std::clamp(failingAfter, 1, 100);
        // Any value other than the classic word, a missing key included, selects text detection.
        s.textChangeDetection = readText(store, settings::kChangeDetection) != kDetectClassic;
    }

    for (const QString &item : readList(store, u"Shortcuts"_s)) {
        const qsizetype separator = item.indexOf(u"&&&"_s);
        if (separator < 0)
            s.urlShortcuts.append({item, QString()});
        else
            s.urlShortcuts.append({item.first(separator), item.sliced(separator + 3)});
    }
    s.scheduleRows = readSchedule(store);
    return s;
}

// Gives an empty string for a missing or sound file, and otherwise a reason phrased to follow "the
// settings file …".
QString damage(QSettings &store)
{
    const ReadResult file = readFileBounded(store.fileName());
    if (file.status == ReadResult::Missing)
        return {};
    if (!file.ok())
        return file.error;
    const QByteArray &content = file.content;
    // A NUL byte marks binary data.
    if (content.contains('\0'))
        return u"it holds binary data"_s;
    // Every line this program writes ends with a line end, the last one too.
    if (!content.isEmpty() && !content.endsWith('\n') && !content.endsWith('\r'))
        return u"it is cut short"_s;
    // The raw-content checks come first; the store's own status is consulted after them.
    if (store.status() == QSettings::FormatError)
        return u"it is not in the settings format"_s;
    if (store.status() == QSettings::AccessError)
        return u"it cannot be read"_s;
    // A numbered list is written with every item below its "Count".
    const auto itemsMissing = [&store](const QString &section, const QString &suffix) {
        GroupScope group(store, section);
        const int count = readCount(store);
        for (int i = 0; i < count; ++i) {
            if (!store.contains(QString::number(i) + suffix))
                return true;
        }
        return false;
    };
    // The lists are checked in this order, and the first short one is reported.
    for (const QString &section : {u"WebBoxes"_s, u"Reports"_s, u"Shortcuts"_s}) {
        if (itemsMissing(section, {}))
            return u"the list \"%1\" has fewer items than its count"_s.arg(section);
    }
    if (itemsMissing(u"Schedule"_s, u" Time"_s))
        return u"the list \"Schedule\" has fewer items than its count"_s;
    return {};
}

void save(QSettings &store, const Settings &s)
{
    {
        GroupScope group(store, kDefaults);
        const QString url = s.defaultUrl.trimmed();
        writeText(store, u"Default URL"_s,
                  (url.isEmpty() || url == u"http://"_s) ? QString::fromLatin1(kDefaultHomePage) : s.defaultUrl);

        // With dial-up off only the flag is written, and the stored details stay for the next time
        // it is turned on.
        if (s.dialUpEnabled) {
            // An index of -1, meaning none chosen, is stored as 0.
            writeText(store, u"DUN-Index"_s, QString::number(std::max(s.phoneBookIndex, 0)));
            writeText(store, u"DUN-User"_s, s.dialUpUser);
            // The password is trimmed before enciphering; load trims the stored cipher text before
            // deciphering it.
            writeText(store, u"DUN-Password"_s, encipherTrimmed(s.dialUpPassword));
            writeText(store, u"DUN-Retries"_s, s.busyRetries);
            writeFlag(store, u"DUN"_s, true);
            writeFlag(store, u"DUNDisconnect"_s, s.disconnectDialUp);
        } else {
            writeFlag(store, u"DUN"_s, false);
        }

        writeFlag(store, u"DispDate"_s, s.printDate);
        writeFlag(store, u"DispName"_s, s.printListName);
        writeText(store, u"Title Font"_s, s.titleFont);
        writeText(store, u"SubTitle Font"_s, s.subtitleFont);
        writeText(store, u"Body Font"_s, s.bodyFont);

        writeFlag(store, u"Reporting"_s, s.reportsEnabled);
        // Mail settings are written only while reporting is on, mirroring when load() reads them.
        if (s.reportsEnabled) {
            writeFlag(store, u"E-Mail Reports"_s, s.mailReports);
            if (s.mailReports) {
                writeText(store, u"SMTP Server"_s, s.smtpServer);
                writeText(store, u"Mail-Originator"_s, s.senderAddress);
                writeText(store, u"Mail-Receipt"_s, s.recipientAddress);
            }
            writeFlag(store, u"EMAIL-Blank"_s, s.mailEmptyReports);
            writeFlag(store, u"Report-Unchanged"_s, s.reportUnchanged);
        }

        writeFlag(store, u"UseProxy"_s, s.useProxy);
        // Proxy details are written only when the proxy is in use; otherwise the previous values
        // remain in the file.
        if (s.useProxy) {
            writeText(store, u"Proxy Port"_s, s.proxyPort);
            writeText(store, u"Proxy Server"_s, s.proxyServer);
            writeText(store, u"Proxy User"_s, s.proxyUser);
            writeText(store, u"Proxy Pass"_s, encipherTrimmed(s.proxyPassword));
        }

        writeText(store, u"User Agent"_s, s.userAgent);
        writeText(store, u"HTTPTimeout"_s, s.timeLimit);
        writeText(store, u"SlowTimeout"_s, s.slowTimeout);
        writeText(store, u"ByteThresh"_s, s.byteThreshold);
        writeText(store, u"SizeProt"_s, s.sizeProtection);
        writeText(store, settings::kBrowser, s.browser);
        writeText(store, settings::kBrowserRenders, QString::number(s.browserRenders));

        writeFlag(store, u"Sound Effect"_s, s.useSoundEffect);
        if (s.useSoundEffect)
            writeText(store, u"Sound File"_s, s.soundEffect);

        writeFlag(store, u"System Tray"_s, s.showTrayIcon);
        writeFlag(store, u"Notifications"_s, s.notifications);
        writeText(store, settings::kNotificationUrls, s.notificationUrls.simplified());
        writeText(store, settings::kLanguage, s.language);
        writeFlag(store, u"Shortcuts"_s, s.shortcutsShown);
        writeText(store, u"Threads"_s, QString::number(s.threadCount));
        writeText(store, settings::kHostLimit, QString::number(s.hostLimit));
        writeText(store, settings::kFailingAfter, QString::number(s.failingAfterRuns));
        // Written as the same two words load() compares against.
        writeText(store, settings::kChangeDetection, s.textChangeDetection ? kDetectByText : kDetectClassic);
    }

    // The lists are written after the Defaults scope has closed, because beginGroup nests and they
    // would otherwise land inside Defaults.
    QStringList shortcuts;
    for (const UrlShortcut &shortcut : s.urlShortcuts)
        shortcuts.append(shortcut.description + u"&&&"_s + shortcut.url);
    // Joined with "&&&", reversing the split in load().
    writeList(store, u"Shortcuts"_s, shortcuts);

    {
        GroupScope group(store, kDefaults);
        // Defaults is reopened for the tray-close flag after the Shortcuts list has been written
        // at top level.
        writeFlag(store, settings::kTrayClose, s.minimizeToTray);
    }
    writeSchedule(store, s.scheduleRows);
    writeList(store, u"Reports"_s, s.reportLists);
    // sync() writes the file now, so the other program's next load sees these values.
    store.sync();
}

} // namespace settings

} // namespace pw
