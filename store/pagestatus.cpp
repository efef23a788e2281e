/*
 * Reads and writes a list's status file: a header line, then one tab-separated line per page.
 * formatPageStatus flattens each PageStatus into six fields, turning tabs and line breaks into
 * blanks and clamping the failure count. parsePageStatus splits each line back and drops any line
 * that fails a check, keying the rest by URL. Times use a fixed-width UTC form written and read by
 * hand, with Qt's ISO format as the fallback both ways. readPageStatus and writePageStatus wrap
 * these with a bounded read and an atomic whole-file write.
 */
#include "pagestatus.h"

#include "fileio.h"
#include "paths.h"
#include "textlines.h"

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace pw {

namespace {

constexpr char kHeader[] = "Pagewarden page status 1";
// Bounds the failure count both when it is written and when it is accepted on reading.
constexpr int kMaxFailures = 1000000;

QByteArray field(const QString &value)
{
    QString text = value;
    for (QChar &c : text) {
        // Replacing separators with blanks keeps each value inside one field of one line.
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text.toUtf8();
}

// "2026-12-01T08:00:00Z", written by hand: a status file holds two per page, and Qt's
// ISO formatting walks a format each time.
QByteArray timeField(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    const QDateTime utc = when.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    // The fixed form holds only four-digit years and whole seconds; anything else goes through
    // Qt's ISO format, which can carry milliseconds.
    if (d.year() < 0 || d.year() > 9999 || t.msec() != 0)
        return utc.toString(Qt::ISODate).toLatin1();
    // 24 bytes hold the 20 characters of the fixed form plus the terminating NUL.
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year(), d.month(), d.day(),
                                t.hour(), t.minute(), t.second());
    return QByteArray(text, n);
}

int twoDigits(QByteArrayView text, qsizetype at)
{
    const char a = text[at];
    const char b = text[at + 1];
    // Gives -1 when either character is not a digit, e.g. "0a" gives -1 and "07" gives 7.
    return (a >= '0' && a <= '9' && b >= '0' && b <= '9') ? (a - '0') * 10 + (b - '0') : -1;
}

// An empty field is "never"; anything else must be a valid time. The form the writer
// gives is read by hand, anything else by Qt.
bool parseTime(QByteArrayView text, QDateTime &out)
{
    if (text.isEmpty()) {
        out = QDateTime();
        return true;
    }
    // Only the exact 20-character shape the writer produces takes the hand-read path.
    if (text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' && text[16] == ':'
        && text[19] == 'Z') {
        // The year is read as two pairs: "2026" gives 20 * 100 + 26 = 2026; a bad pair gives -1,
        // hence the century and year check below.
        const int century = twoDigits(text, 0);
        const int year = twoDigits(text, 2);
        const QDate date(century * 100 + year, twoDigits(text, 5), twoDigits(text, 8));
        const QTime time(twoDigits(text, 11), twoDigits(text, 14), twoDigits(text, 17));
        if (century >= 0 && year >= 0 && date.isValid() && time.isValid()) {
            out = QDateTime(date, time, Qt::UTC);
            return true;
        }
    }
    // Other shapes, such as times with milliseconds or an offset, are left to Qt; an invalid
    // result rejects the whole line.
    out = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    return out.isValid();
}

} // namespace

QString pageStatusFile(const QString &dataDirectory, const QString &listName)
{
    return paths::urlListFolder(dataDirectory, listName) + listName + u".status"_s;
}

QByteArray formatPageStatus(const QList<PageStatus> &statuses)
{
    QByteArray out = kHeader;
    out += '\n';
    for (const PageStatus &s : statuses) {
        out += field(s.url) + '\t' + timeField(s.lastChecked) + '\t' + field(s.result) + '\t'
               + QByteArray::number(std::clamp(s.failuresInRow, 0, kMaxFailures)) + '\t' + timeField(s.lastChanged)
               + '\t' + field(s.newPageFile) + '\n';
    }
    return out;
}

QHash<QString, PageStatus> parsePageStatus(QByteArrayView content)
{
    QHash<QString, PageStatus> statuses;
    LineReader lines(content);
    while (!lines.atEnd()) {
        const QByteArrayView line = lines.next();
        QList<QByteArrayView> parts;
        qsizetype from = 0;
        // Splitting stops after seven fields, so a line full of tabs is not split any further; the
        // remainder still makes an eighth part, which is rejected below.
        for (qsizetype tab = line.indexOf('\t'); tab >= 0 && parts.size() < 7; tab = line.indexOf('\t', from)) {
            parts.append(line.sliced(from, tab - from));
            from = tab + 1;
        }
        parts.append(line.sliced(from));
        // Five fields are lines without the stored-page field and six are complete; the header has
        // no tab and yields one part.
        if (parts.size() < 5 || parts.size() > 6 || parts[0].isEmpty())
            continue; // the header, a damaged or a foreign line

        PageStatus s;
        s.url = QString::fromUtf8(parts[0]);
        s.result = QString::fromUtf8(parts[2]);
        if (parts.size() > 5)
            s.newPageFile = QString::fromUtf8(parts[5]);
        bool numberOk = false;
        const int failures = parts[3].toByteArray().toInt(&numberOk);
        // A count that is not a number or is out of range drops the line rather than guessing.
        if (!numberOk || failures < 0 || failures > kMaxFailures)
            continue;
        s.failuresInRow = failures;
        if (!parseTime(parts[1], s.lastChecked) || !parseTime(parts[4], s.lastChanged))
            continue;
        // insert replaces an earlier entry, so the last line for a URL wins.
        statuses.insert(s.url, s);
    }
    return statuses;
}

QHash<QString, PageStatus> readPageStatus(const QString &path)
{
    const ReadResult file = readFileBounded(path);
    // Any read failure gives an empty hash, which callers see as pages never checked.
    if (!file.ok())
        return {};
    return parsePageStatus(file.content);
}

bool writePageStatus(const QString &path, const QList<PageStatus> &statuses, QString *error)
{
    return writeFileAtomic(path, formatPageStatus(statuses), error);
}

} // namespace pw
