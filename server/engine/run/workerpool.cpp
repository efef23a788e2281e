#include "workerpool.h"

#include "server/engine/threadsignal.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pw::server {

WorkerPool::WorkerPool(int threads, ThreadSignal &ready)
    : m_ready(ready)
{
    m_threads.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void WorkerPool::submit(std::shared_ptr<const PageWorker> worker, PageTask task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(worker), std::move(task)});
    }
    m_wake.notify_one();
}

std::optional<std::pair<int, PageResult>> WorkerPool::takeResult()
{
    const std::lock_guard lock(m_mutex);
    if (m_results.empty())
        return std::nullopt;
    std::pair<int, PageResult> result = std::move(m_results.front());
    m_results.pop_front();
    return result;
}

void WorkerPool::run()
{
    // The lowest priority of ordinary threads: the desktop and the fetches go first, yet a
    // busy desktop cannot stop a run, as it could a thread that runs only when nothing else
    // wants the processor. Refused or not, the work goes on.
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 19);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_jobs.empty() || m_ending; });
            if (m_ending)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        PageResult result = job.worker->work(job.task);
        const int slot = job.task.slot;
        job = Job(); // the page's memory is let go here, not on the main thread
        bool first = false;
        {
            const std::lock_guard lock(m_mutex);
            first = m_results.empty();
            m_results.emplace_back(slot, std::move(result));
        }
        // The main thread takes every result there is once it is told: only the first of
        // a batch needs to tell it.
        if (first)
            m_ready.raise();
    }
}

} // namespace pw::server
