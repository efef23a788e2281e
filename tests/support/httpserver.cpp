/*
 * Runs the scripted HTTP server. It listens on loopback with a port chosen by the system, and
 * buffers each connection's bytes until the header block and the whole body have arrived. It then
 * records the request and answers from the path table, the handler or a 404, in that order.
 * Answers can be delayed, stalled after half the body, dripped in chunks, or replaced by hostile
 * raw bytes or endless header lines. Counters track open connections and the peak number of
 * connections that have been busy with a request at the same time.
 */
#include "httpserver.h"

#include <QPointer>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace pwtest {

ScriptedHttpServer::ScriptedHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>())
{
    listen();
}

ScriptedHttpServer::ScriptedHttpServer(const QSslConfiguration &tls, QObject *parent)
    : QObject(parent)
    , m_tls(true)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    listen();
}

void ScriptedHttpServer::listen()
{
    // Port 0 lets the system choose a free port, which port() reads back from the server.
    m_server->listen(QHostAddress::LocalHost, 0);
    // Emitted once a connection is usable: for TLS, after its handshake.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &ScriptedHttpServer::onConnection);
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

QString ScriptedHttpServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port())
        .arg(path);
}

int ScriptedHttpServer::requestCount(const QByteArray &path) const
{
    // Matches on the derived path rather than the target, so requests sent through a proxy with
    // absolute URLs are counted under their path.
    return int(std::count_if(m_requests.begin(), m_requests.end(), [&](const Request &r) { return r.path == path; }));
}

void ScriptedHttpServer::onConnection()
{
    // Drains every pending connection, because one signal can stand for several.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // Each connection owns a buffer and a busy flag. Shared pointers keep them alive inside
        // the lambdas after this loop iteration ends.
        auto buffer = std::make_shared<QByteArray>();
        auto busy = std::make_shared<bool>(false);
        ++m_open;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A connection adds to m_busy once, at its first request, and gives it back only when it
        // disconnects.
        connect(socket, &QTcpSocket::disconnected, this, [this, busy] {
            --m_open;
            if (*busy)
                --m_busy;
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, busy] {
            *buffer += socket->readAll();
            // Until the blank line ending the headers arrives, the bytes stay buffered for the
            // next readyRead.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // Lines are split on "\n", and trimming then removes the "\r" left on each one.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            Request request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            request.path = request.target.startsWith('/') ? request.target
                                                          : QUrl(QString::fromUtf8(request.target)).path().toUtf8();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                // A colon at position 0 means a line with no header name, so that line is skipped.
                if (colon > 0)
                    request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
            }
            // A request with a body is served once all of it is here.
            const qsizetype length = std::max(0, request.headers.value("content-length").toInt());
            // For example, if the headers end at 50 and the length is 10, the request waits until
            // 64 bytes are buffered.
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, length);
            // Only this request's bytes are consumed, so any bytes of a following request stay in
            // the buffer.
            buffer->remove(0, end + 4 + length);
            m_requests.append(request);
            if (!*busy) {
                *busy = true;
                m_mostBusy = std::max(m_mostBusy, ++m_busy);
            }
            serve(socket, request);
        });
    }
}

void ScriptedHttpServer::serve(QTcpSocket *socket, const Request &request)
{
    Response response;
    if (const auto it = m_responses.constFind(request.path); it != m_responses.constEnd())
        response = *it;
    else if (m_handler)
        response = m_handler(request);
    else
        response = Response{404, "Not Found", {}, "missing", 0, false, 0, 0, true};

    // The socket deletes itself on disconnect, so the delayed and timed sends check this guard,
    // which becomes null once the socket is gone.
    QPointer<QTcpSocket> guard(socket);
    // A negative delay is treated as 0 here.
    if (!response.raw.isEmpty() || response.endlessHeaders) {
        QTimer::singleShot(std::max(response.delayMs, 0), this, [guard, response] { sendHostile(guard, response); });
        return;
    }
    auto send = [guard, response] {
        if (!guard)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
        for (const auto &[name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        // Content-Length is left out when stalling, so the client cannot tell the body is
        // incomplete.
        if (response.sendLength && !response.stall)
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        guard->write(head);
        if (response.stall) {
            guard->write(response.body.left(response.body.size() / 2));
            return; // and nothing more: the client must give up
        }
        if (response.dripBytes <= 0) {
            guard->write(response.body);
            guard->disconnectFromHost();
            return;
        }
        auto offset = std::make_shared<qsizetype>(0);
        // The timer is a child of the socket, and the socket is the lambda's context, so ticks
        // stop once the socket is gone.
        auto *timer = new QTimer(guard);
        timer->setInterval(response.dripIntervalMs);
        QObject::connect(timer, &QTimer::timeout, guard, [guard, timer, offset, response] {
            guard->write(response.body.mid(*offset, response.dripBytes));
            *offset += response.dripBytes;
            if (*offset >= response.body.size()) {
                timer->stop();
                guard->disconnectFromHost();
            }
        });
        timer->start();
    };
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, send);
    else
        send();
}

void ScriptedHttpServer::sendHostile(QPointer<QTcpSocket> socket, const Response &response)
{
    if (!socket)
        return;
    socket->write(response.raw);
    if (response.endlessHeaders) {
        // As fast as the client reads: never more than a little waits in our buffer.
        QByteArray lines;
        // With a drip interval the batch is a single filler line of about 114 bytes. Otherwise
        // lines are added until the batch holds at least 64 KiB.
        const qsizetype chunk = response.dripIntervalMs > 0 ? 1 : 64 * 1024;
        for (int i = 0; lines.size() < chunk; ++i)
            lines += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(100, 'f') + "\r\n";
        auto *timer = new QTimer(socket);
        timer->setInterval(response.dripIntervalMs > 0 ? response.dripIntervalMs : 1);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, lines] {
            // Writes only while less than 256 KiB is queued, so a slow client never causes the
            // buffer to grow without limit.
            if (socket && socket->bytesToWrite() < 256 * 1024)
                socket->write(lines);
        });
        timer->start();
        return;
    }
    auto finish = [socket, response] {
        if (!socket)
            return;
        socket->write(response.rawRest);
        if (response.closeAfterRaw)
            socket->disconnectFromHost();
    };
    // A negative delay means the rest is never sent and the connection is left open and silent.
    if (response.rawRestDelayMs < 0)
        return;
    if (response.rawRestDelayMs == 0)
        finish();
    else
        QTimer::singleShot(response.rawRestDelayMs, socket, finish);
}

} // namespace pwtest
