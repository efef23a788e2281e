/*
 * Keeps the two marks beside each URL List node of the tree up to date: its unread count and its
 * failing tooltip. The count comes from the list's open WebBox window when there is one, else from
 * reading the list's WebBox file. The failing text is built from the list's page-status file and
 * is empty when no page fails. Unread requests arriving in a burst are gathered in a lower-cased
 * set and handled together when a single-shot timer fires. Names that the tree's findListNode does
 * not find are skipped.
 */
#include "listmarks.h"

#include "client/app/main/urltree.h"
#include "client/app/webbox/webboxwindow.h"
#include "client/app/webbox/webboxwindows.h"
#include "client/core/listcatalog.h"
#include "store/pagestatus.h"
#include "store/paths.h"
#include "store/webbox.h"
#include "store/webboxeslist.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// A tool tip names a few pages; a list with hundreds failing (the network down) says how
// many more there are.
constexpr int kPagesNamed = 5;
// Soon enough to look immediate, long enough to gather a burst of new records.
constexpr int kUnreadDelayMs = 150;

// A result that ends with the page's address ("Error ... on <URL>") without it: the line
// names the address already.
QString withoutAddress(const QString &result, const QString &url)
{
    if (url.isEmpty() || !result.endsWith(url) || result.size() == url.size())
        return result;
    QString rest = result.chopped(url.size()).trimmed();
    for (const QString &joint : {u" on"_s, u" of"_s, u":"_s}) {
        if (rest.endsWith(joint)) {
            rest.chop(joint.size());
            break;
        }
    }
    return rest.trimmed();
}

} // namespace

ListMarks::ListMarks(UrlTree &tree, const ListCatalog &catalog, const WebBoxWindows &webBoxes, QObject *parent)
    : QObject(parent)
    , m_tree(tree)
    , m_catalog(catalog)
    , m_webBoxes(webBoxes)
{
    m_unreadTimer.setSingleShot(true);
    m_unreadTimer.setInterval(kUnreadDelayMs);
    connect(&m_unreadTimer, &QTimer::timeout, this, [this] {
        // std::exchange empties the set before the refreshes run, so a name queued during them
        // starts a new batch and the restarted timer picks it up.
        const QSet<QString> pending = std::exchange(m_pendingUnread, {});
        for (const QString &name : pending)
            refreshUnread(name);
    });
}

void ListMarks::refreshUnreadSoon(const QString &name)
{
    // Lower-casing folds names that differ only in case into one entry. A running timer is not
    // restarted, so the first request of a burst fixes when the whole burst is refreshed, 150 ms
    // later.
    m_pendingUnread.insert(name.toLower());
    if (!m_unreadTimer.isActive())
        m_unreadTimer.start();
}

void ListMarks::refreshAll()
{
    for (const QString &name : m_catalog.names()) {
        refreshUnread(name);
        refreshFailing(name);
    }
}

void ListMarks::refreshUnread(const QString &name)
{
    QTreeWidgetItem *node = m_tree.findListNode(name);
    if (!node)
        return;
    const WebBoxWindow *window = m_webBoxes.find(name);
    // An open window's count wins, because its read marks reach the file only later; a closed list
    // is counted from its file.
    m_tree.setUnreadCount(node, window ? window->unreadCount() : unreadInFile(m_catalog.storedName(name)));
}

void ListMarks::refreshFailing(const QString &name)
{
    if (QTreeWidgetItem *node = m_tree.findListNode(name))
        m_tree.setFailing(node, failingReason(m_catalog.storedName(name), m_failingAfterRuns));
}

void ListMarks::showUnread(const QString &name, int count)
{
    if (QTreeWidgetItem *node = m_tree.findListNode(name))
        m_tree.setUnreadCount(node, count);
}

int ListMarks::unreadInFile(const QString &listName)
{
    // A name that fails isSafeListName is never turned into a file path and counts as 0.
    if (!isSafeListName(listName))
        return 0;
    const WebBoxRead read = readWebBox(paths::webBoxFile(paths::dataDir(), listName), ReaderSide::Client);
    // Counts the entries whose read flag is false; a missing file gives no entries and so 0.
    return int(std::count_if(read.entries.cbegin(), read.entries.cend(), [](const WebBoxEntry &e) { return !e.read; }));
}

QString ListMarks::failingReason(const QString &listName, int failingAfterRuns)
{
    if (!isSafeListName(listName))
        return {};
    const QHash<QString, PageStatus> statuses = readPageStatus(pageStatusFile(paths::dataDir(), listName));
    QList<PageStatus> failing;
    for (const PageStatus &status : statuses) {
        if (status.failing(failingAfterRuns))
            failing.append(status);
    }
    if (failing.isEmpty())
        return {};
    // The statuses come from a hash, whose order is not fixed; sorting by URL makes the named
    // pages and their order the same each time.
    std::sort(failing.begin(), failing.end(), [](const PageStatus &a, const PageStatus &b) { return a.url < b.url; });
    QStringList lines{failing.size() == 1 ? tr("1 page is failing:") : tr("%1 pages are failing:").arg(failing.size())};
    // With 8 failing pages, the header says 8, the first five by URL are named, and a last line
    // reads "and 3 more".
    for (qsizetype i = 0; i < failing.size() && i < kPagesNamed; ++i)
        lines.append(failing.at(i).url + u" ("_s + withoutAddress(failing.at(i).result, failing.at(i).url) + u")"_s);
    if (failing.size() > kPagesNamed)
        lines.append(tr("and %1 more").arg(failing.size() - kPagesNamed));
    return lines.join(u'\n');
}

} // namespace pw::client
