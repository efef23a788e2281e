#pragma once

#include "pagework.h"
#include "pageworker.h"

#include <QEvent>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace pw::server {

// The worker thread of one slot and the two mailboxes between it and the main thread:
// the main thread puts a page in, the thread works on it and puts the result out, then
// posts an event to `owner` to say that a result waits. Nothing else passes between the
// threads, and both mailboxes are under one mutex, so every hand-over is ordered.
class SlotThread final : public QThread
{
public:
    // The event type posted to the owner when a result waits.
    static QEvent::Type resultReady();

    SlotThread(std::shared_ptr<const PageWorker> worker, QObject *owner, int slot);
    // Ends the thread after the page it works on.
    ~SlotThread() override;

    // Main thread.
    void submit(PageTask task);
    std::optional<PageResult> takeResult();
    // Asks the thread to end once its mailbox is empty.
    void finish();

protected:
    void run() override;

private:
    std::shared_ptr<const PageWorker> m_worker;
    QObject *m_owner = nullptr;
    int m_slot = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<PageTask> m_tasks;
    std::deque<PageResult> m_results;
    bool m_finishing = false;
};

// The event that tells the owner that slot `slot` has a result waiting.
class SlotResultEvent final : public QEvent
{
public:
    explicit SlotResultEvent(int slot)
        : QEvent(SlotThread::resultReady())
        , m_slot(slot)
    {
    }
    int slot() const { return m_slot; }

private:
    int m_slot;
};

} // namespace pw::server
