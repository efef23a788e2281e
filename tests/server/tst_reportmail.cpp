/*
 * Checks that a run mails one plain-text report per list through a local SMTP server, and how the
 * engine handles blank reports, missing settings, transfer errors and an abort. Each test builds a
 * MailFixture, which scripts the HTTP answers, applies the mail settings and makes the lists News
 * and Sports. It then queues every list and waits for runFinished. The messages the SmtpServer
 * caught are read back with header() and bodyLines(). The fixture's log and link lines show what
 * the engine reported. Mailing comes after the pages are fetched, and requests made while it runs
 * are held until it ends.
 */
#include "enginefixture.h"
#include "support/freeport.h"
#include "support/smtpserver.h"

#include "server/engine/reportmailer.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;
using Response = pwtest::ScriptedHttpServer::Response;

namespace {

// A run over News and Sports, one page each, with mail set up.
struct MailFixture
{
    // Owns the engine, the scripted HTTP server, the settings and the captured log and link lines.
    pwtest::EngineFixture f;

    // With pagesChange false every request gets 304 Not Modified, so the run finds nothing to
    // report; otherwise every path gets the same fresh body. Settings are applied before the lists
    // are made.
    MailFixture(const QString &server, const QStringList &reportList, bool mailBlank, bool pagesChange = true)
    {
        Response r;
        if (pagesChange) {
            r.body = "<p>fresh</p>";
        } else {
            r.status = 304;
            r.reason = "Not Modified";
        }
        f.http.setHandler([r](const pwtest::ScriptedHttpServer::Request &) { return r; });
        f.settings.reportsEnabled = true;
        f.settings.reportLists = reportList;
        f.settings.mailReports = true;
        f.settings.mailEmptyReports = mailBlank;
        f.settings.smtpServer = server;
        f.settings.senderAddress = u"watcher@example.org"_s;
        f.settings.recipientAddress = u"reader@example.org"_s;
        f.applySettings();
        f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/news"_s))});
        f.makeList(u"Sports"_s, {pwtest::urlEntry(f.http.url(u"/sports"_s))});
    }

    bool runAll(int timeoutMs = 30000)
    {
        // The spy exists before the lists are queued, so a quick finish can't be missed.
        QSignalSpy finished(f.engine.get(), &pw::server::RunEngine::runFinished);
        f.engine->queueAllLists();
        return finished.wait(timeoutMs);
    }
};

// Gives the trimmed value of the first line starting with "Name: ", or empty if none; trimming
// drops the '\r' left by splitting on '\n'.
QByteArray header(const QByteArray &message, const QByteArray &name)
{
    for (const QByteArray &line : message.split('\n')) {
        if (line.startsWith(QByteArray(name + ": ")))
            return line.mid(name.size() + 2).trimmed();
    }
    return {};
}

// The body starts after the first blank line; each line is trimmed so the checks can ignore CRLF
// endings and indentation.
QList<QByteArray> bodyLines(const QByteArray &message)
{
    const qsizetype start = message.indexOf("\r\n\r\n");
    QList<QByteArray> lines = message.mid(start + 4).split('\n');
    for (QByteArray &l : lines)
        l = l.trimmed();
    return lines;
}

} // namespace

class TestReportMail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsOfTwoListsAreMailed()
    {
        pwtest::SmtpServer smtp;
        QVERIFY2(smtp.isReady(), "python3-aiosmtpd is installed by scripts/install-deps.sh");
        MailFixture m(smtp.address(), {u"All WebBoxes"_s}, false);
        QVERIFY(m.runAll());
        const QList<QByteArray> mails = smtp.messages();
        // One mail per list, in the order the lists were made.
        QCOMPARE(mails.size(), 2);
        QCOMPARE(header(mails[0], "Subject"), QByteArray("Pagewarden Retrieval Report: News"));
        QCOMPARE(header(mails[1], "Subject"), QByteArray("Pagewarden Retrieval Report: Sports"));
        for (const QByteArray &mail : mails) {
            QCOMPARE(header(mail, "From"), QByteArray("<watcher@example.org>"));
            QCOMPARE(header(mail, "Reply-To"), QByteArray("<watcher@example.org>"));
            QCOMPARE(header(mail, "To"), QByteArray("<reader@example.org>"));
            QCOMPARE(header(mail, "X-Mailer"), QByteArray("Pagewarden 1.0"));
            QCOMPARE(header(mail, "X-Envelope-To"), QByteArray("reader@example.org"));
            // "Sat, 07 Mar 2026 21:05:12 +0100"
            QVERIFY(
                QRegularExpression(u"^[A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} \\d{2}:\\d{2}:\\d{2} [+-]\\d{4}$"_s)
                    .match(QString::fromLatin1(header(mail, "Date")))
                    .hasMatch());
            QVERIFY(header(mail, "Message-ID").endsWith("@pagewarden>"));
            QCOMPARE(header(mail, "Content-Type"), QByteArray("text/plain; charset=UTF-8"));
        }
        // Body layout: title, list name, date, a 38-underscore rule, an unchecked line, the entry
        // with its suffix, another rule.
        const QList<QByteArray> body = bodyLines(mails[0]);
        QCOMPARE(body.value(0), QByteArray("Pagewarden Retrieval Report"));
        QCOMPARE(body.value(1), QByteArray("URL List: News"));
        QVERIFY(body.value(2).startsWith("Date/Time: "));
        QCOMPARE(body.value(3), QByteArray(38, '_'));
        QCOMPARE(body.value(5), (m.f.http.url(u"/news"_s) + u" (New)"_s).toUtf8());
        QCOMPARE(body.value(6), QByteArray(38, '_'));
        // A clean mailing logs nothing and leaves no transfer running.
        QVERIFY(m.f.logMessages().isEmpty());
        QVERIFY(!m.f.engine->transferActive());
    }

    // A list whose only page failed has something to tell: its mail goes out without
    // "EMAIL-Blank" and names the failure.
    void failedPagesAreMailed()
    {
        pwtest::SmtpServer smtp;
        QVERIFY(smtp.isReady());
        MailFixture m(smtp.address(), {u"All WebBoxes"_s}, false);
        Response missing;
        missing.status = 404;
        missing.reason = "Not Found";
        // Replaces the fixture's handler so that only /sports gets a 404.
        m.f.http.setHandler([missing](const pwtest::ScriptedHttpServer::Request &request) {
            Response fresh;
            fresh.body = "<p>fresh</p>";
            return request.path == "/sports" ? missing : fresh;
        });
        QVERIFY(m.runAll());
        const QList<QByteArray> mails = smtp.messages();
        QCOMPARE(mails.size(), 2);
        QCOMPARE(header(mails[1], "Subject"), QByteArray("Pagewarden Retrieval Report: Sports"));
        const QString url = m.f.http.url(u"/sports"_s);
        // A failed entry shows the URL, the status and reason, and the URL again.
        QCOMPARE(bodyLines(mails[1]).value(5),
                 (url + u" (Failed - Error \"404: Not Found.\" on "_s + url + u')').toUtf8());
        QCOMPARE(bodyLines(mails[1]).value(6), QByteArray(38, '_'));
    }

    void listsNotSelectedForReportsAreMailedToo()
    {
        pwtest::SmtpServer smtp;
        QVERIFY(smtp.isReady());
        // Only News gets a report file, yet both lists are mailed.
        MailFixture m(smtp.address(), {u"News"_s}, false);
        QVERIFY(m.runAll());
        QCOMPARE(smtp.messages().size(), 2);
        // Only the selected list has a report file.
        const auto index = pw::readReportsIndex(pw::paths::reportsIndexFile());
        QCOMPARE(index.records.size(), 1);
        QCOMPARE(index.records[0].listName, u"News"_s);
    }

    void blankReports_data()
    {
        QTest::addColumn<bool>("mailBlank");
        QTest::addColumn<int>("mails");
        // Every page answers 304, so both reports are blank and go out only with EMAIL-Blank on.
        QTest::newRow("EMAIL-Blank on") << true << 2;
        QTest::newRow("EMAIL-Blank off") << false << 0;
    }
    void blankReports()
    {
        QFETCH(bool, mailBlank);
        QFETCH(int, mails);
        pwtest::SmtpServer smtp;
        QVERIFY(smtp.isReady());
        MailFixture m(smtp.address(), {u"All WebBoxes"_s}, mailBlank, false);
        QVERIFY(m.runAll());
        const QList<QByteArray> sent = smtp.messages();
        QCOMPARE(sent.size(), mails);
        // With no mail sent the loop checks nothing; the count above covers that row.
        for (const QByteArray &mail : sent)
            QCOMPARE(bodyLines(mail).value(5), QByteArray("**Nothing To Report**"));
    }

    void missingValuesAreLogged_data()
    {
        QTest::addColumn<bool>("noRecipient");
        QTest::addColumn<QString>("log");
        QTest::newRow("no recipient") << true << u"No recipient mailed because no address given for confirmation."_s;
        QTest::newRow("no server") << false << u"No SMTP server specified: confirmations cannot be mailed."_s;
    }
    void missingValuesAreLogged()
    {
        QFETCH(bool, noRecipient);
        QFETCH(QString, log);
        pwtest::SmtpServer smtp;
        QVERIFY(smtp.isReady());
        MailFixture m(smtp.address(), {u"All WebBoxes"_s}, false);
        // One setting is cleared after the fixture applied them, so they are applied again.
        if (noRecipient)
            m.f.settings.recipientAddress.clear();
        else
            m.f.settings.smtpServer.clear();
        m.f.applySettings();
        QVERIFY(m.runAll());
        // Exactly one log line and no mail: the missing value stops the mailing before any
        // connection.
        QCOMPARE(m.f.logMessages(), QStringList{log});
        QCOMPARE(smtp.messages().size(), 0);
    }

    void refusedConnection()
    {
        // A port with nothing listening, so the connection is refused.
        const quint16 port = pwtest::freeLoopbackPort();
        MailFixture m(u"127.0.0.1:%1"_s.arg(port), {u"All WebBoxes"_s}, false);
        QVERIFY(m.runAll());
        const QStringList log = m.f.logMessages();
        QCOMPARE(log.size(), 2);
        QVERIFY2(log[0].startsWith(u"Mail transfer error: 7 "_s), qPrintable(log[0])); // curl: could not connect
        QVERIFY(log[1].startsWith(u"Report mail transfer error. "_s));
        QCOMPARE(m.f.link.lines.last(), u"ABORTING FALSE"_s); // the run ended all the same
    }

    void serverDropsAfterTheFirstMessage()
    {
        // This server takes one message and then drops the connection, so the second mail fails.
        pwtest::SmtpServer smtp(u"drop-after-first"_s);
        QVERIFY(smtp.isReady());
        MailFixture m(smtp.address(), {u"All WebBoxes"_s}, false);
        QVERIFY(m.runAll());
        QCOMPARE(smtp.messages().size(), 1);
        const QStringList log = m.f.logMessages();
        // A failed transfer logs two lines: curl's error, then the report mail error.
        QCOMPARE(log.size(), 2);
        QVERIFY(log[0].startsWith(u"Mail transfer error: "_s));
        QVERIFY(log[1].startsWith(u"Report mail transfer error. "_s));
    }

    // Requests that come while the reports are mailed wait for the mail and are then
    // served in their order: nothing is dropped, a scheduled start included.
    void requestsDuringMailingAreServedAfterIt()
    {
        // A delaying server keeps the mailing busy long enough to queue requests during it.
        pwtest::SmtpServer smtp(u"delay=1"_s);
        QVERIFY(smtp.isReady());
        MailFixture m(smtp.address(), {u"All WebBoxes"_s}, false);
        QSignalSpy finished(m.f.engine.get(), &pw::server::RunEngine::runFinished);
        m.f.engine->queueAllLists();
        // While mailing, the engine takes no new work, but an abort is still offered.
        QTRY_VERIFY(m.f.engine->mailing());
        QVERIFY(!m.f.engine->acceptingWork());
        QVERIFY(m.f.engine->abortAvailable());
        // The next run is on one slot, in request order, and mails nothing.
        m.f.settings.mailReports = false;
        m.f.settings.threadCount = 1;
        m.f.applySettings();
        m.f.engine->queueList(u"Sports"_s);
        m.f.engine->queueAllLists();
        // The queued requests wait; even the first run has not reported its end yet.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(20000));
        QCOMPARE(smtp.messages().size(), 2); // the first run's mail went out whole
        // Once the first run finishes, the held requests start the next run at once.
        QVERIFY(m.f.engine->transferActive());
        QVERIFY(m.f.waitForRunEnd());
        const QList<pwtest::ScriptedHttpServer::Request> requests = m.f.http.requests();
        // Sports was queued alone and again by queueAllLists, yet it is fetched once: two requests
        // from the first run, then Sports, then News.
        QCOMPARE(requests.size(), 4);
        QCOMPARE(requests[2].path, QByteArray("/sports"));
        QCOMPARE(requests[3].path, QByteArray("/news"));
        QVERIFY(!m.f.engine->mailing());
    }

    void abortWhileMailing()
    {
        pwtest::SmtpServer smtp(u"slow"_s);
        QVERIFY(smtp.isReady());
        MailFixture m(smtp.address(), {u"All WebBoxes"_s}, false);
        QSignalSpy finished(m.f.engine.get(), &pw::server::RunEngine::runFinished);
        m.f.engine->queueAllLists();
        // Every page is fetched and only the mail transfer is still running.
        QTRY_VERIFY(m.f.engine->transferActive() && !m.f.engine->anySlotActive());
        QTest::qWait(300); // the first message is on its way
        QVERIFY(m.f.engine->abortTransfers());
        // The run may already have finished during abortTransfers, so the count is checked before
        // waiting.
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        QCOMPARE(m.f.link.count(u"ABORTING TRUE"_s), 2);
        QVERIFY(!m.f.engine->transferActive());
        // The engine goes on serving: the next run works.
        m.f.settings.mailReports = false;
        m.f.applySettings();
        QVERIFY(m.runAll());
    }
};

QTEST_MAIN(TestReportMail)
#include "tst_reportmail.moc"
