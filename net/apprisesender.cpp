/*
 * Sends a notification by running the apprise program once for each notification URL, with the
 * body on standard input. Each run is a Sending record owned by m_running from its start until
 * finish, which gathers its output, decides whether it was sent, picks the lines worth reporting,
 * masks the URL's secrets in them and emits answered; idle follows once no run is left. splitUrl
 * does the masking both for the URL shown to the user and for secrets that turn up in apprise's
 * messages.
 */
#include "apprisesender.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pw::net {

namespace {

constexpr QStringView kMask = u"****";
// Parts shorter than this are not searched for in messages: "1" would mask every digit.
constexpr int kLeastSecret = 4;
// Output kept from one process; Apprise says a few lines.
constexpr qsizetype kMostOutput = 64 * 1024;

// A host name, an IPv4 or a bracketed IPv6 address: "ntfy.sh", "localhost", "[::1]".
bool isHostName(QStringView host)
{
    if (host == u"localhost")
        return true;
    // Anything inside brackets counts as an address; "[]" alone does not.
    if (host.startsWith(u'[') && host.endsWith(u']'))
        return host.size() > 2;
    // At least one dot is needed, so "mailhost" fails and "mail.example" matches; underscores
    // never match.
    static const QRegularExpression name(u"^([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?\\.)+[A-Za-z0-9]+$"_s);
    return name.match(host).hasMatch();
}

struct UrlParts
{
    QStringList secrets; // in the order they stand
    QString masked;
};

UrlParts splitUrl(const QString &url)
{
    UrlParts parts;
    const qsizetype schemeEnd = url.indexOf(u"://"_s);
    // No "://", or one at the very start: the whole text is one secret and shows as "****".
    if (schemeEnd <= 0) {
        parts.secrets.append(url);
        parts.masked = kMask.toString();
        return parts;
    }
    const QString rest = url.mid(schemeEnd + 3);
    qsizetype authorityEnd = rest.size();
    // The authority ends at the first "/", "?" or "#", whichever comes first.
    for (QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0)
            authorityEnd = std::min(authorityEnd, at);
    }
    QString authority = rest.left(authorityEnd);
    QString masked = url.left(schemeEnd + 3);
    // The last "@" is the one taken, so a password holding "@" stays within the user part.
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        for (const QString &piece : authority.left(at).split(u':', Qt::SkipEmptyParts))
            parts.secrets.append(piece);
        masked += kMask + u'@';
        authority = authority.mid(at + 1);
    }
    // "host:port": the port is kept when it is one.
    QString host = authority;
    QString port;
    // A bracketed IPv6 address with no port ends in "]" and is never split at its inner colons;
    // "[::1]:80" ends in digits and is.
    if (const qsizetype colon = authority.lastIndexOf(u':'); colon >= 0 && !authority.endsWith(u']')) {
        const QString tail = authority.mid(colon + 1);
        if (!tail.isEmpty() && std::all_of(tail.cbegin(), tail.cend(), [](QChar c) { return c.isDigit(); })) {
            host = authority.left(colon);
            port = tail;
        }
    }
    if (isHostName(host)) {
        masked += host;
        if (!port.isEmpty())
            masked += u':' + port;
    } else if (!authority.isEmpty()) {
        parts.secrets.append(authority);
        masked += kMask;
    }

    QString tail = rest.mid(authorityEnd);
    const qsizetype fragment = tail.indexOf(u'#');
    if (fragment >= 0) {
        parts.secrets.append(tail.mid(fragment + 1));
        tail.truncate(fragment);
    }
    const qsizetype query = tail.indexOf(u'?');
    const QString path = query >= 0 ? tail.left(query) : tail;
    for (const QString &segment : path.split(u'/', Qt::SkipEmptyParts))
        parts.secrets.append(segment);
    if (!path.isEmpty() && path != u"/")
        masked += u'/' + kMask;
    if (query >= 0) {
        QStringList pairs;
        for (const QString &pair : tail.mid(query + 1).split(u'&', Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(u'=');
            if (equals < 0) {
                // A query key with no value is kept as it stands.
                pairs.append(pair);
                continue;
            }
            parts.secrets.append(pair.mid(equals + 1));
            pairs.append(pair.left(equals + 1) + kMask);
        }
        masked += u'?' + pairs.join(u'&');
    }
    if (fragment >= 0)
        masked += u'#' + kMask;
    parts.masked = masked;
    return parts;
}

// "2026-12-13 22:13:10,945 - WARNING - A Connection error occurred ..."
struct OutputLine
{
    QString level;
    QString message;
};

QList<OutputLine> outputLines(const QString &output)
{
    // Lines in apprise's log format give their level and message; any other line counts as an
    // error.
    static const QRegularExpression logLine(u"^\\d{4}-\\d\\d-\\d\\d [\\d:,.]+ - ([A-Z]+) - (.*)$"_s);
    QList<OutputLine> lines;
    for (const QString &raw : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch match = logLine.match(line);
        if (match.hasMatch())
            lines.append({match.captured(1), match.captured(2).trimmed()});
        else
            lines.append({u"ERROR"_s, line}); // a traceback or click's own usage error
    }
    return lines;
}

} // namespace

QStringList splitNotificationUrls(const QString &text)
{
    // Splits on any whitespace and skips runs of it: "a  b\n" gives ["a", "b"]; empty text gives
    // no URLs.
    QStringList urls;
    QString url;
    for (const QChar c : text) {
        if (!c.isSpace()) {
            url += c;
        } else if (!url.isEmpty()) {
            urls.append(url);
            url.clear();
        }
    }
    if (!url.isEmpty())
        urls.append(url);
    return urls;
}

QString maskedNotificationUrl(const QString &url)
{
    return splitUrl(url).masked;
}

QString withoutSecrets(const QString &text, const QString &url)
{
    const UrlParts parts = splitUrl(url);
    QString out = text;
    // The whole URL is replaced first, so its masked form appears intact before single pieces are
    // masked.
    out.replace(url, parts.masked);
    QStringList secrets = parts.secrets;
    // Longest first: a token that holds a shorter one is masked whole.
    std::sort(secrets.begin(), secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &secret : std::as_const(secrets)) {
        // Pieces shorter than kLeastSecret stay, and an empty query value is skipped by the same
        // rule.
        if (secret.size() >= kLeastSecret)
            out.replace(secret, kMask.toString());
    }
    return out;
}

// One run of apprise for one URL: its process, the output kept so far, and the timer that ends it.
struct AppriseSender::Sending
{
    QString url;
    QString output;
    std::unique_ptr<QProcess> process;
    QTimer limit;
    bool timedOut = false;
};

AppriseSender::AppriseSender(QObject *parent)
    : QObject(parent)
{
}

AppriseSender::~AppriseSender()
{
    // Ending the program here loses at most the message that was on its way.
    for (const auto &sending : m_running) {
        // Disconnected first so killing the process never calls finish on a sender being
        // destroyed; no answered is emitted for these runs.
        sending->process->disconnect();
        sending->process->kill();
        sending->process->waitForFinished(1000);
    }
}

QString AppriseSender::findProgram() const
{
    // A name with "/" is a path, used only if executable; otherwise the name, or "apprise", is
    // looked up on the search path.
    if (!m_program.isEmpty() && m_program.contains(u'/'))
        return QFileInfo(m_program).isExecutable() ? m_program : QString();
    return QStandardPaths::findExecutable(m_program.isEmpty() ? u"apprise"_s : m_program);
}

bool AppriseSender::send(const QString &title, const QString &body, const QStringList &urls)
{
    const QString program = findProgram();
    // The only false result; an empty URL list returns true and emits neither answered nor idle.
    if (program.isEmpty())
        return false;
    for (const QString &url : urls) {
        auto sending = std::make_unique<Sending>();
        Sending *s = sending.get();
        s->url = url;
        s->process = std::make_unique<QProcess>();
        s->process->setProcessChannelMode(QProcess::MergedChannels);
        // Output past kMostOutput is read and dropped so the pipe keeps draining.
        connect(s->process.get(), &QProcess::readyRead, this, [s] {
            const QByteArray more = s->process->readAll();
            if (s->output.size() < kMostOutput)
                s->output += QString::fromUtf8(more.left(kMostOutput - s->output.size()));
        });
        connect(s->process.get(), &QProcess::finished, this, [this, s] { finish(s); });
        // A process that fails to start emits no finished, so this is its only way to finish.
        connect(s->process.get(), &QProcess::errorOccurred, this, [this, s](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                finish(s);
        });
        s->limit.setSingleShot(true);
        s->limit.setInterval(m_limitMs);
        connect(&s->limit, &QTimer::timeout, this, [s] {
            s->timedOut = true;
            s->process->kill(); // `finished` follows
        });
        // Stored before start so a start that fails at once can find its record in finish and
        // remove it.
        m_running.push_back(std::move(sending));
        // The body goes through standard input: no length limit, and a body that starts
        // with "-" is never read as an option. "--" ends the options before the URL.
        s->process->start(program, {u"-vv"_s, u"--title="_s + title, u"--"_s, url});
        // A start that failed at once has been answered and forgotten already.
        if (std::none_of(m_running.cbegin(), m_running.cend(), [s](const auto &r) { return r.get() == s; }))
            continue;
        s->process->write(body.toUtf8());
        s->process->closeWriteChannel();
        // The limit starts only for a running process; on timeout the kill leads to finished and
        // finish.
        s->limit.start();
    }
    return true;
}

void AppriseSender::finish(Sending *sending)
{
    const auto it = std::find_if(m_running.begin(), m_running.end(),
                                 [sending](const std::unique_ptr<Sending> &s) { return s.get() == sending; });
    // A run that has already finished is gone from m_running, so a second call for it does
    // nothing.
    if (it == m_running.end())
        return;
    std::unique_ptr<Sending> done = std::move(*it);
    m_running.erase(it);
    done->limit.stop();
    done->output += QString::fromUtf8(done->process->readAll());

    AppriseAnswer answer;
    answer.maskedUrl = maskedNotificationUrl(done->url);
    const bool started = done->process->error() != QProcess::FailedToStart;
    // A run killed on timeout never counts as sent, whatever its exit status.
    answer.sent = started && !done->timedOut && done->process->exitStatus() == QProcess::NormalExit
                  && done->process->exitCode() == 0;
    QStringList said;
    for (const OutputLine &line : outputLines(done->output)) {
        const bool problem = line.level == u"WARNING" || line.level == u"ERROR" || line.level == u"CRITICAL";
        // What it did when it sent; why it did not when it failed.
        if (answer.sent ? !problem && !line.message.startsWith(u"Notifying "_s) : problem)
            said.append(line.message);
    }
    // A failed start replaces all lines; a timeout adds to the problem lines; the exit code is
    // given only when nothing else explains the failure.
    if (!started)
        said = QStringList{u"The apprise program could not be started: "_s + done->process->errorString()};
    else if (done->timedOut)
        said.append(u"No answer within %1 seconds"_s.arg(m_limitMs / 1000));
    else if (!answer.sent && said.isEmpty())
        said.append(u"The apprise program ended with code %1"_s.arg(done->process->exitCode()));
    // Masked with this run's URL, as apprise may repeat its tokens in its messages.
    answer.message = withoutSecrets(said.join(u' '), done->url);

    // The process object may still be inside its own signal: it goes once that returns.
    QProcess *process = done->process.release();
    // Disconnected from this sender so no later signal of the process reaches finish again.
    process->disconnect(this);
    process->deleteLater();
    Q_EMIT answered(answer);
    // idle comes after the last run's answered, once m_running is empty.
    if (m_running.empty())
        Q_EMIT idle();
}

} // namespace pw::net
