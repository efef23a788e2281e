#pragma once

#include <QCoreApplication>
#include <QString>

namespace pw::client {

// A text constant as shown: in the user's language where it is marked for translation
// (QT_TRANSLATE_NOOP with the context "pw::client::text"), else as it stands.
inline QString qs(const char *text)
{
    return QCoreApplication::translate("pw::client::text", text);
}

} // namespace pw::client

// The client's own texts, shown or written exactly as they stand.
namespace pw::client::text {

inline constexpr char kIdle[] = QT_TRANSLATE_NOOP("pw::client::text", "Pagewarden Idle.");
inline constexpr char kTransferActive[] = QT_TRANSLATE_NOOP("pw::client::text", "Pagewarden Data Transfer Active.");

inline constexpr char kServerMissing[] =
    QT_TRANSLATE_NOOP("pw::client::text", "The Pagewarden Server could not be found. Please re-install Pagewarden.");
inline constexpr char kNoServerAnswer[] = QT_TRANSLATE_NOOP(
    "pw::client::text", "Unable to connect to the Pagewarden Server. Please check your Pagewarden installation.");
inline constexpr char kMustTerminate[] = QT_TRANSLATE_NOOP(
    "pw::client::text",
    "Pagewarden must terminate, due to a system error, inability to communicate with the Pagewarden Server, or "
    "low system resources. Please restart.");
inline constexpr char kServerNotAvailable[] =
    QT_TRANSLATE_NOOP("pw::client::text", "Action could not be completed. Pagewarden Server is not available.");
inline constexpr char kTransactionError[] = QT_TRANSLATE_NOOP(
    "pw::client::text", "There was a transaction error with the server. This problem has been corrected.");
inline constexpr char kNewRetrievals[] =
    QT_TRANSLATE_NOOP("pw::client::text", "New URLs have been retrieved since your last Pagewarden session.");
inline constexpr char kBrowserError[] =
    QT_TRANSLATE_NOOP("pw::client::text", "An error occured while trying to open your web browser.");
inline constexpr char kLogAccessError[] = QT_TRANSLATE_NOOP(
    "pw::client::text", "There was an error while trying to access your log file. Reset Pagewarden and try again.");
inline constexpr char kNoLogEntries[] = QT_TRANSLATE_NOOP("pw::client::text", "There are no log entries to display.");
inline constexpr char kLoadingLogs[] = QT_TRANSLATE_NOOP("pw::client::text", "Loading Logs...");

// A link, "New Browser", "Web": the desktop could start no browser (the address can be
// copied from the box).
inline QString noBrowser(const QString &address)
{
    return QCoreApplication::translate("pw::client::text",
                                       "No web browser could be started to open \"%1\". Set a default web browser "
                                       "in your desktop's settings, or copy the address into a browser.")
        .arg(address);
}
// The graphic-free browser's "Print" with no printer set up.
inline constexpr char kNoPrinter[] = QT_TRANSLATE_NOOP(
    "pw::client::text",
    "No printer is set up, so nothing was printed. Add a printer in your desktop's printer settings, then print "
    "again.");

// The maker's home page: the product has no site of its own yet.
inline constexpr char kHomePage[] = "https://example.org/";

} // namespace pw::client::text
