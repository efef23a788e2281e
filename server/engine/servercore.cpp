#include "servercore.h"

#include "server/engine/highlight/highlightpage.h"

#include "store/leftovers.h"
#include "store/nmdialup.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/webboxeslist.h"

#ifdef __GLIBC__
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#endif

using namespace Qt::StringLiterals;

namespace pw::server {

ServerCore::ServerCore(QObject *parent)
    : ServerCore(std::make_unique<NmDialUp>(), parent)
{
}

ServerCore::ServerCore(std::unique_ptr<DialUpDevice> dialUp, QObject *parent)
    : QObject(parent)
    , m_dialUp(std::move(dialUp))
    , m_link(std::make_unique<LinkServer>())
    , m_dialer(std::make_unique<Dialer>(*m_dialUp, *m_link))
    , m_engine(std::make_unique<RunEngine>(*m_link))
    , m_scheduler(std::make_unique<Scheduler>(*m_engine, *m_link))
{
    RunEngine *engine = m_engine.get();
    Dialer *dialer = m_dialer.get();
    m_link->setStateProvider([engine, dialer] {
        return LinkState{dialer->dialling(), dialer->dialled(), engine->transferActive()};
    });
    m_link->setLogger([engine](const QString &message) { engine->logLine(message); });
    dialer->setSettingsSource([engine]() -> const Settings & { return engine->settings(); });
    dialer->setLogger([engine](const QString &message) { engine->logLine(message); });
    m_engine->setDialUp(dialer);
    connect(m_link.get(), &LinkServer::dialRequested, this, &ServerCore::onDialRequested);
    connect(m_link.get(), &LinkServer::getAllRequested, engine, &RunEngine::queueAllLists);
    connect(m_link.get(), &LinkServer::retrieveRequested, engine, &RunEngine::queueList);
    connect(m_link.get(), &LinkServer::refreshListRequested, engine, &RunEngine::requestListReload);
    connect(m_link.get(), &LinkServer::refreshSetupRequested, engine, &RunEngine::requestSettingsReload);
    m_engine->setHighlighter(&highlightPage);
    // Stopped while a run is aborted, started again at the end of every run.
    connect(engine, &RunEngine::schedulerEnabledChanged, m_scheduler.get(), &Scheduler::setEnabled);
    m_engine->setSettingsReloader([this] { reloadSettings(); });
    m_engine->setListReloader([this] { reloadLists(); });
#ifdef __GLIBC__
    // During a run the allocator keeps freed memory for the next large page (main() sets
    // it so); once the run is over, what is free goes back to the system.
    connect(engine, &RunEngine::runFinished, this, [] { malloc_trim(0); });
#endif
}

ServerCore::~ServerCore()
{
    // The clean-up only touches files and never waits for this thread.
    if (m_cleanup.joinable())
        m_cleanup.join();
    m_scheduler.reset();
    // The dialer reads the engine's settings: it goes first, and the engine forgets it.
    m_engine->setDialUp(nullptr);
    m_dialer.reset();
    m_engine.reset(); // its threads end before the link goes
}

void ServerCore::start(quint16 port)
{
    reloadSettings();
    m_scheduler->queueMissed();
    m_scheduler->setEnabled(true);
    reloadLists();
    if (!m_link->listen(port))
        m_engine->logLine(u"Error while establishing Pagewarden client/server connection"_s);
    removeLeftovers();
}

void ServerCore::removeLeftovers()
{
    if (m_cleaning)
        return; // one is under way
    if (m_cleanup.joinable())
        m_cleanup.join();
    if (!m_cleanupDone) {
        m_cleanupDone = new ThreadSignal(this);
        connect(m_cleanupDone, &ThreadSignal::raised, this, &ServerCore::cleanupDone);
    }
    const Settings &s = m_engine->settings();
    const LeftoverFolders folders{s.dataDir, paths::logDir(), paths::reportsDir(), m_engine->knownLists()};
    m_cleaning = true;
    m_cleanup = std::thread([this, folders] {
        const sched_param idle{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle); // the server's work goes first
        const LeftoversRemoved removed = pw::removeLeftovers(folders, QDateTime::currentDateTime());
        {
            const std::lock_guard lock(m_cleanupMutex);
            m_removed = removed;
        }
        m_cleanupDone->raise();
    });
}

void ServerCore::cleanupDone()
{
    m_cleanup.join();
    m_cleaning = false;
    LeftoversRemoved removed;
    {
        const std::lock_guard lock(m_cleanupMutex);
        removed = m_removed;
    }
    if (removed.temporaryFiles > 0)
        m_engine->logLine(
            u"Start-up clean-up removed temporary files of interrupted writes: %1"_s.arg(removed.temporaryFiles));
    if (removed.orphanPages > 0)
        m_engine->logLine(
            u"Start-up clean-up removed page files that no WebBox record names: %1"_s.arg(removed.orphanPages));
    Q_EMIT leftoversRemoved();
}

void ServerCore::reloadSettings()
{
    auto store = paths::openSettings();
    m_engine->setSettings(settings::load(*store, *m_dialUp));
    // What could be read is used; the user learns that the rest was lost.
    if (const QString damage = settings::damage(*store); !damage.isEmpty())
        m_engine->logLine(
            u"ERROR The settings file \"%1\" could not be read whole (%2)."_s.arg(store->fileName(), damage));
    m_scheduler->load(m_engine->settings().scheduleRows);
    Q_EMIT settingsReloaded();
}

void ServerCore::reloadLists()
{
    auto store = paths::openSettings();
    m_engine->setKnownLists(loadWebBoxesList(*store, m_engine->settings().dataDir).names);
}

void ServerCore::onDialRequested()
{
    // The link's "DUN": only when no dialling is going on and no connection is up.
    if (!m_dialer->dialling() && !m_dialer->dialled())
        m_dialer->dial();
}

bool ServerCore::abort()
{
    const Settings &s = m_engine->settings();
    // What the connection was before Abort hangs it up decides about the run: a run on a
    // connection the server dialled is aborted together with the hang-up, not left going
    // without a connection.
    const bool wasDialling = m_dialer->dialling();
    const bool wasUp = m_dialer->dialled();
    m_dialer->abortDialling();
    if (!s.dialUpEnabled || wasUp || (!wasDialling && m_engine->transferActive()))
        return m_engine->abortTransfers();
    return true;
}

} // namespace pw::server
