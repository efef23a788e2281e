/*
 * A test client that connects to a loopback port over TCP. It passes every readyRead chunk through
 * a LineFramer into the public lines list. The wait helpers spin the event loop in 10 ms steps
 * until the wanted lines arrive or the deadline passes.
 */
#pragma once

#include "store/linkframing.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QtTest>

#include <sys/socket.h>

namespace pwtest {

// A client as the real one talks: a TCP socket on loopback, lines in and out.
class LineClient
{
public:
    explicit LineClient(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        // readyRead is delivered only while the event loop runs, which is why the waits use qWait
        // rather than sleeping.
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket,
                         [this] { lines += m_framer.feed(m_socket.readAll()); });
    }
    bool waitConnected() { return m_socket.waitForConnected(5000); }
    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    bool waitForLines(int count, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (lines.size() < count && !deadline.hasExpired())
            QTest::qWait(10);
        return lines.size() >= count;
    }
    bool waitForLine(const QByteArray &line, int timeoutMs = 30000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!lines.contains(line) && !deadline.hasExpired())
            QTest::qWait(10);
        return lines.contains(line);
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // Drops the connection with a reset instead of a goodbye.
    void reset()
    {
        // Linger enabled with a zero timeout makes closing the socket send a reset instead of the
        // usual orderly shutdown.
        const linger hard{1, 0};
        ::setsockopt(int(m_socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        m_socket.abort();
    }

    QList<QByteArray> lines;

private:
    QTcpSocket m_socket;
    pw::link::LineFramer m_framer;
};

} // namespace pwtest
