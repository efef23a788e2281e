#pragma once

#include <QByteArrayView>
#include <QHostAddress>

#include <optional>

class QTcpSocket;

namespace pw::server {

// One end of a TCP connection: its address and port.
struct TcpEnd
{
    QHostAddress address;
    quint16 port = 0;
};

// The user id that owns the socket whose local end is `socketEnd` and whose remote end is
// `otherEnd`, from the text of a kernel socket table (/proc/net/tcp or /proc/net/tcp6).
// Sockets in TIME_WAIT have no owner and are passed over.
std::optional<uint> tcpSocketOwner(QByteArrayView table, const TcpEnd &socketEnd, const TcpEnd &otherEnd);

// The user id that owns the other end of `connection`, a connection on this machine:
// the kernel lists both ends of a loopback connection with their owners. Nothing when it
// cannot be found (the other end is gone already, or the tables cannot be read).
std::optional<uint> loopbackPeerOwner(const QTcpSocket &connection);

} // namespace pw::server
