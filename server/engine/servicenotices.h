#pragma once

#include "net/apprisesender.h"

#include <QObject>

#include <functional>

namespace pw::server {

struct FailingPage;
struct ListNews;

// Tells the user's own services (chat, phone, web hooks) through Apprise what a run found:
// one message for the new and changed pages, one for the pages that began failing. The
// messages leave after the run and hold up nothing; a service that fails is logged with
// Apprise's reason, its secrets masked.
class ServiceNotices final : public QObject
{
    Q_OBJECT

public:
    explicit ServiceNotices(std::function<void(const QString &line)> log, QObject *parent = nullptr);

    net::AppriseSender &sender() { return m_sender; }

    // "3 new or changed pages in News, Prices" and a line per page.
    void tellNews(const QStringList &urls, int pages, const QList<ListNews> &lists);
    // "2 pages are failing in News" and a line per page with its error.
    void tellFailing(const QStringList &urls, const QList<FailingPage> &pages);

    // One line per page: "News: Daily page (new) http://...", at most `kMostLines`, then
    // "and N more".
    static QString newsText(const QList<ListNews> &lists);
    static QString failingText(const QList<FailingPage> &pages);

    // Messages go to services that cut long ones; a line per page up to this many.
    static constexpr int kMostLines = 50;

private:
    void send(const QStringList &urls, const QString &title, const QString &body);

    std::function<void(const QString &)> m_log;
    net::AppriseSender m_sender;
    bool m_missingLogged = false;
};

} // namespace pw::server
