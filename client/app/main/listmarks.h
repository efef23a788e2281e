#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

namespace pw::client {

class ListCatalog;
class UrlTree;
class WebBoxWindows;

// What the tree shows beside each URL List's name: how many of its WebBox records are
// not read yet, and whether one of its pages is failing. The open WebBox window of a list
// is the truth for its count (its read marks are saved a moment later); otherwise the
// WebBox file is; the failing mark comes from the list's status file.
class ListMarks final : public QObject
{
    Q_OBJECT

public:
    ListMarks(UrlTree &tree, const ListCatalog &catalog, const WebBoxWindows &webBoxes, QObject *parent = nullptr);

    // Runs in a row a page must fail to count as failing.
    void setFailingAfterRuns(int runs) { m_failingAfterRuns = runs; }

    // Every URL List of the tree, from its files.
    void refreshAll();
    // One URL List (a name as the server sends it; unknown names are ignored).
    void refreshUnread(const QString &name);
    // The same a moment later, once for a burst: a run sends one block per new page, and
    // each count of a closed window reads the whole WebBox file.
    void refreshUnreadSoon(const QString &name);
    void refreshFailing(const QString &name);
    // An open window's count.
    void showUnread(const QString &name, int count);

    // Unread records of a list's WebBox file; 0 when it is missing or unreadable.
    static int unreadInFile(const QString &listName);
    // Why a list is failing (its failing pages and their errors), or empty.
    static QString failingReason(const QString &listName, int failingAfterRuns);

private:
    UrlTree &m_tree;
    const ListCatalog &m_catalog;
    const WebBoxWindows &m_webBoxes;
    int m_failingAfterRuns = 3;
    QSet<QString> m_pendingUnread; // lower case
    QTimer m_unreadTimer;
};

} // namespace pw::client
