/*
 * Runs one HTTP or HTTPS request at a time on a curl easy handle inside an HttpSession, and hands
 * its result to the `done` callback given to start. start resets the per-request state, configure
 * sets up the handle, and the session's submit either runs it at once or queues it behind the host
 * limit. While it runs, curl feeds headerLine, onWrite and onProgress; when curl is done the
 * session calls complete, which builds the response, withdraws from the session and ends in
 * finish. The limits on header lines, header totals and body size stop a transfer by returning a
 * short count to curl, and record in m_stop why, so complete can word the error. An abort, or the
 * session going away, turns any result into "Connection aborted".
 */
#include "httptransfer.h"

#include "httpsession.h"

#include <QDir>
#include <QTemporaryFile>
#include <QUrl>

#include <cstring>

using namespace Qt::StringLiterals;

namespace pw::net {

namespace {

// A body is held in memory up to this size and goes to a temporary file beyond it, so
// that ten large bodies at once do not hold ten times the page limit in memory.
constexpr qint64 kInMemoryBodyBytes = 4 * 1024 * 1024;
// An ETag longer than this is dropped rather than cut (see the etag branch of headerLine).
constexpr qsizetype kMaxEtagBytes = 1024;

// True when `line` opens with `name` in any case, followed directly by a colon: "ETag: x" matches
// "etag", "ETagx: y" does not. The size check makes line[name.size()] a valid index.
bool startsWithName(QByteArrayView line, QByteArrayView name)
{
    return line.size() > name.size() && line[name.size()] == ':'
           && line.first(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

// The text after the colon at `nameLength`, trimmed: callers pass the name's length, such as 13
// for "last-modified".
QByteArray headerValue(QByteArrayView line, qsizetype nameLength)
{
    return line.sliced(nameLength + 1).trimmed().toByteArray();
}

// For a status line without one (HTTP/2 has none).
QString standardReason(int status)
{
    // Only reached with a status of 400 or more (from complete); any other code gets the name of
    // its class.
    switch (status) {
    case 400:
        return u"Bad Request"_s;
    case 401:
        return u"Unauthorized"_s;
    case 402:
        return u"Payment Required"_s;
    case 403:
        return u"Forbidden"_s;
    case 404:
        return u"Not Found"_s;
    case 405:
        return u"Method Not Allowed"_s;
    case 406:
        return u"Not Acceptable"_s;
    case 407:
        return u"Proxy Authentication Required"_s;
    case 408:
        return u"Request Timeout"_s;
    case 409:
        return u"Conflict"_s;
    case 410:
        return u"Gone"_s;
    case 411:
        return u"Length Required"_s;
    case 412:
        return u"Precondition Failed"_s;
    case 413:
        return u"Content Too Large"_s;
    case 414:
        return u"URI Too Long"_s;
    case 415:
        return u"Unsupported Media Type"_s;
    case 416:
        return u"Range Not Satisfiable"_s;
    case 421:
        return u"Misdirected Request"_s;
    case 429:
        return u"Too Many Requests"_s;
    case 451:
        return u"Unavailable For Legal Reasons"_s;
    case 500:
        return u"Internal Server Error"_s;
    case 501:
        return u"Not Implemented"_s;
    case 502:
        return u"Bad Gateway"_s;
    case 503:
        return u"Service Unavailable"_s;
    case 504:
        return u"Gateway Timeout"_s;
    case 505:
        return u"HTTP Version Not Supported"_s;
    default:
        return status < 500 ? u"Client Error"_s : u"Server Error"_s;
    }
}

// Text from curl ends with its own punctuation at times; the error form adds the full stop.
QString withoutFinalStop(QString text)
{
    // Trimmed first so trailing blanks cannot hide the mark; repeated marks all go, so "Failed!."
    // becomes "Failed".
    text = text.trimmed();
    while (text.endsWith(u'.') || text.endsWith(u'!'))
        text.chop(1);
    return text;
}

QByteArray withoutLineBreaks(QByteArray text)
{
    // Keeps a value on one line, so it cannot end its header line and start another.
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    return text;
}

} // namespace

QString httpErrorText(int code, const QString &reason)
{
    // Example: (404, "Not Found") gives "404: Not Found." inside double quotes; code 0 marks
    // failures that have no HTTP status.
    return u"\""_s + QString::number(code) + u": "_s + reason + u".\""_s;
}

QString tooLargeReason(qint64 limit)
{
    constexpr qint64 mb = 1024 * 1024;
    // Example: 10485760 gives "larger than 10 MB", while 1500000 gives "larger than 1500000
    // bytes".
    return limit % mb == 0 ? u"The page is larger than %1 MB"_s.arg(limit / mb)
                           : u"The page is larger than %1 bytes"_s.arg(limit);
}

HttpTransfer::HttpTransfer(HttpSession &session, QObject *parent)
    : QObject(parent)
    , m_session(&session)
    , m_easy(curl_easy_init())
{
    // Registered so that the session's destructor can reach this transfer through sessionGone.
    session.attach(this);
}

HttpTransfer::~HttpTransfer()
{
    m_done = nullptr; // nobody is left to tell
    // Detached before curl_easy_cleanup, so the session takes the handle out of curl, or this
    // transfer off its waiting list, while the handle is still valid.
    if (m_session)
        m_session->detach(this);
    curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_headers);
}

void HttpTransfer::start(const HttpRequest &request, std::function<void(HttpResponse &)> done)
{
    Q_ASSERT(!busy());
    m_done = std::move(done);
    // Every per-request field starts afresh, so a reused transfer carries nothing over from its
    // previous request.
    m_stop = Stop::None;
    m_abortRequested = false;
    m_bytes = 0;
    m_headerBytes = 0;
    m_status = 0;
    m_reason.clear();
    m_inBody = false;
    resetResponseHead();
    resetBody();

    // Fails at once, inside start itself: `done` runs before start returns, and nothing reaches
    // the session.
    if (!m_session || !configure(request)) {
        HttpResponse response;
        response.errorText = httpErrorText(0, u"Not a valid http or https address"_s);
        finish(response);
        return;
    }
    m_session->submit(this);
}

void HttpTransfer::resetResponseHead()
{
    m_hasLastModified = false;
    m_lastModified.clear();
    m_etag.clear();
    m_contentType.clear();
    m_contentLength = -1;
    m_encoded = false;
    m_redirecting = false;
}

bool HttpTransfer::configure(const HttpRequest &request)
{
    // Only http and https addresses with a host pass; anything else makes start fail with the
    // invalid-address text.
    const QUrl url(request.url, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s) || url.host().isEmpty())
        return false;
    const bool secure = scheme == u"https"_s;
    m_hostKey = url.host(QUrl::FullyEncoded).toLower() + u':' + QString::number(url.port(secure ? 443 : 80));

    // The reset clears every option of the previous request, and the header list is freed and
    // rebuilt, so no setting lingers from one request to the next.
    curl_easy_reset(m_easy);
    curl_slist_free_all(m_headers);
    m_headers = nullptr;
    // Emptied so failureReason never reads a message left by an earlier request.
    m_errorBuffer[0] = '\0';

    CURL *e = m_easy;
    // Lets collectFinished find this transfer again from the bare easy handle.
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_URL, url.toEncoded().constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Never from HTTPS down to HTTP.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""); // every decoding this libcurl has
    // HTTP/2 where TLS can negotiate it, HTTP/1.1 otherwise.
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    // Progress calls are switched on only so that onProgress can end an aborted transfer.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
    if (!request.userAgent.isEmpty())
        curl_easy_setopt(e, CURLOPT_USERAGENT, withoutLineBreaks(request.userAgent.toUtf8()).constData());
    if (!request.ifModifiedSince.isEmpty()) {
        const QByteArray line = "If-Modified-Since: " + withoutLineBreaks(request.ifModifiedSince.toUtf8());
        m_headers = curl_slist_append(m_headers, line.constData());
    }
    if (!request.ifNoneMatch.trimmed().isEmpty()) {
        const QByteArray line = "If-None-Match: " + withoutLineBreaks(request.ifNoneMatch.trimmed().toUtf8());
        m_headers = curl_slist_append(m_headers, line.constData());
    }
    if (m_headers)
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_headers);
    if (!request.username.isEmpty() && !request.password.isEmpty()) {
        // Basic only: the credentials go with the first request instead of after a challenge.
        curl_easy_setopt(e, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(e, CURLOPT_USERNAME, request.username.toUtf8().constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, request.password.toUtf8().constData());
    }
    if (!request.proxyServer.isEmpty() && !request.proxyPort.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_PROXY, request.proxyServer.toUtf8().constData());
        // A port that does not parse as a number becomes 0.
        curl_easy_setopt(e, CURLOPT_PROXYPORT, long(request.proxyPort.trimmed().toUShort()));
        curl_easy_setopt(e, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        if (!request.proxyUser.isEmpty()) {
            curl_easy_setopt(e, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, request.proxyUser.toUtf8().constData());
            if (!request.proxyPassword.isEmpty())
                curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, request.proxyPassword.toUtf8().constData());
        }
    } else {
        // Only the settings decide, not the environment's proxy variables.
        curl_easy_setopt(e, CURLOPT_PROXY, "");
    }
    if (!m_session->caBlob().isEmpty()) {
        // CURL_BLOB_COPY makes curl keep its own copy, so this local struct may go at the end of
        // the block.
        curl_blob blob{const_cast<char *>(m_session->caBlob().constData()), size_t(m_session->caBlob().size()),
                       CURL_BLOB_COPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    return true;
}

void HttpTransfer::abort()
{
    // Nothing to end when idle, or once the session is gone.
    if (!busy() || !m_session)
        return;
    m_abortRequested = true;
    if (m_state == State::Running && m_session->insideCurl()) {
        // Called from one of this session's callbacks: curl's next call of ours ends it,
        // or this does, right after curl has returned.
        QMetaObject::invokeMethod(this, &HttpTransfer::abort, Qt::QueuedConnection);
        return;
    }
    // withdraw takes the handle out of curl (or the transfer off the waiting list) and lets the
    // next waiting transfer to this host in; finish then replaces the empty response with the
    // aborted one.
    m_session->withdraw(this);
    HttpResponse response;
    finish(response);
}

void HttpTransfer::sessionGone()
{
    // The session is being destroyed: its handle is taken out directly, and m_session is cleared
    // so that the destructor's detach is skipped.
    if (m_state == State::Running)
        curl_multi_remove_handle(m_session->m_multi, m_easy);
    const bool wasBusy = busy();
    m_state = State::Idle;
    m_session = nullptr;
    if (wasBusy) {
        m_abortRequested = true;
        HttpResponse response;
        finish(response);
    }
}

void HttpTransfer::complete(CURLcode code)
{
    HttpResponse response;
    const char *effective = nullptr;
    // The address after any redirects curl followed.
    curl_easy_getinfo(m_easy, CURLINFO_EFFECTIVE_URL, &effective);
    response.finalUrl = effective ? QString::fromUtf8(effective) : QString();
    long redirects = 0;
    curl_easy_getinfo(m_easy, CURLINFO_REDIRECT_COUNT, &redirects);
    response.redirected = redirects > 0;
    response.status = m_status;

    // Order matters: an HTTP error status wins over our own stop reasons and over curl's code, so
    // a 404 whose body passed the limit still reads "404: Not Found.".
    if (!m_abortRequested) {
        if (m_status >= 400) {
            const QString reason = QString::fromUtf8(m_reason);
            response.errorText = httpErrorText(m_status, reason.isEmpty() ? standardReason(m_status) : reason);
        } else if (m_stop == Stop::TooLarge) {
            response.errorText = httpErrorText(0, tooLargeReason(m_maxBody));
        } else if (m_stop == Stop::HeaderLine) {
            response.errorText =
                httpErrorText(0, u"A response header line is longer than %1 bytes"_s.arg(kMaxHeaderLineBytes));
        } else if (m_stop == Stop::Headers) {
            response.errorText =
                httpErrorText(0, u"The response headers are longer than %1 bytes"_s.arg(kMaxHeaderBytes));
        } else if (m_stop == Stop::Spill) {
            response.errorText = httpErrorText(0, u"The page could not be kept in a temporary file"_s);
        } else if (code != CURLE_OK) {
            // Reached only when none of our limits stopped it, since a callback's short return
            // shows up in curl as a plain write error that m_stop words better.
            response.errorText = httpErrorText(0, failureReason(code));
        } else if (std::optional<QByteArray> body = takeBody(); !body) {
            response.errorText = httpErrorText(0, u"The page could not be kept in a temporary file"_s);
        } else {
            response.succeeded = true;
            response.body = std::move(*body);
            response.hasLastModified = m_hasLastModified;
            response.lastModified = QString::fromUtf8(m_lastModified);
            response.etag = QString::fromUtf8(m_etag);
            response.contentType = m_contentType;
        }
    }
    response.bytesReceived = m_bytes;
    // Withdrawn before finish, so the host's slot is free and this transfer is idle again when
    // `done` runs, and may start another request.
    if (m_session)
        m_session->withdraw(this);
    finish(response);
}

QString HttpTransfer::failureReason(CURLcode code) const
{
    // No body byte had arrived yet, so the failure came while the head was being read.
    if (code == CURLE_OUT_OF_MEMORY && !m_inBody) {
        // curl's own limit on one header line (100 KB), above ours: it says only "Out of
        // memory", and the line never reached us.
        return u"A response header line is longer than %1 bytes"_s.arg(kMaxHeaderLineBytes);
    }
    if (code == CURLE_COULDNT_CONNECT) {
        long osError = 0;
        curl_easy_getinfo(m_easy, CURLINFO_OS_ERRNO, &osError);
        // The system's text for the error, such as "Connection refused", without its final stop.
        if (osError != 0)
            return withoutFinalStop(QString::fromLocal8Bit(std::strerror(int(osError))));
    }
    const QString text = QString::fromUtf8(m_errorBuffer).trimmed();
    return withoutFinalStop(text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : text);
}

void HttpTransfer::finish(HttpResponse &response)
{
    // An abort overrides any result, a success included; only the byte count is kept.
    if (m_abortRequested) {
        response = HttpResponse();
        response.aborted = true;
        response.errorText = httpErrorText(404, u"Connection aborted"_s);
        response.bytesReceived = m_bytes;
    }
    resetBody();
    m_state = State::Idle;
    // Moved out before the call, so a callback that starts the next request sets a new m_done that
    // is not cleared afterwards.
    auto done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(response);
}

// ---- curl's callbacks -----------------------------------------------------------------

size_t HttpTransfer::onHeader(char *data, size_t size, size_t count, void *self)
{
    const size_t bytes = size * count;
    auto *t = static_cast<HttpTransfer *>(self);
    // Returning anything but `bytes` makes curl end the transfer with an error.
    return t->headerLine(QByteArrayView(data, qsizetype(bytes))) ? bytes : 0;
}

bool HttpTransfer::headerLine(QByteArrayView raw)
{
    if (m_abortRequested)
        return false;
    if (raw.size() > kMaxHeaderLineBytes) {
        m_stop = Stop::HeaderLine;
        return false;
    }
    // m_headerBytes is reset only in start, so the heads of every response in one request count
    // together: redirects, 1xx answers and a proxy's answer.
    m_headerBytes += raw.size();
    if (m_headerBytes > kMaxHeaderBytes) {
        m_stop = Stop::Headers;
        return false;
    }
    QByteArrayView line = raw;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);

    if (line.startsWith("HTTP/")) {
        // A new response (after a redirect, a 1xx or a proxy's CONNECT answer): only the
        // last one counts.
        const qsizetype firstBlank = line.indexOf(' ');
        // "HTTP/1.1 404 Not Found" gives status 404 and reason "Not Found"; "HTTP/2 200" gives 200
        // and an empty reason, which standardReason later fills for errors.
        const QByteArrayView rest = firstBlank < 0 ? QByteArrayView() : line.sliced(firstBlank + 1).trimmed();
        const qsizetype secondBlank = rest.indexOf(' ');
        m_status = (secondBlank < 0 ? rest : rest.first(secondBlank)).toInt();
        m_reason = secondBlank < 0 ? QByteArray() : rest.sliced(secondBlank + 1).trimmed().toByteArray();
        // What the earlier responses' headers said is dropped.
        resetResponseHead();
        return true;
    }
    if (line.isEmpty()) {
        // The end of a response's head. A body announced as too large is not waited for;
        // a compressed one may decode to a little less than it announces.
        const bool noBody = m_status == 204 || m_status == 304 || (m_status >= 100 && m_status < 200);
        if (!noBody && !m_redirecting && m_contentLength >= 0) {
            // Example with a limit of 10485760 bytes and an encoded body: 10485760 + 104857 + 1024
            // = 10591641 announced bytes are still accepted.
            const qint64 allowed = m_maxBody + (m_encoded ? m_maxBody / 100 + 1024 : 0);
            if (m_contentLength > allowed) {
                m_stop = Stop::TooLarge;
                return false;
            }
        }
        return true;
    }
    if (startsWithName(line, "last-modified")) {
        // Only the first Last-Modified of a response is kept; later ones still leave the flag set.
        if (!m_hasLastModified)
            m_lastModified = headerValue(line, 13);
        m_hasLastModified = true;
    } else if (startsWithName(line, "etag")) {
        // A tag too long to keep in a list file is not kept at all: a cut one would
        // never match.
        if (QByteArray value = headerValue(line, 4); m_etag.isEmpty() && value.size() <= kMaxEtagBytes)
            m_etag = std::move(value);
    } else if (startsWithName(line, "content-type")) {
        // The last Content-Type of the response wins.
        m_contentType = headerValue(line, 12);
    } else if (startsWithName(line, "content-length")) {
        bool ok = false;
        const qint64 length = headerValue(line, 14).toLongLong(&ok);
        // A negative or non-numeric length is ignored and the length stays unknown (-1).
        if (ok && length >= 0)
            m_contentLength = length;
    } else if (startsWithName(line, "content-encoding")) {
        const QByteArray value = headerValue(line, 16);
        m_encoded = !value.isEmpty() && value.compare("identity", Qt::CaseInsensitive) != 0;
    } else if (startsWithName(line, "location")) {
        // curl follows it, and reads the body of this answer only to drop it.
        m_redirecting = m_status == 301 || m_status == 302 || m_status == 303 || m_status == 307 || m_status == 308;
    }
    return true;
}

size_t HttpTransfer::onWrite(char *data, size_t size, size_t count, void *self)
{
    const size_t bytes = size * count;
    auto *t = static_cast<HttpTransfer *>(self);
    if (t->m_abortRequested)
        return 0;
    // Marks that body bytes arrived, which failureReason uses to tell header failures from body
    // ones.
    t->m_inBody = true;
    t->m_bytes += qint64(bytes);
    // Counts bytes as curl hands them over, after decoding; m_bytes is reset only in start.
    if (t->m_bytes > t->m_maxBody) {
        t->m_stop = Stop::TooLarge;
        // What was kept so far is dropped at once, temporary file included.
        t->resetBody();
        return 0;
    }
    // The body of an error answer is counted, never kept.
    if (t->m_status < 400 && !t->keep(data, bytes)) {
        t->m_stop = Stop::Spill;
        return 0;
    }
    if (bytes > 0)
        Q_EMIT t->progress(t->m_bytes);
    return bytes;
}

int HttpTransfer::onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return makes curl end the transfer, which is how an abort takes effect between
    // other callbacks.
    return static_cast<HttpTransfer *>(self)->m_abortRequested ? 1 : 0;
}

// ---- The body -------------------------------------------------------------------------

bool HttpTransfer::keep(const char *data, size_t size)
{
    // Memory is used while the total fits in 4 MB: with exactly 4 MB held, one more byte moves
    // everything to a file.
    if (!m_spill && m_memory.size() + qint64(size) <= kInMemoryBodyBytes) {
        m_memory.append(data, qsizetype(size));
        return true;
    }
    if (!m_spill) {
        m_spill = std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/pagewarden-body-XXXXXX"_s);
        // What memory held so far is written out first, so the file holds the whole body; on
        // failure the file is dropped and onWrite records Stop::Spill.
        if (!m_spill->open() || m_spill->write(m_memory) != m_memory.size()) {
            m_spill.reset();
            return false;
        }
        // Once the file holds the bytes, the memory copy is released.
        m_memory = QByteArray();
    }
    return m_spill->write(data, qint64(size)) == qint64(size);
}

std::optional<QByteArray> HttpTransfer::takeBody()
{
    // std::exchange leaves m_memory empty for the next request.
    if (!m_spill)
        return std::exchange(m_memory, QByteArray());
    std::unique_ptr<QTemporaryFile> file = std::move(m_spill);
    // Flushed and rewound so the read sees every byte written, then read back whole into one
    // array.
    if (!file->flush() || !file->seek(0))
        return std::nullopt;
    QByteArray body(qsizetype(file->size()), Qt::Uninitialized);
    if (file->read(body.data(), body.size()) != body.size())
        return std::nullopt;
    return body;
}

void HttpTransfer::resetBody()
{
    // Destroying the QTemporaryFile also removes its file, as Qt does by default.
    m_memory = QByteArray();
    m_spill.reset();
}

} // namespace pw::net
