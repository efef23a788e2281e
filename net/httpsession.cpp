#include "httpsession.h"

#include "httptransfer.h"

#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <mutex>

namespace pw::net {

namespace {

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // A peer that closes while TLS writes must fail the transfer, not end the program.
        std::signal(SIGPIPE, SIG_IGN);
    });
}

} // namespace

// The notifiers of one socket curl asked to have watched.
struct HttpSession::SocketWatch
{
    QSocketNotifier *read = nullptr;
    QSocketNotifier *write = nullptr;
};

HttpSession::HttpSession(QObject *parent)
    : QObject(parent)
{
    initialiseCurl();
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &HttpSession::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &HttpSession::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, long(m_hostLimit));
    // Idle connections kept for the next request to their host. curl's default grows with
    // the transfers under way and shrinks between them, so a run over many hosts would
    // close and open connections all the time.
    curl_multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, kIdleConnections);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

HttpSession::~HttpSession()
{
    for (HttpTransfer *transfer : QSet<HttpTransfer *>(m_transfers))
        transfer->sessionGone();
    m_transfers.clear();
    curl_multi_cleanup(m_multi);
    qDeleteAll(m_watches); // their notifiers are children of the session
}

void HttpSession::setHostLimit(int limit)
{
    m_hostLimit = std::clamp(limit, 1, kMaxHostLimit);
    // Also curl's own limit, which holds for the hosts that redirects lead to.
    curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, long(m_hostLimit));
    for (const QString &key : m_running.keys())
        admitWaiting(key);
}

void HttpSession::setCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_caBlob.clear();
    for (const QSslCertificate &certificate : certificates)
        m_caBlob += certificate.toPem();
}

void HttpSession::submit(HttpTransfer *transfer)
{
    if (m_running.value(transfer->hostKey()) < m_hostLimit) {
        admit(transfer);
        return;
    }
    transfer->setState(HttpTransfer::State::Waiting);
    m_waiting.append(transfer);
}

void HttpSession::admit(HttpTransfer *transfer)
{
    transfer->setState(HttpTransfer::State::Running);
    ++m_running[transfer->hostKey()];
    const CURLMcode added = curl_multi_add_handle(m_multi, transfer->handle());
    if (added != CURLM_OK) {
        // Ends through the event loop like any other failure.
        QPointer<HttpTransfer> guard(transfer);
        QMetaObject::invokeMethod(
            this,
            [guard] {
                if (guard && guard->busy())
                    guard->complete(CURLE_FAILED_INIT);
            },
            Qt::QueuedConnection);
    }
}

void HttpSession::withdraw(HttpTransfer *transfer)
{
    if (transfer->waiting()) {
        m_waiting.removeOne(transfer);
    } else if (transfer->busy()) {
        curl_multi_remove_handle(m_multi, transfer->handle());
        const QString key = transfer->hostKey();
        if (--m_running[key] <= 0)
            m_running.remove(key);
        transfer->setState(HttpTransfer::State::Idle);
        admitWaiting(key);
    }
    transfer->setState(HttpTransfer::State::Idle);
}

void HttpSession::detach(HttpTransfer *transfer)
{
    withdraw(transfer);
    m_transfers.remove(transfer);
}

void HttpSession::admitWaiting(const QString &hostKey)
{
    for (qsizetype i = 0; i < m_waiting.size() && m_running.value(hostKey) < m_hostLimit;) {
        if (m_waiting[i]->hostKey() == hostKey)
            admit(m_waiting.takeAt(i));
        else
            ++i;
    }
}

void HttpSession::act(curl_socket_t socket, int events)
{
    int running = 0;
    ++m_insideCurl;
    curl_multi_socket_action(m_multi, socket, events, &running);
    --m_insideCurl;
    collectFinished();
}

void HttpSession::collectFinished()
{
    // First all that curl has finished, then their callers: a caller may start or end
    // other transfers of this session.
    QList<std::pair<QPointer<HttpTransfer>, CURLcode>> finished;
    int queued = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        HttpTransfer *transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer)
            finished.append({QPointer<HttpTransfer>(transfer), message->data.result});
    }
    for (const auto &[transfer, code] : finished) {
        if (transfer && transfer->busy())
            transfer->complete(code);
    }
}

int HttpSession::onSocket(CURL *, curl_socket_t socket, int what, void *self, void *)
{
    auto *session = static_cast<HttpSession *>(self);
    // A socket's watch stays when curl lets go of it, only switched off: a kept-alive
    // connection is let go after each request and taken up again for the next, and a new
    // socket takes the number of a closed one. Notifiers are only ever switched, never
    // deleted here: this may run inside one of their own signals.
    SocketWatch *&watch = session->m_watches[socket];
    if (!watch)
        watch = new SocketWatch;
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    auto watchFor = [session, socket](QSocketNotifier *&notifier, QSocketNotifier::Type type, bool wanted, int event) {
        if (!wanted) {
            if (notifier && notifier->isEnabled())
                notifier->setEnabled(false);
            return;
        }
        if (!notifier) {
            notifier = new QSocketNotifier(qintptr(socket), type, session);
            QObject::connect(notifier, &QSocketNotifier::activated, session,
                             [session, socket, event] { session->act(socket, event); });
        }
        if (!notifier->isEnabled())
            notifier->setEnabled(true);
    };
    watchFor(watch->read, QSocketNotifier::Read, wantRead, CURL_CSELECT_IN);
    watchFor(watch->write, QSocketNotifier::Write, wantWrite, CURL_CSELECT_OUT);
    return 0;
}

int HttpSession::onTimer(CURLM *, long timeoutMs, void *self)
{
    auto *session = static_cast<HttpSession *>(self);
    QTimer &timer = session->m_timer;
    if (timeoutMs < 0) {
        timer.stop();
        return 0;
    }
    // A timer due no later than asked is kept: curl takes an early call in its stride,
    // and restarting a timer at every step of every transfer costs more than it.
    const int ms = int(std::min<long>(timeoutMs, 24L * 3600 * 1000));
    if (!timer.isActive() || timer.remainingTime() > ms)
        timer.start(ms);
    return 0;
}

} // namespace pw::net
