#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QProcess;

namespace pw::net {

// Notification URLs as the setting holds them: separated by blanks or line breaks.
QStringList splitNotificationUrls(const QString &text);

// A notification URL fit for the log or a window: its scheme, a host name and a port as
// they stand, every other part (user, password, tokens, path, query values) as "****".
// Services put their secrets in different parts, so only what is surely a host is kept.
QString maskedNotificationUrl(const QString &url);

// `text` with every secret part of `url` (and the URL itself) replaced by its masked form:
// the program's own messages may repeat them.
QString withoutSecrets(const QString &text, const QString &url);

// What the apprise program answered for one URL.
struct AppriseAnswer
{
    QString maskedUrl;
    bool sent = false;
    // Apprise's own words: why it failed, or what it did. Secrets masked.
    QString message;
};

// Sends messages through Apprise's command-line program, which knows some hundred
// services: one process per URL, all at once, each ended after a time limit. Nothing
// waits for them: the answers come as signals.
class AppriseSender final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultLimitMs = 30000;

    explicit AppriseSender(QObject *parent = nullptr);
    ~AppriseSender() override;

    // The program to run; empty: "apprise" from the PATH.
    void setProgram(const QString &program) { m_program = program; }
    void setTimeLimit(int ms) { m_limitMs = ms; }

    // The program that would run, or nothing when there is none.
    QString findProgram() const;

    // Starts one process per URL; false (nothing started) when the program is missing.
    bool send(const QString &title, const QString &body, const QStringList &urls);
    // Processes still running.
    int running() const { return int(m_running.size()); }

Q_SIGNALS:
    void answered(const pw::net::AppriseAnswer &answer);
    // The last running process of every send so far has ended.
    void idle();

private:
    struct Sending;
    void finish(Sending *sending);

    QString m_program;
    int m_limitMs = kDefaultLimitMs;
    std::vector<std::unique_ptr<Sending>> m_running;
};

} // namespace pw::net
