#pragma once

#include "desktopnotices.h"
#include "servicenotices.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>

namespace pw::server {

class RunEngine;
struct FailingPage;

// A page a run added to a WebBox.
struct NewsPage
{
    QString description;
    QString url;
    bool isNew = false; // else changed

    friend bool operator==(const NewsPage &, const NewsPage &) = default;
};

// A URL List and the number of WebBox records that a run added to it.
struct ListNews
{
    QString name;
    int records = 0;
    QList<NewsPage> pages; // the records' pages, oldest first

    friend bool operator==(const ListNews &, const ListNews &) = default;
};

// Tells the user after a run that found new or changed pages: one desktop notice naming
// the count and the lists, whose click brings the client up with the first list's WebBox.
// Where no notification service answers, the fallback (the tray balloon) says it. The
// same news, and the pages that began failing, go to the user's notification URLs. Watches
// the engine from outside: the run's start and end and its counters.
class RunNotifier final : public QObject
{
    Q_OBJECT

public:
    explicit RunNotifier(RunEngine &engine, QObject *parent = nullptr);

    // Brings the client up with the WebBox of this URL List open, starting it if needed.
    void setClientActivator(std::function<void(const QString &listName)> activate) { m_activate = std::move(activate); }
    // Shows the summary where no notification service answers.
    void setFallback(std::function<void(const QString &summary)> fallback) { m_fallback = std::move(fallback); }

    DesktopNotices &notices() { return m_notices; }
    // The notice about pages that began failing; a notice of its own, so it never takes
    // the place of the news.
    DesktopNotices &failingNotices() { return m_failingNotices; }
    // The messages to the notification URLs.
    ServiceNotices &serviceNotices() { return m_services; }

    // "4 new or changed pages in News, Prices".
    static QString summary(int pages, const QList<ListNews> &lists);
    // The notice's body: the pages, each new or changed, a few of them, then what a click does.
    static QString newsBody(const QList<ListNews> &lists);
    // One line per page of `lists` as `line` writes it, `most` of them, then "and N more".
    static QStringList newsLines(const QList<ListNews> &lists, int most,
                                 const std::function<QString(const ListNews &, const NewsPage &)> &line);
    // "2 pages are failing in News" and one line per page with its reason.
    static QString failingSummary(const QList<FailingPage> &pages);
    static QString failingBody(const QList<FailingPage> &pages);
    // One line per page with its reason (after its list's name, if asked), `most` of
    // them, then "and N more".
    static QStringList failingLines(const QList<FailingPage> &pages, int most, bool withListNames);
    // The lists among `known` whose WebBox files hold records dated `since` or later, in
    // the order of `known`. Files last written before `unchangedBefore` (wall-clock time)
    // are passed over unread.
    static QList<ListNews> listsWithNews(const QString &dataDir, const QStringList &known, const QDateTime &since,
                                         const QDateTime &unchangedBefore = QDateTime());

private:
    void onTransferActive(bool active);
    void onRunFinished();
    void onActivated();
    void showFailing();

    RunEngine &m_engine;
    DesktopNotices m_notices;
    std::function<void(const QString &)> m_activate;
    std::function<void(const QString &)> m_fallback;
    QDateTime m_runStart;     // by the program's clock, as WebBox records are dated; invalid while idle
    QDateTime m_runStartWall; // by the system's, as files are
    QString m_pendingSummary;
    QString m_firstList; // of the notice on screen
    DesktopNotices m_failingNotices;
    QString m_pendingFailing;
    QString m_firstFailingList;
    ServiceNotices m_services;
};

} // namespace pw::server
