#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// What the server last found for each page of a URL List: one file per list beside its
// list file, rewritten whole by the server only, read by the client.
namespace pw {

struct PageStatus
{
    QString url;
    QDateTime lastChecked; // invalid: never checked
    // "New", "Changed", "Unchanged", "Changed, no alert", or the error text as the error
    // log has it.
    QString result;
    int failuresInRow = 0; // the last check failed when above 0
    QDateTime lastChanged; // invalid: never seen new or changed
    // The stored page of the WebBox record made when the page was last found new, so the
    // WebBox can tell that record from those of its changes. Empty: not known.
    QString newPageFile;

    bool failed() const { return failuresInRow > 0; }
    // The WebBox record with this stored page is the one made when the page was found
    // new; false too when the status does not know which record that was.
    bool isNewRecord(const QString &pageFile) const { return !newPageFile.isEmpty() && newPageFile == pageFile; }
    // Failing: failed in at least `runs` runs in a row.
    bool failing(int runs) const { return failuresInRow >= runs; }

    friend bool operator==(const PageStatus &, const PageStatus &) = default;
};

inline constexpr char kResultNew[] = "New";
inline constexpr char kResultChanged[] = "Changed";
inline constexpr char kResultUnchanged[] = "Unchanged";
inline constexpr char kResultNoAlert[] = "Changed, no alert";

// "<folder>/<name>.status".
QString pageStatusFile(const QString &dataDirectory, const QString &listName);

// The file's text: a header line, then one tab-separated line per page (URL, last checked,
// result, failures in a row, last changed, the stored page of its new record; times in UTC
// ISO 8601, empty when never). Lines without the last field, as written before it was
// added, are read as not knowing it.
// Tabs and line breaks inside a value are written as blanks.
QByteArray formatPageStatus(const QList<PageStatus> &statuses);
// Every well-formed line of `content`; damaged lines, a missing header and binary junk
// are skipped. A URL listed twice keeps its last line.
QHash<QString, PageStatus> parsePageStatus(QByteArrayView content);

// Missing, unreadable or damaged files read as what is readable (nothing: "never checked").
QHash<QString, PageStatus> readPageStatus(const QString &path);
// Atomic whole-file rewrite.
bool writePageStatus(const QString &path, const QList<PageStatus> &statuses, QString *error = nullptr);

} // namespace pw
