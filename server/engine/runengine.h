#pragma once

#include "clientlink.h"
#include "runhooks.h"

#include "run/listwriteback.h"
#include "run/runqueue.h"
#include "run/runrecord.h"
#include "run/slotpool.h"

#include "net/httpsession.h"
#include "store/settings.h"

#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QSet>
#include <QSslConfiguration>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace pw::server {

class ReportMailer;

inline constexpr qint64 kMinimumFreeBytes = 10'000'000;
inline constexpr int kDialUpCloseWaitMs = 15'000;

// A retrieval run, from the first list queued to the last slot falling idle: it admits
// lists (dialling first when asked), loads them into the queue, keeps up to ten slots
// busy, and at its end writes what is pending, mails the reports and tells the client.
// Lives on the main thread; windows observe it through signals and its state.
//
// Its parts: RunQueue (the waiting pages and the loaded lists), SlotPool (the slots, their
// workers and watch timers), ListWriteBack (the lists' values written back) and RunRecord
// (counters, progress, page status, reports).
class RunEngine final : public QObject, private SlotHost
{
    Q_OBJECT

public:
    explicit RunEngine(ClientLink &link, QObject *parent = nullptr);
    ~RunEngine() override;

    // Configuration. The settings and the known lists are the server's current copies.
    void setSettings(const Settings &settings);
    const Settings &settings() const { return m_settings; }
    void setKnownLists(const QStringList &names) { m_knownLists = names; }
    const QStringList &knownLists() const { return m_knownLists; }
    void setHighlighter(Highlighter highlighter) { m_slots->setHighlighter(std::move(highlighter)); }
    // Without one (nullptr) the network is taken to be up.
    void setDialUp(DialUpControl *dialUp) { m_dialUp = dialUp ? dialUp : &m_noDialUp; }
    void setSoundPlayer(SoundPlayer *player) { m_sound = player; }
    void setFreeSpaceProbe(std::function<qint64()> probe) { m_freeSpace = std::move(probe); }
    void setCaptionFont(const QFont &font)
    {
        m_captionFont = font;
        m_captionMetrics.reset();
        m_fitted = {};
    }
    void setSslConfiguration(const QSslConfiguration &config);
    // The largest page body accepted; 64 MB but in tests.
    void setMaxBodyBytes(qint64 bytes) { m_slots->setMaxBodyBytes(bytes); }
    // Reloads of the settings and of the known lists, carried out at once when idle and at
    // the end of the run otherwise.
    void setSettingsReloader(std::function<void()> reload) { m_reloadSettings = std::move(reload); }
    void setListReloader(std::function<void()> reload) { m_reloadLists = std::move(reload); }
    // The tick of the two watch timers; one second but in tests.
    void setWatchInterval(int ms) { m_slots->setWatchInterval(ms); }
    // Coalescing of URL List rewrites while a list's pages keep being accepted.
    void setListSaveInterval(int ms) { m_lists->setSaveInterval(ms); }
    // The shortest gap between two progress lines; 250 ms but in tests.
    void setProgressInterval(int ms) { m_record->setProgressInterval(ms); }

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
    Counters counters() const { return m_record->counters(); }
    // The pages that began failing in the last run (or the one going on), in the order
    // they failed.
    const QList<FailingPage> &newlyFailing() const { return m_record->newlyFailing(); }
    // Pages done of pages queued in the run going on, or in the last one.
    const link::Progress &progress() const { return m_record->progress(); }
    // What the slot is doing, fitted to 475 pixels of the caption font. Slots change their
    // captions many times a second: windows read them when they show them.
    QString slotCaption(int slot) const;
    bool isSlotActive(int slot) const { return m_slots->isActive(slot); }
    bool anySlotActive() const { return m_slots->anyActive(); }
    QList<QueueRow> queueRows() const { return m_queue.rows(); }

    // Appends a line to the action log.
    void logLine(const QString &message);

Q_SIGNALS:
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
    // The slots' side (SlotHost).
    bool handOut(int slot, SlotWork &work) override;
    void count(RunCount what) override { m_record->count(what); }
    void log(const SlotWork &work, const QString &message) override { logLine(work.listName + u' ' + message); }
    void pageDone(int slot, SlotWork &work, PageResult &&result) override;
    void slotEnded(int slot) override;

    // The data directory of the settings, or the resolved one when they hold none.
    QString dataDirectory() const;
    QString reportsDirectory() const;
    SlotSettings slotSettings() const;
    void setAcceptingWork(bool accepting);
    void setMailing(bool mailing);
    // Serves the requests that arrived while the reports were mailed, in their order.
    void serveHeldRequests();
    void setBusy(bool busy) { Q_EMIT busyChanged(busy); }
    QString admissibleList(const QString &requested) const;
    // Queues a list, dialling first when dial-up is on; true while it waits for the line.
    bool requestList(const QString &requested, bool fromGetAll);
    void afterDial(const QString &name, bool fromGetAll, bool connected);
    // The queueing that follows a connection: disk space, list file, slots.
    void queueNow(const QString &name);
    void continueGetAll();
    void loadList(const QString &name);
    // The lists with pages in the slots, in queue order, ", " apart; `except` is left out.
    QString listsInFlight(const SlotWork *except);
    void logInvalidRules(const QString &listName, const QList<UrlEntry> &entries);
    // The list's report, once no other slot works on it.
    void processReports(int slot, SlotWork &work);
    void completeRunIfIdle();
    bool mailReports();
    void finishRun();
    void saveAll();
    void sendToClient(const QStringList &lines);

    ClientLink &m_link;
    net::HttpSession m_http; // the slots' connections and per-host limit
    Settings m_settings;
    QStringList m_knownLists;
    NoDialUp m_noDialUp;
    DialUpControl *m_dialUp = &m_noDialUp;
    std::unique_ptr<SoundPlayer> m_ownSound;
    SoundPlayer *m_sound = nullptr;
    std::function<qint64()> m_freeSpace;
    std::function<void()> m_reloadSettings;
    std::function<void()> m_reloadLists;
    QFont m_captionFont;
    mutable std::optional<QFontMetrics> m_captionMetrics; // made on first use
    // Each slot's last caption and its fitted form: fitting measures text.
    mutable std::array<std::pair<QString, QString>, kSlotCount> m_fitted;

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
    // "<list>\n<rule>" of the rules already logged as not valid this run.
    QSet<QString> m_invalidRulesLogged;
    QSet<QString> m_loggedThisRun; // the log lines said once per run

    RunQueue m_queue;
    RunRecord *m_record = nullptr;
    ListWriteBack *m_lists = nullptr;
    SlotPool *m_slots = nullptr;
    ReportMailer *m_mailer = nullptr;
};

} // namespace pw::server
