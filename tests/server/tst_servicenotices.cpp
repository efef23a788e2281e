// Messages to the user's notification URLs through the real apprise program, against a
// stand-in web service on loopback that takes Apprise's JSON posts.
#include "enginefixture.h"

#include "net/apprisesender.h"
#include "server/engine/runnotifier.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTcpServer>

using namespace Qt::StringLiterals;
using Response = pwtest::ScriptedHttpServer::Response;

namespace {

Response page(const QByteArray &body)
{
    Response r;
    r.body = body;
    r.headers.append({QByteArray("Last-Modified"), QByteArray("Tue, 02 Jun 2026 10:00:00 GMT")});
    return r;
}

struct Message
{
    QString title;
    QString body;
};

// A port that nothing listens on.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// News with two pages and one that fails from the start ("failing" after one run); the
// stand-in service answers on /hook of its own server.
struct ServiceFixture
{
    pwtest::EngineFixture f;
    pwtest::ScriptedHttpServer service;
    pw::server::RunNotifier notifier{*f.engine};
    QSignalSpy logged{f.engine.get(), &pw::server::RunEngine::actionLogged};

    ServiceFixture()
    {
        f.http.setResponse("/a", page("<p>a</p>"));
        f.http.setResponse("/b", page("<p>b</p>"));
        service.setResponse("/hook", Response{});
        f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/a"_s), u"First page"_s),
                               pwtest::urlEntry(f.http.url(u"/b"_s), u"Second page"_s),
                               pwtest::urlEntry(f.http.url(u"/gone"_s), u"Gone"_s)});
        f.settings.notifications = false; // the desktop notices have tests of their own
        f.settings.failingAfterRuns = 1;
        useUrls(hookUrl());
    }

    QString hookUrl() const { return u"json://127.0.0.1:%1/hook"_s.arg(service.port()); }
    void useUrls(const QString &urls)
    {
        f.settings.notificationUrls = urls;
        f.applySettings();
    }

    // One run; the sender's processes have started when the run's end is heard.
    bool run() { return f.retrieve(u"News"_s); }

    bool waitForAnswers(int timeoutMs = 40000)
    {
        QElapsedTimer clock;
        clock.start();
        while (notifier.serviceNotices().sender().running() > 0 && clock.elapsed() < timeoutMs)
            QTest::qWait(50);
        return notifier.serviceNotices().sender().running() == 0;
    }

    QList<Message> messages() const
    {
        QList<Message> out;
        for (const pwtest::ScriptedHttpServer::Request &r : service.requests()) {
            const QJsonObject json = QJsonDocument::fromJson(r.body).object();
            out.append({json.value(u"title"_s).toString(), json.value(u"message"_s).toString()});
        }
        return out;
    }

    QStringList logLines() const
    {
        QStringList out;
        for (const QList<QVariant> &call : logged)
            out.append(call.at(1).toString());
        return out;
    }
};

} // namespace

class TestServiceNotices final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"apprise"_s).isEmpty())
            QFAIL("the apprise program is missing: scripts/install-deps.sh installs it");
    }

    // Passwords, tokens, paths and query values never show; scheme, host and port do.
    void masking_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("masked");
        QTest::newRow("token as host") << u"tgram://123456789:AAHdqTcvCH1vGWJxfSeofSAs0K5PALDsaw/987654"_s
                                       << u"tgram://****/****"_s;
        QTest::newRow("topic") << u"ntfys://my-secret-topic"_s << u"ntfys://****"_s;
        QTest::newRow("user and password")
            << u"mailto://me:hunter22@mail.example.org"_s << u"mailto://****@mail.example.org"_s;
        QTest::newRow("host, port, token, query") << u"gotify://push.example.com:8080/AbCdEf123?priority=high"_s
                                                  << u"gotify://push.example.com:8080/****?priority=****"_s;
        QTest::newRow("address") << u"json://127.0.0.1:9000/hook"_s << u"json://127.0.0.1:9000/****"_s;
        QTest::newRow("bare host") << u"json://localhost"_s << u"json://localhost"_s;
        QTest::newRow("user at token") << u"pover://uQiRzpo4DXghDmr9QzzfQu27cmVRsG@azGDORePK8gMaC0QOYAMyEEuzJnyUi"_s
                                       << u"pover://****@****"_s;
        QTest::newRow("no scheme") << u"not a url"_s << u"****"_s;
    }
    void masking()
    {
        QFETCH(QString, url);
        QFETCH(QString, masked);
        QCOMPARE(pw::net::maskedNotificationUrl(url), masked);
        // A message that repeats the URL or its parts keeps none of them.
        const QString said =
            pw::net::withoutSecrets(u"Unparseable URL "_s + url + u" (token "_s + url.section(u'/', 2, 2) + u')', url);
        QVERIFY2(masked == url || !said.contains(url), qPrintable(said));
        QVERIFY2(said.contains(masked), qPrintable(said));
    }

    // A run with two new pages and a page that began failing: one message naming both
    // pages, one naming the failing page; the next run, nothing new and the page still
    // failing, sends nothing.
    void newsAndFailingOncePerRun()
    {
        ServiceFixture s;
        QVERIFY(s.run());
        QVERIFY(s.waitForAnswers());
        QList<Message> messages = s.messages();
        QCOMPARE(messages.size(), 2);
        std::sort(messages.begin(), messages.end(),
                  [](const Message &a, const Message &b) { return a.title < b.title; });
        QCOMPARE(messages[0].title, u"1 page is failing in News"_s);
        QCOMPARE(messages[0].body, u"News: Error \"404: Not Found.\" on "_s + s.f.http.url(u"/gone"_s));
        QCOMPARE(messages[1].title, u"2 new or changed pages in News"_s);
        // A line per page, in the order the pages were done.
        QStringList lines = messages[1].body.split(u'\n');
        lines.sort();
        QCOMPARE(lines, (QStringList{u"News: First page (new) "_s + s.f.http.url(u"/a"_s),
                                     u"News: Second page (new) "_s + s.f.http.url(u"/b"_s)}));
        QVERIFY(s.logLines().filter(u"notification"_s, Qt::CaseInsensitive).isEmpty());

        s.service.clearRequests();
        QVERIFY(s.run());
        QCOMPARE(s.notifier.serviceNotices().sender().running(), 0);
        QTest::qWait(300);
        QVERIFY(s.service.requests().isEmpty());
    }

    // A service that cannot be reached is logged with Apprise's reason and its secrets
    // masked; the run does not wait for it, and the other URL still hears.
    void unreachableServiceIsLogged()
    {
        ServiceFixture s;
        const quint16 port = closedPort();
        const QString unreachable = u"json://bot:s3cretpass@127.0.0.1:%1/tokenpath123"_s.arg(port);
        s.useUrls(s.hookUrl() + u"  \n"_s + unreachable);
        QVERIFY(s.run());
        // The run has ended while the messages are still on their way.
        QVERIFY(s.notifier.serviceNotices().sender().running() > 0);
        QVERIFY(s.waitForAnswers());
        QCOMPARE(s.messages().size(), 2);
        const QStringList lines = s.logLines().filter(u"notification"_s, Qt::CaseInsensitive);
        // Two messages to the unreachable service: two lines.
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines) {
            QVERIFY2(
                line.startsWith(u"The notification to json://****@127.0.0.1:%1/**** could not be sent: "_s.arg(port)),
                qPrintable(line));
            QVERIFY2(line.contains(u"connection error"_s, Qt::CaseInsensitive), qPrintable(line));
            QVERIFY(!line.contains(u"s3cretpass"_s) && !line.contains(u"tokenpath123"_s));
        }
        const QString logFile = QString::fromUtf8(pw::readFileBounded(pw::paths::logFile()).content);
        QVERIFY(!logFile.contains(u"s3cretpass"_s));
    }

    // A service that takes the post and never answers is ended at the time limit.
    void silentServiceIsEnded()
    {
        ServiceFixture s;
        Response silent;
        silent.delayMs = 60000;
        s.service.setResponse("/hook", silent);
        s.notifier.serviceNotices().sender().setTimeLimit(2000);
        s.f.http.setResponse("/gone", page("<p>back</p>")); // news only: one message
        QElapsedTimer clock;
        QVERIFY(s.run());
        clock.start();
        QVERIFY(s.waitForAnswers(20000));
        QVERIFY(clock.elapsed() < 15000);
        const QStringList lines = s.logLines().filter(u"notification"_s, Qt::CaseInsensitive);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(u"No answer within 2 seconds"_s), qPrintable(lines.first()));
    }

    // Without the program, one line says what is needed, not one per run.
    void missingProgramIsLoggedOnce()
    {
        ServiceFixture s;
        s.notifier.serviceNotices().sender().setProgram(u"/nonexistent/apprise"_s);
        QVERIFY(s.run());
        s.f.http.setResponse("/a", page("<p>a, changed</p>"));
        QVERIFY(s.run());
        QCOMPARE(s.logLines().filter(u"apprise"_s),
                 QStringList{u"Notifications could not be sent: the apprise program is needed for them. Install the "
                             "apprise package."_s});
    }

    // No URLs: no program is started, whatever the run found.
    void noUrlsSendsNothing()
    {
        ServiceFixture s;
        s.useUrls(QString());
        QVERIFY(s.run());
        QCOMPARE(s.notifier.serviceNotices().sender().running(), 0);
        QVERIFY(s.service.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestServiceNotices)
#include "tst_servicenotices.moc"
