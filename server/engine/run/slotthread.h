#pragma once

#include "pagework.h"
#include "pageworker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace pw::server {

class ThreadSignal;

// The worker thread of one slot and the two mailboxes between it and the main thread:
// the main thread puts a page in, the thread works on it and puts the result out, then
// raises `ready` to say so. Nothing else passes between the threads, and both mailboxes
// are under one mutex, so every hand-over is ordered. A plain standard thread: its start,
// hand-overs and join are all visible to the thread sanitizer.
class SlotThread
{
public:
    // Starts the thread, at idle priority: the desktop and the fetches go first.
    SlotThread(std::shared_ptr<const PageWorker> worker, ThreadSignal &ready);
    // Ends the thread after the page it works on, and waits for it.
    ~SlotThread();
    SlotThread(const SlotThread &) = delete;
    SlotThread &operator=(const SlotThread &) = delete;

    // Main thread.
    void submit(PageTask task);
    std::optional<PageResult> takeResult();
    // Asks the thread to end once its mailbox is empty; it raises `ready` when it has.
    void finish();
    // The thread has ended (its last result may still wait in the mailbox).
    bool ended();

private:
    void run();

    std::shared_ptr<const PageWorker> m_worker;
    ThreadSignal &m_ready;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<PageTask> m_tasks;
    std::deque<PageResult> m_results;
    bool m_finishing = false;
    bool m_ended = false;
    std::thread m_thread; // last: starts once the rest is ready
};

} // namespace pw::server
