#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace pw::server {

// One notice at a time on the desktop's notification service (the freedesktop
// interface on the session bus). The bus is joined only when a notice is sent and left
// once the service reports the notice closed, so an idle server holds no connection.
// Nothing here blocks: the service's answer comes back on the event loop.
class DesktopNotices final : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotices(QObject *parent = nullptr);
    ~DesktopNotices() override;

    // Shows a notice whose default action (a click on it) emits `activated`. It takes the
    // place of a notice of ours still on screen. When no service answers, `unavailable`
    // follows instead (never inside this call).
    void show(const QString &summary, const QString &body);

    // How long the service may take to answer; 10 s but in tests.
    void setReplyTimeout(int ms) { m_replyTimeout = ms; }
    bool connected() const { return !m_connectionName.isEmpty(); }

Q_SIGNALS:
    void shown(uint id);
    void unavailable(const QString &reason);
    void activated();

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    bool joinBus();
    void leaveBus();

    QString m_connectionName;
    uint m_shownId = 0;
    quint64 m_sent = 0; // numbers the sends, so a late answer to an older one is dropped
    int m_replyTimeout = 10'000;
};

} // namespace pw::server
