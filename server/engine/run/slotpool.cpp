/*
 * Runs the ten retrieval slots on the main thread's event loop. start marks a slot busy and queues
 * advance, which asks the host for a page and starts its fetch by curl or browser. fetched either
 * finishes the page from its headers or submits the whole answer to the worker pool, whose results
 * come back through the ThreadSignal to collectFromWorkers and worked. finishPage hands each
 * result to the host and advance takes the next page. When the host has none, or a stop was asked
 * for, end queues ended, which frees the slot and tells the host. Two tick timers count per
 * fetching slot and abort fetches past a page's time limit or that stall for its slow period.
 */
#include "slotpool.h"

#include "server/engine/fetch/curlpagefetcher.h"
#include "server/engine/threadsignal.h"

#include "store/passwordcipher.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace pw::server {

SlotPool::SlotPool(SlotHost &host, net::HttpSession &session, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    // Slots are numbered from 1; slot n is m_slots[n - 1] throughout.
    for (int n = 1; n <= kSlotCount; ++n) {
        Slot &s = m_slots[n - 1];
        s.curl = new CurlPageFetcher(session, this);
        s.browser = new BrowserPageFetcher(m_renderGate, this);
        s.fetcher = s.curl;
        // Only the curl fetcher's progress is connected, so browser fetches show no byte count.
        // The slot is looked up when the signal arrives, not captured.
        connect(s.curl, &PageFetcher::progress, this, [this, n](qint64 bytes) {
            const Slot &slot = m_slots[n - 1];
            // Once a stop is asked for, byte counts no longer overwrite the "Stopping..." caption.
            if (slot.active && !stopRequested(slot))
                slot.status->set(QString::number(bytes) + u" Bytes received on "_s + slot.work.page.url);
        });
    }
    m_workersReady = new ThreadSignal(this);
    connect(m_workersReady, &ThreadSignal::raised, this, &SlotPool::collectFromWorkers);
    for (QTimer *timer : {&m_timeLimitTimer, &m_slowTimer}) {
        timer->setInterval(1000);
        timer->setSingleShot(true); // each tick re-arms itself when its work is done
    }
    connect(&m_timeLimitTimer, &QTimer::timeout, this, &SlotPool::watchTimeLimit);
    connect(&m_slowTimer, &QTimer::timeout, this, &SlotPool::watchSlowTransfer);
}

SlotPool::~SlotPool()
{
    // Whatever still runs ends without the host hearing of it: the host is going too.
    for (Slot &s : m_slots) {
        // A slot never started has no stop flag.
        if (s.stop)
            s.stop->store(true);
    }
    m_workers.reset(); // waits for the pages being worked on
}

void SlotPool::setMaxBodyBytes(qint64 bytes)
{
    for (Slot &s : m_slots)
        s.curl->setMaxBodyBytes(bytes);
}

void SlotPool::setWatchInterval(int ms)
{
    m_timeLimitTimer.setInterval(ms);
    m_slowTimer.setInterval(ms);
}

bool SlotPool::anyActive() const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [](const Slot &s) { return s.active; });
}

bool SlotPool::otherOnList(int slot, int listIndex) const
{
    for (int n = 1; n <= kSlotCount; ++n) {
        const Slot &s = m_slots[n - 1];
        if (n != slot && s.active && s.work.listIndex == listIndex)
            return true;
    }
    return false;
}

void SlotPool::show(int slot, const QString &text)
{
    Slot &s = m_slots[slot - 1];
    if (!stopRequested(s))
        s.status->set(text);
}

void SlotPool::start(int slot, const SlotSettings &settings)
{
    Slot &s = m_slots[slot - 1];
    // A stopping slot stays unavailable until ended clears its flags.
    if (s.active || s.stopping)
        return;
    s.active = true;
    s.stopping = false;
    s.ending = false;
    s.settings = settings;
    // Each start gets a fresh flag; the old one, still held by any task of the earlier start,
    // stays set.
    s.stop = std::make_shared<std::atomic<bool>>(false);
    if (!m_workers) {
        // As many as the machine has cores: more would only take turns, each turn a wake-up.
        const int cores = int(std::thread::hardware_concurrency());
        // With 4 cores this gives 4 workers, with 16 cores 10, and with an unknown count
        // (hardware_concurrency returns 0) 1.
        m_workers = std::make_unique<WorkerPool>(std::clamp(cores, 1, kSlotCount), *m_workersReady);
    }
    // Starting a slot lifts the rest set by stopSlowWatch.
    m_slowWatchResting = false;
    if (!m_timeLimitTimer.isActive())
        m_timeLimitTimer.start();
    if (!m_slowTimer.isActive())
        m_slowTimer.start();
    // The first page is taken once the caller is through: a list being loaded is not
    // handed out yet.
    QMetaObject::invokeMethod(
        this, [this, slot] { advance(slot); }, Qt::QueuedConnection);
}

void SlotPool::stop(int slot)
{
    Slot &s = m_slots[slot - 1];
    // A slot that is idle, ending or already stopping is left alone, so the abort and caption
    // happen once.
    if (!s.active || s.ending || stopRequested(s))
        return;
    s.stop->store(true);
    s.stopping = true;
    // The aborted fetch still answers through fetched, where the set flag turns its outcome into
    // None.
    s.fetcher->abort();
    setStatus(slot, tr("Stopping..."));
}

void SlotPool::shutdown()
{
    for (int n = 1; n <= kSlotCount; ++n)
        stop(n);
    // Serving events lets fetch answers, worker results and queued ended calls run; the loop
    // returns once every slot's ended has run.
    while (anyActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void SlotPool::advance(int slot)
{
    Slot &s = m_slots[slot - 1];
    if (!s.active || s.ending)
        return;
    for (;;) {
        if (stopRequested(s) || !m_host.handOut(slot, s.work)) {
            end(slot);
            return;
        }
        show(slot, s.work.page.url);
        // fetch fails only for a password that cannot be deciphered; that page is finished empty
        // and the loop takes the next one without returning to the event loop.
        if (fetch(slot))
            return;
        // Given up before its request: not counted, not logged.
        finishPage(slot, PageResult());
    }
}

bool SlotPool::fetch(int slot)
{
    Slot &s = m_slots[slot - 1];
    SlotWork &work = s.work;
    work.head = FetchResult();
    work.timedOut = false;
    work.timeOutText.clear();
    const QueuedPage &page = work.page;
    net::HttpRequest request;
    request.url = page.url;
    // Credentials are sent only when both the user name and the password are non-empty.
    if (!page.username.isEmpty() && !page.password.isEmpty()) {
        // A password that cannot be read: the page is given up before its request.
        const std::optional<QString> password = PasswordCipher::decipher(page.password);
        if (!password)
            return false;
        request.username = page.username;
        request.password = *password;
    }
    // A stored last-modified of "*" sends no If-Modified-Since.
    if (page.storedLastModified != u"*"_s)
        request.ifModifiedSince = page.storedLastModified;
    request.ifNoneMatch = page.storedEtag;
    request.userAgent = s.settings.userAgent;
    request.proxyServer = s.settings.proxyServer;
    request.proxyPort = s.settings.proxyPort;
    request.proxyUser = s.settings.proxyUser;
    request.proxyPassword = s.settings.proxyPassword;

    // The tick counters and byte sample restart with every page, so the watch timers measure only
    // this fetch.
    s.tooLongTicks = 0;
    s.slowTicks = 0;
    s.lastByteSample = 0;
    s.fetching = true;
    if (page.byBrowser) {
        // The gate is shared by all slots; its limit is taken from the settings of the slot
        // starting a browser fetch.
        m_renderGate.setLimit(s.settings.browserRenders);
        s.browser->setRenderOptions(s.settings.browser, page.waitFor, page.timeLimit);
        s.fetcher = s.browser;
        show(slot, tr("Rendering %1").arg(page.url));
    } else {
        s.fetcher = s.curl;
    }
    // The fetch runs on; its answer arrives later through the callback, so fetch returns at once.
    s.fetcher->start(request, [this, slot](FetchResult &&result) { fetched(slot, std::move(result)); });
    return true;
}

void SlotPool::fetched(int slot, FetchResult &&result)
{
    Slot &s = m_slots[slot - 1];
    s.fetching = false;
    SlotWork &work = s.work;
    const QueuedPage &page = work.page;
    // Every answer counts as completed, whether it succeeded or not.
    m_host.count(RunCount::Completed);
    // A timed-out fetch is failed with the watch timer's text even when its answer claims success.
    if (!result.succeeded() || work.timedOut) {
        PageResult failed;
        failed.count = RunCount::Error;
        // A time-out logs the watch timer's message once more.
        if (work.timedOut) {
            failed.fail(work.timeOutText);
        } else if (!result.failureMessage.isEmpty()) {
            failed.failure = result.failureMessage;
            // This message is used as it stands, without the URL, and is also added to
            // logOncePerRun.
            failed.logOncePerRun.append(result.failureMessage);
        } else if (result.errorText.isEmpty()) {
            failed.fail(u"Transfer error/interrupted on "_s + page.url);
        } else {
            failed.fail(u"Error "_s + result.errorText + u" on "_s + page.url);
        }
        // A check cut short by an abort says nothing about the page.
        failed.outcome = stopRequested(s) ? PageOutcome::None : PageOutcome::Failed;
        finishPage(slot, std::move(failed));
        advance(slot);
        return;
    }

    show(slot, tr("Transfer Completed on %1").arg(page.url));
    JudgementBasis basis;
    basis.byText = page.rules.byText();
    basis.storedLastModified = page.storedLastModified;
    // A verdict from the headers alone means the page is unchanged; it is finished here without a
    // worker.
    if (const std::optional<Verdict> verdict = judgeByHead(basis, result)) {
        work.head = std::move(result);
        finishPage(slot, unchangedResult(page, *verdict, work.head, s.settings));
        advance(slot);
        return;
    }

    // The body is judged and kept by the worker; the head stays for the list's values.
    work.head = result;
    // The body is dropped from the copy the slot keeps, so only the worker's answer holds it.
    work.head.body = QByteArray();
    // The shared status and stop flag let the worker set the caption and notice a stop between its
    // steps.
    m_workers->submit(m_pageWorker, {slot, s.status, work.listName, page, std::move(result), s.settings, s.stop});
}

void SlotPool::collectFromWorkers()
{
    // One raised signal may stand for several results, so all waiting ones are taken; m_workers is
    // checked each round.
    while (m_workers) {
        std::optional<std::pair<int, PageResult>> result = m_workers->takeResult();
        if (!result)
            break;
        worked(result->first, std::move(result->second));
    }
}

void SlotPool::worked(int slot, PageResult &&result)
{
    finishPage(slot, std::move(result));
    advance(slot);
}

void SlotPool::finishPage(int slot, PageResult &&result)
{
    // The host hears of the page before the caption returns to "Idle".
    m_host.pageDone(slot, m_slots[slot - 1].work, std::move(result));
    show(slot, tr("Idle"));
}

void SlotPool::end(int slot)
{
    Slot &s = m_slots[slot - 1];
    // advance can reach end more than once before the event loop comes round; the flag queues a
    // single ended.
    if (s.ending)
        return;
    s.ending = true;
    // Free once the event loop comes round: the run's end never happens inside a step of it.
    QMetaObject::invokeMethod(
        this, [this, slot] { ended(slot); }, Qt::QueuedConnection);
}

void SlotPool::ended(int slot)
{
    Slot &s = m_slots[slot - 1];
    // Clearing all three flags here is what lets start accept the slot again.
    setStatus(slot, tr("Idle"));
    s.stopping = false;
    s.ending = false;
    s.active = false;
    m_host.slotEnded(slot);
}

void SlotPool::timeOut(int slot, const QString &text)
{
    Slot &s = m_slots[slot - 1];
    // The text is logged now; fetched reports the same text again as the page's failure.
    m_host.log(s.work, text);
    s.work.timedOut = true;
    s.work.timeOutText = text;
    show(slot, text);
    s.tooLongTicks = 0;
    // With fetching cleared, neither watch timer counts this slot while its abort completes.
    s.fetching = false;
    s.fetcher->abort(); // its result comes from the event loop and ends the page
}

void SlotPool::watchTimeLimit()
{
    for (int n = 1; n <= kSlotCount; ++n) {
        Slot &s = m_slots[n - 1];
        // A fetch held back behind others to its host has not begun.
        if (!s.active || s.stopping || !s.fetching || s.fetcher->waitingForHost())
            continue;
        ++s.tooLongTicks;
        const int limit = s.work.page.timeLimit;
        // A limit of 0 disables the check; with a limit of 30 and one-second ticks, the 30th tick
        // times the fetch out.
        if (limit > 0 && s.tooLongTicks >= limit)
            timeOut(n, u"Time Out (Too Long) on Retrieval of "_s + s.work.page.url);
    }
    // Re-armed only while some slot is busy; start arms it again after that.
    if (anyActive())
        m_timeLimitTimer.start();
}

void SlotPool::watchSlowTransfer()
{
    for (int n = 1; n <= kSlotCount; ++n) {
        Slot &s = m_slots[n - 1];
        if (!s.active || s.stopping || !s.fetching || s.fetcher->waitingForHost())
            continue;
        ++s.slowTicks;
        const int period = s.work.page.slowTimeout;
        // With a period of 10, every 10th tick compares the bytes received with the previous
        // sample. The first sample is the 0 set in fetch, so a fetch with no bytes in its first
        // period times out.
        if (period <= 0 || s.slowTicks < period)
            continue;
        const qint64 bytes = s.fetcher->bytesReceived();
        if (bytes == s.lastByteSample)
            timeOut(n, u"Time Out (Slow Transfer) on Retrieval of "_s + s.work.page.url);
        s.lastByteSample = bytes;
        s.slowTicks = 0;
    }
    // After stopSlowWatch, the timer rests until the next start lifts it.
    if (anyActive() && !m_slowWatchResting)
        m_slowTimer.start();
}

} // namespace pw::server
