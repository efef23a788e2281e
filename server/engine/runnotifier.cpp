/*
 * Turns the end of a run into notices for the user. The run's start is taken from the first
 * transferActiveChanged(true); at runFinished, the engine's settings, counters, newly failing
 * pages and the WebBox files written since that start feed the static formatters, which build a
 * summary and a body. Pages that began failing get a desktop notice of their own, news gets
 * another, and both also go to the notification URLs through ServiceNotices. Each notice's summary
 * is kept until the notice service answers: it goes to the fallback when no service is available
 * and is dropped once shown. A click passes that notice's first list to the client activator.
 */
#include "runnotifier.h"

#include "runengine.h"

#include "store/clock.h"
#include "store/datetimetext.h"
#include "store/pagestatus.h"
#include "store/paths.h"
#include "store/webbox.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

// Lists named in the summary before the rest is counted: a notice is one line.
constexpr int kNamedLists = 3;
// Pages with their reasons in the body of a failing notice.
constexpr int kNamedPages = 5;

// At most kNamedLists names, then a count of the rest: five names A to E give "A, B, C and 2
// more".
QString namedLists(const QStringList &names)
{
    QString text = names.first(std::min<qsizetype>(names.size(), kNamedLists)).join(u", "_s);
    if (names.size() > kNamedLists)
        text += RunNotifier::tr(" and %1 more").arg(names.size() - kNamedLists);
    return text;
}

} // namespace

// Messages to the notification URLs are logged through the engine's action log.
RunNotifier::RunNotifier(RunEngine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_services([&engine](const QString &line) { engine.logLine(line); })
{
    connect(&engine, &RunEngine::transferActiveChanged, this, &RunNotifier::onTransferActive);
    connect(&engine, &RunEngine::runFinished, this, &RunNotifier::onRunFinished);
    connect(&m_notices, &DesktopNotices::activated, this, &RunNotifier::onActivated);
    // Both answers clear the pending text, so only the first answer for a notice is acted on.
    connect(&m_notices, &DesktopNotices::unavailable, this, [this] {
        if (m_fallback && !m_pendingSummary.isEmpty())
            m_fallback(m_pendingSummary);
        m_pendingSummary.clear();
    });
    connect(&m_notices, &DesktopNotices::shown, this, [this] { m_pendingSummary.clear(); });
    connect(&m_failingNotices, &DesktopNotices::activated, this, [this] {
        if (m_activate)
            m_activate(m_firstFailingList);
    });
    connect(&m_failingNotices, &DesktopNotices::unavailable, this, [this] {
        if (m_fallback && !m_pendingFailing.isEmpty())
            m_fallback(m_pendingFailing);
        m_pendingFailing.clear();
    });
    connect(&m_failingNotices, &DesktopNotices::shown, this, [this] { m_pendingFailing.clear(); });
}

// Lists are gathered in first-seen order without repeats: pages in News, News and Prices give "3
// pages are failing in News, Prices".
QString RunNotifier::failingSummary(const QList<FailingPage> &pages)
{
    QStringList lists;
    for (const FailingPage &page : pages) {
        if (!lists.contains(page.listName))
            lists.append(page.listName);
    }
    const QString count = pages.size() == 1 ? tr("1 page is failing") : tr("%1 pages are failing").arg(pages.size());
    return lists.isEmpty() ? count : tr("%1 in %2").arg(count, namedLists(lists));
}

// Seven pages with `most` at 5 give five page lines, then "and 2 more".
QStringList RunNotifier::failingLines(const QList<FailingPage> &pages, int most, bool withListNames)
{
    QStringList lines;
    for (const FailingPage &page : pages.first(std::min<qsizetype>(pages.size(), most))) {
        // Most reasons name the page already.
        const QString line = page.reason.contains(page.url) ? page.reason : page.url + u": "_s + page.reason;
        lines.append(withListNames ? page.listName + u": "_s + line : line);
    }
    if (pages.size() > most)
        lines.append(tr("and %1 more").arg(pages.size() - most));
    return lines;
}

QString RunNotifier::failingBody(const QList<FailingPage> &pages)
{
    // List names are put before the lines only when the pages span more than one list.
    bool severalLists = false;
    for (const FailingPage &page : pages)
        severalLists = severalLists || page.listName != pages.first().listName;
    return failingLines(pages, kNamedPages, severalLists).join(u'\n');
}

QString RunNotifier::summary(int pages, const QList<ListNews> &lists)
{
    // A count of one takes the singular wording.
    const QString text = pages == 1 ? tr("1 new or changed page") : tr("%1 new or changed pages").arg(pages);
    if (lists.isEmpty())
        return text;
    QStringList names;
    for (const ListNews &list : lists)
        names.append(list.name);
    return tr("%1 in %2").arg(text, namedLists(names));
}

QStringList RunNotifier::newsLines(const QList<ListNews> &lists, int most,
                                   const std::function<QString(const ListNews &, const NewsPage &)> &line)
{
    QStringList lines;
    // `total` counts every page, including those past `most`, so the "and N more" figure is exact.
    int total = 0;
    for (const ListNews &list : lists) {
        for (const NewsPage &page : list.pages) {
            if (++total <= most)
                lines.append(line(list, page));
        }
    }
    if (total > most)
        lines.append(tr("and %1 more").arg(total - most));
    return lines;
}

QString RunNotifier::newsBody(const QList<ListNews> &lists)
{
    QStringList lines = newsLines(lists, kNamedPages, [&lists](const ListNews &list, const NewsPage &page) -> QString {
        // A page's description is used when it has one; otherwise its URL is shown.
        const QString name = page.description.isEmpty() ? page.url : page.description;
        const QString line = name + (page.isNew ? tr(" (new)") : tr(" (changed)"));
        return lists.size() > 1 ? list.name + u": "_s + line : line;
    });
    // The last line says what a click opens: the first list's WebBox, or the program itself when
    // no list has news.
    lines.append(lists.isEmpty() ? tr("Click to open Pagewarden.")
                                 : tr("Click to open the WebBox of %1.").arg(lists.first().name));
    return lines.join(u'\n');
}

QList<ListNews> RunNotifier::listsWithNews(const QString &dataDir, const QStringList &known, const QDateTime &since,
                                           const QDateTime &unchangedBefore)
{
    QList<ListNews> result;
    for (const QString &name : known) {
        const QString path = paths::webBoxFile(dataDir, name);
        const QFileInfo file(path);
        // Files not modified since the run's wall-clock start are skipped unread; with an invalid
        // `unchangedBefore`, every existing file is read.
        if (!file.isFile() || (unchangedBefore.isValid() && file.lastModified() < unchangedBefore))
            continue;
        const WebBoxRead read = readWebBox(path, ReaderSide::Client);
        ListNews news{name, 0, {}};
        QHash<QString, PageStatus> statuses;
        bool statusRead = false;
        for (const WebBoxEntry &entry : read.entries) {
            const QDateTime when = datetime::parse(entry.dateTime);
            // Records with dates that cannot be parsed, or dated before the run began, are not
            // news.
            if (!when.isValid() || when < since)
                continue;
            ++news.records;
            // The page status of the run says whether the page was new or changed.
            if (!statusRead) {
                statuses = readPageStatus(pageStatusFile(dataDir, name));
                statusRead = true;
            }
            // A URL missing from the status gets a default-constructed PageStatus from
            // QHash::value.
            const bool isNew = statuses.value(entry.url).isNewRecord(entry.fileLocation);
            news.pages.append({entry.description, entry.url, isNew});
        }
        // Lists that gained no records are left out.
        if (news.records > 0)
            result.append(news);
    }
    return result;
}

void RunNotifier::onTransferActive(bool active)
{
    // Sent for every list queued; the run begins with the first.
    if (active && !m_runStart.isValid()) {
        QDateTime now = Clock::currentDateTime();
        // WebBox records carry whole seconds.
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        m_runStart = now;
        // One second before now, so files written during the run's first second are still read.
        m_runStartWall = QDateTime::currentDateTime().addSecs(-1);
    }
}

void RunNotifier::onRunFinished()
{
    // The start is taken and cleared before any early return, so the next run always records a
    // fresh one.
    const QDateTime since = m_runStart;
    m_runStart = QDateTime();
    const Settings &s = m_engine.settings();
    const int pages = m_engine.counters().modified;
    const QStringList services = net::splitNotificationUrls(s.notificationUrls);
    // Nothing to do when neither desktop notices nor notification URLs are on, or when no run
    // start was recorded.
    if ((!s.notifications && services.isEmpty()) || !since.isValid())
        return;
    // Failing pages are reported even when the run found no news.
    if (s.notifications)
        showFailing();
    m_services.tellFailing(services, m_engine.newlyFailing());
    // The news part needs at least one modified page in the run's counters.
    if (pages <= 0)
        return;
    // An empty data directory in the settings means the default one.
    const QString dataDir = s.dataDir.isEmpty() ? paths::dataDir() : s.dataDir;
    const QList<ListNews> lists = listsWithNews(dataDir, m_engine.knownLists(), since, m_runStartWall);
    m_services.tellNews(services, pages, lists);
    if (!s.notifications)
        return;
    m_pendingSummary = summary(pages, lists);
    // Remembered so that a click on this notice opens the right list.
    m_firstList = lists.isEmpty() ? QString() : lists.first().name;
    m_notices.show(m_pendingSummary, newsBody(lists));
}

void RunNotifier::showFailing()
{
    const QList<FailingPage> &failing = m_engine.newlyFailing();
    // Without newly failing pages, no failing notice is shown.
    if (failing.isEmpty())
        return;
    m_pendingFailing = failingSummary(failing);
    // A click on the failing notice opens the list of the first page that failed.
    m_firstFailingList = failing.first().listName;
    m_failingNotices.show(m_pendingFailing, failingBody(failing));
}

void RunNotifier::onActivated()
{
    if (m_activate)
        m_activate(m_firstList);
}

} // namespace pw::server
