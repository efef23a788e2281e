#include "pagestatus.h"

#include "fileio.h"
#include "paths.h"
#include "textlines.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pw {

namespace {

constexpr char kHeader[] = "Pagewarden page status 1";
constexpr int kMaxFailures = 1000000;

QByteArray field(const QString &value)
{
    QString text = value;
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text.toUtf8();
}

QByteArray timeField(const QDateTime &when)
{
    return when.isValid() ? when.toUTC().toString(Qt::ISODate).toLatin1() : QByteArray();
}

// An empty field is "never"; anything else must be a valid time.
bool parseTime(QByteArrayView text, QDateTime &out)
{
    if (text.isEmpty()) {
        out = QDateTime();
        return true;
    }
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
               + '\n';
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
        for (qsizetype tab = line.indexOf('\t'); tab >= 0 && parts.size() < 5; tab = line.indexOf('\t', from)) {
            parts.append(line.sliced(from, tab - from));
            from = tab + 1;
        }
        parts.append(line.sliced(from));
        if (parts.size() != 5 || parts[0].isEmpty())
            continue; // the header, a damaged or a foreign line

        PageStatus s;
        s.url = QString::fromUtf8(parts[0]);
        s.result = QString::fromUtf8(parts[2]);
        bool numberOk = false;
        const int failures = parts[3].toByteArray().toInt(&numberOk);
        if (!numberOk || failures < 0 || failures > kMaxFailures)
            continue;
        s.failuresInRow = failures;
        if (!parseTime(parts[1], s.lastChecked) || !parseTime(parts[4], s.lastChanged))
            continue;
        statuses.insert(s.url, s);
    }
    return statuses;
}

QHash<QString, PageStatus> readPageStatus(const QString &path)
{
    const ReadResult file = readFileBounded(path);
    if (!file.ok())
        return {};
    return parsePageStatus(file.content);
}

bool writePageStatus(const QString &path, const QList<PageStatus> &statuses, QString *error)
{
    return writeFileAtomic(path, formatPageStatus(statuses), error);
}

} // namespace pw
