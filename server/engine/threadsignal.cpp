/*
 * Wraps a nonblocking eventfd: raise adds one to its counter from any thread, and a socket
 * notifier on the owner's loop reads the counter, which resets it, then emits raised.
 */
#include "threadsignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace pw::server {

ThreadSignal::ThreadSignal(QObject *parent)
    : QObject(parent)
    , m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_fd < 0)
        qFatal("ThreadSignal: no eventfd (%s)", strerror(errno));
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        std::uint64_t count = 0;
        // Retried only when a signal interrupts the read.
        while (::read(m_fd, &count, sizeof count) < 0 && errno == EINTR) {
        }
        Q_EMIT raised();
    });
}

ThreadSignal::~ThreadSignal()
{
    delete m_notifier;
    ::close(m_fd);
}

void ThreadSignal::raise()
{
    const std::uint64_t one = 1;
    while (::write(m_fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

} // namespace pw::server
