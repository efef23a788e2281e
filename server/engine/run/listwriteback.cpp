/*
 * Keeps the run's copies of its URL Lists and gathers the values of accepted pages into batched
 * saves of each list's file. acceptPage and keepEtag change the copied entry at once and queue a
 * ListValueUpdate in the list's unsaved queue; scheduleSave, or saveAll at the end, leads to
 * saveNow, which hands the queue to saveListUpdates and only then releases the client blocks held
 * behind it. A list is addressed by its index, which is its place in m_lists as addList appended
 * it.
 */
#include "listwriteback.h"

#include "store/linkframing.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace pw::server {

ListWriteBack::ListWriteBack(ClientLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
}

void ListWriteBack::send(const QStringList &lines)
{
    if (m_link.isConnected())
        m_link.send(lines);
}

void ListWriteBack::addList(const QString &name, const QList<UrlEntry> &entries)
{
    List list;
    list.name = name;
    list.entries = entries;
    // Only the first index per case-folded URL is kept: with "A" at 0 and "a" at 3, both find
    // entry 0, the same record applyListUpdates writes to.
    list.firstEntryOfUrl.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString key = entries[i][UrlEntry::Url].toCaseFolded();
        if (!list.firstEntryOfUrl.contains(key))
            list.firstEntryOfUrl.insert(key, i);
    }
    m_lists.append(std::move(list));
}

UrlEntry *ListWriteBack::entryOf(List &list, const QString &url)
{
    const auto found = list.firstEntryOfUrl.constFind(url.toCaseFolded());
    // Null when no entry has the URL; every caller then returns without a change.
    return found == list.firstEntryOfUrl.constEnd() ? nullptr : &list.entries[*found];
}

void ListWriteBack::acceptPage(int listIndex, const QString &url, const QString &lastModified, qint64 size,
                               const QString &etag, bool tellClient)
{
    if (listIndex < 0 || listIndex >= m_lists.size())
        return;
    List &list = m_lists[listIndex];
    UrlEntry *entry = entryOf(list, url);
    if (!entry)
        return;
    // A blank Last Modified is stored as "*", in the entry and in the queued update alike.
    const QString dated = lastModified.trimmed().isEmpty() ? u"*"_s : lastModified;
    const QString sized = QString::number(size);
    (*entry)[UrlEntry::LastModified] = dated;
    (*entry)[UrlEntry::Size] = sized;
    // The tag of the page now accepted, or none: a tag of an older page must not be sent.
    if (etag.isEmpty())
        entry->removeExtension(kEtagKey);
    else
        entry->setExtension(kEtagKey, etag);
    // The update carries the entry's own URL text rather than the caller's; an empty etag here
    // makes the save remove the file's ETag line, as the extension was removed above.
    list.unsaved.append({(*entry)[UrlEntry::Url], dated, sized, etag});
    // Sent once the values are on disk, by the list's next save.
    if (tellClient && m_link.isConnected())
        list.heldBlocks.append(link::editUpdateBlock({list.name, url, dated, sized}));
}

void ListWriteBack::keepEtag(int listIndex, const QString &url, const QString &etag)
{
    if (listIndex < 0 || listIndex >= m_lists.size() || etag.isEmpty())
        return;
    List &list = m_lists[listIndex];
    UrlEntry *entry = entryOf(list, url);
    if (!entry)
        return;
    entry->setExtension(kEtagKey, etag);
    // Last Modified and Size stay unset, so the file keeps what it holds for them.
    list.unsaved.append({(*entry)[UrlEntry::Url], std::nullopt, std::nullopt, etag});
    scheduleSave(listIndex);
}

void ListWriteBack::tellInbox(int listIndex, QStringList block)
{
    if (!m_link.isConnected())
        return;
    // An inbox block waits only when edit blocks are already held, so it stays behind them; with
    // none held it goes out at once.
    if (listIndex >= 0 && listIndex < m_lists.size() && !m_lists[listIndex].heldBlocks.isEmpty())
        m_lists[listIndex].heldBlocks.append(std::move(block));
    else
        send(block);
}

void ListWriteBack::scheduleSave(int listIndex)
{
    if (listIndex < 0 || listIndex >= m_lists.size())
        return;
    List &list = m_lists[listIndex];
    if (list.unsaved.isEmpty() || list.saveScheduled)
        return;
    // Rewriting a big list after every page would cost a whole file per page: write at
    // most once per interval while its pages keep coming.
    const qint64 since = list.sinceSave.isValid() ? list.sinceSave.elapsed() : m_saveInterval;
    if (since >= m_saveInterval) {
        saveNow(listIndex);
        return;
    }
    list.saveScheduled = true;
    const QString name = list.name;
    // The list is found again by name, not index, because clear() or addList may change m_lists
    // before the timer fires; with no list of that name nothing is saved.
    QTimer::singleShot(int(m_saveInterval - since), this, [this, name] {
        for (qsizetype i = 0; i < m_lists.size(); ++i) {
            if (m_lists[i].name == name) {
                m_lists[i].saveScheduled = false;
                saveNow(int(i));
            }
        }
    });
}

void ListWriteBack::saveNow(int listIndex)
{
    // The index is not checked here: callers must pass one in range.
    List &list = m_lists[listIndex];
    // The interval restarts even when nothing is written.
    list.sinceSave.start();
    bool saved = true;
    if (!list.unsaved.isEmpty()) {
        // The queue is emptied before the write, so updates of a failed save are not kept for a
        // later one.
        const QList<ListValueUpdate> updates = std::exchange(list.unsaved, {});
        QString error;
        saved = saveListUpdates(m_dataDirectory, list.name, list.entries, updates, &error);
        if (!saved && m_log)
            m_log(list.name + u' ' + error);
    }
    // The client hears now of what is on disk; values that did not get there are not told.
    const QList<QStringList> blocks = std::exchange(list.heldBlocks, {});
    for (const QStringList &block : blocks) {
        // After a failed save only the edit-update blocks are dropped; inbox blocks are still
        // sent.
        if (saved || block.value(0) != QLatin1StringView(link::kBeginEditUpdate))
            send(block);
    }
}

void ListWriteBack::saveAll()
{
    // Lists with nothing unsaved still restart their interval and release their held blocks.
    for (qsizetype i = 0; i < m_lists.size(); ++i)
        saveNow(int(i));
}

} // namespace pw::server
