/*
 * Runs one slot's GET through the shared session's HttpTransfer, forwards its progress, and copies
 * the finished response into the caller's TransferResult before calling done.
 */
#include "slottransfer.h"

using namespace Qt::StringLiterals;

namespace pw::server {

SlotTransfer::SlotTransfer(net::HttpSession &session, QObject *parent)
    : QObject(parent)
    , m_http(session)
{
    connect(&m_http, &net::HttpTransfer::progress, this, &SlotTransfer::progress);
}

void SlotTransfer::start(const TransferRequest &request, TransferResult *result, std::function<void()> done)
{
    *result = TransferResult();
    m_http.start(request, [result, done = std::move(done)](net::HttpResponse &response) {
        TransferResult &r = *result;
        r.succeeded = response.succeeded;
        r.errorText = response.errorText;
        r.bytesReceived = response.bytesReceived;
        // A 304 counts as not modified only when the request succeeded; without a Last-Modified
        // header, "304" stands as the new date, which the retrieval thread treats as the stored
        // date.
        r.notModified = response.succeeded && response.status == 304;
        r.etag = response.etag;
        if (response.hasLastModified)
            r.newLastModified = response.lastModified;
        else if (response.status == 304)
            r.newLastModified = u"304"_s;
        if (response.succeeded)
            r.body = std::move(response.body);
        if (done)
            done();
    });
}

} // namespace pw::server
