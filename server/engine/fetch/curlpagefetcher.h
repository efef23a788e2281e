#pragma once

#include "pagefetcher.h"

namespace pw::net {
class HttpSession;
}

namespace pw::server {

// Fetches pages over HTTP with libcurl, in the session all slots share (one connection
// cache, one per-host limit).
class CurlPageFetcher final : public PageFetcher
{
    Q_OBJECT

public:
    explicit CurlPageFetcher(net::HttpSession &session, QObject *parent = nullptr);

    // The largest body accepted, counted after decoding.
    void setMaxBodyBytes(qint64 bytes) { m_http.setMaxBodyBytes(bytes); }

    void start(const net::HttpRequest &request, std::function<void(FetchResult &&)> done) override;
    void abort() override;
    bool busy() const override { return m_http.busy() || m_delivering; }
    bool waitingForHost() const override { return m_http.waiting(); }
    qint64 bytesReceived() const override { return m_http.bytesReceived(); }

    // A response as a fetch result.
    static FetchResult resultOf(net::HttpResponse &response);

private:
    // Marks the time spent inside start() or abort().
    struct InCall
    {
        explicit InCall(bool &flag)
            : m_flag(flag)
        {
            m_flag = true;
        }
        ~InCall() { m_flag = false; }
        bool &m_flag;
    };

    net::HttpTransfer m_http;
    bool m_inCall = false;
    bool m_delivering = false; // a result waits to be handed on from the event loop
};

} // namespace pw::server
