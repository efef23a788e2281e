#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <sys/types.h>

class QSocketNotifier;

namespace pw::net {

struct HttpRequest;

// What a render needs: the page and the request settings a plain fetch uses.
struct RenderRequest
{
    QString url;
    // A CSS selector: the page is taken once an element matches it. Empty: once it has
    // loaded and its network has been quiet for a moment.
    QString waitFor;
    QString username; // basic authentication, answered when the page's server asks
    QString password;
    QString userAgent;
    QString proxyServer; // used when both server and port are set
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;
    int timeLimitSeconds = 60; // the whole render; 0: no limit
    QString browser;           // the browser program; found with findBrowser()
    QString guard;             // the guard program; found with renderGuardProgram()

    // Takes the page and request settings of a plain request; the render's own stay.
    void takeRequest(const HttpRequest &request);
};

struct RenderResult
{
    bool succeeded = false;
    bool aborted = false;
    QString errorText; // as httpErrorText() gives it
    int status = 0;    // the document's HTTP status, when one came
    // The document as its scripts left it, without scripts, as UTF-8 with a
    // <meta charset="utf-8"> of its own.
    QByteArray document;
    QString finalUrl;
    qint64 elapsedMs = 0;
};

// The message of a render that cannot start for want of a browser.
inline const QString kNoBrowserMessage =
    QStringLiteral("No browser was found to render the page: install the chromium package");

// The browser to run: `setting` when it names one (a path, or a name looked up on the
// PATH), else chromium or chromium-headless-shell from the PATH. Empty when there is none.
QString findBrowser(const QString &setting);
// The guard program: $PAGEWARDEN_RENDER_GUARD, or "pagewarden-render-guard" beside the
// running program or on the PATH. Empty when there is none.
QString renderGuardProgram();

// Renders one page in a headless browser at a time, driven through the DevTools protocol
// over a pipe (no port is opened). Each render runs a fresh browser with a fresh profile
// under the guard program, which removes both when the render ends, whichever way, and
// also when this program dies.
class BrowserRender final : public QObject
{
    Q_OBJECT

public:
    explicit BrowserRender(QObject *parent = nullptr);
    ~BrowserRender() override;

    // Starts a render; `finished` follows once, from the event loop.
    void start(const RenderRequest &request);
    // Ends the render at once, as "Connection aborted". Nothing happens when none runs.
    void abort();

    // A render is under way (its result not yet given).
    bool busy() const { return m_busy; }
    // Bytes the browser has sent over the pipe in this render: they move while it works.
    qint64 bytesReceived() const { return m_bytesFromBrowser; }
    // The guard of the browser running, for a look at its processes; 0 when none runs.
    pid_t guardPid() const { return m_guardPid; }

Q_SIGNALS:
    void finished(const pw::net::RenderResult &result);
    // Every process of the last render is gone and its profile folder removed.
    void browserEnded();

private:
    bool launch(QString &error);
    // Sends a command; its id.
    int send(const QString &method, const QJsonObject &params = {}, bool inSession = true);
    void readFromBrowser();
    void writeToBrowser();
    void handle(const QJsonObject &message);
    void handleEvent(const QString &method, const QJsonObject &params);
    void handleReply(int id, const QJsonObject &message);
    void prepare();
    void navigate();
    void checkReady();
    void extract();
    void finish(RenderResult result);
    void endBrowser();
    void reapGuard();

    RenderRequest m_request;
    bool m_busy = false;
    pid_t m_guardPid = 0;
    int m_toBrowser = -1;
    int m_fromBrowser = -1;
    int m_guardExit = -1; // a pidfd of the guard, readable once it has ended
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QSocketNotifier *m_exitNotifier = nullptr;
    QTimer m_exitPoll; // where no pidfd can be had
    QByteArray m_inbox;
    QByteArray m_outbox;
    qint64 m_bytesFromBrowser = 0;

    int m_nextId = 1;
    QHash<int, QString> m_pending; // request id -> what it asked
    QSet<int> m_settingUp;         // the commands the navigation waits for
    QString m_sessionId;
    QString m_loaderId;
    bool m_loaded = false;
    bool m_probing = false; // a WaitFor check is out
    bool m_extracting = false;
    QSet<QString> m_inFlight; // network requests under way
    QSet<QString> m_authAnswered;
    QElapsedTimer m_quietSince;
    QElapsedTimer m_sinceLoad;
    QElapsedTimer m_clock;
    QTimer m_limit;
    QTimer m_readyCheck;
    RenderResult m_result;
    QString m_statusText; // of the document's answer
};

} // namespace pw::net

Q_DECLARE_METATYPE(pw::net::RenderResult)
