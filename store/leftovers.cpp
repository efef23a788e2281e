#include "leftovers.h"

#include "fileio.h"
#include "paths.h"
#include "textlines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace pw {

namespace {

// Long enough that no write still in progress is taken for a leftover.
constexpr qint64 kTemporaryAgeSecs = 60;
// A page's record is appended seconds after its file is written; an hour leaves no doubt.
constexpr qint64 kOrphanAgeSecs = 60 * 60;

// The date-and-time text as a file name holds it: "12_31_1999_11_59_59_PM".
const QString kDateTimePart = u"\\d{1,2}_\\d{1,2}_\\d{4}_\\d{1,2}_\\d{2}_\\d{2}_[AP]M"_s;

const QRegularExpression &pageNamePattern()
{
    static const QRegularExpression pattern(u"^.*_"_s + kDateTimePart + u"(_\\d+)?$"_s);
    return pattern;
}

const QRegularExpression &reportNamePattern()
{
    static const QRegularExpression pattern(u"^"_s + kDateTimePart + u"_(.+)$"_s);
    return pattern;
}

// The template of a temporary file: the target's name, "." and six random characters.
const QRegularExpression &temporaryNamePattern()
{
    static const QRegularExpression pattern(u"^(.+)\\.[A-Za-z0-9]{6}$"_s);
    return pattern;
}

bool isReportOf(const QString &fileName, const QStringList &knownLists)
{
    const QRegularExpressionMatch match = reportNamePattern().match(fileName);
    return match.hasMatch() && knownLists.contains(match.captured(1), Qt::CaseInsensitive);
}

bool isOldEnough(const QFileInfo &file, const QDateTime &now, qint64 seconds)
{
    return file.lastModified().secsTo(now) > seconds;
}

QFileInfoList filesIn(const QString &folder)
{
    // Symbolic links are never ours: leave them and what they point at alone.
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
}

// The file names every "File Location=" line of a WebBox names, valid records or not.
void addNamedPages(const QByteArray &content, QSet<QString> &named)
{
    static const QByteArray key = "File Location=";
    for (const QByteArray &line : splitLines(content)) {
        if (!line.startsWith(key))
            continue;
        const QString location = QString::fromUtf8(line.sliced(key.size()));
        const qsizetype slash = std::max(location.lastIndexOf(u'/'), location.lastIndexOf(u'\\'));
        const QString name = location.mid(slash + 1);
        named.insert(name);
        named.insert(name.trimmed());
    }
}

} // namespace

bool isPageFileName(const QString &fileName)
{
    return pageNamePattern().match(fileName).hasMatch();
}

bool isAtomicWriteTemporary(const QString &fileName, const QStringList &knownLists)
{
    const QRegularExpressionMatch match = temporaryNamePattern().match(fileName);
    if (!match.hasMatch())
        return false;
    const QString target = match.captured(1);
    if (target.endsWith(u".lst"_s) || target.endsWith(u".wbx"_s) || target.endsWith(u".tmp"_s)
        || target == u"index.ctl"_s || target == u"error.log"_s || target == u"reports.dir"_s || isPageFileName(target))
        return true;
    // A report of list "A" being written, unless the name is also a report of a list
    // "A.xxxxxx": then it may be a finished report, and it stays.
    return isReportOf(target, knownLists) && !isReportOf(fileName, knownLists);
}

LeftoversRemoved removeLeftovers(const LeftoverFolders &folders, const QDateTime &now)
{
    LeftoversRemoved removed;
    QStringList listFolders;
    for (const QString &list : folders.lists)
        listFolders.append(paths::urlListFolder(folders.dataDirectory, list));

    QStringList temporaryFolders{folders.dataDirectory, folders.logDirectory, folders.reportsDirectory};
    temporaryFolders += listFolders;
    for (const QString &folder : std::as_const(temporaryFolders)) {
        for (const QFileInfo &file : filesIn(folder)) {
            if (isAtomicWriteTemporary(file.fileName(), folders.lists) && isOldEnough(file, now, kTemporaryAgeSecs)
                && QFile::remove(file.filePath()))
                ++removed.temporaryFiles;
        }
    }

    // Pages are removed only from folders whose WebBox was read whole; what any WebBox
    // names stays, in whichever folder it lies.
    QSet<QString> named;
    QStringList readable;
    for (qsizetype i = 0; i < folders.lists.size(); ++i) {
        const ReadResult box = readSharedFile(paths::webBoxFile(folders.dataDirectory, folders.lists[i]));
        if (!box.ok())
            continue;
        addNamedPages(box.content, named);
        readable.append(listFolders[i]);
    }
    for (const QString &folder : std::as_const(readable)) {
        for (const QFileInfo &file : filesIn(folder)) {
            if (isPageFileName(file.fileName()) && !named.contains(file.fileName())
                && isOldEnough(file, now, kOrphanAgeSecs) && QFile::remove(file.filePath()))
                ++removed.orphanPages;
        }
    }
    return removed;
}

} // namespace pw
