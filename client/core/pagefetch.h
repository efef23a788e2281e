#pragma once

#include "net/browserrender.h"
#include "net/httpsession.h"
#include "net/httptransfer.h"
#include "store/settings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QStringList>
#include <QTimer>

class QEventLoop;

namespace pw::client {

// Largest page body a fetch holds; a bigger one fails the fetch.
inline constexpr qint64 kMaxPageBytes = net::kMaxBodyBytes;

// The client's one HTTP client: fetches a single page for the URL entry dialog and the
// Link Wizard, on the same transport as the server's retrieval slots, so the client sees
// what the server will see. Lives on the main thread; a fetch runs the event loop until
// it ends, so the caller's Abort button and the server link keep working.
class PageFetch final : public QObject
{
    Q_OBJECT

public:
    explicit PageFetch(QObject *parent = nullptr);
    ~PageFetch() override;

    // Proxy, user agent and the HTTP Timeout (seconds for the whole fetch, 0 for none).
    void setSettings(const pw::Settings &settings);

    // Fetches `url` (with "http://" in front when it names no scheme).
    // True with the body as lines. False with `error` in the form "\"404: Not Found.\"";
    // a failure without an HTTP status has code 0 and says what went wrong. `url` becomes
    // the address fetched, or the redirect target when the server redirected.
    bool startTransfer(const QString &user, const QString &password, QString &url, QString &error, QStringList &lines);
    // The same through a headless browser, as the server renders a page of an entry with
    // Fetch=Browser: the lines are the document as its scripts left it. `waitFor`, when
    // set, is the selector of an element to wait for.
    bool startRender(const QString &user, const QString &password, QString &url, const QString &waitFor, QString &error,
                     QStringList &lines);
    // Ends a running fetch as "\"404: Connection aborted.\"".
    void abort();
    bool isRunning() const { return m_loop != nullptr; }

    // Trusts these certificate authorities besides the system's. Certificates are always
    // checked; tests give their own authority here.
    void setCaCertificates(const QList<QSslCertificate> &extra);
    // For tests: a smaller body limit than kMaxPageBytes.
    void setMaxBodyBytes(qint64 bytes) { m_http.setMaxBodyBytes(bytes); }

Q_SIGNALS:
    // The body bytes received so far in the running fetch.
    void bytesReceived(qint64 bytes);

private:
    enum class Stop { None, Aborted, TimedOut };

    void stop(Stop why);
    // Clears the results and puts "http://" before an address without a scheme; false,
    // with `error` set, while another fetch runs.
    bool begin(QString &url, QString &error, QStringList &lines) const;
    net::HttpRequest requestFor(const QString &url, const QString &user, const QString &password) const;

    net::HttpSession m_session;
    net::HttpTransfer m_http{m_session};
    QString m_proxyServer;
    QString m_proxyPort;
    QString m_proxyUser;
    QString m_proxyPassword;
    QString m_userAgent = QStringLiteral("Pagewarden 1.0");
    int m_timeoutSeconds = 180;
    QString m_browser; // the "Browser" setting

    // State of the running fetch.
    QEventLoop *m_loop = nullptr;
    QTimer m_deadline;
    Stop m_stop = Stop::None;
    net::HttpResponse m_response;
    QPointer<net::BrowserRender> m_render; // the render running
};

// The progress text the callers show: the byte count and " Bytes received on URL.".
QString bytesReceivedText(qint64 bytes);

// The error text of a failed fetch: a double quote, the code, ": ", the reason, "." and a
// double quote.
QString fetchErrorText(int code, const QString &reason);

} // namespace pw::client
