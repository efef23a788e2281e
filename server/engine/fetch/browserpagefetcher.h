#pragma once

#include "pagefetcher.h"

#include "net/browserrender.h"

#include <QList>
#include <QPointer>

namespace pw::server {

class BrowserPageFetcher;

// How many browsers may run at once, shared by every slot's browser fetcher: a render
// waits here until a browser of an earlier one has ended, every process of it gone.
class RenderGate
{
public:
    void setLimit(int limit) { m_limit = std::max(1, limit); }

    // Lets `fetcher` start now or when a browser ends.
    void enter(BrowserPageFetcher *fetcher);
    // A waiting fetcher no longer waits (aborted).
    void leaveQueue(BrowserPageFetcher *fetcher);
    // A browser has ended: the next one waiting may start.
    void browserEnded();

private:
    void admit();

    int m_limit = 2;
    int m_running = 0;
    QList<QPointer<BrowserPageFetcher>> m_waiting;
};

// Renders pages in a headless browser for a retrieval slot: the document as its scripts
// left it is the page the rest of the work sees. The render's own limit is the entry's
// TimeOut; the slot's watch timers count from the moment the browser starts.
class BrowserPageFetcher final : public PageFetcher
{
    Q_OBJECT

public:
    BrowserPageFetcher(RenderGate &gate, QObject *parent = nullptr);
    ~BrowserPageFetcher() override;

    // What the next start() renders with, beside the request.
    void setRenderOptions(const QString &browser, const QString &waitFor, int timeLimitSeconds);

    void start(const net::HttpRequest &request, std::function<void(FetchResult &&)> done) override;
    void abort() override;
    bool busy() const override { return m_waiting || m_render || m_delivering; }
    bool waitingForHost() const override { return m_waiting; }
    qint64 bytesReceived() const override { return m_render ? m_render->bytesReceived() : 0; }

    // The gate lets the render begin.
    void admitted();

    static FetchResult resultOf(const net::RenderResult &render);

private:
    void deliver(FetchResult &&result);

    RenderGate &m_gate;
    net::RenderRequest m_request;
    QString m_browserSetting;
    std::function<void(FetchResult &&)> m_done;
    net::BrowserRender *m_render = nullptr; // the render under way; its browser ends on its own
    bool m_waiting = false;
    bool m_delivering = false;
};

} // namespace pw::server
