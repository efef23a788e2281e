#pragma once

#include "dialup.h"

#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace pw {

// One row of the schedule table as stored: due time, target, last run.
struct ScheduleRow
{
    QString time;
    QString webBox;
    QString lastRun;

    friend bool operator==(const ScheduleRow &, const ScheduleRow &) = default;
};

struct UrlShortcut
{
    QString description;
    QString url;

    friend bool operator==(const UrlShortcut &, const UrlShortcut &) = default;
};

// The in-memory copy of all settings. Field names follow the stored values' meanings;
// numbers that the programs pass on as text are kept as the text that was read.
struct Settings
{
    // Proxy
    QString proxyServer;
    QString proxyPort = QStringLiteral("80");
    QString proxyUser;
    QString proxyPassword; // deciphered
    bool useProxy = false;

    // Requests
    QString userAgent = QStringLiteral("Pagewarden 1.0");
    QString timeLimit = QStringLiteral("180");
    QString slowTimeout = QStringLiteral("120");
    QString byteThreshold = QStringLiteral("500");
    QString sizeProtection = QStringLiteral("50");
    // Pages written by scripts: the browser that renders them (empty: chromium or
    // chromium-headless-shell on the PATH) and how many render at a time, 1 to 4.
    QString browser;
    int browserRenders = 2;

    // Sound after a run with news
    bool useSoundEffect = false;
    QString soundEffect;
    // A desktop notification after a run with news
    bool notifications = true;
    // Apprise URLs that hear of the same news and of pages that began failing, separated
    // by blanks; empty: nothing is sent.
    QString notificationUrls;
    // The language of the user interface: "System", "English" or "Deutsch", taken at the
    // next start.
    QString language = QStringLiteral("System");

    QString defaultUrl;

    // Dial-up
    bool dialUpEnabled = false;
    QStringList phoneBookEntries;
    int phoneBookIndex = -1; // selected entry of phoneBookEntries, -1 for none
    QString dialUpUser;
    QString dialUpPassword; // deciphered
    QString busyRetries = QStringLiteral("5");
    bool disconnectDialUp = true;

    // Printing
    bool printDate = true;
    bool printListName = true;
    QString titleFont;
    QString subtitleFont;
    QString bodyFont;

    // Reports and mail
    bool reportsEnabled = false;
    bool mailEmptyReports = false;
    bool reportUnchanged = false;
    bool mailReports = false;
    QString smtpServer;
    QString senderAddress;
    QString recipientAddress;
    QStringList reportLists;

    // Windows
    bool minimizeToTray = true;
    bool showTrayIcon = true;
    bool shortcutsShown = true;
    bool hints = true;
    bool retrieveNewPages = false;

    int threadCount = 10;
    // Retrieval transfers at a time to one host and port, 1 to 10.
    int hostLimit = 2;
    // Runs in a row that a page must fail before it counts as failing, 1 to 100.
    int failingAfterRuns = 3;
    // New entries judge changes by their page text (true) or by server date and size.
    bool textChangeDetection = true;

    QList<UrlShortcut> urlShortcuts;
    QList<ScheduleRow> scheduleRows;

    // Directories, each ending in "/".
    QString dataDir;
    QString logDir;
    QString reportsDir;

    Settings();
};

inline constexpr char kDefaultTitleFont[] = "Times New Roman,12,Bold,Black,Underline";
inline constexpr char kDefaultSubTitleFont[] = "Times New Roman,10,Red";
inline constexpr char kDefaultBodyFont[] = "Times New Roman,9,Blue";
inline constexpr char kDefaultHomePage[] = "https://example.org/";
inline constexpr char kAllWebBoxes[] = "All WebBoxes";

namespace settings {

// How a reader tests a stored flag.
enum class FlagTest {
    IsOn,   // on only when "On"
    NotOff, // on unless "Off"
    IsTrue, // on only when "TRUE"
};

// Reads every value into a fresh record, in the stored order, with the defaults for
// absent or unreadable values. Sets the directory fields and creates the directories.
Settings load(QSettings &store, const PhoneBook &phoneBook);

// Why the settings file behind `store` cannot be read whole (binary data, cut short, not
// in the settings format, a numbered list with fewer items than its "Count"), or nothing
// when it can or does not exist. What could be read is loaded all the same.
QString damage(QSettings &store);

// Writes what the setup dialog owns, in its order: "Defaults", then the "Shortcuts",
// "Schedule" and "Reports" lists.
void save(QSettings &store, const Settings &s);

// A numbered list: exactly "Count" items, empty items skipped.
QStringList readList(QSettings &store, const QString &section);
// Writes "Count" and the items 0..n-1; higher numbers left from a longer list stay.
void writeList(QSettings &store, const QString &section, const QStringList &items);

// The "Schedule" list: an item with an empty time or target is skipped, an empty last
// run becomes "*".
QList<ScheduleRow> readSchedule(QSettings &store);
void writeSchedule(QSettings &store, const QList<ScheduleRow> &rows);

// One value of "Defaults" as text; a value that a hand edit turned into a list is
// joined back with commas.
QString readText(QSettings &store, const QString &name, const QString &fallback = {});
void writeText(QSettings &store, const QString &name, const QString &value);

bool readFlag(QSettings &store, const QString &name, FlagTest test, const QString &fallback);
// Writes "On"/"Off", or "TRUE"/"FALSE" for IsTrue flags.
void writeFlag(QSettings &store, const QString &name, bool on, FlagTest test = FlagTest::IsOn);

// Retrieval transfers at a time to one host ("Defaults").
inline const QString kHostLimit = QStringLiteral("Transfers Per Host");
inline const QString kBrowser = QStringLiteral("Browser");                // under "Defaults"
inline const QString kBrowserRenders = QStringLiteral("Browser Renders"); // under "Defaults"
inline const QString kFailingAfter = QStringLiteral("Failing After Runs");
inline const QString kNotificationUrls = QStringLiteral("Notification URLs"); // under "Defaults"
inline const QString kLanguage = QStringLiteral("Language");                  // under "Defaults"
// "Text" or "Classic", as a URL List record's own extension line says it.
inline const QString kChangeDetection = QStringLiteral("ChangeDetection");

// The single values written outside the setup dialog.
inline const QString kTrayClose = QStringLiteral("TrayClose");
inline const QString kNewRetrieve = QStringLiteral("NewRetrieve");
inline const QString kHints = QStringLiteral("Hints");
inline const QString kShowFirst = QStringLiteral("ShowFirst");

} // namespace settings

} // namespace pw
