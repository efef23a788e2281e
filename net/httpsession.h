#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSslCertificate>
#include <QTimer>

#include <curl/curl.h>

namespace pw::net {

class HttpTransfer;

// Transfers to one host (host and port) at a time, unless a setting says otherwise.
inline constexpr int kDefaultHostLimit = 2;
inline constexpr int kMaxHostLimit = 10;
// Idle connections kept open for reuse, over all hosts.
inline constexpr long kIdleConnections = 64;

// Many HTTP transfers on the thread that owns it, on libcurl's multi interface: curl's
// sockets are watched by socket notifiers and its timer is a single-shot QTimer, so
// nothing ever waits inside curl. Holds the connections, DNS and TLS session caches that
// the transfers share, and holds back transfers beyond the per-host limit.
class HttpSession final : public QObject
{
    Q_OBJECT

public:
    explicit HttpSession(QObject *parent = nullptr);
    ~HttpSession() override;

    // At most this many transfers run at a time to one host and port (1 to 10); the rest
    // wait their turn in the order they were started.
    void setHostLimit(int limit);
    int hostLimit() const { return m_hostLimit; }

    // The certificate authorities that HTTPS servers are checked against. Empty (the
    // default) means the system's store; tests give the system's plus their own.
    void setCaCertificates(const QList<QSslCertificate> &certificates);

private:
    friend class HttpTransfer;

    struct SocketWatch;

    // Called by the transfers.
    void submit(HttpTransfer *transfer);
    void withdraw(HttpTransfer *transfer); // ends its part in the session, running or waiting
    void attach(HttpTransfer *transfer) { m_transfers.insert(transfer); }
    void detach(HttpTransfer *transfer);
    const QByteArray &caBlob() const { return m_caBlob; }
    bool insideCurl() const { return m_insideCurl > 0; }

    void admit(HttpTransfer *transfer);
    void admitWaiting(const QString &hostKey);
    void act(curl_socket_t socket, int events);
    void collectFinished();

    static int onSocket(CURL *easy, curl_socket_t socket, int what, void *self, void *socketData);
    static int onTimer(CURLM *multi, long timeoutMs, void *self);

    CURLM *m_multi = nullptr;
    QTimer m_timer;
    int m_hostLimit = kDefaultHostLimit;
    QByteArray m_caBlob;
    QSet<HttpTransfer *> m_transfers;
    QHash<QString, int> m_running; // per host key
    QList<HttpTransfer *> m_waiting;
    QHash<curl_socket_t, SocketWatch *> m_watches; // by socket number, kept for reuse
    int m_insideCurl = 0;
};

} // namespace pw::net
