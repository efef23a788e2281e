/*
 * Brings a dial-up connection up for runs and takes it down again, as a chain of asynchronous
 * device calls that report back through callbacks. Requests from dial wait in m_waiting and are
 * served one at a time by startNext. Each sequence copies the settings, tries the selected
 * phone-book entry up to the busy-retry count, adopts a connection that is already up, and ends in
 * finishDial, which calls done and starts the next request. Hang-ups share one running sequence,
 * collect follow-up steps in m_afterHangUp and hold back new dialling until hangUpEnd.
 */
#include "dialer.h"

#include "store/linkframing.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

const char *const kConnecting = QT_TRANSLATE_NOOP("pw::server::Dialer", "Dial-Up Networking: Connecting...");
const char *const kConnected = QT_TRANSLATE_NOOP("pw::server::Dialer", "Dial-Up Networking: Connected.");
const char *const kRedialing =
    QT_TRANSLATE_NOOP("pw::server::Dialer", "Dial-Up Networking: Unable to connect, Redialing...");
const char *const kDisconnecting = QT_TRANSLATE_NOOP("pw::server::Dialer", "Dial-Up Networking: Disconnecting...");
const char *const kDisconnected = QT_TRANSLATE_NOOP("pw::server::Dialer", "Dial-Up Networking: Disconnected.");
const char *const kAborted = QT_TRANSLATE_NOOP("pw::server::Dialer", "Dial-Up Networking: Aborted.");

const DialUpConnection *findEntry(const QList<DialUpConnection> &connections, const QString &entry)
{
    // The entry's own connection only: a name that merely contains the entry's
    // ("ISP 2" for "ISP") is another connection, never to be adopted or hung up.
    for (const DialUpConnection &c : connections) {
        // An empty entry never matches, not even a connection listed without a name.
        if (!c.entry.isEmpty() && c.entry == entry)
            return &c;
    }
    return nullptr;
}

} // namespace

Dialer::Dialer(DialUpDevice &device, ClientLink &link, QObject *parent)
    : QObject(parent)
    , m_device(device)
    , m_link(link)
{
}

Dialer::~Dialer() = default;

const Settings &Dialer::settings() const
{
    // When a settings source is set, it is used on every call instead of the object's own copy.
    return m_settingsSource ? m_settingsSource() : m_ownSettings;
}

QString Dialer::selectedEntry(const Settings &s) const
{
    // An index outside the phone book gives an empty entry, which dialling and hanging up treat as
    // no entry selected.
    return s.phoneBookIndex >= 0 && s.phoneBookIndex < s.phoneBookEntries.size()
               ? s.phoneBookEntries.at(s.phoneBookIndex)
               : QString();
}

void Dialer::showStatus(const char *text)
{
    Q_EMIT statusChanged(tr(text));
}

void Dialer::setCursorBusy(bool busy)
{
    const int before = m_cursorDepth;
    // A depth lets busy periods overlap, and the signal fires only when the depth crosses zero:
    // 0→1 emits true, 1→2 nothing, 1→0 false. It never goes below zero.
    m_cursorDepth = std::max(0, m_cursorDepth + (busy ? 1 : -1));
    if ((before == 0) != (m_cursorDepth == 0))
        Q_EMIT busyCursorChanged(m_cursorDepth > 0);
}

void Dialer::log(const QString &message)
{
    if (m_log)
        m_log(message);
}

void Dialer::sendState(const char *keyword, bool value)
{
    // State lines are dropped, not held back, while no client is connected.
    if (m_link.isConnected())
        m_link.sendLine(link::stateLine(keyword, value));
}

// ---- Dial ------------------------------------------------------------------------------

void Dialer::connectForRun(QObject *context, std::function<void(bool)> done)
{
    dial(context, std::move(done));
}

void Dialer::dial(QObject *context, std::function<void(bool connected)> done)
{
    if (m_closing) {
        // While closing, a request fails at once, but later on the event loop and on its context
        // when one was given.
        if (done)
            QMetaObject::invokeMethod(
                context ? context : this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    // hasContext records that a context was given, so a context destroyed meanwhile can be told
    // apart from none, and its done is skipped.
    m_waiting.append({context, context != nullptr, std::move(done)});
    startNext();
}

void Dialer::startNext()
{
    // One sequence at a time, and never while a hang-up could still take the line down.
    if (m_dialling || m_hangingUp || m_waiting.isEmpty())
        return;
    m_current = m_waiting.takeFirst();
    // A copy, so the settings stay fixed for the whole sequence even when they change meanwhile.
    m_sequence = settings();
    m_dialling = true;
    sendState(link::kDunConnecting, true);
    m_dialled = false;
    sendState(link::kDunConnected, false);
    // An abort belongs to the sequence it interrupted; one left from a hang-up at Abort or
    // close must not spoil this one.
    m_dialAborted = false;

    bool ok = false;
    // For example " 3 " gives three attempts, while "", "x" or "0" give one.
    m_attempts = m_sequence.busyRetries.trimmed().toInt(&ok);
    if (!ok || m_attempts < 1)
        m_attempts = 1; // a damaged value still tries once rather than not at all
    m_attempt = 1;
    connectOnce();
}

void Dialer::connectOnce()
{
    const QString entry = selectedEntry(m_sequence);
    if (entry.isEmpty()) {
        log(u"Dial-Up Networking error: Mo DUN connection selected."_s);
        QTimer::singleShot(0, this, [this] { afterAttempt(Attempt::Failed); });
        return;
    }
    // The entry is opened first; only after it opens is the connection list checked for the entry
    // already being up.
    m_device.openEntry(entry, this, [this, entry](const QString &error) {
        if (!error.isEmpty()) {
            log(u"Dial-Up Networking error: Failed to access DUN entry."_s);
            afterAttempt(Attempt::Failed);
            return;
        }
        // A failed listing only means nothing is known to be up.
        m_device.listConnections(this, [this, entry](const QList<DialUpConnection> &connections, const QString &) {
            if (findEntry(connections, entry)) {
                // An adopted line was not dialled by this attempt, so a late abort does not hang
                // it up.
                m_attemptDialled = false;
                showStatus(kConnected);
                afterAttempt(Attempt::Connected);
                return;
            }
            dialEntry(entry);
        });
    });
}

void Dialer::dialEntry(const QString &entry)
{
    setCursorBusy(true);
    // Marks a line this server brought up; abortDialling and hangUpAfterRun use it to decide
    // whether to hang up.
    m_serverDialled = true;
    m_attemptDialled = true;
    m_dialFailed = false;
    m_busyOrNoAnswer = false;
    showStatus(kConnecting);
    m_device.dial({entry, m_sequence.dialUpUser, m_sequence.dialUpPassword}, this, [this](const DialOutcome &outcome) {
        if (!outcome.connected) {
            m_dialFailed = true;
            // Only busy and no-answer count towards redialling; the line is hung up first, and
            // endAttempt runs once that is done.
            if (outcome.errorNumber == kLineBusyError || outcome.errorNumber == kNoAnswerError) {
                m_busyOrNoAnswer = true;
                hangUpNow([this] { endAttempt(); });
                return;
            }
            log(u"Dial-Up Networking Error/Message: "_s + outcome.errorText);
        }
        endAttempt();
    });
}

void Dialer::endAttempt()
{
    Attempt result = Attempt::Connected;
    if (!m_dialFailed) {
        showStatus(kConnected);
    } else {
        log(u"Dial-Up Networking Error: DUN connect could not be established."_s);
        result = m_busyOrNoAnswer ? Attempt::BusyOrNoAnswer : Attempt::Failed;
    }
    setCursorBusy(false);
    afterAttempt(result);
}

void Dialer::afterAttempt(Attempt result)
{
    // An abort made during the attempt outranks a success.
    if (result == Attempt::Connected && !m_dialAborted) {
        m_dialled = true;
        sendState(link::kDunConnected, true);
        finishDial();
        return;
    }
    if (m_dialAborted) {
        m_dialAborted = false;
        m_dialled = false;
        auto aborted = [this] {
            showStatus(kAborted);
            finishDial();
        };
        // The line came up after all, after the user aborted: it is not wanted.
        if (result == Attempt::Connected && m_attemptDialled) {
            hangUpNow(aborted);
            return;
        }
        aborted();
        return;
    }
    // With three attempts, busy on attempts 1 and 2 redials, while busy on attempt 3 falls through
    // to the hang-up below.
    if (result == Attempt::BusyOrNoAnswer && m_attempt < m_attempts) {
        showStatus(kRedialing);
        ++m_attempt;
        connectOnce();
        return;
    }
    showStatus(kDisconnected);
    // A failed sequence hangs up before finishDial reports false.
    hangUpNow([this] { finishDial(); });
}

void Dialer::finishDial()
{
    m_dialling = false;
    sendState(link::kDunConnecting, false);
    // m_current is emptied and m_dialling cleared before done runs, so done may call dial again
    // and that request starts straight away.
    const Request request = std::exchange(m_current, {});
    // A request whose context has been destroyed is dropped silently.
    if (request.done && (!request.hasContext || request.context))
        request.done(m_dialled);
    startNext();
}

// ---- Hang up ----------------------------------------------------------------------------

void Dialer::hangUpNow()
{
    hangUpNow({});
}

void Dialer::hangUpNow(std::function<void()> then)
{
    if (then)
        m_afterHangUp.append(std::move(then));
    if (m_hangingUp)
        return; // the hang-up under way serves this request too
    m_hangingUp = true;
    // Each hang-up sequence starts with a full kDisconnectTries tries.
    m_disconnectTries = 0;
    setCursorBusy(true);
    showStatus(kDisconnecting);
    // The window shows the text before anything else happens.
    QTimer::singleShot(0, this, [this] {
        // Reads the current settings, not m_sequence, since a hang-up can run while no sequence is
        // active.
        const QString entry = selectedEntry(settings());
        if (entry.isEmpty()) {
            hangUpEnd(true); // nothing to hang up
            return;
        }
        // An error opening the entry is ignored; the listing below decides whether anything is
        // there to hang up.
        m_device.openEntry(entry, this, [this, entry](const QString &) {
            m_device.idle();
            hangUpFind(entry);
        });
    });
}

void Dialer::hangUpFind(const QString &entry)
{
    m_device.listConnections(this, [this, entry](const QList<DialUpConnection> &connections, const QString &) {
        const DialUpConnection *connection = findEntry(connections, entry);
        if (!connection) {
            hangUpEnd(true);
            return;
        }
        m_device.hangUp(connection->handle, this, [this, entry](const QString &error) {
            if (error.isEmpty()) {
                hangUpEnd(true);
                return;
            }
            // Still listed after a failed disconnect: try again, but not for ever.
            if (++m_disconnectTries >= kDisconnectTries) {
                log(u"Dial-Up Networking error: DUN connection could not be disconnected. "_s + error);
                hangUpEnd(false);
                return;
            }
            // After m_retryPause the entry is looked up again, so a connection that went away
            // meanwhile ends the hang-up as a success.
            QTimer::singleShot(m_retryPause, this, [this, entry] { hangUpFind(entry); });
        });
    });
}

void Dialer::hangUpEnd(bool disconnected)
{
    if (disconnected) {
        m_dialled = false;
        m_serverDialled = false;
        showStatus(kDisconnected);
    } else {
        // The connection is still there; a later hang-up (end of run, close) tries again.
        showStatus(kConnected);
    }
    m_hangingUp = false;
    setCursorBusy(false);
    // The steps are taken out first, so a step that calls hangUpNow starts a new hang-up instead
    // of joining this finished one.
    const QList<std::function<void()>> then = std::exchange(m_afterHangUp, {});
    for (const auto &step : then)
        step();
    // Dialling waits for hang-ups, so a request queued meanwhile starts only now.
    startNext();
}

// ---- Commands ----------------------------------------------------------------------------

bool Dialer::abortDialling()
{
    const Settings &s = settings();
    // There is nothing to abort when dial-up is off, or when no sequence runs and either
    // disconnecting is off or this server did not dial the line.
    if (!s.dialUpEnabled || !(m_dialling || (s.disconnectDialUp && m_serverDialled)))
        return false;
    // Read by afterAttempt when the current attempt reports back.
    m_dialAborted = true;
    refuseWaiting();
    hangUpNow();
    return true;
}

void Dialer::hangUpAfterRun()
{
    // A request that waits for the line, or is dialling it, needs the connection.
    if (m_dialling || !m_waiting.isEmpty() || !m_serverDialled)
        return;
    hangUpNow();
}

void Dialer::hangUpForClose()
{
    // From here on every dial fails at once.
    m_closing = true;
    refuseWaiting();
    // The waiting list is already empty; this marks the current dial aborted and hangs up, when
    // dial-up is on and there is something to stop.
    abortDialling();
}

void Dialer::refuseWaiting()
{
    const QList<Request> waiting = std::exchange(m_waiting, {});
    for (const Request &request : waiting) {
        if (request.done && (!request.hasContext || request.context)) {
            QObject *target = request.hasContext ? request.context.data() : this;
            // Queued, so done never runs inside the abort or close that refused it.
            QMetaObject::invokeMethod(
                target, [done = request.done] { done(false); }, Qt::QueuedConnection);
        }
    }
}

} // namespace pw::server
