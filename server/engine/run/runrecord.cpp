/*
 * Keeps a run's tallies and per-list records and tells the connected client of them. Counters
 * change only by copying, altering and passing through setCounters, so every change emits
 * countersChanged. Progress lines are held to one per timer interval by a single-shot timer. Each
 * list joined by addList carries the page status read from its file; recordPage updates it,
 * saveStatus writes it back, and writeReport and takeReports turn the collected lines into
 * reports. List indexes are positions in the order addList was called, from beginRun to endRun.
 */
#include "runrecord.h"

#include "store/clock.h"
#include "store/datetimetext.h"
#include "store/reports.h"

#include <QSet>

#include <limits>

using namespace Qt::StringLiterals;

namespace pw::server {

RunRecord::RunRecord(ClientLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    // Registers Counters with the meta-type system so countersChanged can carry it over queued
    // connections.
    qRegisterMetaType<pw::server::Counters>();
    // A client needs no more than a few progress lines a second; the timer runs only
    // while lines keep coming, so an idle server does not wake for it.
    m_progressTimer.setInterval(250);
    m_progressTimer.setSingleShot(true);
    // The timer's expiry sends only if a change was held back meanwhile; otherwise the throttle
    // just lapses.
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_progressPending)
            sendProgress();
    });
}

void RunRecord::send(const QStringList &lines)
{
    // Lines sent while no client is connected are dropped, not kept for later.
    if (m_link.isConnected())
        m_link.send(lines);
}

void RunRecord::beginRun()
{
    setCounters({});
    m_newlyFailing.clear();
    m_progress = {};
}

void RunRecord::endRun()
{
    // Stopping the timer here does not send a held-back line; flushProgress does that.
    m_progressTimer.stop();
    m_lists.clear();
    clearQueue();
}

void RunRecord::setCounters(const Counters &counters)
{
    m_counters = counters;
    Q_EMIT countersChanged(m_counters);
}

void RunRecord::count(RunCount what)
{
    Counters c = m_counters;
    switch (what) {
    case RunCount::Completed:
        ++c.completed;
        break;
    case RunCount::Modified:
        ++c.modified;
        break;
    case RunCount::Unchanged:
        ++c.unchanged;
        break;
    case RunCount::Error:
        ++c.errors;
        break;
    }
    setCounters(c);
}

void RunRecord::addQueued(const QString &listName, int pages)
{
    if (m_progress.listName.isEmpty())
        m_progress.listName = listName;
    Counters c = m_counters;
    c.queue += pages;
    m_progress.queued += pages;
    setCounters(c);
}

void RunRecord::takeFromQueue()
{
    Counters c = m_counters;
    // Taking from an empty queue leaves 0 rather than -1.
    c.queue = std::max(0, c.queue - 1);
    setCounters(c);
}

void RunRecord::clearQueue()
{
    Counters c = m_counters;
    c.queue = 0;
    setCounters(c);
}

void RunRecord::updateProgress()
{
    m_progressPending = true;
    // The first change sends at once and arms the timer; changes within the interval only mark a
    // line pending. For example, with pages done at 0, 50 and 100 ms, the first is sent at once
    // and the other two go out as one line at 250 ms.
    if (!m_progressTimer.isActive())
        sendProgress();
}

void RunRecord::sendProgress()
{
    m_progressPending = false;
    send({link::progressLine(m_progress)});
    // Restarting the timer after every send keeps any two lines at least one interval apart.
    m_progressTimer.start();
}

void RunRecord::pageChecked(bool listDone)
{
    ++m_progress.done;
    // A list's last page skips the throttle, so the client sees the list's final count at once.
    if (listDone)
        sendProgress();
    else
        updateProgress();
}

void RunRecord::flushProgress()
{
    if (m_progressPending)
        sendProgress();
    // sendProgress has just re-armed the timer; stopping it spares an idle tick.
    m_progressTimer.stop();
}

void RunRecord::addList(const QString &name, const QString &dataDirectory)
{
    // The status file is read once per list here; later changes stay in memory until saveStatus.
    m_lists.append({name, {}, {}, readPageStatus(pageStatusFile(dataDirectory, name)), false});
}

void RunRecord::restartReport(int listIndex)
{
    m_lists[listIndex].reportLines.clear();
    m_lists[listIndex].failedLines.clear();
}

void RunRecord::addReportLine(int listIndex, const QString &line)
{
    // An index out of range, such as the -1 a slot's work holds once its report is done, is
    // ignored.
    if (listIndex >= 0 && listIndex < m_lists.size())
        m_lists[listIndex].reportLines.append(line);
}

void RunRecord::recordPage(int listIndex, const QString &url, PageOutcome outcome, const QString &failure,
                           const QString &storedPage, int failingAfterRuns, bool reportsEnabled)
{
    if (listIndex < 0 || listIndex >= m_lists.size() || outcome == PageOutcome::None)
        return;
    ListRecord &list = m_lists[listIndex];
    // operator[] adds a default status for a URL seen for the first time.
    PageStatus &status = list.status[url];
    status.url = url;
    status.lastChecked = Clock::currentDateTime();
    switch (outcome) {
    case PageOutcome::New:
    case PageOutcome::Changed:
        status.result = QString::fromLatin1(outcome == PageOutcome::New ? kResultNew : kResultChanged);
        status.lastChanged = status.lastChecked;
        status.failuresInRow = 0;
        if (outcome == PageOutcome::New)
            status.newPageFile = storedPage;
        break;
    case PageOutcome::Unchanged:
    case PageOutcome::Quiet:
        status.result = QString::fromLatin1(outcome == PageOutcome::Quiet ? kResultNoAlert : kResultUnchanged);
        status.failuresInRow = 0;
        break;
    case PageOutcome::Failed: {
        // An empty failure text becomes a generic transfer error naming the URL.
        const QString reason = failure.isEmpty() ? u"Transfer error/interrupted on "_s + url : failure;
        status.result = reason;
        // The guard stops a long streak at the largest int instead of overflowing. With a setting
        // of 3, failures 1 and 2 add nothing, the third adds the page once, and the fourth and
        // later ones differ from 3. A setting of 0 is clamped to 1, so the first failure counts.
        if (status.failuresInRow < std::numeric_limits<int>::max())
            ++status.failuresInRow;
        // Once per streak: the count passes the setting only once until a success resets it.
        if (status.failuresInRow == std::clamp(failingAfterRuns, 1, 100))
            m_newlyFailing.append({list.name, url, reason});
        if (reportsEnabled)
            list.failedLines.append(url + u" (Failed - "_s + reason + u')');
        break;
    }
    case PageOutcome::None:
        break;
    }
    // Every outcome that reaches this point marks the list, so its next saveStatus writes the
    // file.
    list.statusChanged = true;
}

void RunRecord::saveStatus(int listIndex, const QString &dataDirectory, const QList<UrlEntry> &entries)
{
    ListRecord &list = m_lists[listIndex];
    // With no change since the last save, neither the file is written nor the client told.
    if (!list.statusChanged)
        return;
    list.statusChanged = false;
    // Pages in the list's order; those no longer in the list are left out.
    QList<PageStatus> statuses;
    statuses.reserve(entries.size());
    // A URL listed twice in `entries` gets one row, at its first place.
    QSet<QString> written;
    for (const UrlEntry &entry : entries) {
        const QString &url = entry[UrlEntry::Url];
        const auto found = list.status.constFind(url);
        if (found != list.status.constEnd() && !written.contains(url)) {
            written.insert(url);
            statuses.append(*found);
        }
    }
    QString error;
    // On a failed write, the error is logged with the list's name and the client is not told.
    if (!writePageStatus(pageStatusFile(dataDirectory, list.name), statuses, &error)) {
        log(list.name + u' ' + error);
        return;
    }
    send({link::pageStatusLine(list.name)});
}

void RunRecord::writeReport(int listIndex, const QString &reportsDirectory)
{
    if (listIndex < 0 || listIndex >= m_lists.size())
        return;
    const ListRecord &list = m_lists[listIndex];
    const QString when = datetime::fullText(Clock::currentDateTime());
    // Failed-page lines come after the other report lines.
    const auto path = writeReportFile(reportsDirectory, list.name, when, list.reportLines + list.failedLines);
    if (!path)
        return; // nothing follows a report that could not be written
    // The index entry and the client's update follow only a report file that was written.
    appendReportRecord(reportsDirectory + u"reports.dir"_s, {when, list.name, *path});
    send(link::reportUpdateBlock({when, list.name, *path}));
}

QList<ListReport> RunRecord::takeReports()
{
    QList<ListReport> reports;
    // Lists without lines still give an entry with no lines; the lines are cleared, so a second
    // call returns empty line lists.
    for (ListRecord &list : m_lists) {
        reports.append({list.name, list.reportLines + list.failedLines});
        list.reportLines.clear();
        list.failedLines.clear();
    }
    return reports;
}

} // namespace pw::server
