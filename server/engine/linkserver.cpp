#include "linkserver.h"

#include "socketowner.h"

#include <QTcpSocket>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pw::server {

LinkServer::LinkServer(QObject *parent)
    : QObject(parent)
    , m_ownUid(::geteuid())
{
    connect(&m_server, &QTcpServer::newConnection, this, &LinkServer::onNewConnection);
}

LinkServer::~LinkServer()
{
    // The sockets die with the listening server; none may call back into a half-destroyed
    // link.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

bool LinkServer::listen(quint16 port)
{
    // Loopback only: nothing from another machine ever reaches the dispatcher.
    return m_server.listen(QHostAddress::LocalHost, port);
}

void LinkServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (admit(*socket)) {
            serve(socket);
        } else {
            socket->abort();
            socket->deleteLater();
        }
    }
}

LinkServer::Peek LinkServer::peekSocket(const QTcpSocket &socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return Peek::Gone;
    char byte = 0;
    const ssize_t peeked = ::recv(int(fd), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (peeked > 0)
        return Peek::Data;
    if (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return Peek::Quiet;
    return Peek::Gone; // closed or reset
}

bool LinkServer::admit(QTcpSocket &socket)
{
    // A connection reset before it was looked at has no address left: nobody to serve and
    // nothing worth a log line.
    const QHostAddress peer = socket.peerAddress();
    if (peer.isNull() || socket.state() != QAbstractSocket::ConnectedState)
        return false;
    if (peer != QHostAddress(QHostAddress::LocalHost)) {
        log(u"Connection attempted from non-local IP address: "_s + peer.toString());
        return false;
    }
    // Loopback is open to every user of the machine; the updates name every watched page,
    // and a command starts work in the name of the user who runs the server.
    const std::optional<uint> owner = loopbackPeerOwner(socket);
    if (!owner) {
        // Most likely the other end is gone already; otherwise say why it was not served.
        if (peekSocket(socket) != Peek::Gone)
            log(u"Connection from 127.0.0.1 closed: the user who opened it could not be found"_s);
        return false;
    }
    if (*owner != m_ownUid) {
        log(u"Connection attempted by another user (uid %1) was closed"_s.arg(*owner));
        return false;
    }
    if (m_connected && !clientStillThere())
        dropClient();
    return !m_connected; // one client at a time
}

bool LinkServer::clientStillThere()
{
    // The old client may have sent "CLIENTCLOSE" or closed its socket just before it
    // connected again, and the event loop may not have told yet: look now, so a client that
    // comes straight back is not taken for a second one.
    for (int round = 0; round < 8 && m_connected && m_client; ++round) {
        switch (peekSocket(*m_client)) {
        case Peek::Quiet:
            return true;
        case Peek::Gone:
            return false;
        case Peek::Data:
            // Lines are waiting: they came first, so they count first.
            if (!m_client->waitForReadyRead(0))
                return m_connected && m_client && m_client->state() == QAbstractSocket::ConnectedState;
            break;
        }
    }
    return m_connected;
}

void LinkServer::serve(QTcpSocket *socket)
{
    // A client that said goodbye may still hold its socket; it is simply forgotten.
    if (m_client)
        m_client->disconnect(this);
    m_client = socket;
    m_connected = true;
    m_framer.clear();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    // A reset connection need not say "disconnected": its state tells.
    connect(socket, &QTcpSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState && socket == m_client)
            dropClient();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        if (socket == m_client && socket->state() != QAbstractSocket::ConnectedState)
            dropClient();
    });
    const LinkState state = m_state ? m_state() : LinkState{};
    send({link::stateLine(link::kDunConnecting, state.dialling), link::stateLine(link::kDunConnected, state.dialled),
          link::stateLine(link::kTransferActive, state.transferActive)});
    Q_EMIT clientConnected();
}

void LinkServer::log(const QString &message)
{
    if (m_log)
        m_log(message);
}

void LinkServer::dropClient()
{
    if (m_client)
        m_client->disconnect(this);
    m_client = nullptr;
    const bool was = m_connected;
    m_connected = false;
    if (was)
        Q_EMIT clientDisconnected();
}

void LinkServer::send(const QStringList &lines)
{
    if (!m_connected || !m_client)
        return;
    QByteArray out;
    for (const QString &line : lines)
        out += link::frameLine(line);
    m_client->write(out); // one write: a block never interleaves; failures are ignored
}

void LinkServer::onReadyRead(QTcpSocket *socket)
{
    const QByteArray bytes = socket->readAll();
    if (socket != m_client || !m_connected)
        return;
    for (const QByteArray &line : m_framer.feed(bytes)) {
        dispatch(line);
        if (!m_connected)
            break; // after "CLIENTCLOSE" nothing more from this connection counts
    }
}

void LinkServer::dispatch(const QByteArray &line)
{
    if (line == link::kGetAll) {
        Q_EMIT getAllRequested();
    } else if (line.startsWith(link::kRetrieve)) {
        const qsizetype blank = line.indexOf(' ');
        if (blank >= 0)
            Q_EMIT retrieveRequested(QString::fromUtf8(line.sliced(blank + 1)));
    } else if (line == link::kDial) {
        Q_EMIT dialRequested(); // the receiver knows whether it is dialling or dialled
    } else if (line == link::kRefreshList) {
        Q_EMIT refreshListRequested();
    } else if (line == link::kRefreshSetup) {
        Q_EMIT refreshSetupRequested();
    } else if (line == link::kClientClose) {
        dropClient();
    }
}

} // namespace pw::server
