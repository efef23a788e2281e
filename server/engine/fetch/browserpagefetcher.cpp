/*
 * Fetches pages by rendering them in a headless browser, with a shared gate that caps how many
 * browsers run at once. start() looks up the browser and joins the gate's queue; admit() hands
 * each queued fetcher a turn through admitted(), which starts a BrowserRender. The render's
 * finished signal delivers the result, while its browserEnded signal frees the gate's place for
 * the next fetcher. Every result goes to the caller through a queued call, so `done` never runs
 * inside start() or abort().
 */
#include "browserpagefetcher.h"

#include "net/httptransfer.h"

using namespace Qt::StringLiterals;

namespace pw::server {

void RenderGate::enter(BrowserPageFetcher *fetcher)
{
    m_waiting.append(fetcher);
    admit();
}

void RenderGate::leaveQueue(BrowserPageFetcher *fetcher)
{
    m_waiting.removeAll(fetcher);
}

void RenderGate::browserEnded()
{
    // Clamped at zero, so an extra browserEnded cannot push the count negative and let more
    // browsers run than the limit allows.
    m_running = std::max(0, m_running - 1);
    admit();
}

void RenderGate::admit()
{
    while (m_running < m_limit && !m_waiting.isEmpty()) {
        const QPointer<BrowserPageFetcher> next = m_waiting.takeFirst();
        // A fetcher destroyed while queued is a null QPointer here; it is skipped without taking a
        // place. With a limit of 2 and two running, a third waits until one ends (2→1), then takes
        // the place (back to 2).
        if (!next)
            continue;
        ++m_running;
        next->admitted();
    }
}

BrowserPageFetcher::BrowserPageFetcher(RenderGate &gate, QObject *parent)
    : PageFetcher(parent)
    , m_gate(gate)
{
}

BrowserPageFetcher::~BrowserPageFetcher()
{
    m_gate.leaveQueue(this);
    // A render still under way ends with its browser when it goes (its destructor).
}

void BrowserPageFetcher::setRenderOptions(const QString &browser, const QString &waitFor, int timeLimitSeconds)
{
    m_browserSetting = browser;
    m_request.waitFor = waitFor;
    m_request.timeLimitSeconds = timeLimitSeconds;
}

FetchResult BrowserPageFetcher::resultOf(const net::RenderResult &render)
{
    FetchResult r;
    r.status = render.status;
    if (!render.succeeded) {
        r.outcome = FetchResult::Outcome::Failed;
        // A missing browser goes into failureMessage rather than errorText, so it is reported as a
        // message of its own and not as a transfer error.
        if (render.errorText == net::kNoBrowserMessage)
            r.failureMessage = render.errorText;
        else
            r.errorText = render.errorText;
        return r;
    }
    r.outcome = FetchResult::Outcome::Page;
    r.body = render.document;
    r.bytesReceived = render.document.size();
    return r;
}

void BrowserPageFetcher::start(const net::HttpRequest &request, std::function<void(FetchResult &&)> done)
{
    m_done = std::move(done);
    m_request.takeRequest(request);
    m_request.browser = net::findBrowser(m_browserSetting);
    // No browser was found: the fetch fails without entering the gate, so it takes no place there.
    if (m_request.browser.isEmpty()) {
        net::RenderResult none;
        none.errorText = net::kNoBrowserMessage;
        deliver(resultOf(none));
        return;
    }
    m_waiting = true;
    m_gate.enter(this);
}

void BrowserPageFetcher::admitted()
{
    m_waiting = false;
    auto *render = new net::BrowserRender(this);
    m_render = render;
    connect(render, &net::BrowserRender::finished, this, [this, render](const net::RenderResult &result) {
        // Cleared only if this is still the current render, so a later render stored in m_render
        // is not forgotten.
        if (m_render == render)
            m_render = nullptr;
        deliver(resultOf(result));
    });
    // The gate counts a browser until every process of it is gone.
    connect(render, &net::BrowserRender::browserEnded, this, [this, render] {
        render->deleteLater();
        m_gate.browserEnded();
    });
    render->start(m_request);
}

void BrowserPageFetcher::abort()
{
    if (m_waiting) {
        m_waiting = false;
        m_gate.leaveQueue(this);
        net::RenderResult aborted;
        aborted.aborted = true;
        // Matches the failure that PageFetcher documents for abort(): status text built from 404
        // and "Connection aborted".
        aborted.errorText = net::httpErrorText(404, u"Connection aborted"_s);
        deliver(resultOf(aborted));
        return;
    }
    if (m_render)
        m_render->abort();
}

void BrowserPageFetcher::deliver(FetchResult &&result)
{
    // Never from inside start() or abort(): the caller hears of it from the event loop.
    m_delivering = true;
    QMetaObject::invokeMethod(
        this,
        [this, result = std::move(result)]() mutable {
            m_delivering = false;
            // m_done is taken out before it is called, so `done` runs at most once, and a start()
            // made from inside it stores its own callback without that callback being cleared.
            if (auto done = std::exchange(m_done, nullptr))
                done(std::move(result));
        },
        Qt::QueuedConnection);
}

} // namespace pw::server
