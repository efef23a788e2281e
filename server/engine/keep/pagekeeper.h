#pragma once

#include "server/engine/listfiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace pw::server {

// Keeps an accepted page in its list's folder: the page file, the stored copy (the text
// the next retrieval is compared with) and the page's WebBox record. Until the record is
// in, the page can still be discarded: its file goes, and a stored copy read by
// readStoredCopy() is put back as it was, so the next retrieval compares with the last
// page that was kept.
class PageKeeper
{
public:
    PageKeeper(const QString &dataDirectory, const QString &listName, const QString &url);

    const QString &storedCopyPath() const { return m_storedCopy; }
    bool storedCopyExists() const;
    // The stored copy's lines (none when it is missing or empty); remembered for discard().
    const QList<QByteArray> &readStoredCopy();

    // Writes the page file, named from the URL and `now`, under a name of its own when
    // another retrieval of the URL took that name in the same second. False when it
    // cannot be written; pageFile() is then the name it wanted.
    bool writePage(const QList<QByteArray> &lines, const QDateTime &now);
    const QString &pageFile() const { return m_pageFile; }

    // Replaces the stored copy; a failure is left to the next retrieval, which then
    // compares with what is there.
    void replaceStoredCopy(const QList<QByteArray> &lines);
    // Keeps the page file as the stored copy, as it is: a second name for the same file
    // when the file system allows, so the page is not written twice.
    void keepPageAsStoredCopy(const QList<QByteArray> &lines);
    // The change marking is about to rewrite the stored copy itself.
    void storedCopyWillBeRewritten() { m_storedCopyReplaced = true; }

    // Adds the page's record to the list's WebBox; with `keepOnlyThis` the URL's older
    // records and their page files go in the same step.
    WebBoxAddition addRecord(const WebBoxEntry &entry, bool keepOnlyThis);

    // The page is not kept after all: its file goes, and a stored copy that was read and
    // then replaced is put back.
    void discard();

private:
    QString m_dataDirectory;
    QString m_listName;
    QString m_folder;
    QString m_storedCopy;
    QString m_url;
    QString m_pageFile;
    bool m_pageWritten = false;
    bool m_storedCopyRead = false;
    bool m_storedCopyReplaced = false;
    QList<QByteArray> m_previousCopy;
};

} // namespace pw::server
