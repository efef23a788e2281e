#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryFile;

namespace pw::net {

class HttpSession;

// Largest page body accepted, counted after decoding.
inline constexpr qint64 kMaxBodyBytes = 64 * 1024 * 1024;
// Limits on what a server may send before its body.
inline constexpr qint64 kMaxHeaderLineBytes = 16 * 1024;
inline constexpr qint64 kMaxHeaderBytes = 256 * 1024;

struct HttpRequest
{
    QString url;
    QString ifModifiedSince; // sent as it is when not empty
    QString ifNoneMatch;     // an ETag the server sent before; sent as it is when not empty
    QString username;        // basic authentication, sent with the request when both are set
    QString password;
    QString userAgent;
    QString proxyServer; // used when both server and port are set
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;
};

struct HttpResponse
{
    bool succeeded = false;
    bool aborted = false;
    int status = 0;
    // For a failure: a double quote, the code, ": ", the reason, "." and a double quote.
    QString errorText;
    QByteArray body;
    qint64 bytesReceived = 0; // decoded body bytes
    bool hasLastModified = false;
    QString lastModified;
    QString etag; // the ETag header's text; empty when there was none
    QByteArray contentType;
    QString finalUrl; // after redirects
    bool redirected = false;
};

// The error text of a failed request: "\"<code>: <reason>.\"".
QString httpErrorText(int code, const QString &reason);
// "The page is larger than 64 MB" (or a number of bytes for a limit that is no whole MB).
QString tooLargeReason(qint64 limit);

// One HTTP client: runs one GET at a time in its session, and may run any number one
// after another (its curl handle and the session's connections are reused).
class HttpTransfer final : public QObject
{
    Q_OBJECT

public:
    explicit HttpTransfer(HttpSession &session, QObject *parent = nullptr);
    ~HttpTransfer() override;

    void setMaxBodyBytes(qint64 bytes) { m_maxBody = bytes; }
    qint64 maxBodyBytes() const { return m_maxBody; }

    // Starts a GET. `done` is called once, from the event loop or from abort(), when it
    // has ended whichever way; the response is the caller's.
    void start(const HttpRequest &request, std::function<void(HttpResponse &)> done);
    // Ends the transfer at once: its connection is closed and it ends as
    // "404: Connection aborted". Nothing happens when none runs.
    void abort();

    bool busy() const { return m_state != State::Idle; }
    // Held back behind other transfers to the same host.
    bool waiting() const { return m_state == State::Waiting; }
    qint64 bytesReceived() const { return m_bytes; }

Q_SIGNALS:
    void progress(qint64 bytesReceived);

private:
    friend class HttpSession;

    enum class State { Idle, Waiting, Running };
    enum class Stop { None, Aborted, TooLarge, HeaderLine, Headers, Spill };

    CURL *handle() const { return m_easy; }
    const QString &hostKey() const { return m_hostKey; }
    void setState(State state) { m_state = state; }
    // The session's part: curl has finished the transfer with `code`.
    void complete(CURLcode code);
    void sessionGone();

    bool configure(const HttpRequest &request);
    void finish(HttpResponse &response);
    QString failureReason(CURLcode code) const;
    bool keep(const char *data, size_t size);
    std::optional<QByteArray> takeBody();
    void resetBody();
    // Forgets what the head of a response said; a new response's head starts afresh.
    void resetResponseHead();

    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onWrite(char *data, size_t size, size_t count, void *self);
    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    bool headerLine(QByteArrayView line);

    HttpSession *m_session = nullptr;
    CURL *m_easy = nullptr;
    curl_slist *m_headers = nullptr;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    qint64 m_maxBody = kMaxBodyBytes;
    State m_state = State::Idle;
    QString m_hostKey;
    std::function<void(HttpResponse &)> m_done;

    // State of the running transfer.
    Stop m_stop = Stop::None;
    bool m_abortRequested = false;
    qint64 m_bytes = 0;
    qint64 m_headerBytes = 0;
    int m_status = 0;
    QByteArray m_reason;
    bool m_inBody = false;
    bool m_hasLastModified = false;
    QByteArray m_lastModified;
    QByteArray m_etag;
    QByteArray m_contentType;
    qint64 m_contentLength = -1;
    bool m_encoded = false;
    bool m_redirecting = false; // a redirect curl follows: its body is not the page
    QByteArray m_memory;
    std::unique_ptr<QTemporaryFile> m_spill;
};

} // namespace pw::net
