/*
 * Sends notices to the freedesktop notification service over a private, uniquely named session bus
 * connection that joinBus opens on demand and leaveBus closes. show numbers each send and issues
 * Notify asynchronously with the last shown id, so the service replaces our earlier notice; the
 * answer comes back as shown or unavailable. The service's ActionInvoked and NotificationClosed
 * signals are matched against m_shownId: a click on the default action emits activated, and
 * closing the current notice leaves the bus.
 */
#include "desktopnotices.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;
const QString kInterface = u"org.freedesktop.Notifications"_s;
const QString kDefaultAction = u"default"_s;

} // namespace

DesktopNotices::DesktopNotices(QObject *parent)
    : QObject(parent)
{
}

DesktopNotices::~DesktopNotices()
{
    leaveBus();
}

bool DesktopNotices::joinBus()
{
    if (connected())
        return true;
    // The counter gives every join a new connection name instead of one that may still be
    // registered.
    static quint64 serial = 0;
    const QString name = u"pagewarden-notices-%1"_s.arg(++serial);
    // The address is read here each time rather than once per process as the D-Bus library
    // does, so a session bus that came up after the server (or a test's own) is found.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    // An empty variable falls back to Qt's own session bus lookup.
    QDBusConnection bus = address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                            : QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected()) {
        // A failed connection stays registered under its name until it is disconnected here.
        QDBusConnection::disconnectFromBus(name);
        return false;
    }
    m_connectionName = name;
    bus.connect(kService, kPath, kInterface, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, u"NotificationClosed"_s, this, SLOT(onNotificationClosed(uint, uint)));
    return true;
}

void DesktopNotices::leaveBus()
{
    if (!connected())
        return;
    QDBusConnection bus(m_connectionName);
    bus.disconnect(kService, kPath, kInterface, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
    bus.disconnect(kService, kPath, kInterface, u"NotificationClosed"_s, this, SLOT(onNotificationClosed(uint, uint)));
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_connectionName.clear();
    // With the id back at 0, the next Notify asks for a new notice rather than a replacement.
    m_shownId = 0;
}

void DesktopNotices::show(const QString &summary, const QString &body)
{
    // Counted before joinBus, so even a failed send outdates older replies still in flight.
    const quint64 send = ++m_sent;
    if (!joinBus()) {
        // Queued, so callers never receive unavailable from inside show.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT unavailable(u"no session bus"_s); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, u"Notify"_s);
    QVariantMap hints;
    hints.insert(u"desktop-entry"_s, u"pagewarden"_s);
    // Notify's arguments in the interface's order: app name, id to replace, icon, summary, body,
    // actions as key/label pairs, hints, and -1 for the service's default expiry.
    call << u"Pagewarden"_s << m_shownId << u"pagewarden"_s << summary << body << QStringList{kDefaultAction, u"Open"_s}
         << hints << -1;
    auto *watcher =
        new QDBusPendingCallWatcher(QDBusConnection(m_connectionName).asyncCall(call, m_replyTimeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, send](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        if (send != m_sent)
            return; // a newer notice replaced this one meanwhile
        if (reply.isError()) {
            const QString reason = reply.error().message();
            // An error reply, a timeout after m_replyTimeout included, drops the connection, so
            // the next show joins afresh.
            leaveBus();
            Q_EMIT unavailable(reason);
            return;
        }
        m_shownId = reply.value();
        Q_EMIT shown(m_shownId);
    });
}

void DesktopNotices::onActionInvoked(uint id, const QString &actionKey)
{
    // Id 0 is never one of our notices, so while nothing is shown every signal is ignored.
    if (id != 0 && id == m_shownId && actionKey == kDefaultAction)
        Q_EMIT activated();
}

void DesktopNotices::onNotificationClosed(uint id, uint /*reason*/)
{
    if (id == 0 || id != m_shownId)
        return;
    // Not from inside the bus's own delivery: leave it once this call is over.
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            // Checked again because a later show may have received a new id before this runs.
            if (id == m_shownId)
                leaveBus();
        },
        Qt::QueuedConnection);
}

} // namespace pw::server
