#pragma once

#include "server/engine/clientlink.h"
#include "server/engine/listfiles.h"

#include "store/urllist.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

namespace pw::server {

// The run's copies of its URL Lists and the values it writes back into their files: the
// Last Modified, Size and ETag of each accepted page. A list's file is rewritten at most
// once per interval while its pages keep coming, and the client hears of a value only
// once it is on disk, so it is never told what a crash could still lose.
class ListWriteBack final : public QObject
{
    Q_OBJECT

public:
    ListWriteBack(ClientLink &link, QObject *parent = nullptr);

    void setLogger(std::function<void(const QString &)> log) { m_log = std::move(log); }
    void setDataDirectory(const QString &dataDirectory) { m_dataDirectory = dataDirectory; }
    // Coalescing of a list's rewrites while its pages keep being accepted.
    void setSaveInterval(int ms) { m_saveInterval = ms; }

    // A list joins the run with the entries read from its file; its index is its place.
    void addList(const QString &name, const QList<UrlEntry> &entries);
    const QList<UrlEntry> &entries(int listIndex) const { return m_lists[listIndex].entries; }
    int count() const { return int(m_lists.size()); }
    void clear() { m_lists.clear(); }

    // An accepted page's values go into the first entry with its URL (ignoring case), and
    // the client's edit block waits for them to be on disk. Nothing happens without such
    // an entry.
    void acceptPage(int listIndex, const QString &url, const QString &lastModified, qint64 size, const QString &etag,
                    bool tellClient);
    // A page judged unchanged whose server now tags it differently: only the tag moves.
    void keepEtag(int listIndex, const QString &url, const QString &etag);
    // The inbox block of an accepted page: its record is on disk already; it only follows
    // its page's edit block.
    void tellInbox(int listIndex, QStringList block);

    // Writes the list's values now, or once the interval since its last write is over.
    void scheduleSave(int listIndex);
    void saveNow(int listIndex);
    void saveAll();

private:
    struct List
    {
        QString name;
        QList<UrlEntry> entries;
        // The first entry of each URL, by its case-folded text: the update after each page
        // finds its entry without a scan of the whole list.
        QHash<QString, qsizetype> firstEntryOfUrl;
        QList<ListValueUpdate> unsaved; // in order
        // Update blocks for the client that wait for the values to be on disk. Inbox
        // blocks wait behind edit blocks so each page's blocks keep their order.
        QList<QStringList> heldBlocks;
        QElapsedTimer sinceSave;
        bool saveScheduled = false;
    };

    UrlEntry *entryOf(List &list, const QString &url);
    void send(const QStringList &lines);

    ClientLink &m_link;
    std::function<void(const QString &)> m_log;
    QString m_dataDirectory;
    int m_saveInterval = 1000;
    QList<List> m_lists;
};

} // namespace pw::server
