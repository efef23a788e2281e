/*
 * Starts the server program when the link will not open. After one direct connect attempt it
 * launches the program detached with "--minimized". It then tries again after each pause in
 * m_pauses, keeping events flowing between tries. A program that is missing or not executable is
 * reported before any attempt.
 */
#include "serverstarter.h"

#include "serverlink.h"

#include "store/paths.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace pw::client {

// Blocks the caller for `ms` milliseconds while a nested event loop keeps handling events until
// the timer quits it.
void waitWithEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

ServerStarter::ServerStarter(ServerLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
}

QString ServerStarter::serverProgram()
{
    return paths::programDir() + u"wardserv"_s;
}

bool ServerStarter::serverExists()
{
    const QFileInfo info(serverProgram());
    return info.isFile() && info.isExecutable();
}

QList<int> ServerStarter::defaultRetryPauses()
{
    // The pauses between tries add up to 30000 ms, not counting the time each connect attempt
    // itself takes.
    return {250, 500, 750, 1000, 1500, 2000, 3000, 5000, 7000, 9000};
}

ServerStarter::Result ServerStarter::connectOrStart()
{
    if (!serverExists())
        return Result::ServerMissing;
    if (m_link.connectOnce())
        return Result::Connected;

    // Pending events get a turn before serverStarting is emitted, and again once the start call
    // has returned.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    Q_EMIT serverStarting();
    QProcess::startDetached(serverProgram(), {u"--minimized"_s}, {}, &m_startedPid);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    for (const int pause : std::as_const(m_pauses)) {
        waitWithEvents(pause);
        if (m_link.connectOnce())
            return Result::Connected;
    }
    return Result::NoAnswer;
}

} // namespace pw::client
