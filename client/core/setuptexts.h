/*
 * Holds the user-facing messages as plain char arrays. QT_TRANSLATE_NOOP marks each for
 * translation extraction under the context "pw::client::text" and leaves the literal itself as the
 * value. The save and list checks hand these back through qs, one message per refused edit, the
 * first check that fails. They are grouped here by the part of the user interface that shows them.
 */
#pragma once

#include <QtGlobal>

// The texts of the Setup dialog, the reports window and the log window, shown exactly as
// they stand.
namespace pw::client::text {

// Saving the Setup dialog.
inline constexpr char kDunNoEntry[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must select a dial-up networking entry to use by clicking its name.");
// From saveDialUp when either the user name or the password is empty; by then the phone book index
// is already written.
inline constexpr char kDunNoCredentials[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter both a password and username for dial-up networking.");
// From saveDialUp when the retries text is empty or only blanks.
inline constexpr char kDunNoRetries[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter a value for number of retries.");
// From saveDialUp when integerValue cannot read the retries text, for example "3x".
inline constexpr char kDunBadRetries[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You have entered an invalid value for number of retries.");
// Checked only while both reporting and mail reports are on; a server of only blanks counts as
// none.
inline constexpr char kNoSmtpServer[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter an SMTP server for E-mail Reports.");
inline constexpr char kNoFromAddress[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter an originating address for E-mail Reports.");
// From saveReporting when plausibleMailAddress fails: no "@", or a blank anywhere in the address.
inline constexpr char kBadFromAddress[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter a valid \"from\" address.");
inline constexpr char kNoReceiptAddress[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter a receipt address for E-mail Reports.");
inline constexpr char kBadReceiptAddress[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter a valid \"receipt\" address.");
// From saveProxy for a port that is not a number or lies outside 1 to 65535.
inline constexpr char kBadProxyPort[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You have entered an invalid proxy port.");
// Reached only after a valid port was already written, when the server field is empty or only
// blanks.
inline constexpr char kBadProxyServer[] = QT_TRANSLATE_NOOP("pw::client::text", "You must enter a valid proxy server.");
// From saveLimits, like the next two, for text that is not a number or is negative; zero passes.
inline constexpr char kBadTimeLimit[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter a valid HTTP Timeout value.");
inline constexpr char kBadSlowTimeout[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter a valid Slow Timeout value.");
inline constexpr char kBadByteThreshold[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter a valid Byte Threshold value.");
// From saveLimits when the size protection text is not a number at all.
inline constexpr char kBadSizeProtection[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter a valid Size Protection value.");
inline constexpr char kBadFailingAfter[] = QT_TRANSLATE_NOOP(
    "pw::client::text",
    "You must enter a valid number of failed runs in a row, between 1 and 100, after which a page counts as failing.");
// From saveLimits for a readable number outside 1 to 100, such as 0 or 101; the trailing blank is
// part of the text.
inline constexpr char kSizeProtectionRange[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter a valid Size Protection value, between 1 and 100 percent. ");

// The schedule list.
inline constexpr char kNoHourOrMinute[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must specify both an hour and minute to add a schedule entry.");
// From addTime for a bad hour as well as a bad minute: hour 13, minute 60 or a non-number all give
// it.
inline constexpr char kBadMinute[] = QT_TRANSLATE_NOOP("pw::client::text", "This minute entry is invalid.");
// From addTime when the chosen URL List is empty or only blanks.
inline constexpr char kNoWebBoxToSchedule[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must specify a WebBox to schedule.");
// From addTime when the schedule module gives no row for the time and list.
inline constexpr char kScheduleTwice[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You have already added this time and URL List schedule.");
inline constexpr char kNoScheduleSelected[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must first select a scheduled item to delete.");
// From checkInterval for "0", "-5" or "ten"; any whole number of 1 or more is read.
inline constexpr char kBadInterval[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must enter a valid integer value in the interval field.");
// From checkInterval above 1000; exactly 1000 passes.
inline constexpr char kIntervalTooLarge[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You have specified a value greater than one thousand. Please re-enter.");

// The report list.
inline constexpr char kNoReportListChosen[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must first select a URL List to add.");
// From checkReportAdd once the all-WebBoxes entry is listed, whatever name is being added.
inline constexpr char kAllAlreadyReported[] =
    QT_TRANSLATE_NOOP("pw::client::text", "All WebBoxes are already being monitored.");
// This and the next text wrap the trimmed name, giving a message of the form URL List "name" is
// already being reported.
inline constexpr char kAlreadyReportedBefore[] = QT_TRANSLATE_NOOP("pw::client::text", "URL List \"");
inline constexpr char kAlreadyReportedAfter[] = QT_TRANSLATE_NOOP("pw::client::text", "\" is already being reported.");
inline constexpr char kClearForAll[] =
    QT_TRANSLATE_NOOP("pw::client::text", "Some WebBoxes are already being reported. By selecting all WebBoxes, these "
                                          "specific entries will be cleared. Press OK to continue.");
inline constexpr char kNoReportItemSelected[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must first select an item to delete.");

// Web Shortcuts.
inline constexpr char kShortcutLimit[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You have already added the maximum number of shortcuts.");
// The URL is checked untrimmed here, so only a completely empty field gives this.
inline constexpr char kShortcutNoUrl[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must first enter a URL in the URL field.");
inline constexpr char kShortcutBadUrlAdd[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You have illegal characters in the URL field.");
inline constexpr char kShortcutBadUrlModify[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You have illegal characters in the URL field. Please re-enter.");
inline constexpr char kShortcutNoDescription[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must first enter a name in the description field.");
// The description contains "&&&", the separator of stored shortcuts.
inline constexpr char kShortcutBadDescription[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You have illegal characters in the description field. Please re-enter.");
// Another row has exactly the same description, with case counted; the row being modified is
// skipped.
inline constexpr char kShortcutDescriptionUsed[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You have already entered a URL with this description.");
inline constexpr char kShortcutNoneToDelete[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must first select a URL Shortcut to delete.");
inline constexpr char kShortcutNoneToModify[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must first select a URL Shortcut to modify.");
// From moveShortcut when the list has fewer than two shortcuts.
inline constexpr char kShortcutNothingToReorder[] =
    QT_TRANSLATE_NOOP("pw::client::text", "There are no Web Shortcuts to reorder.");
// From moveShortcut when `selected` is outside the list, for example -1.
inline constexpr char kShortcutNoneToMove[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must first select a Web Shortcut to move.");

// The sound file chooser; the wording is ours.
inline constexpr char kSoundFileMissing[] =
    QT_TRANSLATE_NOOP("pw::client::text", "The sound file you selected does not exist. Please choose another file.");

// The server's start at login; the wording is ours.
inline constexpr char kAskStartAtLogin[] = QT_TRANSLATE_NOOP(
    "pw::client::text",
    "Scheduled retrievals run only while the Pagewarden server is running. Start the Pagewarden server when you "
    "log in?");
// Ends in ": " so that further text can follow it on the same line.
inline constexpr char kStartAtLoginFailed[] =
    QT_TRANSLATE_NOOP("pw::client::text", "The Pagewarden server's start at login could not be changed: ");

// The reports window and the print window.
inline constexpr char kNoReportToOpen[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must first select a report to open.");
inline constexpr char kReportsIndexError[] =
    QT_TRANSLATE_NOOP("pw::client::text", "There was an error while loading the Reports Index.");
inline constexpr char kReportsIndexCorrupted[] = QT_TRANSLATE_NOOP(
    "pw::client::text", "There has been an error while trying to load reports. The Reports Index may be corrupted.");
inline constexpr char kReportBuildError[] = QT_TRANSLATE_NOOP(
    "pw::client::text",
    "An error occurred while trying to generate your report. The default printer may not be installed.");
inline constexpr char kNoReportToDelete[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must first select a report to delete.");
inline constexpr char kDeleteReports[] =
    QT_TRANSLATE_NOOP("pw::client::text", "Are you sure you wish to delete the selected report(s) ?");
inline constexpr char kNoMorePages[] =
    QT_TRANSLATE_NOOP("pw::client::text", "There are no more pages in this direction.");
inline constexpr char kNothingToPrint[] =
    QT_TRANSLATE_NOOP("pw::client::text", "No document information is available for printing.");
inline constexpr char kPrintingCanceled[] = QT_TRANSLATE_NOOP("pw::client::text", "Printing has been canceled.");
// Not wrapped in QT_TRANSLATE_NOOP, so this title is left out of translation extraction.
inline constexpr char kReportTitle[] = "Pagewarden Retrieval Report";
// Our wording: the index could not be rewritten after a delete.
inline constexpr char kReportsIndexWriteError[] = QT_TRANSLATE_NOOP(
    "pw::client::text", "The Reports Index could not be written. The reports you deleted may show again.");

// The log window.
inline constexpr char kNoLogEntrySelected[] =
    QT_TRANSLATE_NOOP("pw::client::text", "You must first select an entry to delete.");
inline constexpr char kDeletionComplete[] = QT_TRANSLATE_NOOP("pw::client::text", "Deletion complete.");

} // namespace pw::client::text
