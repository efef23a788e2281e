#pragma once

#include "pagework.h"

#include "server/engine/clientlink.h"
#include "store/linkframing.h"
#include "store/pagestatus.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace pw::server {

struct Counters
{
    int completed = 0;
    int modified = 0;
    int unchanged = 0;
    int errors = 0;
    int queue = 0;

    friend bool operator==(const Counters &, const Counters &) = default;
};

// A page whose failures in a row reached the "failing" setting in this run.
struct FailingPage
{
    QString listName;
    QString url;
    QString reason; // as the log has it

    friend bool operator==(const FailingPage &, const FailingPage &) = default;
};

// A list's report lines, for the mail at the end of the run.
struct ListReport
{
    QString listName;
    QStringList lines;
};

// What a run leaves on record: its counters, the pages that began failing, the progress
// the client is told, each list's page status and its report.
class RunRecord final : public QObject
{
    Q_OBJECT

public:
    RunRecord(ClientLink &link, QObject *parent = nullptr);

    void setLogger(std::function<void(const QString &)> log) { m_log = std::move(log); }
    // The shortest gap between two progress lines; 250 ms but in tests.
    void setProgressInterval(int ms) { m_progressTimer.setInterval(ms); }

    // A run begins: every counter to 0, nothing failing, no progress.
    void beginRun();
    // The run's lists are let go; the counters keep the run's figures, but the queue.
    void endRun();

    const Counters &counters() const { return m_counters; }
    void count(RunCount what);
    // A list's pages joined the queue.
    void addQueued(const QString &listName, int pages);
    void takeFromQueue();
    void clearQueue();

    const QList<FailingPage> &newlyFailing() const { return m_newlyFailing; }
    const link::Progress &progress() const { return m_progress; }
    // The progress changed: told now, or with the next tick when it was told lately.
    void updateProgress();
    // Tells the progress now; the last line of a run is where it stopped.
    void sendProgress();
    void flushProgress();
    void setProgressList(const QString &listName) { m_progress.listName = listName; }
    // A page's check is done; the last page of its list is told at once.
    void pageChecked(bool listDone);

    // A list joins the run's record (once per run) with what was last found of its pages.
    void addList(const QString &name, const QString &dataDirectory);
    // A list is queued again: its report starts afresh.
    void restartReport(int listIndex);
    void addReportLine(int listIndex, const QString &line);
    // Notes how the check of a page ended, in its list's page status. `storedPage` is the
    // page file of the WebBox record the check made, if any.
    void recordPage(int listIndex, const QString &url, PageOutcome outcome, const QString &failure,
                    const QString &storedPage, int failingAfterRuns, bool reportsEnabled);
    // Writes the list's status file when it changed and tells the client, listing the
    // pages of `entries` in their order.
    void saveStatus(int listIndex, const QString &dataDirectory, const QList<UrlEntry> &entries);
    // Writes the list's report, adds it to the reports index and tells the client.
    void writeReport(int listIndex, const QString &reportsDirectory);
    // Every list's report lines, taken for the mail.
    QList<ListReport> takeReports();

Q_SIGNALS:
    void countersChanged(const pw::server::Counters &counters);

private:
    struct ListRecord
    {
        QString name;
        QStringList reportLines;
        QStringList failedLines; // they follow the other lines
        QHash<QString, PageStatus> status;
        bool statusChanged = false;
    };

    void setCounters(const Counters &counters);
    void send(const QStringList &lines);
    void log(const QString &message)
    {
        if (m_log)
            m_log(message);
    }

    ClientLink &m_link;
    std::function<void(const QString &)> m_log;
    Counters m_counters;
    QList<FailingPage> m_newlyFailing;
    link::Progress m_progress;
    bool m_progressPending = false;
    QTimer m_progressTimer;
    QList<ListRecord> m_lists;
};

} // namespace pw::server

Q_DECLARE_METATYPE(pw::server::Counters)
