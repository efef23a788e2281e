#pragma once

#include "clientlink.h"
#include "listfiles.h"
#include "runhooks.h"
#include "tranthread.h"

#include "net/httpsession.h"
#include "store/linkframing.h"
#include "store/pagestatus.h"
#include "store/settings.h"
#include "store/urllist.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSslConfiguration>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace pw::server {

class ReportMailer;
class SlotTransfer;

inline constexpr int kSlotCount = 10;
inline constexpr qint64 kMinimumFreeBytes = 10'000'000;
inline constexpr int kDialUpCloseWaitMs = 15'000;

struct Counters
{
    int completed = 0;
    int modified = 0;
    int unchanged = 0;
    int errors = 0;
    int queue = 0;

    friend bool operator==(const Counters &, const Counters &) = default;
};

// A URL List loaded during the run.
struct LoadedList
{
    QString name;
    QList<UrlEntry> entries;
    // The first entry of each URL, by its case-folded text: the update after each page
    // finds its entry without a scan of the whole list.
    QHash<QString, qsizetype> firstEntryOfUrl;
    QStringList reportLines;

    // New Last Modified, Size and ETag values not yet written to the list's file, in order.
    QList<ListValueUpdate> unsaved;
    // Update blocks for the client that wait for those values to be on disk: the client
    // is never told a value that a crash could still lose. Inbox blocks wait behind edit
    // blocks so each page's blocks keep their order.
    QList<QStringList> heldBlocks;
    QElapsedTimer sinceSave;
    bool saveScheduled = false;

    // What was last found for each page, by URL: read when the list is loaded, written
    // when its retrieval ends.
    QHash<QString, PageStatus> status;
    bool statusChanged = false;
    // Report lines of the pages that failed; they follow the other lines.
    QStringList failedLines;
};

// A page whose failures in a row reached the "failing" setting in this run.
struct FailingPage
{
    QString listName;
    QString url;
    QString reason; // as the log has it

    friend bool operator==(const FailingPage &, const FailingPage &) = default;
};

struct QueueEntry
{
    QString listName;
    QList<UrlEntry> pending;
};

// One row of the queue window.
struct QueueRow
{
    QString listName;
    QString url;
    QString description;
};

struct RetrievalSlot
{
    SlotTransfer *http = nullptr;
    TranThread *thread = nullptr;
    bool active = false;
    bool stopping = false;
    int tooLongTicks = 0;
    int slowTicks = 0;
    qint64 lastByteSample = 0;
    QString caption = QStringLiteral("Idle");
};

// The retrieval run: queue, loaded lists, ten slots, the watch timers, counters and the
// end-of-run work. Lives on the main thread; retrieval threads reach it only through the
// operations they run there with a blocking call. Windows observe it through signals.
class RunEngine final : public QObject
{
    Q_OBJECT

public:
    explicit RunEngine(ClientLink &link, QObject *parent = nullptr);
    ~RunEngine() override;

    // Configuration. The settings and the known lists are the server's current copies.
    void setSettings(const Settings &settings)
    {
        m_settings = settings;
        m_http.setHostLimit(settings.hostLimit);
    }
    const Settings &settings() const { return m_settings; }
    void setKnownLists(const QStringList &names) { m_knownLists = names; }
    const QStringList &knownLists() const { return m_knownLists; }
    void setHighlighter(Highlighter highlighter) { m_highlighter = std::move(highlighter); }
    // Without one (nullptr) the network is taken to be up.
    void setDialUp(DialUpControl *dialUp) { m_dialUp = dialUp ? dialUp : &m_noDialUp; }
    void setSoundPlayer(SoundPlayer *player) { m_sound = player; }
    void setFreeSpaceProbe(std::function<qint64()> probe) { m_freeSpace = std::move(probe); }
    void setCaptionFont(const QFont &font)
    {
        m_captionFont = font;
        m_captionMetrics.reset();
    }
    void setSslConfiguration(const QSslConfiguration &config);
    // The largest page body accepted; 64 MB but in tests.
    void setMaxBodyBytes(qint64 bytes);
    // Reloads of the settings and of the known lists, carried out at once when idle and at
    // the end of the run otherwise.
    void setSettingsReloader(std::function<void()> reload) { m_reloadSettings = std::move(reload); }
    void setListReloader(std::function<void()> reload) { m_reloadLists = std::move(reload); }
    // The tick of the two watch timers; one second but in tests.
    void setWatchInterval(int ms);
    // Coalescing of URL List rewrites while a list's pages keep being accepted.
    void setListSaveInterval(int ms) { m_listSaveInterval = ms; }

    // Commands.
    void queueList(const QString &name);
    void queueAllLists();
    // False when no run is active (the caller tells the user).
    bool abortTransfers();
    void requestListReload();
    void requestSettingsReload();
    // The server is closing: aborts a run without its end-of-run work, waits (serving
    // events) until every slot has ended, writes the list values still pending, stops a
    // dialling and hangs up a connection this program dialled.
    void shutdown();

    // State for windows.
    bool transferActive() const { return m_transferActive; }
    bool acceptingWork() const { return m_acceptingWork; }
    // The run's reports are being mailed; requests wait until that is done.
    bool mailing() const { return m_mailing; }
    // Abort has something to stop: work is accepted, or the reports are being mailed.
    bool abortAvailable() const { return m_acceptingWork || m_mailing; }
    Counters counters() const { return m_counters; }
    // The pages that began failing in the last run (or the one going on), in the order
    // they failed.
    const QList<FailingPage> &newlyFailing() const { return m_newlyFailing; }
    // Pages done of pages queued in the run going on, or in the last one.
    const link::Progress &progress() const { return m_progress; }
    // The shortest gap between two progress lines; 250 ms but in tests.
    void setProgressInterval(int ms) { m_progressTimer.setInterval(ms); }
    QString slotCaption(int slot) const { return m_slots.at(slot - 1).caption; }
    bool isSlotActive(int slot) const { return m_slots.at(slot - 1).active; }
    bool anySlotActive() const;
    QList<QueueRow> queueRows() const;

    // Main-thread operations of a retrieval thread.
    void dequeueUrl(TranThread &thread);
    void beginTransfer(TranThread &thread);
    void countResult(TranThread &thread, const char *keyword);
    void showStatus(TranThread &thread);
    void logAction(TranThread &thread);
    void addReportLine(TranThread &thread);
    void processReports(TranThread &thread);
    void updateListEntry(TranThread &thread);
    // Stores the ETag of a page judged unchanged when its server sent a new one.
    void updateListEtag(TranThread &thread);
    void sendEditUpdate(TranThread &thread);
    void saveList(TranThread &thread);
    void sendInboxUpdate(TranThread &thread);
    void urlFinished(TranThread &thread);
    const Highlighter &highlighter() const { return m_highlighter; }

    // Appends a line to the action log.
    void logLine(const QString &message);

Q_SIGNALS:
    void slotCaptionChanged(int slot, const QString &caption);
    void countersChanged(const pw::server::Counters &counters);
    void statusPanelChanged(int panel, const QString &text);
    void trayHintChanged(const QString &hint);
    void busyChanged(bool busy); // hourglass and disabled window
    void acceptingWorkChanged(bool accepting);
    void abortAvailableChanged(bool available);
    void transferActiveChanged(bool active);
    void schedulerEnabledChanged(bool enabled);
    void actionLogged(const QString &dateTime, const QString &message);
    void runFinished();

private:
    // The data directory of the settings, or the resolved one when they hold none.
    QString dataDirectory() const;
    void setCaption(int slot, const QString &caption);
    void setCounters(const Counters &counters);
    void setAcceptingWork(bool accepting);
    void setMailing(bool mailing);
    // Serves the requests that arrived while the reports were mailed, in their order.
    void serveHeldRequests();
    void setBusy(bool busy);
    // The name as the known lists spell it when a request for it may be queued now: a
    // known list, work accepted, not queued already and not being fetched.
    QString admissibleList(const QString &requested) const;
    // Queues a list, dialling first when dial-up is on; true while it waits for the line.
    bool requestList(const QString &requested, bool fromGetAll);
    void afterDial(const QString &name, bool fromGetAll, bool connected);
    // The queueing that follows a connection: disk space, list file, slots.
    void queueNow(const QString &name);
    void continueGetAll();
    bool loadList(const QString &name);
    void startSlot(int slot);
    void notifySlotFinished(int slot);
    void slotFinished(int slot);
    void completeRunIfIdle();
    bool mailReports();
    void finishRun();
    void clearRun();
    void createReport(int listIndex);
    void watchTooLong();
    void watchSlowTransfer();
    void timeOut(RetrievalSlot &slot, const QString &text);
    void saveListNow(int listIndex);
    void scheduleListSave(int listIndex);
    void saveAllLists();
    // Notes the outcome of the thread's URL in its list's page status.
    void recordPageStatus(TranThread &thread);
    // Writes the list's status file when it changed and tells the client.
    void saveListStatus(int listIndex);
    // The progress changed: sent now, or with the next tick when one was sent lately.
    void updateProgress();
    void sendProgress();
    void sendToClient(const QStringList &lines);
    LoadedList *listOf(const TranThread &thread);
    int slotOf(const TranThread &thread) const;
    bool otherThreadOnList(const TranThread &thread) const;

    ClientLink &m_link;
    net::HttpSession m_http; // the slots' connections and per-host limit
    Settings m_settings;
    QStringList m_knownLists;
    Highlighter m_highlighter;
    NoDialUp m_noDialUp;
    DialUpControl *m_dialUp = &m_noDialUp;
    std::unique_ptr<SoundPlayer> m_ownSound;
    SoundPlayer *m_sound = nullptr;
    std::function<qint64()> m_freeSpace;
    std::function<void()> m_reloadSettings;
    std::function<void()> m_reloadLists;
    QFont m_captionFont;
    std::optional<QFontMetrics> m_captionMetrics; // made on first use

    int m_listSaveInterval = 1000;

    bool m_transferActive = false;
    bool m_acceptingWork = true;
    bool m_closing = false;
    bool m_listReloadDue = false;
    bool m_settingsReloadDue = false;
    QStringList m_waitingForLine; // lists asked for while dial-up connects
    QStringList m_getAllPending;  // the rest of a "retrieve all" that waits for the line
    bool m_getAllWaiting = false;
    bool m_mailing = false;
    struct HeldRequest
    {
        bool all = false; // "retrieve all", else the list `name`
        QString name;
    };
    QList<HeldRequest> m_heldRequests; // arrived while the reports were mailed
    QList<LoadedList> m_loadedLists;
    // "<list>\n<pattern>" of the ignore patterns already logged as not valid this run.
    QSet<QString> m_invalidPatternsLogged;
    QList<QueueEntry> m_queue;
    Counters m_counters;
    QList<FailingPage> m_newlyFailing;
    link::Progress m_progress;
    bool m_progressPending = false;
    QTimer m_progressTimer;
    std::array<RetrievalSlot, kSlotCount> m_slots;
    ReportMailer *m_mailer = nullptr;
    QTimer m_tooLongTimer;
    QTimer m_slowTimer;
};

} // namespace pw::server

Q_DECLARE_METATYPE(pw::server::Counters)
