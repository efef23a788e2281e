#pragma once

#include "store/urllist.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pw::server {

// One row of the queue window.
struct QueueRow
{
    QString listName;
    QString url;
    QString description;
};

// The pages waiting for a slot, list by list in the order the lists were queued, and the
// lists the run has loaded. A list loaded once keeps its place (its list index) for the
// rest of the run, also when it is queued again.
class RunQueue
{
public:
    // A page handed out.
    struct Next
    {
        QString listName;
        int listIndex = -1;
        UrlEntry entry;
        bool drained = false; // it was its list's last waiting page
    };

    // The place of a loaded list, found ignoring case; -1 when it is not loaded.
    int listIndex(const QString &name) const;
    const QString &listName(int listIndex) const { return m_loaded[listIndex]; }
    // Loads a list into the run's table; its index.
    int addLoaded(const QString &name);

    // Queues the pages of a loaded list.
    void enqueue(int listIndex, const QList<UrlEntry> &pages);
    // The list waits in the queue (ignoring case).
    bool isQueued(const QString &name) const;

    // The name as `known` spells it when a request for it may be queued now: a known
    // list, work accepted, and during a run neither queued nor being fetched.
    QString admissible(const QString &requested, const QStringList &known, bool acceptingWork, bool runActive,
                       const std::function<bool(int listIndex)> &beingFetched) const;

    // The next waiting page; a list without (more) pages gives its place to the next.
    std::optional<Next> takeNext();

    QList<QueueRow> rows() const;
    void clear();

private:
    struct Entry
    {
        int listIndex = -1;
        QList<UrlEntry> pending;
    };

    QStringList m_loaded;
    QList<Entry> m_queue;
};

} // namespace pw::server
