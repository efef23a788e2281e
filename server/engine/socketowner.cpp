#include "socketowner.h"

#include <QFile>
#include <QTcpSocket>
#include <QtEndian>

#include <cstring>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

constexpr QByteArrayView kTimeWait = "06";

// "0100007F:1D29": the address as the kernel prints it (each 32-bit word of it in the
// machine's byte order, in hexadecimal), a colon and the port in hexadecimal.
std::optional<TcpEnd> parseEnd(QByteArrayView text)
{
    const qsizetype colon = text.indexOf(':');
    if (colon != 8 && colon != 32)
        return std::nullopt;
    bool ok = false;
    const uint port = text.sliced(colon + 1).toUInt(&ok, 16);
    if (!ok || port > 0xFFFF)
        return std::nullopt;
    quint8 bytes[16] = {};
    for (qsizetype word = 0; word < colon / 8; ++word) {
        const quint32 value = text.sliced(word * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        std::memcpy(bytes + word * 4, &value, 4); // back to the bytes the kernel held
    }
    TcpEnd end;
    end.port = quint16(port);
    if (colon == 8)
        end.address = QHostAddress(qFromBigEndian<quint32>(bytes));
    else
        end.address = QHostAddress(bytes);
    return end;
}

bool sameEnd(const TcpEnd &a, const TcpEnd &b)
{
    // An IPv6 socket talks to 127.0.0.1 as "::ffff:127.0.0.1".
    return a.port == b.port && a.address.isEqual(b.address, QHostAddress::TolerantConversion);
}

QByteArray readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll(); // the kernel's tables tell no size: read to the end
}

} // namespace

std::optional<uint> tcpSocketOwner(QByteArrayView table, const TcpEnd &socketEnd, const TcpEnd &otherEnd)
{
    // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ..."
    for (QByteArrayView rest = table; !rest.isEmpty();) {
        const qsizetype newline = rest.indexOf('\n');
        const QByteArrayView line = newline < 0 ? rest : rest.first(newline);
        rest = newline < 0 ? QByteArrayView() : rest.sliced(newline + 1);
        QByteArrayView fields[8];
        int count = 0;
        for (qsizetype i = 0; i < line.size() && count < 8;) {
            while (i < line.size() && line[i] == ' ')
                ++i;
            const qsizetype start = i;
            while (i < line.size() && line[i] != ' ')
                ++i;
            if (i > start)
                fields[count++] = line.sliced(start, i - start);
        }
        if (count < 8 || fields[3] == kTimeWait)
            continue;
        const std::optional<TcpEnd> local = parseEnd(fields[1]);
        const std::optional<TcpEnd> remote = parseEnd(fields[2]);
        if (!local || !remote || !sameEnd(*local, socketEnd) || !sameEnd(*remote, otherEnd))
            continue;
        bool ok = false;
        const uint uid = fields[7].toUInt(&ok);
        if (ok)
            return uid;
    }
    return std::nullopt;
}

std::optional<uint> loopbackPeerOwner(const QTcpSocket &connection)
{
    const TcpEnd peer{connection.peerAddress(), connection.peerPort()};
    const TcpEnd ours{connection.localAddress(), connection.localPort()};
    for (const QString &path : {u"/proc/net/tcp"_s, u"/proc/net/tcp6"_s}) {
        if (const std::optional<uint> uid = tcpSocketOwner(readTable(path), peer, ours))
            return uid;
    }
    return std::nullopt;
}

} // namespace pw::server
