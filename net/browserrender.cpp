/*
 * Renders a web page in a headless browser and hands back the document as its scripts left it.
 * launch() forks a guard program that starts the browser with its debugging protocol on
 * descriptors 3 and 4. JSON messages end in a NUL byte, go out through m_outbox and come back
 * through m_inbox. The steps run in order: attach to the first tab, prepare() with enables,
 * navigate() once every setup reply is in, checkReady() polls until a selector exists or the
 * network is quiet, then extract() runs kExtractScript. finish() runs at most once per start()
 * because m_busy guards it; it stops the browser, and reapGuard() collects the guard afterwards.
 */
#include "browserrender.h"

#include "httptransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pw::net {

namespace {

// The network must have been quiet this long after the load before the page is taken.
constexpr int kQuietMs = 500;
// Requests that never end (a stream, a long poll) wait no longer than this after the load.
constexpr int kMostAfterLoadMs = 3000;
// Period of checkReady(). The quiet and after-load limits are only seen at this step, so
// extraction may begin up to 100 ms after a limit is crossed.
constexpr int kCheckMs = 100;
// Past this much unread output the browser is not following the protocol.
constexpr qsizetype kMaxMessageBytes = 256 * 1024 * 1024;

// The document as its scripts left it, without anything that would run: the graphic-free
// browser shows it, and the judgement reads it as any page. Its text is UTF-8 from here on,
// so the page's own charset declarations give way to one that says so.
const QString kExtractScript = uR"JS((() => {
  const root = document.documentElement.cloneNode(true);
  for (const e of root.querySelectorAll('script, noscript, template, meta[charset], meta[http-equiv]'))
    if (e.localName !== 'meta' || e.hasAttribute('charset') || /^content-type$/i.test(e.getAttribute('http-equiv')))
      e.remove();
  for (const e of root.querySelectorAll('*'))
    for (const a of Array.from(e.attributes))
      if (/^on/i.test(a.name)) e.removeAttribute(a.name);
  let head = root.querySelector('head');
  if (!head) { head = document.createElement('head'); root.prepend(head); }
  const meta = document.createElement('meta');
  meta.setAttribute('charset', 'utf-8');
  head.prepend(meta);
  const doctype = document.doctype ? '<!DOCTYPE ' + document.doctype.name + '>\n' : '';
  return { url: document.URL, html: doctype + root.outerHTML };
})())JS"_s;

// The browser's network errors as a plain fetch names the same failures.
QString navigationError(const QString &error)
{
    // Each browser error name maps to a number and a text that go to httpErrorText(); names not in
    // the table go with 0 and the browser's own words.
    static const QHash<QString, std::pair<int, QString>> known = {
        {u"net::ERR_NAME_NOT_RESOLVED"_s, {6, u"Couldn't resolve host name"_s}},
        {u"net::ERR_CONNECTION_REFUSED"_s, {7, u"Couldn't connect to server"_s}},
        {u"net::ERR_ADDRESS_UNREACHABLE"_s, {7, u"Couldn't connect to server"_s}},
        {u"net::ERR_CONNECTION_TIMED_OUT"_s, {28, u"Timeout was reached"_s}},
        {u"net::ERR_TIMED_OUT"_s, {28, u"Timeout was reached"_s}},
        {u"net::ERR_EMPTY_RESPONSE"_s, {52, u"Server returned nothing (no headers, no data)"_s}},
        {u"net::ERR_PROXY_CONNECTION_FAILED"_s, {5, u"Couldn't resolve proxy name"_s}},
        {u"net::ERR_INVALID_URL"_s, {3, u"URL using bad/illegal format or missing URL"_s}},
    };
    const auto found = known.constFind(error);
    // For example, "net::ERR_TIMED_OUT" gives httpErrorText(28, "Timeout was reached"), while
    // "net::ERR_ABORTED" gives httpErrorText(0, "net::ERR_ABORTED").
    return found != known.constEnd() ? httpErrorText(found->first, found->second) : httpErrorText(0, error);
}

QString onPath(const QString &name)
{
    // An empty name gives an empty result rather than a PATH search.
    return name.isEmpty() ? QString() : QStandardPaths::findExecutable(name);
}

// Returns a descriptor that becomes readable when the process ends. It returns -1 when the system
// call is unknown at build time or fails, and launch() then polls every 50 ms instead.
int pidfdOpen(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

// A descriptor above those the child places, so placing one never overwrites another.
int highDescriptor(int fd)
{
    // F_DUPFD_CLOEXEC takes the lowest free descriptor from 10 up. Without it, a pipe end that
    // happened to be descriptor 3 would be overwritten by dup2(browserReads, 3) before the child
    // copied it to 4. The original is closed either way, and -1 comes back when duplication fails.
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return high;
}

} // namespace

// Copies only the address, the page and proxy credentials, the user agent and the proxy. Browser,
// guard, waitFor and time limit keep the values they already had.
void RenderRequest::takeRequest(const HttpRequest &request)
{
    url = request.url;
    username = request.username;
    password = request.password;
    userAgent = request.userAgent;
    proxyServer = request.proxyServer;
    proxyPort = request.proxyPort;
    proxyUser = request.proxyUser;
    proxyPassword = request.proxyPassword;
}

// Trimmed setting first. A name holding a slash is a path and is used only if executable; a bare
// name is searched on the PATH. An empty setting tries chromium, then chromium-headless-shell, and
// returns the first found.
QString findBrowser(const QString &setting)
{
    const QString named = setting.trimmed();
    if (!named.isEmpty()) {
        if (named.contains(u'/'))
            return QFileInfo(named).isExecutable() ? named : QString();
        return onPath(named);
    }
    for (const QString &name : {u"chromium"_s, u"chromium-headless-shell"_s}) {
        if (const QString found = onPath(name); !found.isEmpty())
            return found;
    }
    return {};
}

// The environment variable is taken as it stands, unchecked. Then a program beside the application
// is tried; that needs an application instance, hence the check. Last comes the PATH.
QString renderGuardProgram()
{
    const QString fromEnvironment = qEnvironmentVariable("PAGEWARDEN_RENDER_GUARD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString name = u"pagewarden-render-guard"_s;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + u'/' + name;
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return onPath(name);
}

BrowserRender::BrowserRender(QObject *parent)
    : QObject(parent)
{
    // One-shot limit for the whole render; its timeout ends the render with a timeout error.
    m_limit.setSingleShot(true);
    m_limit.setTimerType(Qt::PreciseTimer);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        if (qEnvironmentVariableIsSet("PW_CDP_DEBUG"))
            qWarning("time out: loaded %d, loader %s, in flight %lld", int(m_loaded), qPrintable(m_loaderId),
                     qlonglong(m_inFlight.size()));
        RenderResult r;
        r.errorText = httpErrorText(28, u"Timeout was reached"_s);
        finish(r);
    });
    m_readyCheck.setInterval(kCheckMs);
    connect(&m_readyCheck, &QTimer::timeout, this, &BrowserRender::checkReady);
    // Used only when no process descriptor could be opened for the guard.
    m_exitPoll.setInterval(50);
    connect(&m_exitPoll, &QTimer::timeout, this, &BrowserRender::reapGuard);
}

BrowserRender::~BrowserRender()
{
    // Cleared first, so the teardown below reports no result.
    m_busy = false;
    endBrowser();
    if (m_guardPid > 0) {
        // The guard ends the browser and removes its profile at once; it is waited for so
        // that no process of ours is left unreaped.
        ::waitpid(m_guardPid, nullptr, 0);
        m_guardPid = 0;
    }
    // Still open only if reapGuard() never saw the guard end.
    if (m_guardExit >= 0)
        ::close(m_guardExit);
}

void BrowserRender::start(const RenderRequest &request)
{
    // Every piece of per-render state is reset, so one object can run renders one after another.
    // m_nextId is not reset, so message ids keep growing across renders.
    m_request = request;
    m_busy = true;
    m_result = RenderResult();
    m_inbox.clear();
    m_outbox.clear();
    m_bytesFromBrowser = 0;
    m_pending.clear();
    m_settingUp.clear();
    m_sessionId.clear();
    m_loaderId.clear();
    m_loaded = m_probing = m_extracting = false;
    m_inFlight.clear();
    m_authAnswered.clear();
    m_statusText.clear();
    m_quietSince.invalidate();
    m_clock.start();

    QString error;
    if (!launch(error)) {
        RenderResult r;
        r.errorText = error;
        // Heard of from the event loop, as every other ending.
        QMetaObject::invokeMethod(
            this, [this, r] { finish(r); }, Qt::QueuedConnection);
        return;
    }
    // Zero or less means no limit; 20 seconds starts the timer at 20000 ms.
    if (m_request.timeLimitSeconds > 0)
        m_limit.start(m_request.timeLimitSeconds * 1000);
    // The browser's first tab is used: another would cost a renderer process of its own.
    send(u"Target.getTargets"_s, {}, false);
}

void BrowserRender::abort()
{
    // Nothing to abort unless a render is running; the result is marked aborted so callers can
    // tell it from a failure.
    if (!m_busy)
        return;
    RenderResult r;
    r.aborted = true;
    r.errorText = httpErrorText(404, u"Connection aborted"_s);
    finish(r);
}

bool BrowserRender::launch(QString &error)
{
    // No browser in the request falls back to the default search.
    const QString browser = m_request.browser.isEmpty() ? findBrowser({}) : m_request.browser;
    if (browser.isEmpty()) {
        error = kNoBrowserMessage;
        return false;
    }
    const QString guard = m_request.guard.isEmpty() ? renderGuardProgram() : m_request.guard;
    if (guard.isEmpty()) {
        error = httpErrorText(0, u"The program pagewarden-render-guard is missing"_s);
        return false;
    }

    // The browser runs without a window, GPU, extensions or background traffic, with one renderer
    // process, speaking its protocol over the pipe.
    QStringList arguments = {
        u"--headless"_s,
        u"--remote-debugging-pipe"_s,
        u"--no-first-run"_s,
        u"--no-default-browser-check"_s,
        u"--disable-gpu"_s,
        u"--disable-software-rasterizer"_s,
        u"--in-process-gpu"_s,
        u"--renderer-process-limit=1"_s,
        u"--disable-features=Translate,MediaRouter,OptimizationHints,InterestFeedContentSuggestions,"
        "BackForwardCache,PaintHolding,SpareRendererForSitePerProcess"_s,
        u"--disable-site-isolation-trials"_s,
        u"--disable-extensions"_s,
        u"--disable-sync"_s,
        u"--disable-background-networking"_s,
        u"--disable-component-update"_s,
        u"--disable-default-apps"_s,
        u"--disable-dev-shm-usage"_s,
        u"--mute-audio"_s,
        u"--hide-scrollbars"_s,
        u"--password-store=basic"_s,
        u"--use-mock-keychain"_s,
    };
    // The browser's sandbox refuses to run as root; only then is it switched off.
    if (::geteuid() == 0)
        arguments.append(u"--no-sandbox"_s);
    if (!m_request.userAgent.isEmpty())
        arguments.append(u"--user-agent="_s + m_request.userAgent);
    // A proxy needs both server and port; otherwise the browser is told to use none at all. Proxy
    // credentials are answered later through Fetch.authRequired.
    if (!m_request.proxyServer.isEmpty() && !m_request.proxyPort.isEmpty())
        arguments.append(u"--proxy-server="_s + m_request.proxyServer + u':' + m_request.proxyPort);
    else
        arguments.append(u"--no-proxy-server"_s);
    // The first tab opens on an empty page, not on the browser's own start page with all
    // it loads.
    arguments.append(u"about:blank"_s);

    // The guard gets this template as its first argument, then the browser and its arguments.
    const QString folder = QDir::tempPath() + u"/pagewarden-render-XXXXXX"_s;
    // storage owns the bytes that argv points into. It is built before fork(), so the child's copy
    // stays valid up to execv().
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(guard));
    storage.push_back(QFile::encodeName(folder));
    storage.push_back(QFile::encodeName(browser));
    for (const QString &a : std::as_const(arguments))
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    // Both pipes are close-on-exec, so only the copies placed on 3 and 4 pass into the browser;
    // dup2() clears the flag on its target.
    int toBrowser[2];
    int fromBrowser[2];
    if (::pipe2(toBrowser, O_CLOEXEC) != 0)
        return error = httpErrorText(0, u"No pipe for the browser"_s), false;
    if (::pipe2(fromBrowser, O_CLOEXEC) != 0) {
        ::close(toBrowser[0]);
        ::close(toBrowser[1]);
        return error = httpErrorText(0, u"No pipe for the browser"_s), false;
    }
    const int browserReads = highDescriptor(toBrowser[0]);
    const int browserWrites = highDescriptor(fromBrowser[1]);
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // Taken before fork() so the child can tell whether its parent died before PR_SET_PDEATHSIG
    // was set; that signal would then never come.
    const pid_t starter = ::getpid();

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only calls that are safe after fork() in a threaded program.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != starter)
            ::_exit(127);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
        }
        ::dup2(browserReads, 3);
        ::dup2(browserWrites, 4);
        // A forked child keeps the signal mask of the forking thread and execv() keeps it too, so
        // it is emptied for the guard.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(browserReads);
    ::close(browserWrites);
    if (devNull >= 0)
        ::close(devNull);
    if (pid < 0) {
        ::close(toBrowser[1]);
        ::close(fromBrowser[0]);
        return error = httpErrorText(0, u"The browser could not be started"_s), false;
    }
    // Both kept ends are non-blocking, so the read and write loops stop at EAGAIN and never hold
    // up the event loop.
    m_guardPid = pid;
    m_toBrowser = toBrowser[1];
    m_fromBrowser = fromBrowser[0];
    ::fcntl(m_toBrowser, F_SETFL, ::fcntl(m_toBrowser, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_fromBrowser, F_SETFL, ::fcntl(m_fromBrowser, F_GETFL) | O_NONBLOCK);
    m_readNotifier = new QSocketNotifier(m_fromBrowser, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &BrowserRender::readFromBrowser);
    m_writeNotifier = new QSocketNotifier(m_toBrowser, QSocketNotifier::Write, this);
    // Enabled only while m_outbox holds bytes the pipe did not take.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &BrowserRender::writeToBrowser);
    m_guardExit = pidfdOpen(pid);
    if (m_guardExit >= 0) {
        m_exitNotifier = new QSocketNotifier(m_guardExit, QSocketNotifier::Read, this);
        connect(m_exitNotifier, &QSocketNotifier::activated, this, &BrowserRender::reapGuard);
    } else {
        m_exitPoll.start();
    }
    return true;
}

int BrowserRender::send(const QString &method, const QJsonObject &params, bool inSession)
{
    // The id advances even when there is no pipe, so callers still get distinct ids; nothing is
    // queued then.
    const int id = m_nextId++;
    if (m_toBrowser < 0)
        return id;
    QJsonObject message{{u"id"_s, id}, {u"method"_s, method}};
    if (!params.isEmpty())
        message.insert(u"params"_s, params);
    if (inSession && !m_sessionId.isEmpty())
        message.insert(u"sessionId"_s, m_sessionId);
    // The method is remembered under its id so handleReply() knows what a reply answers. Each
    // message ends in a NUL byte, the framing the pipe expects.
    m_pending.insert(id, method);
    m_outbox += QJsonDocument(message).toJson(QJsonDocument::Compact);
    m_outbox += '\0';
    writeToBrowser();
    return id;
}

void BrowserRender::writeToBrowser()
{
    // Writes as much as the pipe takes and drops what went. On EAGAIN the rest waits for the write
    // notifier. Any other failure, or a write of 0, discards the whole queue.
    while (!m_outbox.isEmpty() && m_toBrowser >= 0) {
        const ssize_t n = ::write(m_toBrowser, m_outbox.constData(), size_t(m_outbox.size()));
        if (n > 0) {
            m_outbox.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The browser is gone.
        m_outbox.clear();
        break;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_outbox.isEmpty());
}

void BrowserRender::readFromBrowser()
{
    char buffer[65536];
    for (;;) {
        // Drains the pipe until EAGAIN; a read of 0 or a hard error means the browser's end is
        // closed.
        const ssize_t n = ::read(m_fromBrowser, buffer, sizeof buffer);
        if (n > 0) {
            m_inbox.append(buffer, n);
            m_bytesFromBrowser += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // End of the pipe: the browser ended before the page was taken.
        if (m_readNotifier)
            m_readNotifier->setEnabled(false);
        if (m_busy) {
            RenderResult r;
            r.errorText = httpErrorText(0, u"The browser ended before the page was rendered"_s);
            finish(r);
        }
        return;
    }
    qsizetype start = 0;
    // Splits complete messages at NUL bytes and stops once a handled message has ended the render.
    // For "A\0B\0C", A and B are handled and "C" stays for the next read. Text that is not a JSON
    // object is skipped.
    for (qsizetype end = m_inbox.indexOf('\0'); end >= 0 && m_busy; end = m_inbox.indexOf('\0', start)) {
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArrayView(m_inbox).sliced(start, end - start).toByteArray());
        start = end + 1;
        if (doc.isObject())
            handle(doc.object());
    }
    m_inbox.remove(0, start);
    // Only an unfinished message remains here; beyond 268435456 bytes (256 MiB) the render ends.
    if (m_busy && m_inbox.size() > kMaxMessageBytes) {
        RenderResult r;
        r.errorText = httpErrorText(0, tooLargeReason(kMaxMessageBytes));
        finish(r);
    }
}

void BrowserRender::handle(const QJsonObject &message)
{
    if (qEnvironmentVariableIsSet("PW_CDP_DEBUG"))
        qWarning("%s", QJsonDocument(message).toJson(QJsonDocument::Compact).left(300).constData());
    // Messages with an id answer a command; those without are events.
    if (message.contains(u"id"_s))
        handleReply(message.value(u"id"_s).toInt(), message);
    else
        handleEvent(message.value(u"method"_s).toString(), message.value(u"params"_s).toObject());
}

void BrowserRender::handleReply(int id, const QJsonObject &message)
{
    // An unknown id gives an empty method, which matches none of the branches below.
    const QString method = m_pending.take(id);
    const QJsonObject result = message.value(u"result"_s).toObject();
    if (message.contains(u"error"_s)) {
        // Only the steps the render cannot do without are fatal.
        if (method == u"Target.getTargets"_s || method == u"Target.createTarget"_s
            || method == u"Target.attachToTarget"_s || method == u"Page.navigate"_s
            || method == u"Runtime.evaluate"_s) {
            RenderResult r;
            r.errorText = httpErrorText(
                0, u"The browser refused %1: %2"_s.arg(method, message.value(u"error"_s)[u"message"_s].toString()));
            finish(r);
        }
        return;
    }
    // Attaches to the first existing page with flatten, so session messages share this pipe and
    // carry a sessionId. A tab is created only when none exists.
    if (method == u"Target.getTargets"_s) {
        const QJsonArray targets = result.value(u"targetInfos"_s).toArray();
        const auto page = std::find_if(targets.begin(), targets.end(),
                                       [](const QJsonValue &t) { return t[u"type"_s].toString() == u"page"_s; });
        if (page != targets.end())
            send(u"Target.attachToTarget"_s, {{u"targetId"_s, (*page)[u"targetId"_s]}, {u"flatten"_s, true}}, false);
        else
            send(u"Target.createTarget"_s, {{u"url"_s, u"about:blank"_s}}, false);
    } else if (method == u"Target.createTarget"_s) {
        send(u"Target.attachToTarget"_s, {{u"targetId"_s, result.value(u"targetId"_s)}, {u"flatten"_s, true}}, false);
    } else if (method == u"Target.attachToTarget"_s) {
        m_sessionId = result.value(u"sessionId"_s).toString();
        prepare();
    } else if (m_settingUp.remove(id) && m_settingUp.isEmpty()) {
        navigate();
    } else if (method == u"Page.navigate"_s) {
        const QString error = result.value(u"errorText"_s).toString();
        if (!error.isEmpty()) {
            RenderResult r;
            r.errorText = navigationError(error);
            finish(r);
            return;
        }
        // Ties later response events to this navigation's main document.
        m_loaderId = result.value(u"loaderId"_s).toString();
    } else if (method == u"Runtime.evaluate"_s) {
        // Either the extraction's answer or a selector probe. A probe that finds nothing clears
        // m_probing, so the next tick probes again.
        const QJsonObject value = result.value(u"result"_s).toObject();
        if (m_extracting) {
            if (result.contains(u"exceptionDetails"_s) || !value.value(u"value"_s).isObject()) {
                RenderResult r;
                r.errorText = httpErrorText(0, u"The rendered page could not be read"_s);
                finish(r);
                return;
            }
            const QJsonObject page = value.value(u"value"_s).toObject();
            // Starts from m_result so the status recorded from the main response is kept.
            RenderResult r = m_result;
            r.succeeded = true;
            r.document = page.value(u"html"_s).toString().toUtf8();
            r.finalUrl = page.value(u"url"_s).toString();
            finish(r);
        } else {
            m_probing = false;
            if (value.value(u"value"_s).toBool())
                extract();
        }
    }
}

void BrowserRender::prepare()
{
    // The page is asked for only once the browser has said that it reports on it: its
    // answers may come in any order, and a load it does not report is never waited out.
    m_settingUp.insert(send(u"Page.enable"_s));
    m_settingUp.insert(send(u"Network.enable"_s));
    // No cache and no cookies are kept between renders: each has a profile of its own.
    m_settingUp.insert(send(u"Network.setCacheDisabled"_s, {{u"cacheDisabled"_s, true}}));
    // Page login needs both name and password; proxy login only a user name.
    const bool pageLogin = !m_request.username.isEmpty() && !m_request.password.isEmpty();
    const bool proxyLogin = !m_request.proxyUser.isEmpty();
    // With the "*" pattern every request pauses, which is why handleEvent() continues each
    // Fetch.requestPaused.
    if (pageLogin || proxyLogin)
        m_settingUp.insert(
            send(u"Fetch.enable"_s, {{u"handleAuthRequests"_s, true},
                                     {u"patterns"_s, QJsonArray{QJsonObject{{u"urlPattern"_s, u"*"_s}}}}}));
}

void BrowserRender::navigate()
{
    // Requests left from the blank page and setup would otherwise keep the network from ever
    // looking quiet.
    m_inFlight.clear(); // only the page's own requests are waited for
    send(u"Page.navigate"_s, {{u"url"_s, m_request.url}});
    m_readyCheck.start();
}

void BrowserRender::handleEvent(const QString &method, const QJsonObject &params)
{
    if (method == u"Network.requestWillBeSent"_s) {
        // m_inFlight counts open requests. Each time it empties the quiet clock restarts, and a
        // new request makes it non-empty again, which holds off the quiet test.
        m_inFlight.insert(params.value(u"requestId"_s).toString());
    } else if (method == u"Network.loadingFinished"_s || method == u"Network.loadingFailed"_s) {
        m_inFlight.remove(params.value(u"requestId"_s).toString());
        if (m_inFlight.isEmpty())
            m_quietSince.start();
    } else if (method == u"Network.responseReceived"_s) {
        const QJsonObject response = params.value(u"response"_s).toObject();
        // Only the main document counts: a Document response whose requestId equals its loaderId.
        // Before Page.navigate answers any such response is taken; after it, only one with the
        // same loaderId.
        if (params.value(u"type"_s).toString() == u"Document"_s
            && params.value(u"requestId"_s).toString() == params.value(u"loaderId"_s).toString()
            && (m_loaderId.isEmpty() || params.value(u"loaderId"_s).toString() == m_loaderId)) {
            m_result.status = response.value(u"status"_s).toInt();
            m_statusText = response.value(u"statusText"_s).toString();
        }
    } else if (method == u"Page.loadEventFired"_s) {
        m_loaded = true;
        // Starts the 3000 ms limit for requests that never end.
        m_sinceLoad.start();
        if (m_inFlight.isEmpty())
            m_quietSince.start();
    } else if (method == u"Fetch.requestPaused"_s) {
        send(u"Fetch.continueRequest"_s, {{u"requestId"_s, params.value(u"requestId"_s)}});
    } else if (method == u"Fetch.authRequired"_s) {
        const QString id = params.value(u"requestId"_s).toString();
        // A challenge from the proxy gets the proxy's credentials, any other gets the page's.
        const bool proxy = params.value(u"authChallenge"_s)[u"source"_s].toString() == u"Proxy"_s;
        const QString user = proxy ? m_request.proxyUser : m_request.username;
        const QString password = proxy ? m_request.proxyPassword : m_request.password;
        // Credentials go once; asked again, they were wrong, and the page's answer stands.
        const bool answer = !user.isEmpty() && !m_authAnswered.contains(id);
        m_authAnswered.insert(id);
        QJsonObject response{{u"response"_s, answer ? u"ProvideCredentials"_s : u"CancelAuth"_s}};
        if (answer) {
            response.insert(u"username"_s, user);
            response.insert(u"password"_s, password);
        }
        send(u"Fetch.continueWithAuth"_s, {{u"requestId"_s, id}, {u"authChallengeResponse"_s, response}});
    } else if (method == u"Inspector.targetCrashed"_s) {
        RenderResult r;
        r.errorText = httpErrorText(0, u"The browser's page crashed"_s);
        finish(r);
    }
}

void BrowserRender::checkReady()
{
    if (!m_busy || m_extracting)
        return;
    // With a selector only the selector decides, not load or quiet, and at most one probe is
    // outstanding.
    if (!m_request.waitFor.isEmpty()) {
        if (m_probing)
            return;
        m_probing = true;
        // The selector becomes a JavaScript string literal by encoding it in a one-element JSON
        // array and cutting the brackets: #a "b" becomes ["#a \"b\""] and then "#a \"b\"".
        const QString probe = u"document.querySelector(%1) !== null"_s.arg(
            QString::fromUtf8(QJsonDocument(QJsonArray{m_request.waitFor}).toJson(QJsonDocument::Compact))
                .mid(1)
                .chopped(1));
        send(u"Runtime.evaluate"_s, {{u"expression"_s, probe}, {u"returnByValue"_s, true}});
        return;
    }
    if (!m_loaded)
        return;
    // Ready when no request is open and none has been for 500 ms. If a long poll never ends after
    // the load at time t, extraction starts near t+3000 ms.
    const bool quiet = m_inFlight.isEmpty() && m_quietSince.isValid() && m_quietSince.elapsed() >= kQuietMs;
    if (quiet || m_sinceLoad.elapsed() >= kMostAfterLoadMs)
        extract();
}

void BrowserRender::extract()
{
    // Runs once per render; the ready checks stop so no probe overlaps the extraction.
    if (m_extracting)
        return;
    m_extracting = true;
    m_readyCheck.stop();
    send(u"Runtime.evaluate"_s, {{u"expression"_s, kExtractScript}, {u"returnByValue"_s, true}});
}

void BrowserRender::finish(RenderResult result)
{
    if (!m_busy)
        return;
    m_busy = false;
    m_limit.stop();
    m_readyCheck.stop();
    result.elapsedMs = m_clock.elapsed();
    // An error page is no page, whatever its scripts wrote: as a plain fetch judges it.
    if (result.succeeded && result.status >= 400) {
        result.succeeded = false;
        result.errorText = httpErrorText(result.status, m_statusText.isEmpty() ? u"HTTP error"_s : m_statusText);
        result.document.clear();
    }
    endBrowser();
    Q_EMIT finished(result);
}

void BrowserRender::endBrowser()
{
    // Can run repeatedly: descriptors already closed are -1 and skipped.
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    for (int *fd : {&m_toBrowser, &m_fromBrowser}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    // The guard kills the browser's group and removes the profile; reapGuard() hears it end.
    if (m_guardPid > 0)
        ::kill(m_guardPid, SIGTERM);
}

void BrowserRender::reapGuard()
{
    if (m_guardPid <= 0)
        return;
    int status = 0;
    // WNOHANG: 0 means the guard still runs. Any other answer, -1 included, is taken as its end.
    const pid_t done = ::waitpid(m_guardPid, &status, WNOHANG);
    if (done == 0)
        return;
    m_guardPid = 0;
    m_exitPoll.stop();
    delete m_exitNotifier;
    m_exitNotifier = nullptr;
    if (m_guardExit >= 0)
        ::close(m_guardExit);
    m_guardExit = -1;
    // The guard died before its browser could start (a missing program), or ended early.
    if (m_busy) {
        RenderResult r;
        r.errorText = httpErrorText(0, u"The browser could not be started"_s);
        finish(r);
    }
    // Emitted after every reap, whether or not a render was running.
    Q_EMIT browserEnded();
}

} // namespace pw::net
