/*
 * Fetches one page while the caller waits. startTransfer and startRender both normalize the
 * address through begin, then run a local QEventLoop until the HTTP transfer or the browser render
 * reports back, and turn the outcome into body lines or an error text. m_loop marks a fetch as
 * running and lets the destructor and abort end that loop. m_stop records why a transfer was
 * stopped, so that a time-out is reported as such.
 */
#include "pagefetch.h"

#include "pagebody.h"

#include <QEventLoop>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

#include <chrono>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace pw::client {

QString bytesReceivedText(qint64 bytes)
{
    return PageFetch::tr("%1 Bytes received on URL.").arg(bytes);
}

QString fetchErrorText(int code, const QString &reason)
{
    // For code 404 and reason "Not Found" this gives "\"404: Not Found.\"", the double quotes
    // included.
    return u"\""_s + QString::number(code) + u": "_s + reason + u".\""_s;
}

PageFetch::PageFetch(QObject *parent)
    : QObject(parent)
{
    m_deadline.setSingleShot(true);
    // A time-out goes through stop like an abort, so the transfer ends through its own completion
    // callback and m_stop tells the cause.
    connect(&m_deadline, &QTimer::timeout, this, [this] { stop(Stop::TimedOut); });
    connect(&m_http, &net::HttpTransfer::progress, this, &PageFetch::bytesReceived);
}

PageFetch::~PageFetch()
{
    // The transfer ends with its object; the loop of a fetch still running returns.
    if (m_loop)
        m_loop->quit();
}

void PageFetch::setSettings(const pw::Settings &settings)
{
    m_proxyServer = settings.proxyServer;
    m_proxyPort = settings.proxyPort;
    m_proxyUser = settings.proxyUser;
    m_proxyPassword = settings.proxyPassword;
    m_userAgent = settings.userAgent;
    bool ok = false;
    const int seconds = settings.timeLimit.trimmed().toInt(&ok);
    // A limit that is not a number, an empty setting for one, falls back to 180 seconds; 0 or a
    // negative value passes through, and startTransfer then starts no deadline.
    m_timeoutSeconds = ok ? seconds : 180;
    m_browser = settings.browser;
}

void PageFetch::setCaCertificates(const QList<QSslCertificate> &extra)
{
    // The system's authorities are always kept alongside `extra`.
    m_session.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
}

bool PageFetch::begin(QString &url, QString &error, QStringList &lines) const
{
    lines.clear();
    error.clear();
    // One fetch at a time: a call made while a loop runs, for example from a handler during the
    // first fetch, fails with code 0.
    if (isRunning()) {
        error = fetchErrorText(0, tr("Another page fetch is running"));
        return false;
    }
    url = url.trimmed();
    if (!url.contains(u"://"))
        url.prepend(u"http://"_s);
    return true;
}

net::HttpRequest PageFetch::requestFor(const QString &url, const QString &user, const QString &password) const
{
    net::HttpRequest request;
    request.url = url;
    request.userAgent = m_userAgent;
    request.username = user;
    request.password = password;
    request.proxyServer = m_proxyServer;
    request.proxyPort = m_proxyPort;
    request.proxyUser = m_proxyUser;
    request.proxyPassword = m_proxyPassword;
    return request;
}

bool PageFetch::startTransfer(const QString &user, const QString &password, QString &url, QString &error,
                              QStringList &lines)
{
    if (!begin(url, error, lines))
        return false;
    const net::HttpRequest request = requestFor(url, user, password);

    m_stop = Stop::None;
    m_response = net::HttpResponse();
    bool ended = false;
    QEventLoop loop;
    QPointer<PageFetch> alive(this);
    // The callback may run within start itself; `ended` then skips the loop, which would otherwise
    // wait for a quit that has already happened.
    m_http.start(request, [this, &ended, &loop](net::HttpResponse &response) {
        m_response = std::move(response);
        ended = true;
        loop.quit();
    });
    if (!ended) {
        m_loop = &loop;
        if (m_timeoutSeconds > 0) {
            using namespace std::chrono;
            constexpr auto longest = milliseconds(std::numeric_limits<int>::max());
            // QTimer takes an int of milliseconds, so a very large limit is capped at the int
            // maximum, about 24.8 days, instead of overflowing.
            m_deadline.start(std::min<milliseconds>(seconds(m_timeoutSeconds), longest));
        }
        loop.exec();
    }

    if (!alive) {
        // Destroyed while the fetch ran (its window closed): nothing of it is left to use.
        error = fetchErrorText(404, tr("Connection aborted"));
        return false;
    }
    // Cleared first, so isRunning is false once this returns, whatever the outcome.
    m_loop = nullptr;
    m_deadline.stop();
    // Taking the response out leaves m_response empty, so a large body is not held between
    // fetches.
    net::HttpResponse response = std::exchange(m_response, net::HttpResponse());
    // The last redirect target, also when the fetch failed there.
    if (response.redirected && !response.finalUrl.isEmpty())
        url = response.finalUrl;
    if (!response.succeeded) {
        error = response.errorText;
        // Only a time-out replaces the transport's error text; a limit of 1 gets the singular
        // wording.
        if (m_stop == Stop::TimedOut)
            error = fetchErrorText(0, m_timeoutSeconds == 1 ? tr("Timed out after 1 second")
                                                            : tr("Timed out after %1 seconds").arg(m_timeoutSeconds));
        return false;
    }
    lines = pageBodyLines(response.body, response.contentType);
    return true;
}

bool PageFetch::startRender(const QString &user, const QString &password, QString &url, const QString &waitFor,
                            QString &error, QStringList &lines)
{
    if (!begin(url, error, lines))
        return false;
    net::RenderRequest request;
    request.takeRequest(requestFor(url, user, password));
    request.waitFor = waitFor.trimmed();
    request.timeLimitSeconds = m_timeoutSeconds;
    request.browser = net::findBrowser(m_browser);
    // An empty result from findBrowser means there is no browser to run, so the fetch fails before
    // anything starts.
    if (request.browser.isEmpty()) {
        error = net::kNoBrowserMessage;
        return false;
    }

    // The render's browser ends after its result is in; the object goes once it has, so
    // the window never waits for it.
    auto *render = new net::BrowserRender(this);
    connect(render, &net::BrowserRender::browserEnded, render, &QObject::deleteLater);
    std::optional<net::RenderResult> result;
    QEventLoop loop;
    // `result` stays empty when the loop is quit by anything other than finished, the destructor
    // for one; that case is reported as aborted below.
    connect(render, &net::BrowserRender::finished, &loop, [&result, &loop](const net::RenderResult &r) {
        result = r;
        loop.quit();
    });
    QPointer<PageFetch> alive(this);
    m_render = render;
    m_loop = &loop;
    render->start(request);
    loop.exec();
    if (!alive || !result) {
        error = fetchErrorText(404, tr("Connection aborted"));
        return false;
    }
    m_loop = nullptr;
    m_render = nullptr;
    // Unlike the transfer, any non-empty final address from the render is taken, redirected or
    // not.
    if (!result->finalUrl.isEmpty())
        url = result->finalUrl;
    if (!result->succeeded) {
        error = result->errorText;
        return false;
    }
    // The rendered document is text the browser produced, so it is read as UTF-8 HTML whatever the
    // server sent.
    lines = pageBodyLines(result->document, "text/html; charset=utf-8");
    return true;
}

void PageFetch::abort()
{
    // A render is ended through its own object, never through stop, which looks only at the HTTP
    // transfer.
    if (m_render) {
        m_render->abort(); // ends the render's loop
        return;
    }
    stop(Stop::Aborted);
}

void PageFetch::stop(Stop why)
{
    // At most one stop per fetch: the first cause wins, so a time-out after an abort does not
    // relabel it, and an idle transfer is left alone.
    if (!m_http.busy() || m_stop != Stop::None)
        return;
    m_stop = why;
    m_http.abort(); // ends the fetch's loop
}

} // namespace pw::client
