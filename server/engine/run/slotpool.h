#pragma once

#include "pagework.h"
#include "pageworker.h"
#include "workerpool.h"

#include "server/engine/fetch/browserpagefetcher.h"
#include "server/engine/runhooks.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

namespace pw::net {
class HttpSession;
}

namespace pw::server {

class CurlPageFetcher;
class BrowserPageFetcher;
class PageFetcher;
class ThreadSignal;

inline constexpr int kSlotCount = 10;

// The page a slot works on, from its hand-out to its end.
struct SlotWork
{
    QString listName;
    int listIndex = -1;       // among the run's loaded lists; -1 once its report is done
    bool reportDue = false;   // the list's last page has been handed out
    bool listDrained = false; // this page was the last of its list in the queue
    QueuedPage page;
    FetchResult head; // the answer without its body, once it came
    bool timedOut = false;
    QString timeOutText; // what the watch timer logged
};

// What the slots need from the run they serve. Called on the main thread.
class SlotHost
{
public:
    virtual ~SlotHost() = default;
    // Hands the slot its next page; false when there is none for it.
    virtual bool handOut(int slot, SlotWork &work) = 0;
    virtual void count(RunCount what) = 0;
    // Logs a message for the page's list.
    virtual void log(const SlotWork &work, const QString &message) = 0;
    // The page is through: its result is to be counted, logged and told.
    virtual void pageDone(int slot, SlotWork &work, PageResult &&result) = 0;
    // The slot has ended; it is free again.
    virtual void slotEnded(int slot) = 0;
};

// The ten retrieval slots. A busy slot takes one page after another: it fetches the page
// on the main thread's event loop, where two watch timers end fetches that take too long
// or stall, and hands the page to the worker threads to judge and keep. A worker gives
// back a result; nothing else passes between the threads. A slot ends when no page is
// left for it or when it is stopped.
class SlotPool final : public QObject
{
    Q_OBJECT

public:
    SlotPool(SlotHost &host, net::HttpSession &session, QObject *parent = nullptr);
    // Stops every slot and waits, serving events, until their workers have ended.
    ~SlotPool() override;

    void setHighlighter(Highlighter highlighter)
    {
        m_pageWorker = std::make_shared<PageWorker>(std::move(highlighter));
    }
    // The largest page body accepted; 64 MB but in tests.
    void setMaxBodyBytes(qint64 bytes);
    // The tick of the two watch timers; one second but in tests.
    void setWatchInterval(int ms);

    // Starts a free slot with these settings; nothing happens to a busy or stopping slot.
    void start(int slot, const SlotSettings &settings);
    // Asks a busy slot to stop: its fetch ends at once, its worker after the step it is in.
    void stop(int slot);
    // The slow-transfer timer rests until the next slot starts (an aborting run).
    void stopSlowWatch()
    {
        m_slowTimer.stop();
        m_slowWatchResting = true;
    }

    bool isActive(int slot) const { return m_slots.at(slot - 1).active; }
    bool stopRequested(int slot) const { return stopRequested(m_slots.at(slot - 1)); }
    const SlotSettings &settings(int slot) const { return m_slots.at(slot - 1).settings; }
    bool anyActive() const;
    // A busy slot other than `slot` works on this list.
    bool otherOnList(int slot, int listIndex) const;
    // Runs `f` on the work of every slot with a page in hand: fetching it or having it
    // worked on.
    template <typename F> void forEachPageInHand(F &&f)
    {
        for (Slot &s : m_slots) {
            if (s.active && !s.ending)
                f(s.work);
        }
    }
    // Runs `f` on the work of every busy slot.
    template <typename F> void forEachWork(F &&f)
    {
        for (Slot &s : m_slots) {
            if (s.active)
                f(s.work, s.settings);
        }
    }

    // The slot's caption: what it is doing now, unfitted.
    QString status(int slot) const { return m_slots.at(slot - 1).status->text(); }
    void setStatus(int slot, const QString &text) { m_slots[slot - 1].status->set(text); }
    // A step of the slot's page; once the slot is asked to stop, its caption stays.
    void show(int slot, const QString &text);

    // Stops every slot and waits, serving events, until each has ended: the host hears of
    // the pages they finish meanwhile. For the program's end.
    void shutdown();

private:
    struct Slot
    {
        CurlPageFetcher *curl = nullptr;
        BrowserPageFetcher *browser = nullptr;
        PageFetcher *fetcher = nullptr; // the one of the two the page in hand uses
        std::shared_ptr<SlotStatus> status = std::make_shared<SlotStatus>();
        std::shared_ptr<std::atomic<bool>> stop;
        SlotSettings settings;
        bool active = false;
        bool stopping = false;
        bool ending = false;   // told to end; it is free once the event loop comes round
        bool fetching = false; // a fetch runs: the watch timers count
        int tooLongTicks = 0;
        int slowTicks = 0;
        qint64 lastByteSample = 0;
        SlotWork work;
    };

    bool stopRequested(const Slot &slot) const { return slot.stop && slot.stop->load(); }
    // The workers have raised their signal: their results.
    void collectFromWorkers();
    // Takes pages until one is on its way, or ends the slot when none is left.
    void advance(int slot);
    // Starts the fetch of the slot's page; false when it was given up before its request.
    bool fetch(int slot);
    void fetched(int slot, FetchResult &&result);
    void worked(int slot, PageResult &&result);
    void finishPage(int slot, PageResult &&result);
    void end(int slot);
    void ended(int slot);
    void watchTimeLimit();
    void watchSlowTransfer();
    void timeOut(int slot, const QString &text);

    SlotHost &m_host;
    ThreadSignal *m_workersReady = nullptr;
    std::shared_ptr<const PageWorker> m_pageWorker = std::make_shared<PageWorker>(Highlighter());
    std::unique_ptr<WorkerPool> m_workers; // made when the first slot starts
    std::array<Slot, kSlotCount> m_slots;
    QTimer m_timeLimitTimer;
    QTimer m_slowTimer;
    bool m_slowWatchResting = false; // after an abort, until a slot starts
    RenderGate m_renderGate;         // browsers at a time, over all slots
};

} // namespace pw::server
