/*
 * Builds the two Apprise messages of a run and sends them: tellNews and tellFailing each turn
 * their pages into a title from RunNotifier and a body of at most kMostLines lines, then pass both
 * to send, which does nothing for an empty address list. Failed deliveries reach the log through
 * the function given at construction, and a missing apprise program is logged once until a later
 * send succeeds.
 */
#include "servicenotices.h"

#include "runengine.h"
#include "runnotifier.h"

using namespace Qt::StringLiterals;

namespace pw::server {

ServiceNotices::ServiceNotices(std::function<void(const QString &line)> log, QObject *parent)
    : QObject(parent)
    , m_log(std::move(log))
{
    // Answers arrive after the run has moved on; only failures are logged, naming the service by
    // its masked URL.
    connect(&m_sender, &net::AppriseSender::answered, this, [this](const net::AppriseAnswer &answer) {
        if (!answer.sent && m_log)
            m_log(u"The notification to "_s + answer.maskedUrl + u" could not be sent: "_s + answer.message);
    });
}

QString ServiceNotices::newsText(const QList<ListNews> &lists)
{
    return RunNotifier::newsLines(
               lists, kMostLines,
               [](const ListNews &list, const NewsPage &page) -> QString {
                   const QString name = page.description.isEmpty() ? QString() : page.description + u' ';
                   return list.name + u": "_s + name + (page.isNew ? tr("(new) ") : tr("(changed) ")) + page.url;
               })
        .join(u'\n');
}

QString ServiceNotices::failingText(const QList<FailingPage> &pages)
{
    return RunNotifier::failingLines(pages, kMostLines, true).join(u'\n');
}

void ServiceNotices::tellNews(const QStringList &urls, int pages, const QList<ListNews> &lists)
{
    // A run with no new or changed pages sends nothing.
    if (pages > 0)
        send(urls, RunNotifier::summary(pages, lists), newsText(lists));
}

void ServiceNotices::tellFailing(const QStringList &urls, const QList<FailingPage> &pages)
{
    if (!pages.isEmpty())
        send(urls, RunNotifier::failingSummary(pages), failingText(pages));
}

void ServiceNotices::send(const QStringList &urls, const QString &title, const QString &body)
{
    if (urls.isEmpty())
        return;
    // Apprise refuses a message without a body.
    if (m_sender.send(title, body.isEmpty() ? title : body, urls)) {
        m_missingLogged = false;
        return;
    }
    // Once until it is installed, not after every run.
    if (!m_missingLogged && m_log)
        m_log(u"Notifications could not be sent: the apprise program is needed for them. Install the apprise "
              "package."_s);
    m_missingLogged = true;
}

} // namespace pw::server
