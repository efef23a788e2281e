/*
 * Keeps the run's loaded list names and a first-in, first-out queue of batches, one batch of
 * waiting pages per queuing of a list. Each batch stores its list's position in m_loaded, so the
 * name is found through that index. admissible decides whether a request may join, takeNext hands
 * out pages from the front batch and flags its last one, rows flattens what still waits for
 * display, and clear empties both for the next run.
 */
#include "runqueue.h"

#include "store/webboxeslist.h"

namespace pw::server {

int RunQueue::listIndex(const QString &name) const
{
    // A linear search ignoring case, so "News" and "news" give the same index; the first match
    // wins.
    for (qsizetype i = 0; i < m_loaded.size(); ++i) {
        if (m_loaded[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int RunQueue::addLoaded(const QString &name)
{
    m_loaded.append(name);
    // Names are only appended and dropped all at once by clear, so an index stays valid until
    // then.
    return int(m_loaded.size() - 1);
}

void RunQueue::enqueue(int listIndex, const QList<UrlEntry> &pages)
{
    m_queue.append({listIndex, pages});
}

bool RunQueue::isQueued(const QString &name) const
{
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [&](const Entry &e) { return m_loaded[e.listIndex].compare(name, Qt::CaseInsensitive) == 0; });
}

QString RunQueue::admissible(const QString &requested, const QStringList &known, bool acceptingWork, bool runActive,
                             const std::function<bool(int listIndex)> &beingFetched) const
{
    const QString name = storedListName(known, requested);
    if (name.isEmpty() || !acceptingWork)
        return {};
    // The queue and fetch checks apply only during a run; otherwise any known name is admitted
    // while work is accepted.
    if (runActive) {
        if (isQueued(name))
            return {};
        const int index = listIndex(name);
        if (index >= 0 && beingFetched(index))
            return {};
    }
    return name;
}

std::optional<RunQueue::Next> RunQueue::takeNext()
{
    while (!m_queue.isEmpty()) {
        Entry &entry = m_queue.first();
        // A batch queued with no pages is removed here, so it never yields a page.
        if (entry.pending.isEmpty()) {
            m_queue.removeFirst();
            continue;
        }
        Next next{m_loaded[entry.listIndex], entry.listIndex, entry.pending.takeFirst(), false};
        // For a batch of two pages, the first is handed out with drained false and the second with
        // drained true, and the batch is gone.
        if (entry.pending.isEmpty()) {
            m_queue.removeFirst();
            next.drained = true;
        }
        return next;
    }
    return std::nullopt;
}

QList<QueueRow> RunQueue::rows() const
{
    QList<QueueRow> rows;
    for (const Entry &entry : m_queue) {
        for (const UrlEntry &u : entry.pending)
            rows.append({m_loaded[entry.listIndex], u[UrlEntry::Url], u[UrlEntry::Description]});
    }
    return rows;
}

void RunQueue::clear()
{
    m_loaded.clear();
    m_queue.clear();
}

} // namespace pw::server
