#include "slotthread.h"

#include <QCoreApplication>

namespace pw::server {

QEvent::Type SlotThread::resultReady()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

SlotThread::SlotThread(std::shared_ptr<const PageWorker> worker, QObject *owner, int slot)
    : m_worker(std::move(worker))
    , m_owner(owner)
    , m_slot(slot)
{
}

SlotThread::~SlotThread()
{
    finish();
    wait();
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
    for (;;) {
        PageTask task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_tasks.empty() || m_finishing; });
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        PageResult result = m_worker->work(task);
        task = PageTask(); // the page's memory goes here, not on the main thread
        {
            const std::lock_guard lock(m_mutex);
            m_results.push_back(std::move(result));
        }
        QCoreApplication::postEvent(m_owner, new SlotResultEvent(m_slot));
    }
}

} // namespace pw::server
