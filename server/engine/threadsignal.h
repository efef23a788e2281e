#pragma once

#include <QObject>

class QSocketNotifier;

namespace pw::server {

// Tells the thread that owns it that another thread has something for it: a counter
// (an eventfd) that other threads raise and the owner's event loop watches. Whatever a
// thread did before it raised the signal is seen by the owner when raised() is emitted:
// the system orders the write and the read, and the thread sanitizer follows them, which
// it cannot do for Qt's own posted events.
class ThreadSignal final : public QObject
{
    Q_OBJECT

public:
    explicit ThreadSignal(QObject *parent = nullptr);
    ~ThreadSignal() override;

    // Any thread.
    void raise();

Q_SIGNALS:
    // In the owner's thread, once for any number of raises since the last time.
    void raised();

private:
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace pw::server
