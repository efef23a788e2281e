#include "curlpagefetcher.h"

namespace pw::server {

CurlPageFetcher::CurlPageFetcher(net::HttpSession &session, QObject *parent)
    : PageFetcher(parent)
    , m_http(session)
{
    connect(&m_http, &net::HttpTransfer::progress, this, &PageFetcher::progress);
}

FetchResult CurlPageFetcher::resultOf(net::HttpResponse &response)
{
    FetchResult r;
    r.status = response.status;
    r.errorText = response.errorText;
    r.bytesReceived = response.bytesReceived;
    r.etag = response.etag;
    if (response.hasLastModified)
        r.lastModified = response.lastModified;
    if (!response.succeeded) {
        r.outcome = FetchResult::Outcome::Failed;
    } else if (response.status == 304) {
        r.outcome = FetchResult::Outcome::NotModified;
    } else {
        r.outcome = FetchResult::Outcome::Page;
        r.body = std::move(response.body);
    }
    return r;
}

void CurlPageFetcher::start(const net::HttpRequest &request, std::function<void(FetchResult &&)> done)
{
    const InCall inCall(m_inCall);
    m_http.start(request, [this, done = std::move(done)](net::HttpResponse &response) mutable {
        FetchResult result = resultOf(response);
        if (!m_inCall) {
            done(std::move(result));
            return;
        }
        // Ended inside start() (an address that is no address) or abort(): the caller hears
        // of it from the event loop, so it never runs its next steps in the middle of its own.
        m_delivering = true;
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done), result = std::move(result)]() mutable {
                m_delivering = false;
                done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void CurlPageFetcher::abort()
{
    const InCall inCall(m_inCall);
    m_http.abort();
}

} // namespace pw::server
