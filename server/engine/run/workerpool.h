#pragma once

#include "pagework.h"
#include "pageworker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace pw::server {

class ThreadSignal;

// The threads that judge, write and mark the slots' pages, one per processor core (at most
// one per slot): a page waits in the pool's mailbox until a thread is free, and its result
// waits in the other mailbox until the main thread takes it. A thread that finds more work
// waiting goes on without sleeping, so a busy run costs few wake-ups; both mailboxes are
// under one mutex, and `ready` is raised for every result, so every hand-over is ordered.
// Plain standard threads at the lowest priority: the desktop and the fetches go first.
class WorkerPool
{
public:
    WorkerPool(int threads, ThreadSignal &ready);
    // Waits for the pages being worked on; pages still waiting are dropped.
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // Main thread.
    void submit(std::shared_ptr<const PageWorker> worker, PageTask task);
    // The next result and the slot it belongs to.
    std::optional<std::pair<int, PageResult>> takeResult();

private:
    struct Job
    {
        std::shared_ptr<const PageWorker> worker;
        PageTask task;
    };

    void run();

    ThreadSignal &m_ready;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::deque<std::pair<int, PageResult>> m_results;
    bool m_ending = false;
    std::vector<std::thread> m_threads; // last: they start once the rest is ready
};

} // namespace pw::server
