/*
 * Runs one slot's pages on a thread of its own. submit queues a task and wakes the thread, which
 * takes tasks one at a time and has the shared PageWorker work on each outside the lock. It then
 * queues the result and raises `ready`, and the main thread polls takeResult. After finish, the
 * thread still works every task already queued, then sets the ended flag and raises `ready` once
 * more.
 */
#include "slotthread.h"

#include "server/engine/threadsignal.h"

#include <pthread.h>
#include <sched.h>

namespace pw::server {

SlotThread::SlotThread(std::shared_ptr<const PageWorker> worker, ThreadSignal &ready)
    : m_worker(std::move(worker))
    , m_ready(ready)
    , m_thread([this] { run(); })
{
}

SlotThread::~SlotThread()
{
    finish();
    m_thread.join();
}

void SlotThread::submit(PageTask task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

std::optional<PageResult> SlotThread::takeResult()
{
    const std::lock_guard lock(m_mutex);
    if (m_results.empty())
        return std::nullopt;
    PageResult result = std::move(m_results.front());
    m_results.pop_front();
    return result;
}

bool SlotThread::ended()
{
    const std::lock_guard lock(m_mutex);
    return m_ended;
}

void SlotThread::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_finishing = true;
    }
    m_wake.notify_one();
}

void SlotThread::run()
{
    const sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle); // may be refused: then as it is
    for (;;) {
        PageTask task;
        {
            std::unique_lock lock(m_mutex);
            // The predicate covers spurious wake-ups and a notify that came before the thread
            // began to wait.
            m_wake.wait(lock, [this] { return !m_tasks.empty() || m_finishing; });
            // Only an empty mailbox ends the loop, so tasks submitted before finish are still
            // worked.
            if (m_tasks.empty())
                break;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        PageResult result = m_worker->work(task);
        task = PageTask(); // the page's memory is let go here, not on the main thread
        {
            const std::lock_guard lock(m_mutex);
            m_results.push_back(std::move(result));
        }
        m_ready.raise();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    // This last raise lets the main thread see ended() turn true even when no result came with it.
    m_ready.raise();
}

} // namespace pw::server
