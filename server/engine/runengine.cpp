#include "runengine.h"

#include "judge/comparisontext.h"

#include "captionfit.h"
#include "listfiles.h"
#include "reportmailer.h"
#include "slottransfer.h"
#include "soundeffectplayer.h"

#include "store/actionlog.h"
#include "store/clock.h"
#include "store/datetimetext.h"
#include "store/linkframing.h"
#include "store/passwordcipher.h"
#include "store/paths.h"
#include "store/reports.h"
#include "store/webbox.h"
#include "store/webboxeslist.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSet>
#include <QStorageInfo>

#include <limits>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

const QString kIdle = u"Idle"_s;

QString quoted(const QString &name)
{
    return u"\""_s + name + u"\""_s;
}

} // namespace

RunEngine::RunEngine(ClientLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    qRegisterMetaType<pw::server::Counters>();
    for (RetrievalSlot &slot : m_slots) {
        slot.http = new SlotTransfer(m_http, this);
        const int number = int(&slot - m_slots.data()) + 1;
        connect(slot.http, &SlotTransfer::progress, this, [this, number](qint64 bytes) {
            // DocData: the running byte count in the slot's caption.
            RetrievalSlot &s = m_slots[number - 1];
            if (s.thread && !s.thread->stopRequested())
                setCaption(number, QString::number(bytes) + u" Bytes received on "_s + s.thread->current.url);
        });
    }
    m_mailer = new ReportMailer(this);
    connect(m_mailer, &ReportMailer::finished, this, [this](const QStringList &log, int) {
        for (const QString &line : log)
            logLine(line);
        setMailing(false);
        if (m_closing)
            return;
        finishRun();
        serveHeldRequests();
    });
    m_freeSpace = [] { return QStorageInfo(paths::dataHome()).bytesAvailable(); };
    m_ownSound = std::make_unique<SoundEffectPlayer>();
    m_sound = m_ownSound.get();
    for (QTimer *timer : {&m_tooLongTimer, &m_slowTimer}) {
        timer->setInterval(1000);
        timer->setSingleShot(true); // each tick re-arms itself when its work is done
    }
    connect(&m_tooLongTimer, &QTimer::timeout, this, &RunEngine::watchTooLong);
    connect(&m_slowTimer, &QTimer::timeout, this, &RunEngine::watchSlowTransfer);
    // A client needs no more than a few progress lines a second; the timer runs only
    // while lines keep coming, so an idle server does not wake for it.
    m_progressTimer.setInterval(250);
    m_progressTimer.setSingleShot(true);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_progressPending)
            sendProgress();
    });
    if (QGuiApplication::instance())
        m_captionFont = QGuiApplication::font();
}

RunEngine::~RunEngine()
{
    // Threads still running must not call into a dead engine: stop them and let their
    // blocking calls through until they end.
    m_closing = true;
    for (RetrievalSlot &slot : m_slots) {
        if (slot.thread) {
            slot.thread->requestStop();
            slot.http->abort();
        }
    }
    for (RetrievalSlot &slot : m_slots) {
        if (!slot.thread)
            continue;
        while (!slot.thread->wait(10))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        delete slot.thread;
        slot.thread = nullptr;
    }
}

void RunEngine::setSslConfiguration(const QSslConfiguration &config)
{
    m_http.setCaCertificates(config.caCertificates());
}

void RunEngine::setMaxBodyBytes(qint64 bytes)
{
    for (RetrievalSlot &slot : m_slots)
        slot.http->setMaxBodyBytes(bytes);
}

void RunEngine::setWatchInterval(int ms)
{
    m_tooLongTimer.setInterval(ms);
    m_slowTimer.setInterval(ms);
}

QString RunEngine::dataDirectory() const
{
    return m_settings.dataDir.isEmpty() ? paths::dataDir() : m_settings.dataDir;
}

bool RunEngine::anySlotActive() const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [](const RetrievalSlot &s) { return s.active; });
}

void RunEngine::setCaption(int slot, const QString &caption)
{
    m_slots[slot - 1].caption = caption;
    Q_EMIT slotCaptionChanged(slot, caption);
}

void RunEngine::setCounters(const Counters &counters)
{
    m_counters = counters;
    Q_EMIT countersChanged(m_counters);
}

void RunEngine::setAcceptingWork(bool accepting)
{
    if (m_acceptingWork == accepting)
        return;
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
    const QList<HeldRequest> held = std::exchange(m_heldRequests, {});
    for (const HeldRequest &request : held) {
        if (request.all)
            queueAllLists();
        else
            queueList(request.name);
    }
}

void RunEngine::setBusy(bool busy)
{
    Q_EMIT busyChanged(busy);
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

// ---- Queueing -------------------------------------------------------------------------

QString RunEngine::admissibleList(const QString &requested) const
{
    const QString name = storedListName(m_knownLists, requested);
    if (name.isEmpty() || !m_acceptingWork)
        return {};
    if (m_transferActive) {
        for (const QueueEntry &entry : m_queue) {
            if (entry.listName.compare(name, Qt::CaseInsensitive) == 0)
                return {};
        }
        for (const RetrievalSlot &slot : m_slots) {
            if (slot.active && slot.thread && slot.thread->listIndex >= 0
                && slot.thread->listIndex < m_loadedLists.size()
                && m_loadedLists[slot.thread->listIndex].name.compare(name, Qt::CaseInsensitive) == 0)
                return {};
        }
    }
    return name;
}

void RunEngine::queueList(const QString &requested)
{
    requestList(requested, false);
}

bool RunEngine::requestList(const QString &requested, bool fromGetAll)
{
    if (m_mailing) {
        // The run is still mailing its reports: the request waits for its end.
        m_heldRequests.append(HeldRequest{false, requested});
        return false;
    }
    const QString name = admissibleList(requested);
    if (name.isEmpty())
        return false;
    if (!m_settings.dialUpEnabled) {
        queueNow(name);
        return false;
    }
    if (containsListName(m_waitingForLine, name))
        return false; // asked for already; it is on its way
    m_waitingForLine.append(name);
    m_dialUp->connectForRun(this, [this, name, fromGetAll](bool connected) { afterDial(name, fromGetAll, connected); });
    return true;
}

void RunEngine::afterDial(const QString &name, bool fromGetAll, bool connected)
{
    m_waitingForLine.removeIf([&name](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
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
    if (fromGetAll) {
        m_getAllWaiting = false;
        continueGetAll();
    }
}

void RunEngine::queueNow(const QString &name)
{
    if (m_freeSpace) {
        const qint64 free = m_freeSpace();
        if (free >= 0 && free < kMinimumFreeBytes) {
            logLine(u"ERROR Pagewarden cannot run due to low disk space."_s);
            return;
        }
    }

    Q_EMIT trayHintChanged(u"Pagewarden Data Transfer Active"_s);
    setBusy(true);
    if (!m_transferActive) {
        setCounters({});
        m_newlyFailing.clear();
        m_progress = {};
    }

    const QString dataDir = dataDirectory();
    if (!QFile::exists(paths::urlListFile(dataDir, name))) {
        logLine(u"ERROR (Not Found) retrieval executed on "_s + quoted(name));
        if (!m_transferActive) // nothing runs, whatever the hint said a moment ago
            Q_EMIT trayHintChanged(u"Pagewarden Idle."_s);
        setBusy(false);
        return;
    }

    const bool wasActive = m_transferActive;
    m_transferActive = true;
    if (!wasActive)
        Q_EMIT transferActiveChanged(true);
    sendToClient({link::stateLine(link::kTransferActive, true)});
    Q_EMIT statusPanelChanged(0, u"Pagewarden Data Transfer Active."_s);

    setAcceptingWork(false);
    loadList(name);
    const int threads = std::clamp(m_settings.threadCount, 1, kSlotCount);
    for (int slot = 1; slot <= threads; ++slot)
        startSlot(slot);
    setBusy(false);
    setAcceptingWork(true);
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
    while (!m_getAllWaiting && !m_getAllPending.isEmpty())
        m_getAllWaiting = requestList(m_getAllPending.takeFirst(), true);
}

bool RunEngine::loadList(const QString &name)
{
    const QString dataDir = dataDirectory();
    ensureFolder(paths::urlListFolder(dataDir, name));
    const UrlListRead read = readUrlList(paths::urlListFile(dataDir, name), ReaderSide::Server);
    if (read.status == UrlListRead::Missing) {
        logLine(u"ERROR (not found) loading "_s + quoted(name));
        return false;
    }
    if (read.status == UrlListRead::TooLarge || read.status == UrlListRead::Failed)
        logLine(name + u' ' + read.error);
    if (!read.damage.isEmpty()) {
        logLine(u"%1 The URL List file \"%2\" could not be read whole (%3): %4 entries were read."_s.arg(
            name, paths::urlListFile(dataDir, name), read.damage, QString::number(read.entries.size())));
    }

    qsizetype index = -1;
    for (qsizetype i = 0; i < m_loadedLists.size(); ++i) {
        if (m_loadedLists[i].name.compare(name, Qt::CaseInsensitive) == 0)
            index = i;
    }
    const bool loadedBefore = index >= 0;
    if (!loadedBefore) {
        m_loadedLists.append(LoadedList{.name = name});
        index = m_loadedLists.size() - 1;
    } else {
        m_loadedLists[index].reportLines.clear();
        m_loadedLists[index].failedLines.clear();
    }
    QueueEntry entry{name, read.entries};
    if (!loadedBefore) {
        LoadedList &list = m_loadedLists[index];
        list.entries = read.entries;
        list.firstEntryOfUrl.reserve(list.entries.size());
        for (qsizetype i = 0; i < list.entries.size(); ++i) {
            const QString key = list.entries[i][UrlEntry::Url].toCaseFolded();
            if (!list.firstEntryOfUrl.contains(key))
                list.firstEntryOfUrl.insert(key, i);
        }
        list.status = readPageStatus(pageStatusFile(dataDir, name));
    }
    if (read.status == UrlListRead::DeadRecord)
        logLine(u"URL List read error "_s + quoted(name));
    // A pattern that is not valid takes no part in the judgement; the user hears of it
    // once per run, not once per page.
    for (const UrlEntry &e : read.entries) {
        for (const QString &pattern : IgnoreRules::from(e.extensionValues(kIgnoreTextKey)).invalid) {
            if (!m_invalidPatternsLogged.contains(name + u'\n' + pattern)) {
                m_invalidPatternsLogged.insert(name + u'\n' + pattern);
                logLine(name + u" Ignore pattern is not valid: "_s + pattern);
            }
        }
    }
    Counters c = m_counters;
    c.queue += int(entry.pending.size());
    m_progress.queued += int(entry.pending.size());
    if (m_progress.listName.isEmpty())
        m_progress.listName = name;
    m_queue.append(std::move(entry));
    setCounters(c);
    updateProgress();
    return true;
}

void RunEngine::startSlot(int number)
{
    RetrievalSlot &slot = m_slots[number - 1];
    if (slot.active || slot.stopping)
        return;
    if (slot.thread) { // the previous thread has ended; its slot was freed
        slot.thread->wait();
        delete slot.thread;
        slot.thread = nullptr;
    }
    slot.active = true;
    slot.stopping = false;

    ThreadSettings ts;
    ts.slot = number;
    ts.dataDirectory = dataDirectory();
    ts.userAgent = m_settings.userAgent;
    ts.proxyServer = m_settings.proxyServer;
    ts.proxyPort = m_settings.proxyPort;
    ts.proxyUser = m_settings.proxyUser;
    ts.proxyPassword = m_settings.proxyPassword;
    ts.sizeProtection = m_settings.sizeProtection;
    ts.reportsEnabled = m_settings.reportsEnabled;
    ts.reportUnchanged = m_settings.reportUnchanged;

    auto *thread = new TranThread(*this, ts);
    slot.thread = thread;
    connect(thread, &QThread::finished, this, [this, number] { slotFinished(number); });
    thread->start(QThread::IdlePriority);
    if (!m_tooLongTimer.isActive())
        m_tooLongTimer.start();
    if (!m_slowTimer.isActive())
        m_slowTimer.start();
}

// ---- Operations for the threads -----------------------------------------------------

int RunEngine::slotOf(const TranThread &thread) const
{
    return thread.settings().slot;
}

LoadedList *RunEngine::listOf(const TranThread &thread)
{
    if (thread.listIndex < 0 || thread.listIndex >= m_loadedLists.size())
        return nullptr;
    return &m_loadedLists[thread.listIndex];
}

bool RunEngine::otherThreadOnList(const TranThread &thread) const
{
    for (const RetrievalSlot &slot : m_slots) {
        if (slot.active && slot.thread && slot.thread != &thread && slot.thread->listIndex == thread.listIndex)
            return true;
    }
    return false;
}

void RunEngine::dequeueUrl(TranThread &thread)
{
    thread.reportDue = false;
    thread.listDrained = false;
    thread.hasUrl = false;
    while (!m_queue.isEmpty() && !thread.stopRequested() && m_acceptingWork) {
        QueueEntry &entry = m_queue.first();
        thread.listName = entry.listName;
        thread.listIndex = -1;
        for (qsizetype i = 0; i < m_loadedLists.size(); ++i) {
            if (m_loadedLists[i].name.compare(entry.listName, Qt::CaseInsensitive) == 0)
                thread.listIndex = int(i);
        }
        // A list without (more) records gives its place to the next one in the queue.
        if (entry.pending.isEmpty()) {
            m_queue.removeFirst();
            continue;
        }
        thread.current = CurrentUrl::from(entry.pending.takeFirst());
        thread.hasUrl = true;
        m_progress.listName = entry.listName; // told with the next progress line
        Counters c = m_counters;
        c.queue = std::max(0, c.queue - 1);
        setCounters(c);
        if (entry.pending.isEmpty()) {
            m_queue.removeFirst();
            for (const RetrievalSlot &slot : m_slots) {
                if (slot.active && slot.thread && slot.thread->listIndex == thread.listIndex) {
                    slot.thread->listDrained = true;
                    if (thread.settings().reportsEnabled)
                        slot.thread->reportDue = true;
                }
            }
            thread.listDrained = true;
            if (thread.settings().reportsEnabled)
                thread.reportDue = true;
        }
        return;
    }
}

void RunEngine::beginTransfer(TranThread &thread)
{
    const int number = slotOf(thread);
    RetrievalSlot &slot = m_slots[number - 1];
    slot.tooLongTicks = 0; // resetthreadtimer
    slot.slowTicks = 0;
    slot.lastByteSample = 0;
    thread.transferInProgress = true;
    if (thread.stopRequested()) {
        // The abort came between handing out the URL and its request: no request now.
        thread.transfer = TransferResult();
        thread.transfer.errorText = transferErrorText(404, u"Connection aborted"_s);
        thread.transferInProgress = false;
        thread.transferDone.release();
        return;
    }

    const CurrentUrl &u = thread.current;
    TransferRequest request;
    request.url = u.url;
    if (u.storedLastModified != u"*"_s)
        request.ifModifiedSince = u.storedLastModified;
    request.ifNoneMatch = u.storedEtag;
    if (!u.username.isEmpty() && !u.password.isEmpty()) {
        request.username = u.username;
        request.password = PasswordCipher::decipher(u.password).value_or(QString());
    }
    const ThreadSettings &ts = thread.settings();
    request.userAgent = ts.userAgent;
    request.proxyServer = ts.proxyServer;
    request.proxyPort = ts.proxyPort;
    request.proxyUser = ts.proxyUser;
    request.proxyPassword = ts.proxyPassword;

    TranThread *t = &thread;
    slot.http->start(request, &thread.transfer, [t] {
        if (t->transferInProgress.exchange(false) || t->transfer.timedOut)
            t->transferDone.release();
    });
}

void RunEngine::timeOut(RetrievalSlot &slot, const QString &text)
{
    TranThread &thread = *slot.thread;
    thread.message = text;
    logAction(thread);
    thread.transfer.timedOut = true;
    thread.statusText = text;
    showStatus(thread);
    slot.tooLongTicks = 0;
    // Ends the transfer: its finish releases the waiting thread.
    thread.transferInProgress = false;
    slot.http->abort();
}

void RunEngine::watchTooLong()
{
    for (RetrievalSlot &slot : m_slots) {
        // A transfer held back behind others to its host has not started yet.
        if (!slot.active || slot.stopping || !slot.thread || !slot.thread->transferInProgress
            || slot.http->waitingForHost())
            continue;
        ++slot.tooLongTicks;
        const int limit = slot.thread->current.delay;
        if (limit > 0 && slot.tooLongTicks >= limit)
            timeOut(slot, u"Time Out (Too Long) on Retrieval of "_s + slot.thread->current.url);
    }
    if (anySlotActive())
        m_tooLongTimer.start();
}

void RunEngine::watchSlowTransfer()
{
    for (RetrievalSlot &slot : m_slots) {
        if (!slot.active || slot.stopping || !slot.thread || !slot.thread->transferInProgress
            || slot.http->waitingForHost())
            continue;
        ++slot.slowTicks;
        const int period = slot.thread->current.timeOut;
        if (period <= 0 || slot.slowTicks < period)
            continue;
        const qint64 bytes = slot.http->bytesReceived();
        if (bytes == slot.lastByteSample)
            timeOut(slot, u"Time Out (Slow Transfer) on Retrieval of "_s + slot.thread->current.url);
        slot.lastByteSample = bytes;
        slot.slowTicks = 0;
    }
    if (anySlotActive() && m_acceptingWork)
        m_slowTimer.start();
}

void RunEngine::countResult(TranThread &thread, const char *keyword)
{
    Counters c = m_counters;
    const QByteArrayView k(keyword);
    if (k == "DISPRETR") {
        ++c.completed;
    } else if (k == "DISPMOD") {
        ++c.modified;
        thread.counted = true;
    } else if (k == "DISPNCHG") {
        ++c.unchanged;
        thread.counted = true;
    } else if (k == "DISPERR") {
        ++c.errors;
        thread.counted = true;
    } else if (k == "DEQUEUE") {
        if (c.queue > 0)
            --c.queue;
    }
    setCounters(c);
}

void RunEngine::showStatus(TranThread &thread)
{
    if (thread.stopRequested())
        return;
    if (!m_captionMetrics)
        m_captionMetrics.emplace(m_captionFont);
    setCaption(slotOf(thread), fitCaption(thread.statusText, *m_captionMetrics));
}

void RunEngine::logAction(TranThread &thread)
{
    logLine(thread.listName + u' ' + thread.message);
}

void RunEngine::addReportLine(TranThread &thread)
{
    if (LoadedList *list = listOf(thread))
        list->reportLines.append(thread.reportLine);
}

void RunEngine::processReports(TranThread &thread)
{
    const bool selected = containsListName(m_settings.reportLists, thread.listName)
                          || m_settings.reportLists.contains(QString::fromLatin1(kAllWebBoxes));
    if (!selected || otherThreadOnList(thread)) {
        thread.listIndex = -1;
        return;
    }
    thread.statusText = u"Processing Reports..."_s;
    showStatus(thread);
    createReport(thread.listIndex);
    thread.listIndex = -1;
}

void RunEngine::createReport(int listIndex)
{
    if (listIndex < 0 || listIndex >= m_loadedLists.size())
        return;
    const LoadedList &list = m_loadedLists[listIndex];
    const QString when = datetime::fullText(Clock::currentDateTime());
    const QString reportsDir = m_settings.reportsDir.isEmpty() ? paths::reportsDir() : m_settings.reportsDir;
    const auto path = writeReportFile(reportsDir, list.name, when, list.reportLines + list.failedLines);
    if (!path)
        return; // nothing follows a report that could not be written
    appendReportRecord(reportsDir + u"reports.dir"_s, {when, list.name, *path});
    sendToClient(link::reportUpdateBlock({when, list.name, *path}));
}

void RunEngine::updateListEntry(TranThread &thread)
{
    thread.editUpdateLines.clear();
    LoadedList *list = listOf(thread);
    if (!list)
        return;
    const auto found = list->firstEntryOfUrl.constFind(thread.current.url.toCaseFolded());
    if (found == list->firstEntryOfUrl.constEnd())
        return;
    UrlEntry &entry = list->entries[*found];
    const QString lastModified =
        thread.transfer.newLastModified.trimmed().isEmpty() ? u"*"_s : thread.transfer.newLastModified;
    const QString size = QString::number(thread.transfer.bytesReceived);
    thread.editUpdateLines = {thread.listName, thread.current.url, lastModified, size};
    entry[UrlEntry::LastModified] = lastModified;
    entry[UrlEntry::Size] = size;
    // The tag of the page now accepted, or none: a tag of an older page must not be sent.
    const QString etag = thread.transfer.etag;
    if (etag.isEmpty())
        entry.removeExtension(kEtagKey);
    else
        entry.setExtension(kEtagKey, etag);
    list->unsaved.append({entry[UrlEntry::Url], lastModified, size, etag});
}

void RunEngine::updateListEtag(TranThread &thread)
{
    // A page judged unchanged whose server now tags it differently: only the tag moves.
    LoadedList *list = listOf(thread);
    const QString &etag = thread.transfer.etag;
    if (!list || etag.isEmpty() || etag == thread.current.storedEtag)
        return;
    const auto found = list->firstEntryOfUrl.constFind(thread.current.url.toCaseFolded());
    if (found == list->firstEntryOfUrl.constEnd())
        return;
    UrlEntry &entry = list->entries[*found];
    entry.setExtension(kEtagKey, etag);
    list->unsaved.append({entry[UrlEntry::Url], std::nullopt, std::nullopt, etag});
    if (thread.listIndex >= 0 && thread.listIndex < m_loadedLists.size())
        scheduleListSave(thread.listIndex);
}

void RunEngine::sendEditUpdate(TranThread &thread)
{
    LoadedList *list = listOf(thread);
    if (list && thread.editUpdateLines.size() == link::kEditBodyLines && !thread.stopRequested()
        && m_link.isConnected()) {
        // Sent once the values are on disk, by the list's next save.
        const QStringList &l = thread.editUpdateLines;
        list->heldBlocks.append(link::editUpdateBlock({l[0], l[1], l[2], l[3]}));
    }
    thread.editUpdateLines.clear();
}

void RunEngine::saveList(TranThread &thread)
{
    if (thread.listIndex >= 0 && thread.listIndex < m_loadedLists.size())
        scheduleListSave(thread.listIndex);
}

void RunEngine::scheduleListSave(int listIndex)
{
    LoadedList &list = m_loadedLists[listIndex];
    if (list.unsaved.isEmpty() || list.saveScheduled)
        return;
    // Rewriting a big list after every page would cost a whole file per page: write at
    // most once per interval while its pages keep coming.
    const qint64 since = list.sinceSave.isValid() ? list.sinceSave.elapsed() : m_listSaveInterval;
    if (since >= m_listSaveInterval) {
        saveListNow(listIndex);
        return;
    }
    list.saveScheduled = true;
    const QString name = list.name;
    QTimer::singleShot(int(m_listSaveInterval - since), this, [this, name] {
        for (qsizetype i = 0; i < m_loadedLists.size(); ++i) {
            if (m_loadedLists[i].name == name) {
                m_loadedLists[i].saveScheduled = false;
                saveListNow(int(i));
            }
        }
    });
}

void RunEngine::saveListNow(int listIndex)
{
    LoadedList &list = m_loadedLists[listIndex];
    list.sinceSave.start();
    bool saved = true;
    if (!list.unsaved.isEmpty()) {
        const QList<ListValueUpdate> updates = list.unsaved;
        QString error;
        const QString dataDir = dataDirectory();
        saved = saveListUpdates(dataDir, list.name, list.entries, updates, &error);
        if (!saved)
            logLine(list.name + u' ' + error);
        list.unsaved.clear();
    }
    // The client hears now of what is on disk; values that did not get there are not told.
    const QList<QStringList> blocks = std::exchange(list.heldBlocks, {});
    for (const QStringList &block : blocks) {
        if (saved || block.value(0) != QLatin1StringView(link::kBeginEditUpdate))
            sendToClient(block);
    }
}

void RunEngine::saveAllLists()
{
    for (qsizetype i = 0; i < m_loadedLists.size(); ++i) {
        saveListNow(int(i));
        saveListStatus(int(i));
    }
}

void RunEngine::sendInboxUpdate(TranThread &thread)
{
    if (thread.webBoxLines.size() < link::kInboxBodyLines || thread.stopRequested() || !m_link.isConnected())
        return;
    const QStringList &l = thread.webBoxLines;
    QStringList block = link::inboxUpdateBlock({l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7] == u"TRUE"_s});
    // The record is on disk already; it waits only to follow its page's edit block.
    LoadedList *list = listOf(thread);
    if (list && !list->heldBlocks.isEmpty())
        list->heldBlocks.append(std::move(block));
    else
        sendToClient(block);
}

void RunEngine::urlFinished(TranThread &thread)
{
    recordPageStatus(thread);
    ++m_progress.done;
    // The last URL of a list is done: its file gets the values now, not a second later,
    // and the client hears at once that the list is through.
    if (thread.listDrained && !otherThreadOnList(thread) && thread.listIndex >= 0
        && thread.listIndex < m_loadedLists.size()) {
        saveListNow(thread.listIndex);
        saveListStatus(thread.listIndex);
        m_progress.listName = thread.listName;
        sendProgress();
    } else {
        updateProgress();
    }
    thread.listDrained = false;
}

void RunEngine::recordPageStatus(TranThread &thread)
{
    LoadedList *list = listOf(thread);
    if (!list || thread.outcome == PageOutcome::None)
        return;
    const QString &url = thread.current.url;
    PageStatus &status = list->status[url];
    status.url = url;
    status.lastChecked = Clock::currentDateTime();
    switch (thread.outcome) {
    case PageOutcome::New:
    case PageOutcome::Changed:
        status.result = QString::fromLatin1(thread.outcome == PageOutcome::New ? kResultNew : kResultChanged);
        status.lastChanged = status.lastChecked;
        status.failuresInRow = 0;
        break;
    case PageOutcome::Unchanged:
        status.result = QString::fromLatin1(kResultUnchanged);
        status.failuresInRow = 0;
        break;
    case PageOutcome::Failed: {
        const QString reason = thread.failure.isEmpty() ? u"Transfer error/interrupted on "_s + url : thread.failure;
        status.result = reason;
        if (status.failuresInRow < std::numeric_limits<int>::max())
            ++status.failuresInRow;
        // Once per streak: the count passes the setting only once until a success resets it.
        if (status.failuresInRow == std::clamp(m_settings.failingAfterRuns, 1, 100))
            m_newlyFailing.append({list->name, url, reason});
        if (thread.settings().reportsEnabled)
            list->failedLines.append(url + u" (Failed - "_s + reason + u')');
        break;
    }
    case PageOutcome::None:
        break;
    }
    list->statusChanged = true;
}

void RunEngine::saveListStatus(int listIndex)
{
    LoadedList &list = m_loadedLists[listIndex];
    if (!list.statusChanged)
        return;
    list.statusChanged = false;
    // Pages in the list's order; those no longer in the list are left out.
    QList<PageStatus> statuses;
    statuses.reserve(list.entries.size());
    QSet<QString> written;
    for (const UrlEntry &entry : list.entries) {
        const QString &url = entry[UrlEntry::Url];
        const auto found = list.status.constFind(url);
        if (found != list.status.constEnd() && !written.contains(url)) {
            written.insert(url);
            statuses.append(*found);
        }
    }
    QString error;
    if (!writePageStatus(pageStatusFile(dataDirectory(), list.name), statuses, &error)) {
        logLine(list.name + u' ' + error);
        return;
    }
    sendToClient({link::pageStatusLine(list.name)});
}

void RunEngine::updateProgress()
{
    m_progressPending = true;
    if (!m_progressTimer.isActive())
        sendProgress();
}

void RunEngine::sendProgress()
{
    m_progressPending = false;
    sendToClient({link::progressLine(m_progress)});
    m_progressTimer.start();
}

// ---- Abort and end of run -------------------------------------------------------------

bool RunEngine::abortTransfers()
{
    if (!m_transferActive)
        return false;
    sendToClient({link::stateLine(link::kAborting, true)});
    setBusy(true);
    setAcceptingWork(false);
    Q_EMIT schedulerEnabledChanged(false);
    m_slowTimer.stop();
    m_mailer->cancel(); // an aborted run mails nothing more
    for (int slot = 1; slot <= kSlotCount; ++slot)
        notifySlotFinished(slot);
    setBusy(false);
    // Nothing may be running already (a list was only being loaded): end the run now.
    if (!anySlotActive())
        completeRunIfIdle();
    return true;
}

void RunEngine::shutdown()
{
    const bool wasActive = m_transferActive;
    m_closing = true;
    if (wasActive) {
        abortTransfers();
        while (anySlotActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    m_mailer->cancel();
    while (m_mailer->busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    m_tooLongTimer.stop();
    m_slowTimer.stop();
    saveAllLists();
    m_getAllPending.clear();
    m_dialUp->hangUpForClose();
    // The hang-up must be done before the program ends, but a dial-up layer that does not
    // answer must not keep it from ending.
    QDeadlineTimer deadline(kDialUpCloseWaitMs);
    while (m_dialUp->isBusy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    m_transferActive = false;
}

void RunEngine::notifySlotFinished(int number)
{
    RetrievalSlot &slot = m_slots[number - 1];
    if (!slot.active || !slot.thread || slot.thread->stopRequested())
        return;
    slot.thread->requestStop();
    slot.stopping = true;
    slot.http->abort();
    setCaption(number, u"Stopping..."_s);
}

void RunEngine::slotFinished(int number)
{
    RetrievalSlot &slot = m_slots[number - 1];
    setCaption(number, kIdle);
    slot.stopping = false;
    slot.active = false;
    completeRunIfIdle();
}

void RunEngine::completeRunIfIdle()
{
    if (m_closing || anySlotActive() || !m_transferActive || m_mailer->busy())
        return;
    // The run's last values reach their files, and the client hears of them, before the
    // mail and the end-of-run lines.
    saveAllLists();
    if (m_settings.mailReports && m_acceptingWork && !m_settings.reportLists.isEmpty()) {
        Q_EMIT statusPanelChanged(0, u"E-Mailing Reports."_s);
        setAcceptingWork(false); // the run is still ending: requests wait for its end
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
    for (LoadedList &list : m_loadedLists) {
        reports.append({list.name, list.reportLines + list.failedLines});
        list.reportLines.clear();
        list.failedLines.clear();
    }
    setMailing(true);
    m_mailer->start(
        {m_settings.smtpServer, m_settings.senderAddress, m_settings.recipientAddress, m_settings.mailEmptyReports},
        reports, Clock::currentDateTime());
    return true;
}

void RunEngine::finishRun()
{
    saveAllLists();
    // The client's last progress line of the run is where the run stopped.
    if (m_progressPending)
        sendProgress();
    m_progressTimer.stop();
    m_transferActive = false;
    setAcceptingWork(false);
    setBusy(true);
    sendToClient({link::stateLine(link::kAborting, true)});
    m_tooLongTimer.stop();
    m_slowTimer.stop();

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
    Q_EMIT statusPanelChanged(0, u"Pagewarden Idle."_s);
    Q_EMIT statusPanelChanged(1, QString());
    Q_EMIT trayHintChanged(u"Pagewarden Idle."_s);

    clearRun();
    Counters c = m_counters;
    c.queue = 0;
    setCounters(c);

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
    if (m_settings.useSoundEffect && c.modified > 0 && QFile::exists(m_settings.soundEffect) && m_sound)
        m_sound->play(m_settings.soundEffect);

    setAcceptingWork(true);
    Q_EMIT schedulerEnabledChanged(true);
    setBusy(false);
    sendToClient({link::stateLine(link::kAborting, false)});
    Q_EMIT runFinished();
}

void RunEngine::clearRun()
{
    m_loadedLists.clear();
    m_invalidPatternsLogged.clear();
    m_queue.clear();
}

void RunEngine::requestListReload()
{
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

QList<QueueRow> RunEngine::queueRows() const
{
    QList<QueueRow> rows;
    for (const QueueEntry &entry : m_queue) {
        for (const UrlEntry &u : entry.pending)
            rows.append({entry.listName, u[UrlEntry::Url], u[UrlEntry::Description]});
    }
    return rows;
}

} // namespace pw::server
