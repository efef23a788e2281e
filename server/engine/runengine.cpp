/*
 * Drives a run of URL lists. A request is admitted, held while reports are mailed, or sent through
 * dial-up first, and queueNow loads the admitted list into the queue and starts the slots. Each
 * slot asks handOut for its next page and gives its outcome to pageDone, which passes it to the
 * list write-back and the run record. When the last slot ends, completeRunIfIdle saves everything,
 * may mail the reports, and finishRun resets the run. m_transferActive, m_acceptingWork, m_mailing
 * and m_closing are the shared flags that gate every step.
 */
#include "runengine.h"

#include "captionfit.h"
#include "reportmailer.h"
#include "soundeffectplayer.h"

#include "store/actionlog.h"
#include "store/clock.h"
#include "store/datetimetext.h"
#include "store/linkframing.h"
#include "store/pagerules.h"
#include "store/paths.h"
#include "store/webboxeslist.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

QString quoted(const QString &name)
{
    return u"\""_s + name + u"\""_s;
}

} // namespace

RunEngine::RunEngine(ClientLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_record(new RunRecord(link, this))
    , m_lists(new ListWriteBack(link, this))
    , m_slots(new SlotPool(*this, m_http, this))
{
    // One logger for the record and the list write-back, so their messages get the same timestamp,
    // log file and actionLogged signal as the engine's own.
    const auto logger = [this](const QString &message) { logLine(message); };
    m_record->setLogger(logger);
    m_lists->setLogger(logger);
    m_lists->setDataDirectory(dataDirectory());
    connect(m_record, &RunRecord::countersChanged, this, &RunEngine::countersChanged);
    m_mailer = new ReportMailer(this);
    // The run ends only here when mail was sent. Held requests are served after finishRun, so they
    // meet an idle engine that accepts work again. While closing, shutdown saves by itself
    // instead.
    connect(m_mailer, &ReportMailer::finished, this, [this](const QStringList &log, int) {
        for (const QString &line : log)
            logLine(line);
        setMailing(false);
        if (m_closing)
            return;
        finishRun();
        serveHeldRequests();
    });
    // The probe gives the bytes free where data lives; queueNow treats a negative answer as
    // unknown and goes on.
    m_freeSpace = [] { return QStorageInfo(paths::dataHome()).bytesAvailable(); };
    m_ownSound = std::make_unique<SoundEffectPlayer>();
    m_sound = m_ownSound.get();
    // Without a QGuiApplication the caption font stays a default-constructed font.
    if (QGuiApplication::instance())
        m_captionFont = QGuiApplication::font();
}

RunEngine::~RunEngine()
{
    // Slots still busy must not report to a dead engine: stop them and let them end
    // while everything they report to is still here.
    m_closing = true;
    // m_closing is set first, so any completeRunIfIdle or mail callback reached while the slots
    // end returns at once.
    m_slots->shutdown();
    delete m_slots;
    m_slots = nullptr;
}

void RunEngine::setSettings(const Settings &settings)
{
    m_settings = settings;
    m_http.setHostLimit(settings.hostLimit);
    m_lists->setDataDirectory(dataDirectory());
}

void RunEngine::setSslConfiguration(const QSslConfiguration &config)
{
    m_http.setCaCertificates(config.caCertificates());
}

QString RunEngine::dataDirectory() const
{
    return m_settings.dataDir.isEmpty() ? paths::dataDir() : m_settings.dataDir;
}

QString RunEngine::reportsDirectory() const
{
    return m_settings.reportsDir.isEmpty() ? paths::reportsDir() : m_settings.reportsDir;
}

SlotSettings RunEngine::slotSettings() const
{
    SlotSettings s;
    s.dataDirectory = dataDirectory();
    s.userAgent = m_settings.userAgent;
    s.proxyServer = m_settings.proxyServer;
    s.proxyPort = m_settings.proxyPort;
    s.proxyUser = m_settings.proxyUser;
    s.proxyPassword = m_settings.proxyPassword;
    bool whole = false;
    // The percentage must be a whole decimal number: "25" gives 25, while "25%" or an empty text
    // gives 0.
    const int percent = m_settings.sizeProtection.toInt(&whole, 10);
    s.sizeProtection = whole ? percent : 0;
    s.reportsEnabled = m_settings.reportsEnabled;
    s.reportUnchanged = m_settings.reportUnchanged;
    s.browser = m_settings.browser;
    s.browserRenders = m_settings.browserRenders;
    return s;
}

QString RunEngine::slotCaption(int slot) const
{
    // Slots are numbered from 1, so slot 1 uses m_fitted[0]. The cached fit is redone only when
    // the status text changed, or when a non-empty text had fitted to nothing.
    auto &[text, fitted] = m_fitted[slot - 1];
    const QString now = m_slots->status(slot);
    if (now != text || (fitted.isEmpty() && !now.isEmpty())) {
        // The metrics are built once, on the first caption that needs fitting.
        if (!m_captionMetrics)
            m_captionMetrics.emplace(m_captionFont);
        text = now;
        fitted = fitCaption(now, *m_captionMetrics);
    }
    return fitted;
}

void RunEngine::setAcceptingWork(bool accepting)
{
    if (m_acceptingWork == accepting)
        return;
    // abortAvailable is compared before and after, so its signal is emitted only when its value
    // actually changes.
    const bool couldAbort = abortAvailable();
    m_acceptingWork = accepting;
    Q_EMIT acceptingWorkChanged(accepting);
    if (abortAvailable() != couldAbort)
        Q_EMIT abortAvailableChanged(abortAvailable());
}

void RunEngine::setMailing(bool mailing)
{
    if (m_mailing == mailing)
        return;
    const bool couldAbort = abortAvailable();
    m_mailing = mailing;
    if (abortAvailable() != couldAbort)
        Q_EMIT abortAvailableChanged(abortAvailable());
}

void RunEngine::serveHeldRequests()
{
    // The list is emptied before it is served: a request that gets held again during serving waits
    // for the next round instead of being served twice.
    const QList<HeldRequest> held = std::exchange(m_heldRequests, {});
    for (const HeldRequest &request : held) {
        if (request.all)
            queueAllLists();
        else
            queueList(request.name);
    }
}

void RunEngine::sendToClient(const QStringList &lines)
{
    if (m_link.isConnected())
        m_link.send(lines);
}

void RunEngine::logLine(const QString &message)
{
    const QString when = datetime::fullText(Clock::currentDateTime());
    appendLogEntry(paths::logFile(), {when, message}); // a failed append loses the entry
    Q_EMIT actionLogged(when, message);
}

// ---- Admission ------------------------------------------------------------------------

QString RunEngine::admissibleList(const QString &requested) const
{
    // The callback tells admissible whether any slot's current work belongs to the given list
    // index.
    return m_queue.admissible(requested, m_knownLists, m_acceptingWork, m_transferActive, [this](int listIndex) {
        bool fetched = false;
        m_slots->forEachWork(
            [&](const SlotWork &work, const SlotSettings &) { fetched = fetched || work.listIndex == listIndex; });
        return fetched;
    });
}

void RunEngine::queueList(const QString &requested)
{
    requestList(requested, false);
}

bool RunEngine::requestList(const QString &requested, bool fromGetAll)
{
    // Returning false tells continueGetAll not to wait for a dial-up answer.
    if (m_mailing) {
        // The run is still mailing its reports: the request waits for its end.
        m_heldRequests.append(HeldRequest{false, requested});
        return false;
    }
    const QString name = admissibleList(requested);
    if (name.isEmpty())
        return false;
    // Without dial-up the list is queued at once; false again means nothing is waiting for a line.
    if (!m_settings.dialUpEnabled) {
        queueNow(name);
        return false;
    }
    if (containsListName(m_waitingForLine, name))
        return false; // asked for already; it is on its way
    m_waitingForLine.append(name);
    // True means afterDial will come later, and a "retrieve all" stops until it does.
    m_dialUp->connectForRun(this, [this, name, fromGetAll](bool connected) { afterDial(name, fromGetAll, connected); });
    return true;
}

void RunEngine::afterDial(const QString &name, bool fromGetAll, bool connected)
{
    // The name is removed case-insensitively before anything else, so a later request for the same
    // list can dial again.
    m_waitingForLine.removeIf([&name](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    // While closing, the answer is dropped and no further list of a "retrieve all" is requested.
    if (m_closing)
        return;
    if (!connected) {
        logLine(u"Unable to establish Dial-Up networking connection for "_s + quoted(name));
        // Without a connection the rest of a "retrieve all" would fail the same way.
        if (fromGetAll)
            m_getAllPending.clear();
    } else if (m_mailing) {
        m_heldRequests.append(HeldRequest{false, name});
    } else {
        // The run may have moved on while the line was dialled: ask again.
        const QString again = admissibleList(name);
        if (!again.isEmpty())
            queueNow(again);
    }
    // Only the request that belonged to a "retrieve all" resumes it, with the next pending list.
    if (fromGetAll) {
        m_getAllWaiting = false;
        continueGetAll();
    }
}

void RunEngine::queueAllLists()
{
    if (m_mailing) {
        m_heldRequests.append(HeldRequest{true, {}}); // the known lists are taken when it is served
        return;
    }
    if (!m_settings.dialUpEnabled) {
        for (const QString &name : QStringList(m_knownLists))
            queueList(name);
        return;
    }
    // With dial-up each list waits for the line in turn. A second "retrieve all" meanwhile
    // would only repeat the lists already on their way.
    if (m_getAllWaiting || !m_getAllPending.isEmpty())
        return;
    m_getAllPending = m_knownLists;
    continueGetAll();
}

void RunEngine::continueGetAll()
{
    // Each request that returns false moves on to the next list at once, and a true one stops the
    // loop until afterDial. For example, with lists A, B and C, A dials and the loop stops;
    // afterDial for A clears the flag, and B is requested next.
    while (!m_getAllWaiting && !m_getAllPending.isEmpty())
        m_getAllWaiting = requestList(m_getAllPending.takeFirst(), true);
}

// ---- Queueing -------------------------------------------------------------------------

void RunEngine::queueNow(const QString &name)
{
    if (m_freeSpace) {
        const qint64 free = m_freeSpace();
        // A negative free count is taken as unknown, so only a known shortage refuses the list.
        if (free >= 0 && free < kMinimumFreeBytes) {
            logLine(u"ERROR Pagewarden cannot run due to low disk space."_s);
            return;
        }
    }

    Q_EMIT trayHintChanged(tr("Pagewarden Data Transfer Active"));
    setBusy(true);
    // Only the first list of a run begins it; later lists join the active run and its counters.
    if (!m_transferActive)
        m_record->beginRun();

    if (!QFile::exists(paths::urlListFile(dataDirectory(), name))) {
        logLine(u"ERROR (Not Found) retrieval executed on "_s + quoted(name));
        // If a run is already active, the hint it set stays as it is.
        if (!m_transferActive) // nothing runs, whatever the hint said a moment ago
            Q_EMIT trayHintChanged(tr("Pagewarden Idle."));
        setBusy(false);
        return;
    }

    const bool wasActive = m_transferActive;
    m_transferActive = true;
    // The signal is emitted only on the change from idle to active, not for each list added to a
    // run.
    if (!wasActive)
        Q_EMIT transferActiveChanged(true);
    sendToClient({link::stateLine(link::kTransferActive, true)});
    Q_EMIT statusPanelChanged(0, tr("Pagewarden Data Transfer Active."));

    // While this is false, handOut gives no page, so no slot takes work while the list is being
    // loaded.
    setAcceptingWork(false);
    loadList(name);
    // For example, a count of 0 becomes 1, and any count above kSlotCount becomes kSlotCount.
    const int threads = std::clamp(m_settings.threadCount, 1, kSlotCount);
    const SlotSettings settings = slotSettings();
    for (int slot = 1; slot <= threads; ++slot)
        m_slots->start(slot, settings);
    setBusy(false);
    setAcceptingWork(true);
}

void RunEngine::loadList(const QString &name)
{
    const QString dataDir = dataDirectory();
    ensureFolder(paths::urlListFolder(dataDir, name));
    const UrlListRead read = readUrlList(paths::urlListFile(dataDir, name), ReaderSide::Server);
    if (read.status == UrlListRead::Missing) {
        logLine(u"ERROR (not found) loading "_s + quoted(name));
        return;
    }
    // A list that is too large or failed to read is logged, but the entries that were read are
    // still queued.
    if (read.status == UrlListRead::TooLarge || read.status == UrlListRead::Failed)
        logLine(name + u' ' + read.error);
    if (!read.damage.isEmpty()) {
        logLine(u"%1 The URL List file \"%2\" could not be read whole (%3): %4 entries were read."_s.arg(
            name, paths::urlListFile(dataDir, name), read.damage, QString::number(read.entries.size())));
    }

    // A list already loaded in this run keeps its index, and only its report restarts; a new list
    // is added to the queue, the write-back and the record under the same index.
    int index = m_queue.listIndex(name);
    if (index < 0) {
        index = m_queue.addLoaded(name);
        m_lists->addList(name, read.entries);
        m_record->addList(name, dataDir);
    } else {
        m_record->restartReport(index);
    }
    m_queue.enqueue(index, read.entries);
    if (read.status == UrlListRead::DeadRecord)
        logLine(u"URL List read error "_s + quoted(name));
    logInvalidRules(name, read.entries);
    m_record->addQueued(name, int(read.entries.size()));
    m_record->updateProgress();
}

QString RunEngine::listsInFlight(const SlotWork *except)
{
    QList<std::pair<int, QString>> lists;
    m_slots->forEachPageInHand([&](SlotWork &w) {
        // The page just finished is left out, so a list counts as in flight only while another
        // slot still holds one of its pages.
        if (&w == except || w.listName.isEmpty())
            return;
        const std::pair<int, QString> list{w.listIndex, w.listName};
        if (!lists.contains(list))
            lists.append(list);
    });
    std::sort(lists.begin(), lists.end()); // in the order they were queued
    QStringList names;
    for (const auto &list : std::as_const(lists))
        names.append(list.second);
    return names.join(u", "_s);
}

void RunEngine::logInvalidRules(const QString &listName, const QList<UrlEntry> &entries)
{
    // A rule that is not valid takes no part in the judgement; the user hears of it once
    // per run, not once per page.
    for (const UrlEntry &e : entries) {
        const PageRules rules = PageRules::of(e);
        for (const PageRules::Problem &problem : rules.validate()) {
            QString what;
            switch (problem.kind) {
            case PageRules::Problem::Kind::IgnorePattern:
                what = u" Ignore pattern is not valid: "_s;
                break;
            case PageRules::Problem::Kind::AlertPattern:
                what = u" Alert pattern is not valid: "_s;
                break;
            case PageRules::Problem::Kind::AlertRule:
                what = u" Alert rule is not valid: "_s;
                break;
            case PageRules::Problem::Kind::IncludeSelector:
            case PageRules::Problem::Kind::ExcludeSelector:
                break; // a selector that is not valid fails its page, which logs it
            }
            const bool alertRule = problem.kind == PageRules::Problem::Kind::AlertPattern
                                   || problem.kind == PageRules::Problem::Kind::AlertRule;
            // Selector problems are never logged here, and alert problems only when the rules
            // judge the page by its text.
            if (what.isEmpty() || (alertRule && !rules.byText()))
                continue;
            // The key holds the list name, so the same bad rule in two lists is logged once for
            // each list. The set is cleared in finishRun.
            const QString key = listName + u'\n' + what + problem.text;
            if (!m_invalidRulesLogged.contains(key)) {
                m_invalidRulesLogged.insert(key);
                logLine(listName + what + problem.text);
            }
        }
    }
}

// ---- The slots' side -------------------------------------------------------------------

bool RunEngine::handOut(int slot, SlotWork &work)
{
    Q_UNUSED(slot);
    // The flags are reset before any refusal, so a slot that gets no page keeps no stale list
    // flags.
    work.reportDue = false;
    work.listDrained = false;
    if (!m_acceptingWork)
        return false;
    std::optional<RunQueue::Next> next = m_queue.takeNext();
    if (!next)
        return false;
    work.listName = next->listName;
    work.listIndex = next->listIndex;
    work.page = QueuedPage::from(next->entry);
    // The progress list is recomputed with this slot's new page included.
    m_record->setProgressList(listsInFlight(nullptr)); // told with the next progress line
    m_record->takeFromQueue();
    if (next->drained) {
        // Whichever slot on the list finishes last writes the list's values and report.
        m_slots->forEachWork([&](SlotWork &other, const SlotSettings &settings) {
            if (other.listIndex == work.listIndex) {
                other.listDrained = true;
                if (settings.reportsEnabled)
                    other.reportDue = true;
            }
        });
    }
    return true;
}

void RunEngine::pageDone(int slot, SlotWork &work, PageResult &&result)
{
    for (const QString &message : result.log)
        logLine(work.listName + u' ' + message);
    // These messages are compared as whole lines, list name included, and each is logged once
    // until finishRun clears the set.
    for (const QString &message : result.logOncePerRun) {
        const QString line = work.listName + u' ' + message;
        if (!m_loggedThisRun.contains(line)) {
            m_loggedThisRun.insert(line);
            logLine(line);
        }
    }
    if (result.count)
        m_record->count(*result.count);
    if (!result.reportLine.isEmpty())
        m_record->addReportLine(work.listIndex, result.reportLine);
    const QString &url = work.page.url;
    const FetchResult &head = work.head;
    // Nothing of an accepted page reaches the list or the client once an abort began.
    if (result.accepted && !m_slots->stopRequested(slot)) {
        m_lists->acceptPage(work.listIndex, url, head.lastModified.value_or(QString()), head.bytesReceived, head.etag,
                            true);
        m_lists->scheduleSave(work.listIndex);
        const QStringList &l = result.webBoxLines;
        // The block is sent only when all inbox lines are present; the eighth line is read as a
        // flag that is true only when it is exactly "TRUE".
        if (l.size() >= link::kInboxBodyLines)
            m_lists->tellInbox(work.listIndex,
                               link::inboxUpdateBlock({l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7] == u"TRUE"_s}));
    }
    // A new ETag is kept even for a page that was not accepted.
    if (result.newEtag)
        m_lists->keepEtag(work.listIndex, url, head.etag);

    // The seventh inbox line is passed as the stored page, or an empty text when the lines are too
    // few.
    const QString storedPage = result.webBoxLines.size() >= link::kInboxBodyLines ? result.webBoxLines[6] : QString();
    m_record->recordPage(work.listIndex, url, result.outcome, result.failure, storedPage, m_settings.failingAfterRuns,
                         m_slots->settings(slot).reportsEnabled);
    // The list's last page is done: its file gets the values now, not a second later, and
    // the client hears at once that the list is through.
    const bool listDone = work.listDrained && !m_slots->otherOnList(slot, work.listIndex) && work.listIndex >= 0
                          && work.listIndex < m_lists->count();
    // The progress names the lists whose pages are being fetched, not a list that is done.
    const QString fetching = listsInFlight(&work);
    m_record->setProgressList(fetching.isEmpty() ? work.listName : fetching);
    m_record->pageChecked(listDone);
    if (listDone) {
        m_lists->saveNow(work.listIndex);
        m_record->saveStatus(work.listIndex, dataDirectory(), m_lists->entries(work.listIndex));
    }
    // Cleared so the slot's next page, which may come from another list, does not look like the
    // end of this one.
    work.listDrained = false;
    if (work.reportDue)
        processReports(slot, work);
}

void RunEngine::processReports(int slot, SlotWork &work)
{
    // A list is selected by its own name or by the entry that selects every list. Only the last
    // slot on the list writes its report.
    const bool selected = containsListName(m_settings.reportLists, work.listName)
                          || m_settings.reportLists.contains(QString::fromLatin1(kAllWebBoxes));
    if (selected && !m_slots->otherOnList(slot, work.listIndex)) {
        m_slots->show(slot, tr("Processing Reports..."));
        m_record->writeReport(work.listIndex, reportsDirectory());
    }
    // Setting the index to -1 stops this slot from counting as still on the list when the others
    // check otherOnList.
    work.listIndex = -1;
}

void RunEngine::slotEnded(int slot)
{
    Q_UNUSED(slot);
    // Each slot's end is a chance to close the run; completeRunIfIdle decides whether it is the
    // last.
    completeRunIfIdle();
}

// ---- Abort and end of run -------------------------------------------------------------

bool RunEngine::abortTransfers()
{
    // Returns false when no run is active, and nothing is stopped.
    if (!m_transferActive)
        return false;
    sendToClient({link::stateLine(link::kAborting, true)});
    setBusy(true);
    setAcceptingWork(false);
    Q_EMIT schedulerEnabledChanged(false);
    m_slots->stopSlowWatch();
    m_mailer->cancel(); // an aborted run mails nothing more
    // Every slot is stopped, not only the ones this run started.
    for (int slot = 1; slot <= kSlotCount; ++slot)
        m_slots->stop(slot);
    setBusy(false);
    // Nothing may be running already (a list was only being loaded): end the run now.
    if (!m_slots->anyActive())
        completeRunIfIdle();
    return true;
}

void RunEngine::shutdown()
{
    const bool wasActive = m_transferActive;
    m_closing = true;
    // Events are processed in 20 ms steps until every slot has ended. completeRunIfIdle returns
    // early because m_closing is set, so the run is saved by saveAll below.
    if (wasActive) {
        abortTransfers();
        while (m_slots->anyActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    m_mailer->cancel();
    // The cancelled mail is waited for as well, so its finished handler runs while the engine
    // still exists and returns early because of m_closing.
    while (m_mailer->busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    saveAll();
    m_getAllPending.clear();
    m_dialUp->hangUpForClose();
    // The hang-up must be done before the program ends, but a dial-up layer that does not
    // answer must not keep it from ending.
    QDeadlineTimer deadline(kDialUpCloseWaitMs);
    while (m_dialUp->isBusy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    m_transferActive = false;
}

void RunEngine::saveAll()
{
    m_lists->saveAll();
    for (int i = 0; i < m_lists->count(); ++i)
        m_record->saveStatus(i, dataDirectory(), m_lists->entries(i));
}

void RunEngine::completeRunIfIdle()
{
    // The run completes only when nothing is closing, no slot is active, a run is active and no
    // mail is under way.
    if (m_closing || m_slots->anyActive() || !m_transferActive || m_mailer->busy())
        return;
    // The run's last values reach their files, and the client hears of them, before the
    // mail and the end-of-run lines.
    saveAll();
    // An aborted run sets m_acceptingWork to false, so it mails nothing; the same false also keeps
    // a second call from mailing again.
    if (m_settings.mailReports && m_acceptingWork && !m_settings.reportLists.isEmpty()) {
        Q_EMIT statusPanelChanged(0, tr("E-Mailing Reports."));
        setAcceptingWork(false); // the run is still ending: requests wait for its end
        // When the mail could not start, the run finishes right away.
        if (mailReports())
            return; // the end of the run goes on when the mail is done
    }
    finishRun();
}

bool RunEngine::mailReports()
{
    if (m_settings.recipientAddress.isEmpty()) {
        logLine(u"No recipient mailed because no address given for confirmation."_s);
        return false;
    }
    if (m_settings.smtpServer.isEmpty()) {
        logLine(u"No SMTP server specified: confirmations cannot be mailed."_s);
        return false;
    }
    QList<MailReport> reports;
    for (ListReport &report : m_record->takeReports())
        reports.append({report.listName, report.lines});
    // Mailing is set before the mailer starts, so every request from now until its end is held.
    setMailing(true);
    m_mailer->start(
        {m_settings.smtpServer, m_settings.senderAddress, m_settings.recipientAddress, m_settings.mailEmptyReports},
        reports, Clock::currentDateTime());
    return true;
}

void RunEngine::finishRun()
{
    // The list values are saved before the queue, lists and record are cleared below.
    saveAll();
    // The client's last progress line of the run is where the run stopped.
    m_record->flushProgress();
    m_transferActive = false;
    setAcceptingWork(false);
    // The engine shows itself busy and aborting while the run's state is reset; both are turned
    // off again at the end.
    setBusy(true);
    sendToClient({link::stateLine(link::kAborting, true)});

    // Reloads that were asked for during the run are done now, after the run's values are saved.
    if (m_listReloadDue) {
        m_listReloadDue = false;
        if (m_reloadLists)
            m_reloadLists();
    }
    if (m_settingsReloadDue) {
        m_settingsReloadDue = false;
        if (m_reloadSettings)
            m_reloadSettings();
    }
    Q_EMIT statusPanelChanged(0, tr("Pagewarden Idle."));
    Q_EMIT statusPanelChanged(1, QString());
    Q_EMIT trayHintChanged(tr("Pagewarden Idle."));

    m_queue.clear();
    m_lists->clear();
    m_record->endRun();
    m_invalidRulesLogged.clear();
    m_loggedThisRun.clear();
    const Counters c = m_record->counters();

    // A connected client gets the counters. With no client, a run that changed pages leaves the
    // new-retrieve flag in the stored settings instead.
    if (m_link.isConnected()) {
        m_link.send({link::transferInfoLine(c.completed, c.modified, c.unchanged, c.errors)});
    } else if (c.modified > 0) {
        auto store = paths::openSettings();
        store->beginGroup(u"Defaults"_s);
        settings::writeFlag(*store, settings::kNewRetrieve, true, settings::FlagTest::IsTrue);
        store->endGroup();
    }
    sendToClient({link::stateLine(link::kTransferActive, false)});
    Q_EMIT transferActiveChanged(false);

    if (m_settings.dialUpEnabled && m_settings.disconnectDialUp)
        m_dialUp->hangUpAfterRun();
    // The sound plays only when pages changed and the sound file exists.
    if (m_settings.useSoundEffect && c.modified > 0 && QFile::exists(m_settings.soundEffect) && m_sound)
        m_sound->play(m_settings.soundEffect);

    // Work, the scheduler and the idle state come back only after everything above is done, so a
    // request served from here on starts a new run.
    setAcceptingWork(true);
    Q_EMIT schedulerEnabledChanged(true);
    setBusy(false);
    sendToClient({link::stateLine(link::kAborting, false)});
    Q_EMIT runFinished();
}

void RunEngine::requestListReload()
{
    // During a run the reload only waits; finishRun does it once the run's values are saved.
    if (m_transferActive) {
        m_listReloadDue = true;
        return;
    }
    if (m_reloadLists)
        m_reloadLists();
}

void RunEngine::requestSettingsReload()
{
    if (m_transferActive) {
        m_settingsReloadDue = true;
        return;
    }
    if (m_reloadSettings)
        m_reloadSettings();
}

} // namespace pw::server
