#pragma once

#include "tranthread.h"

#include "net/httptransfer.h"

#include <functional>

namespace pw::net {
class HttpSession;
}

namespace pw::server {

// Largest page body a slot accepts; a bigger one fails the request.
inline constexpr qint64 kMaxBodyBytes = net::kMaxBodyBytes;

using TransferRequest = net::HttpRequest;

// The HTTP client of one retrieval slot. Lives and works on the main thread, in the
// session all slots share (one connection cache, one per-host limit): a transfer runs on
// its event loop, so the watch timers can abort it and progress is seen as it arrives.
class SlotTransfer final : public QObject
{
    Q_OBJECT

public:
    explicit SlotTransfer(net::HttpSession &session, QObject *parent = nullptr);

    void setMaxBodyBytes(qint64 bytes) { m_http.setMaxBodyBytes(bytes); }

    // Starts a GET; `result` is filled and `done` called once when it has ended,
    // whichever way.
    void start(const TransferRequest &request, TransferResult *result, std::function<void()> done);

    // Ends a transfer in progress at once; it ends as "404: Connection aborted".
    void abort() { m_http.abort(); }

    bool busy() const { return m_http.busy(); }
    // Held back behind other transfers to the same host: not yet the page's time.
    bool waitingForHost() const { return m_http.waiting(); }
    qint64 bytesReceived() const { return m_http.bytesReceived(); }

Q_SIGNALS:
    void progress(qint64 bytesReceived);

private:
    net::HttpTransfer m_http;
};

// The error text of a failed request: a double quote, the code, ": ", the reason, "."
// and a double quote.
inline QString transferErrorText(int code, const QString &reason)
{
    return net::httpErrorText(code, reason);
}

} // namespace pw::server
