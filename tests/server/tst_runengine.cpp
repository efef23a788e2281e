/*
 * Drives the server's run engine end to end through an EngineFixture, which holds the engine, its
 * settings, a scripted local HTTP server and a recorded client link. Each test changes settings,
 * calls applySettings, builds URL lists with makeList, then runs them with retrieve or queueList
 * and waitForRunEnd. Afterwards it checks counters, log lines, client link lines, report lines,
 * page status, WebBox records, page files and the list file as saved on disk. Tests that compare
 * page file names pin time with a FixedClock, because pageName takes the clock's time. Each
 * data-driven test pairs a slot ending in _data, which adds columns and rows, with a slot that
 * reads them with QFETCH in the same column order.
 */
#include "enginefixture.h"
#include "support/freeport.h"
#include "support/testca.h"

#include "server/engine/captionfit.h"
#include "server/engine/highlight/highlightmarkup.h"
#include "server/engine/highlight/highlightpage.h"

#include <QGuiApplication>

#include "store/clock.h"
#include "store/datetimetext.h"
#include "store/pagestatus.h"
#include "store/passwordcipher.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::server::Counters;
using Response = pwtest::ScriptedHttpServer::Response;

// Lets Response be the type of a QTest data column; addColumn<Response> and QFETCH(Response, ...)
// both need the metatype.
Q_DECLARE_METATYPE(Response)

namespace {

// The Last-Modified text the scripted server sends. The "unchanged by date" row stores this exact
// text and so matches it. Rows that store kStoredDate hold different text and so see a change.
const QByteArray kLastModified = "Tue, 02 Jun 2026 10:00:00 GMT";
const QString kStoredDate = u"Mon, 01 Jun 2026 10:00:00 GMT"_s;

// Uses Response's defaults for every field except the body, and adds a Last-Modified header only
// when lastModified is non-empty. Rows that expect "*" to be saved as the date depend on no header
// being added here.
Response page(const QByteArray &body, const QByteArray &lastModified = {})
{
    Response r;
    r.body = body;
    if (!lastModified.isEmpty())
        r.headers.append({"Last-Modified", lastModified});
    return r;
}

// Lists the plain files in a list's folder and drops those with the .lst, .wbx, .tmp, .lock and
// .status suffixes, so what remains are page files. Tests count them to prove that a refused or
// failed page left no file behind.
QStringList pageFiles(const QString &folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files);
    files.removeIf([](const QString &f) {
        return f.endsWith(u".lst"_s) || f.endsWith(u".wbx"_s) || f.endsWith(u".tmp"_s) || f.endsWith(u".lock"_s)
               || f.endsWith(u".status"_s);
    });
    return files;
}

} // namespace

// A Qt Test class: each private slot is one test, and a slot named X_data supplies the rows that
// slot X runs once each.
class TestRunEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every way one URL can end, with its counters, log lines and report line.
    void outcomes_data()
    {
        // The << values in each newRow must follow this column order exactly, because QTest checks
        // each value against the column type at that position.
        QTest::addColumn<Response>("response");
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("storedSize");
        QTest::addColumn<bool>("sizePriority");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QString>("sizeProtection");
        QTest::addColumn<Counters>("counters"); // completed, modified, unchanged, errors
        QTest::addColumn<QStringList>("log");   // %1 is the URL
        QTest::addColumn<QString>("report");    // suffix, or empty for none
        QTest::addColumn<int>("records");

        // 1000 bytes, equal to the stored size "1000" of the date rows, so in those rows only the
        // date can tell a change.
        const QByteArray body = QByteArray(1000, 'x');
        // Stored date and size of "*" mean nothing is known yet, so the page counts as New and one
        // record is written.
        QTest::newRow("new") << page(body) << u"*"_s << u"*"_s << false << 500 << u"50"_s << Counters{1, 1, 0, 0}
                             << QStringList() << u" (New)"_s << 1;
        // The size matches, but the stored date differs from the header, so the date alone makes
        // this a change.
        QTest::newRow("changed by date") << page(body, kLastModified) << kStoredDate << u"1000"_s << false << 500
                                         << u"50"_s << Counters{1, 1, 0, 0} << QStringList()
                                         << u" (Changed - Last Modified)"_s << 1;
        // The stored date is the same text the server sends, so no record is written and the
        // unchanged counter goes up.
        QTest::newRow("unchanged by date")
            << page(body, kLastModified) << QString::fromLatin1(kLastModified) << u"1000"_s << false << 500 << u"50"_s
            << Counters{1, 0, 1, 0} << QStringList() << u" (No Change - Last Modified)"_s << 0;
        // A 304 with no body counts as unchanged, and the report uses the same suffix as a date
        // match.
        Response notModified;
        notModified.status = 304;
        notModified.reason = "Not Modified";
        QTest::newRow("unchanged by 304")
            << notModified << kStoredDate << u"1000"_s << false << 500 << u"50"_s << Counters{1, 0, 1, 0}
            << QStringList() << u" (No Change - Last Modified)"_s << 0;
        // A 404 is an error. The row gives no report suffix, so outcomes() builds the report line
        // from the log line.
        Response missing;
        missing.status = 404;
        missing.reason = "Not Found";
        QTest::newRow("request failed") << missing << u"*"_s << u"*"_s << false << 500 << u"50"_s
                                        << Counters{1, 0, 0, 1} << QStringList{u"Error \"404: Not Found.\" on %1"_s}
                                        << QString() << 0;
        // A body of zero bytes is a transfer error even without an error status.
        QTest::newRow("empty body") << page({}) << u"*"_s << u"*"_s << false << 500 << u"50"_s << Counters{1, 0, 0, 1}
                                    << QStringList{u"Transfer error/interrupted on %1"_s} << QString() << 0;
        // With protection "50", stored size 1000 and threshold 0, this row and the next put the
        // cut-off between 499 and 500 bytes. The refused page logs the protection line first, then
        // the transfer error.
        QTest::newRow("size protection refuses 499 of 1000")
            << page(QByteArray(499, 'x')) << u"*"_s << u"1000"_s << false << 0 << u"50"_s << Counters{1, 0, 0, 1}
            << QStringList{u"Size protection activated: %1"_s, u"Transfer error/interrupted on %1"_s} << QString() << 0;
        QTest::newRow("size protection passes 500 of 1000")
            << page(QByteArray(500, 'x')) << u"*"_s << u"1000"_s << false << 0 << u"50"_s << Counters{1, 1, 0, 0}
            << QStringList() << u" (Changed - Size Difference)"_s << 1;
        // Threshold 500 with stored size 1000: 1200 differs by 200, which is within the threshold,
        // so the page is unchanged.
        QTest::newRow("unchanged by size")
            << page(QByteArray(1200, 'x')) << u"*"_s << u"1000"_s << false << 500 << u"50"_s << Counters{1, 0, 1, 0}
            << QStringList() << u" (No Change - Size)"_s << 0;
        // 1501 differs from 1000 by 501, more than the threshold of 500, so the page counts as
        // changed.
        QTest::newRow("changed by size") << page(QByteArray(1501, 'x')) << u"*"_s << u"1000"_s << false << 500
                                         << u"50"_s << Counters{1, 1, 0, 0} << QStringList()
                                         << u" (Changed - Size Difference)"_s << 1;
        // With threshold 0, the single extra byte of 1001 against 1000 is enough for a change.
        QTest::newRow("threshold 0: any difference")
            << page(QByteArray(1001, 'x')) << u"*"_s << u"1000"_s << false << 0 << u"50"_s << Counters{1, 1, 0, 0}
            << QStringList() << u" (Changed - Size Difference)"_s << 1;
        // With size priority on, the new date is ignored. The 100-byte difference is within 500,
        // so the page is unchanged.
        QTest::newRow("size priority over a new date")
            << page(QByteArray(1100, 'x'), kLastModified) << kStoredDate << u"1000"_s << true << 500 << u"50"_s
            << Counters{1, 0, 1, 0} << QStringList() << u" (No Change - Size)"_s << 0;
        // No Last-Modified is sent, so size decides. The content differs from whatever was stored,
        // but with the size equal at 1000 the page is unchanged, so content is not compared.
        QTest::newRow("no date sent: size decides")
            << page(QByteArray(1000, 'y')) << u"*"_s << u"1000"_s << false << 0 << u"50"_s << Counters{1, 0, 1, 0}
            << QStringList() << u" (No Change - Size)"_s << 0;
    }
    // Runs one list, "News", holding one entry built from the row. It then checks every place the
    // outcome shows: counters, log, report, page status, WebBox, page file, list file and the
    // client link's closing lines.
    void outcomes()
    {
        QFETCH(Response, response);
        QFETCH(QString, storedDate);
        QFETCH(QString, storedSize);
        QFETCH(bool, sizePriority);
        QFETCH(int, threshold);
        QFETCH(QString, sizeProtection);
        QFETCH(Counters, counters);
        QFETCH(QStringList, log);
        QFETCH(QString, report);
        QFETCH(int, records);

        pwtest::EngineFixture f;
        f.settings.reportsEnabled = true;
        // reportUnchanged makes the No Change rows produce report lines too, not just changes.
        f.settings.reportUnchanged = true;
        f.settings.reportLists = {u"All WebBoxes"_s};
        f.settings.sizeProtection = sizeProtection;
        // Called after all settings fields are set, so the engine sees the whole row's
        // configuration.
        f.applySettings();
        f.http.setResponse("/page", response);
        const QString url = f.http.url(u"/page"_s);
        pw::UrlEntry e = pwtest::urlEntry(url, u"The page"_s);
        // The stored values are written into the list entry as text; "*" marks a value not known
        // yet.
        e[pw::UrlEntry::LastModified] = storedDate;
        e[pw::UrlEntry::Size] = storedSize;
        e[pw::UrlEntry::SizePriority] = sizePriority ? u"TRUE"_s : u"FALSE"_s;
        e[pw::UrlEntry::SizeThreshold] = QString::number(threshold);
        f.makeList(u"News"_s, {e});
        // retrieve runs the list and waits for the run to end; the later checks read what that run
        // left behind.
        QVERIFY(f.retrieve(u"News"_s));

        Counters expected = counters;
        // The run is over, so nothing may remain queued. Setting queue here keeps the comparison
        // from depending on how a four-value initialiser of the row fills it.
        expected.queue = 0;
        QCOMPARE(f.engine->counters(), expected);
        QStringList expectedLog;
        // Every log line starts with the list name and a space; each row's %1 becomes the page
        // URL.
        for (const QString &line : log)
            expectedLog.append(u"News "_s + line.arg(url));
        QCOMPARE(f.logMessages(), expectedLog);
        // A failed page is reported with the reason it was logged for first.
        QStringList expectedReport{u"**No Changes To Report**"_s};
        // Without a suffix or a log line the report keeps the single "**No Changes To Report**"
        // line.
        if (!report.isEmpty())
            expectedReport = {url + report};
        else if (!expectedLog.isEmpty())
            expectedReport = {url + u" (Failed - "_s + expectedLog.first().mid(5) + u')'};
        QCOMPARE(f.reportLines(u"News"_s), expectedReport);

        // The page's status says the same.
        const auto status = pw::readPageStatus(pw::pageStatusFile(f.dataDir(), u"News"_s));
        // The status file holds one entry keyed by URL, since the list has one entry.
        QCOMPARE(status.size(), 1);
        const pw::PageStatus &s = status.value(url);
        QVERIFY(s.lastChecked.isValid());
        if (!expectedLog.isEmpty()) {
            // A failure stores the logged text without the list prefix, counts one failure in a
            // row and leaves lastChanged unset, because nothing was accepted.
            QCOMPARE(s.result, expectedLog.first().mid(5));
            QCOMPARE(s.failuresInRow, 1);
            QVERIFY(!s.lastChanged.isValid());
        } else {
            // Derives the status word from the report suffix: any "No Change" suffix gives
            // Unchanged, " (New)" gives New, and the rest give Changed. lastChanged is set only
            // when a record was written.
            const QString result = report.contains(u"No Change"_s) ? u"Unchanged"_s
                                   : report == u" (New)"_s         ? u"New"_s
                                                                   : u"Changed"_s;
            QCOMPARE(s.result, result);
            QCOMPARE(s.failuresInRow, 0);
            QCOMPARE(s.lastChanged.isValid(), records == 1);
        }
        // The client is told that the list's page status changed, whatever the outcome.
        QVERIFY(f.link.lines.contains(u"PAGESTATUS News"_s));

        const QList<pw::WebBoxEntry> box = f.webBox(u"News"_s);
        // The records column gives the expected WebBox size: 1 for an accepted page, 0 otherwise.
        QCOMPARE(box.size(), records);
        const QString folder = pw::paths::urlListFolder(f.dataDir(), u"News"_s);
        // value(0) gives a default entry if the list file were empty, so the comparisons below
        // fail rather than crash.
        const pw::UrlEntry saved = f.listFile(u"News"_s).value(0);
        if (records == 1) {
            QCOMPARE(box[0].url, url);
            QCOMPARE(box[0].description, u"The page"_s);
            // The record's size is the body length, and the page file holds the body followed by
            // CRLF. For the 1000-byte rows the file is 1002 bytes.
            QCOMPARE(box[0].size, QString::number(response.body.size()));
            QVERIFY(!box[0].read);
            QCOMPARE(pwtest::readAll(box[0].fileLocation), response.body + "\r\n");
            QCOMPARE(saved[pw::UrlEntry::Size], QString::number(response.body.size()));
            // Accepted rows send headers only for Last-Modified, so an empty header list means no
            // date was sent and "*" is saved.
            const QString lm = response.headers.isEmpty() ? u"*"_s : QString::fromLatin1(kLastModified);
            QCOMPARE(saved[pw::UrlEntry::LastModified], lm);
            QCOMPARE(box[0].lastModified, lm);
            // An accepted page sends both an edit update, with the list's new values, and an inbox
            // update, with the new record.
            QVERIFY(f.link.lines.contains(u"BEGINEDITUPDATE"_s));
            QVERIFY(f.link.lines.contains(u"BEGININBOXUPDATE"_s));
        } else {
            // Nothing accepted: the list keeps its values, and no page file stays behind
            // (a page is judged before it is written, so a refused one never is).
            QCOMPARE(saved[pw::UrlEntry::Size], storedSize);
            // The stored values stay as they were, so the next run compares against them again.
            QCOMPARE(saved[pw::UrlEntry::LastModified], storedDate);
            QCOMPARE(pageFiles(folder).size(), 0);
            // No record was written, so the client gets no inbox update.
            QVERIFY(!f.link.lines.contains(u"BEGININBOXUPDATE"_s));
        }
        // The run's end, in order.
        const QStringList tail = f.link.lines.mid(f.link.lines.size() - 4);
        QCOMPARE(tail[0], u"ABORTING TRUE"_s);
        QVERIFY(tail[1].startsWith(u"TRANSFERINFO Last Retrieval: [Completed:1]"_s));
        QCOMPARE(tail[2], u"TRANSFERACTIVE FALSE"_s);
        QCOMPARE(tail[3], u"ABORTING FALSE"_s);
    }

    // Makes the list's folder unusable after the request has arrived but before the body is saved,
    // so saving the page fails.
    void pageFileCannotBeCreated()
    {
        pwtest::EngineFixture f;
        // Fixes the time so that pageName below yields the same name the engine used.
        pwtest::FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(21, 5, 12)));
        Response slow = page("<p>hi</p>");
        // The 500 ms delay leaves time to replace the folder while the response is still on its
        // way.
        slow.delayMs = 500;
        f.http.setResponse("/page", slow);
        const QString url = f.http.url(u"/page"_s);
        f.makeList(u"News"_s, {pwtest::urlEntry(url)});
        f.engine->queueList(u"News"_s);
        // Waits until the server has seen the request, so the folder is swapped only once the
        // transfer is under way.
        QTRY_COMPARE(f.http.requests().size(), 1);
        // Root may write anywhere: a file stands where the list's folder was. (A taken page
        // name is no failure: the page gets a name of its own.)
        const QString folder = pw::paths::urlListFolder(f.dataDir(), u"News"_s);
        QVERIFY(QDir(folder).removeRecursively());
        // The folder path ends in a separator; chopping it gives the folder's own name, at which
        // an empty file is created.
        QFile blocker(folder.chopped(1));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(f.waitForRunEnd());
        // One URL completed, counted as an error; nothing is modified or unchanged.
        QCOMPARE(f.engine->counters(), (Counters{1, 0, 0, 1, 0}));
        const QString pageFile = folder + pw::pageName(url, clock.now());
        // The list's status file cannot be written either, in a folder that is a file.
        const QStringList log = f.logMessages();
        // Three lines: the failed page save, the transfer error it causes, and the status file
        // failure. Only the last line's start and path are checked, since its wording is not fixed
        // here.
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.first(2), (QStringList{u"News There was an error while saving to file "_s + pageFile,
                                            u"News Transfer error/interrupted on "_s + url}));
        QVERIFY2(log[2].startsWith(u"News Cannot "_s) && log[2].contains(pw::pageStatusFile(f.dataDir(), u"News"_s)),
                 qPrintable(log[2]));
        QVERIFY(f.webBox(u"News"_s).isEmpty());
    }

    // Points an entry at a loopback port that had a listener a moment ago but no longer has one,
    // so the connection is refused.
    void refusedConnection()
    {
        pwtest::EngineFixture f;
        QTcpServer closed;
        // Listening on an unspecified port lets the system pick a free one; closing it then leaves
        // that port unused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString url = u"http://127.0.0.1:%1/x"_s.arg(closed.serverPort());
        closed.close(); // nobody listens there now
        f.makeList(u"News"_s, {pwtest::urlEntry(url)});
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.engine->counters(), (Counters{1, 0, 0, 1, 0}));
        const QStringList log = f.logMessages();
        QCOMPARE(log.size(), 1);
        // Failures below HTTP carry status 0 and the network error text in the same "Error \"code:
        // text.\" on URL" shape.
        QVERIFY2(log[0].startsWith(u"News Error \"0: Connection refused"_s), qPrintable(log[0]));
        QVERIFY(log[0].endsWith(u".\" on "_s + url));
    }

    // Addresses the engine rejects before any request: one without a scheme, one with a non-http
    // scheme, and one whose bracketed host is never closed.
    void invalidAddressIsARequestFailure_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("no scheme") << u"www.example.org/page"_s;
        QTest::newRow("ftp") << u"ftp://127.0.0.1/file"_s;
        QTest::newRow("garbage") << u"http://[::1"_s;
    }
    void invalidAddressIsARequestFailure()
    {
        QFETCH(QString, url);
        pwtest::EngineFixture f;
        f.makeList(u"News"_s, {pwtest::urlEntry(url)});
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.engine->counters(), (Counters{1, 0, 0, 1, 0}));
        // All three fail with the same fixed text, with one error counted and no request made.
        QCOMPARE(f.logMessages(), QStringList{u"News Error \"0: Not a valid http or https address.\" on "_s + url});
    }

    // Each row makes one limit small and the other large, so only the time-out named in the text
    // column can fire.
    void timeOuts_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("timeOut");
        QTest::addColumn<QString>("text");
        Response slowStart;
        slowStart.delayMs = 5000;
        slowStart.body = "late";
        // Too long: TimeLimit 3 against a 5000 ms delay before the first byte, with SlowTimeout
        // 100 out of reach.
        QTest::newRow("too long") << slowStart << u"3"_s << u"100"_s << u"Time Out (Too Long) on Retrieval of "_s;
        Response stalled;
        stalled.stall = true;
        stalled.body = QByteArray(4000, 's');
        // Slow transfer: the server stalls mid-body. TimeLimit is large (100) and SlowTimeout is
        // small (3).
        QTest::newRow("slow transfer") << stalled << u"100"_s << u"3"_s
                                       << u"Time Out (Slow Transfer) on Retrieval of "_s;
    }
    void timeOuts()
    {
        QFETCH(Response, response);
        QFETCH(QString, delay);
        QFETCH(QString, timeOut);
        QFETCH(QString, text);
        pwtest::EngineFixture f;
        f.http.setResponse("/slow", response);
        const QString url = f.http.url(u"/slow"_s);
        pw::UrlEntry e = pwtest::urlEntry(url);
        e[pw::UrlEntry::TimeLimit] = delay; // watch ticks are 50 ms here
        e[pw::UrlEntry::SlowTimeout] = timeOut;
        f.makeList(u"News"_s, {e});
        QVERIFY(f.retrieve(u"News"_s));
        // A time-out is one completed URL counted as an error.
        QCOMPARE(f.engine->counters(), (Counters{1, 0, 0, 1, 0}));
        // Once by the timer, once when the thread winds the URL up.
        QCOMPARE(f.logMessages(), (QStringList{u"News "_s + text + url, u"News "_s + text + url}));
    }

    // A body sent in 40-byte chunks every 40 ms (400 bytes in about ten chunks) keeps arriving
    // within each watch period. The slow-transfer limit of 2 never fires, and the page is accepted
    // as a change.
    void slowButSteadyTransferIsNotTimedOut()
    {
        pwtest::EngineFixture f;
        Response drip;
        drip.body = QByteArray(400, 'd');
        drip.dripBytes = 40;
        drip.dripIntervalMs = 40; // a chunk in every watch period
        f.http.setResponse("/drip", drip);
        pw::UrlEntry e = pwtest::urlEntry(f.http.url(u"/drip"_s));
        e[pw::UrlEntry::SlowTimeout] = u"2"_s;
        f.makeList(u"News"_s, {e});
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.engine->counters(), (Counters{1, 1, 0, 0, 0}));
    }

    // Expected headers per row; an empty QByteArray means the header must be missing or empty.
    void requestHeaders_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("ifModifiedSince");
        // With both user and password set, the Authorization header is "Basic " followed by the
        // base64 of "user:password".
        QTest::newRow("user and password")
            << u"joe"_s << u"secret"_s << u"*"_s << QByteArray("Basic ") + QByteArray("joe:secret").toBase64()
            << QByteArray();
        // A user without a password sends no Authorization header at all.
        QTest::newRow("user without password") << u"joe"_s << QString() << u"*"_s << QByteArray() << QByteArray();
        // The stored date goes out as If-Modified-Since with its outer spaces trimmed but its
        // inner double space kept.
        QTest::newRow("date sent verbatim")
            << QString() << QString() << u"  odd  date text "_s << QByteArray() << QByteArray("odd  date text");
        // Any stored text other than "*" is sent as If-Modified-Since; "*" in the rows above sends
        // none.
        QTest::newRow("Not Available is sent")
            << QString() << QString() << u"Not Available"_s << QByteArray() << QByteArray("Not Available");
    }
    void requestHeaders()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, storedDate);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, ifModifiedSince);
        pwtest::EngineFixture f;
        f.settings.userAgent = u"Watcher/3.1"_s;
        f.applySettings();
        f.http.setResponse("/p", page("body"));
        pw::UrlEntry e = pwtest::urlEntry(f.http.url(u"/p"_s));
        e[pw::UrlEntry::Username] = user;
        // The list stores the password enciphered, and the engine deciphers it to build the
        // header, so "secret" reaches the server.
        e[pw::UrlEntry::Password] = pw::PasswordCipher::encipher(password);
        e[pw::UrlEntry::LastModified] = storedDate;
        f.makeList(u"News"_s, {e});
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.http.requests().size(), 1);
        const auto request = f.http.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        // QHash::value returns an empty QByteArray for a missing header, which the rows with no
        // expected value rely on.
        QCOMPARE(request.headers.value("authorization"), authorization);
        QCOMPARE(request.headers.value("if-modified-since"), ifModifiedSince);
        // The configured user agent is sent in place of any default.
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Watcher/3.1"));
    }

    // Through a real proxy that asks for basic authentication.
    void throughAProxy_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("reached");
        QTest::newRow("right password") << u"proxypass"_s << true;
        QTest::newRow("wrong password") << u"nope"_s << false;
    }
    // Starts a real proxy process on a free loopback port that demands basic authentication as
    // proxyuser/proxypass. The engine is pointed at it with the row's password.
    void throughAProxy()
    {
        QFETCH(QString, password);
        QFETCH(bool, reached);
        pwtest::EngineFixture f;
        const QString tinyproxy = QStandardPaths::findExecutable(u"tinyproxy"_s);
        // The test fails, instead of skipping, when the proxy program is not on the PATH.
        QVERIFY2(!tinyproxy.isEmpty(), "tinyproxy is installed by scripts/install-deps.sh");
        const quint16 port = pwtest::freeLoopbackPort();
        const QString config =
            f.home.writeFile(u"tinyproxy.conf"_s, "Port " + QByteArray::number(port)
                                                      + "\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\n"
                                                        "BasicAuth proxyuser proxypass\nLogLevel Critical\n");
        QProcess proxy;
        proxy.start(tinyproxy, {u"-d"_s, u"-c"_s, config});
        QVERIFY(proxy.waitForStarted());
        // Kills the proxy and waits for it however the test leaves this scope, including early
        // QVERIFY returns.
        auto stop = qScopeGuard([&proxy] {
            proxy.kill();
            proxy.waitForFinished();
        });
        // A started process is not yet listening; this polls for up to 5 s until a connection to
        // the port succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(
            [port] {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, port);
                return s.waitForConnected(200);
            }(),
            5000);

        f.settings.proxyServer = u"127.0.0.1"_s;
        f.settings.proxyPort = QString::number(port);
        f.settings.proxyUser = u"proxyuser"_s;
        f.settings.proxyPassword = password;
        f.applySettings();
        f.http.setResponse("/p", page("via the proxy"));
        const QString url = f.http.url(u"/p"_s);
        f.makeList(u"News"_s, {pwtest::urlEntry(url)});
        QVERIFY(f.retrieve(u"News"_s));
        if (reached) {
            QCOMPARE(f.engine->counters(), (Counters{1, 1, 0, 0, 0}));
            QCOMPARE(f.http.requests().size(), 1);
            // The Via header the proxy adds proves the request reached the server through it.
            QVERIFY(f.http.requests()[0].headers.value("via").contains("tinyproxy"));
        } else {
            QCOMPARE(f.engine->counters(), (Counters{1, 0, 0, 1, 0}));
            // With the wrong password the proxy refuses, so the scripted server never sees a
            // request.
            QCOMPARE(f.http.requests().size(), 0);
            const QStringList log = f.logMessages();
            QCOMPARE(log.size(), 1);
            // The proxy refuses (tinyproxy answers a wrong password with 401, a missing one with 407).
            QVERIFY2(log[0].startsWith(u"News Error \"407: "_s) || log[0].startsWith(u"News Error \"401: "_s),
                     qPrintable(log[0]));
        }
    }

    void https_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("certificate from the trusted authority") << true;
        QTest::newRow("certificate nobody vouches for") << false;
    }
    // Fetches a page from a TLS server whose certificate comes from a test authority. Only the
    // trusted row gives the engine a configuration that trusts that authority.
    void https()
    {
        QFETCH(bool, trusted);
        pwtest::TestCertificateAuthority ca;
        // The authority and its certificates are generated at run time; without them the test
        // cannot proceed.
        QVERIFY2(ca.isValid(), "openssl could not make the test certificates");
        pwtest::EngineFixture f;
        pwtest::ScriptedHttpServer tls(ca.serverConfiguration());
        tls.setResponse("/secure", page("<p>secret</p>"));
        if (trusted)
            f.engine->setSslConfiguration(ca.trustingClientConfiguration());
        const QString url = tls.url(u"/secure"_s);
        QVERIFY(url.startsWith(u"https://"_s));
        f.makeList(u"News"_s, {pwtest::urlEntry(url)});
        QVERIFY(f.retrieve(u"News"_s));
        if (trusted) {
            QCOMPARE(f.engine->counters(), (Counters{1, 1, 0, 0, 0}));
            QCOMPARE(pwtest::readAll(f.webBox(u"News"_s).value(0).fileLocation), QByteArray("<p>secret</p>\r\n"));
        } else {
            QCOMPARE(f.engine->counters(), (Counters{1, 0, 0, 1, 0}));
            const QStringList log = f.logMessages();
            QCOMPARE(log.size(), 1);
            // A TLS failure is a status-0 error whose text mentions SSL in some letter case.
            QVERIFY2(log[0].startsWith(u"News Error \"0: "_s) && log[0].contains(u"SSL"_s, Qt::CaseInsensitive),
                     qPrintable(log[0]));
        }
    }

    // A 301 with a relative Location of /new is followed, and the page from /new is accepted.
    void redirectIsFollowed()
    {
        pwtest::EngineFixture f;
        Response moved;
        moved.status = 301;
        moved.reason = "Moved Permanently";
        moved.headers.append({QByteArray("Location"), QByteArray("/new")});
        f.http.setResponse("/old", moved);
        f.http.setResponse("/new", page("<p>moved here</p>"));
        const QString url = f.http.url(u"/old"_s);
        f.makeList(u"News"_s, {pwtest::urlEntry(url)});
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.engine->counters(), (Counters{1, 1, 0, 0, 0}));
        const pw::WebBoxEntry record = f.webBox(u"News"_s).value(0);
        // The record keeps the list entry's address, not the one it was redirected to.
        QCOMPARE(record.url, url); // the entry's own address
        QCOMPARE(pwtest::readAll(record.fileLocation), QByteArray("<p>moved here</p>\r\n"));
    }

    // A deflate-encoded response is decoded before size checks and saving. The plain text is 21
    // bytes repeated 200 times, 4200 bytes in all, and that is the size recorded.
    void compressedBodyIsDecoded()
    {
        pwtest::EngineFixture f;
        const QByteArray plain = QByteArray("<p>compressible</p>\r\n").repeated(200);
        Response deflated;
        // qCompress puts a 4-byte length ahead of the zlib stream; mid(4) strips it, leaving what
        // a deflate Content-Encoding carries.
        deflated.body = qCompress(plain).mid(4); // a zlib stream
        deflated.headers.append({QByteArray("Content-Encoding"), QByteArray("deflate")});
        f.http.setResponse("/z", deflated);
        f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/z"_s))});
        QVERIFY(f.retrieve(u"News"_s));
        const pw::WebBoxEntry record = f.webBox(u"News"_s).value(0);
        QCOMPARE(record.size, QString::number(plain.size()));
        // Unlike other tests, where the file is the body plus CRLF, this decoded text already ends
        // in CRLF and the file equals it exactly.
        QCOMPARE(pwtest::readAll(record.fileLocation), plain);
    }

    // With a 4096-byte cap, the 20000-byte page fails and the page of exactly 4096 bytes passes,
    // so the cap itself is allowed.
    void oversizedBodyFails()
    {
        pwtest::EngineFixture f;
        f.engine->setMaxBodyBytes(4096);
        f.http.setResponse("/big", page(QByteArray(20000, 'b')));
        f.http.setResponse("/small", page(QByteArray(4096, 's')));
        const QString big = f.http.url(u"/big"_s);
        f.makeList(u"News"_s, {pwtest::urlEntry(big), pwtest::urlEntry(f.http.url(u"/small"_s))});
        QVERIFY(f.retrieve(u"News"_s));
        // Two URLs completed: one modified, one error.
        QCOMPARE(f.engine->counters(), (Counters{2, 1, 0, 1, 0}));
        QCOMPARE(f.logMessages(), QStringList{u"News Error \"0: The page is larger than 4096 bytes.\" on "_s + big});
    }

    // An entry whose stored password cannot be deciphered is skipped without a request, without
    // being counted and without a log line. The next entry still runs.
    void unreadablePasswordSkipsTheUrl()
    {
        pwtest::EngineFixture f;
        f.http.setResponse("/p", page("body"));
        f.http.setResponse("/q", page("other"));
        pw::UrlEntry bad = pwtest::urlEntry(f.http.url(u"/p"_s));
        bad[pw::UrlEntry::Username] = u"joe"_s;
        // A stored password text that the cipher cannot read back.
        bad[pw::UrlEntry::Password] = u"ZZ"_s;
        f.makeList(u"News"_s, {bad, pwtest::urlEntry(f.http.url(u"/q"_s))});
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.http.requestCount("/p"), 0);
        QCOMPARE(f.http.requestCount("/q"), 1);
        // Only /q is counted as completed; the skipped entry adds nothing.
        QCOMPARE(f.engine->counters(), (Counters{1, 1, 0, 0, 0}));
        QVERIFY(f.logMessages().isEmpty());
    }

    // After every accepted retrieval of a KeepOne entry its WebBox holds one record for the
    // URL, naming a page file that exists, whatever order the slots finish in.
    void keepOnlyLatest_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("reports");
        QTest::addColumn<int>("secondsLater");
        // One slot, second run a minute later.
        QTest::newRow("one slot") << 1 << false << 60;
        // Threads that owe the list's report used to skip the cleanup.
        QTest::newRow("four slots, reports on") << 4 << true << 60;
        QTest::newRow("ten slots, reports on") << 10 << true << 60;
        // Same name for the second page: it used to replace the first one's file, which
        // the cleanup then deleted.
        QTest::newRow("second retrieval in the same second") << 1 << false << 0;
    }
    // Seven entries, with even indices 0, 2, 4 and 6 marked KeepOne: four kept and three others.
    // Both runs change every page, so after the second the WebBox holds 4 records for kept URLs
    // and 6 for the others, 10 in all. The kept URLs' first files must be deleted while the
    // others' stay.
    void keepOnlyLatest()
    {
        QFETCH(int, threads);
        QFETCH(bool, reports);
        QFETCH(int, secondsLater);
        pwtest::EngineFixture f;
        pwtest::FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 0, 0)));
        int version = 0;
        // The handler captures version by reference, so changing it between runs changes both body
        // and Last-Modified. "v0" becoming "v1" makes every page a change.
        f.http.setHandler([&version](const pwtest::ScriptedHttpServer::Request &r) {
            Response resp;
            resp.body = r.path + " version " + QByteArray::number(version);
            resp.headers.append({"Last-Modified", "v" + QByteArray::number(version)});
            return resp;
        });
        QList<pw::UrlEntry> entries;
        QStringList kept;
        QStringList others;
        for (int i = 0; i < 7; ++i) {
            pw::UrlEntry e = pwtest::urlEntry(f.http.url(u"/page%1"_s.arg(i)), u"Page %1"_s.arg(i));
            if (i % 2 == 0) {
                e[pw::UrlEntry::KeepOne] = u"TRUE"_s;
                kept.append(e[pw::UrlEntry::Url]);
            } else {
                others.append(e[pw::UrlEntry::Url]);
            }
            entries.append(e);
        }
        f.settings.threadCount = threads;
        f.settings.reportsEnabled = reports;
        f.settings.reportLists = {u"All WebBoxes"_s};
        f.applySettings();
        f.makeList(u"News"_s, entries);
        QVERIFY(f.retrieve(u"News"_s));
        const QList<pw::WebBoxEntry> first = f.webBox(u"News"_s);
        QCOMPARE(first.size(), 7);

        version = 1;
        // With secondsLater 0 both runs get the same time for page names, so the second page's
        // name must not replace the first.
        clock.set(clock.now().addSecs(secondsLater));
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.engine->counters(), (Counters{7, 7, 0, 0, 0}));
        const QList<pw::WebBoxEntry> second = f.webBox(u"News"_s);
        QCOMPARE(second.size(), 7 + int(others.size()));
        QStringList urls;
        for (const pw::WebBoxEntry &e : second) {
            urls.append(e.url);
            QVERIFY2(QFile::exists(e.fileLocation), qPrintable(e.fileLocation));
            if (kept.contains(e.url))
                QCOMPARE(pwtest::readAll(e.fileLocation), QUrl(e.url).path().toUtf8() + " version 1\r\n");
        }
        for (const QString &url : kept)
            QCOMPARE(urls.count(url), 1);
        for (const QString &url : others)
            QCOMPARE(urls.count(url), 2);
        // The older pages of the kept URLs are gone, those of the others stay.
        for (const pw::WebBoxEntry &e : first) {
            if (kept.contains(e.url))
                QVERIFY(!QFile::exists(e.fileLocation));
            else
                QCOMPARE(pwtest::readAll(e.fileLocation), QUrl(e.url).path().toUtf8() + " version 0\r\n");
        }
        // With one slot, the three older records of non-kept URLs stay at the front in list order,
        // ahead of the new ones.
        if (threads == 1) // records of other URLs keep their order
            QCOMPARE(urls.mid(0, others.size()), others);
    }

    // Two retrievals of one URL within a second: each page keeps a file of its own.
    void sameSecondRetrievalsKeepTheirPages_data()
    {
        QTest::addColumn<bool>("twiceInOneList");
        QTest::newRow("two runs") << false;
        QTest::newRow("the URL twice in one list, two slots") << true;
    }
    // The fixed clock never moves, so both retrievals of /p get the same page name. The second
    // must end in "_2", not overwrite the first.
    void sameSecondRetrievalsKeepTheirPages()
    {
        QFETCH(bool, twiceInOneList);
        pwtest::EngineFixture f;
        pwtest::FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(21, 5, 12)));
        int version = 0;
        f.http.setHandler([&version](const pwtest::ScriptedHttpServer::Request &) {
            Response resp =
                page("<p>version " + QByteArray::number(version) + "</p>", "v" + QByteArray::number(version));
            // With two slots, both fetches of the same URL overlap in the one-list row.
            resp.delayMs = 100; // both slots are busy at once
            return resp;
        });
        const QString url = f.http.url(u"/p"_s);
        f.settings.threadCount = 2;
        f.applySettings();
        f.makeList(u"News"_s,
                   twiceInOneList ? QList{pwtest::urlEntry(url), pwtest::urlEntry(url)} : QList{pwtest::urlEntry(url)});
        QVERIFY(f.retrieve(u"News"_s));
        if (!twiceInOneList) {
            version = 1;
            // The second run sends version 1, whose new Last-Modified makes it a change and so a
            // second record.
            QVERIFY(f.retrieve(u"News"_s));
        }
        const QList<pw::WebBoxEntry> box = f.webBox(u"News"_s);
        QCOMPARE(box.size(), 2);
        const QString name = pw::paths::urlListFolder(f.dataDir(), u"News"_s) + pw::pageName(url, clock.now());
        // Compared as a set, because which slot finishes first is not fixed.
        QCOMPARE(QSet<QString>({box[0].fileLocation, box[1].fileLocation}), QSet<QString>({name, name + u"_2"_s}));
        if (!twiceInOneList) {
            // Only the two-run row has a known order: the first record is the first run's page.
            QCOMPARE(pwtest::readAll(box[0].fileLocation), QByteArray("<p>version 0</p>\r\n"));
            QCOMPARE(pwtest::readAll(box[1].fileLocation), QByteArray("<p>version 1</p>\r\n"));
        }
    }

    // A page whose record cannot be written to the WebBox is not news: it counts as an
    // error with a line naming the list and the reason, the list keeps its values, and the
    // client hears nothing of it.
    void webBoxThatCannotBeWritten_data()
    {
        // Each obstacle is run with KeepOne off and on, since appending a record and rewriting the
        // WebBox are separate paths.
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<bool>("keepOne");
        QTest::addColumn<QString>("reason");
        for (const bool keepOne : {false, true}) {
            const char *suffix = keepOne ? ", KeepOne" : "";
            // addRow formats the suffix into the row name through %s.
            QTest::addRow("lock held by another process%s", suffix)
                << u"lock"_s << keepOne << u"the file is locked by another program"_s;
            // The reason is left empty here; QString::contains of an empty string is true, so only
            // the path is checked in the log.
            QTest::addRow("a folder where the file should be%s", suffix) << u"folder"_s << keepOne << QString();
            QTest::addRow("at its size limit%s", suffix) << u"full"_s << keepOne << u"size limit"_s;
        }
    }
    void webBoxThatCannotBeWritten()
    {
        QFETCH(QString, obstacle);
        QFETCH(bool, keepOne);
        QFETCH(QString, reason);
        pwtest::EngineFixture f;
        f.http.setResponse("/p", page("<p>news</p>", kLastModified));
        const QString url = f.http.url(u"/p"_s);
        pw::UrlEntry e = pwtest::urlEntry(url);
        e[pw::UrlEntry::KeepOne] = keepOne ? u"TRUE"_s : u"FALSE"_s;
        f.makeList(u"News"_s, {e});
        const QString webBox = pw::paths::webBoxFile(f.dataDir(), u"News"_s);

        QProcess holder;
        // Kills the lock holder and sets the lock timeout back to 5000 however the test ends, so
        // later tests wait as usual.
        auto release = qScopeGuard([&holder] {
            holder.kill();
            holder.waitForFinished();
            pw::FileLock::setDefaultTimeout(5000);
        });
        if (obstacle == u"lock"_s) {
            // The client holds the lock, as another program would, past the lock wait.
            pw::FileLock::setDefaultTimeout(100);
            // An external process takes the lock on the WebBox's .lock file and prints "locked"
            // before sleeping.
            holder.start(u"flock"_s, {webBox + u".lock"_s, u"-c"_s, u"echo locked; exec sleep 60"_s});
            QVERIFY2(holder.waitForReadyRead(5000), "flock from util-linux holds the lock");
            // Reading "locked" proves the lock is held before the run starts; otherwise the engine
            // could get the lock first.
            QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        } else if (obstacle == u"folder"_s) {
            // A directory at the WebBox path makes every attempt to open it as a file fail.
            QVERIFY(QDir().mkpath(webBox));
        } else {
            // Readers refuse bigger files: the file must not grow past the limit. A sparse
            // file ending in a record; just below the limit for an append, above it for
            // KeepOne's rewrite, which reads the file first.
            QFile file(webBox);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pw::webBoxHeader(u"News"_s));
            // resize leaves the position after the header and grows the file without writing the
            // gap.
            QVERIFY(file.resize(pw::kMaxDataFileBytes - (keepOne ? 0 : 300)));
            // Without this seek the record would overwrite the bytes just after the header instead
            // of ending the file.
            QVERIFY(file.seek(file.size()));
            file.write("\r\n"
                       + pw::formatWebBoxRecord({u"Old"_s, u"http://old/"_s, u"*"_s, u"1"_s, u"/nowhere"_s,
                                                 u"3/7/2026 9:05:12 PM"_s, false}));
        }
        // The size before the run; the check at the end proves nothing was appended or rewritten.
        const qint64 before = QFileInfo(webBox).size();
        QVERIFY(f.retrieve(u"News"_s));

        // A page that cannot be recorded counts as an error, not as modified.
        QCOMPARE(f.engine->counters(), (Counters{1, 0, 0, 1, 0}));
        const QStringList log = f.logMessages();
        QCOMPARE(log.size(), 2);
        QVERIFY2(log[0].startsWith(u"News The page could not be added to the WebBox: "_s), qPrintable(log[0]));
        QVERIFY2(log[0].contains(webBox) && log[0].contains(reason), qPrintable(log[0]));
        // The WebBox failure is followed by the same transfer-error line other failed pages get.
        QCOMPARE(log[1], u"News Transfer error/interrupted on "_s + url);
        QVERIFY(!f.link.lines.contains(u"BEGININBOXUPDATE"_s));
        QVERIFY(!f.link.lines.contains(u"BEGINEDITUPDATE"_s));
        // The next run tries again: the list keeps its values and no page file stays.
        QCOMPARE(f.listFile(u"News"_s).value(0), e);
        QVERIFY(pageFiles(pw::paths::urlListFolder(f.dataDir(), u"News"_s)).isEmpty());
        // In the folder row the path is a directory, so there is no file size to compare.
        if (QFileInfo(webBox).isFile())
            QCOMPARE(QFileInfo(webBox).size(), before);
    }

    // Whatever the client is told about a list's values is on disk already: each edit
    // update waits for the coalesced write of the list, and each page's inbox update
    // follows its edit update.
    void editUpdatesAreSentOnceOnDisk()
    {
        pwtest::EngineFixture f;
        // An hour-long save interval rules out periodic saves, so any values on disk were written
        // because an update was about to be sent.
        f.engine->setListSaveInterval(3600 * 1000);
        f.http.setHandler([](const pwtest::ScriptedHttpServer::Request &r) {
            // Each path gets its own Last-Modified text, so every entry's saved date is distinct
            // and checkable.
            return page("<p>" + r.path + "</p>", "Date of " + r.path);
        });
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < 30; ++i)
            entries.append(pwtest::urlEntry(f.http.url(u"/p%1"_s.arg(i))));
        f.settings.threadCount = 4;
        f.applySettings();
        f.makeList(u"News"_s, entries);
        QStringList notOnDisk;
        QStringList told;
        // Runs as each block is sent. For an edit update, value(2) is the URL, value(3) the date
        // and value(4) the size. The list file is read at that moment, and any URL whose saved
        // values differ is noted.
        f.link.onSend = [&](const QStringList &block) {
            // An inbox update names its URL in value(3) and must come after that URL's edit
            // update.
            if (block.value(0) == u"BEGININBOXUPDATE"_s && !told.contains(block.value(3)))
                notOnDisk.append(u"inbox before edit: "_s + block.value(3));
            if (block.value(0) != u"BEGINEDITUPDATE"_s)
                return;
            told.append(block.value(2));
            for (const pw::UrlEntry &e : f.listFile(u"News"_s)) {
                if (e[pw::UrlEntry::Url] == block.value(2)
                    && (e[pw::UrlEntry::LastModified] != block.value(3) || e[pw::UrlEntry::Size] != block.value(4)))
                    notOnDisk.append(block.value(2));
            }
        };
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(notOnDisk, QStringList());
        // Thirty pages, each reported once as an edit and once as an inbox update.
        QCOMPARE(told.size(), 30);
        QCOMPARE(f.link.count(u"BEGININBOXUPDATE"_s), 30);
    }

    // A list file that cannot be read whole runs what could be read, with a line saying so.
    void damagedListIsLogged_data()
    {
        // Rows hold the damage kind, the reason text expected in the log, and how many entries are
        // still read.
        QTest::addColumn<QByteArray>("damage"); // "cut" or "binary"
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("entriesRead");
        // Cutting the end leaves the first two of three entries.
        QTest::newRow("cut short in an entry") << QByteArray("cut") << u"it ends in the middle of an entry"_s << 2;
        QTest::newRow("binary") << QByteArray("binary") << u"it holds binary data"_s << 0;
        // Binary bytes ahead of the first entry still let all three be read, but the file is still
        // reported as damaged.
        QTest::newRow("binary lines among the entries")
            << QByteArray("binary inside") << u"it holds binary data"_s << 3;
    }
    void damagedListIsLogged()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QString, reason);
        QFETCH(int, entriesRead);
        pwtest::EngineFixture f;
        f.http.setHandler([](const pwtest::ScriptedHttpServer::Request &r) { return page(r.path); });
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < 3; ++i)
            entries.append(pwtest::urlEntry(f.http.url(u"/p%1"_s.arg(i))));
        f.makeList(u"News"_s, entries);
        const QString path = pw::paths::urlListFile(f.dataDir(), u"News"_s);
        QByteArray bytes = pwtest::readAll(path);
        // The last 40 bytes go; the expected count of 2 shows the cut falls inside the third
        // entry.
        if (damage == "cut")
            bytes.chop(40);
        else if (damage == "binary")
            bytes = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20) + QByteArray(300, '\xfe');
        else
            bytes.insert(bytes.indexOf("[ENTRY]"), QByteArray("\x7f"
                                                              "ELF\x02\x01\x01\0\0\0\r\n",
                                                              12));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // queueList with waitForRunEnd is used here, not retrieve.
        f.engine->queueList(u"News"_s);
        QVERIFY(f.waitForRunEnd());
        QCOMPARE(f.engine->counters().completed, entriesRead);
        // The first log line names the file, the reason and the number of entries read.
        QCOMPARE(f.logMessages().value(0),
                 u"News The URL List file \"%1\" could not be read whole (%2): %3 entries were read."_s.arg(
                     path, reason, QString::number(entriesRead)));
    }

    // Thirty slow pages with all ten slots busy on one server. An abort then ends the ten
    // transfers in flight as errors and drops the twenty still queued.
    void abortDuringTransfers()
    {
        pwtest::EngineFixture f;
        f.settings.reportsEnabled = true;
        f.settings.reportLists = {u"All WebBoxes"_s};
        // A host limit of 10 lets every slot fetch from the single test server at once.
        f.settings.hostLimit = 10; // every slot at the one test server at once
        f.applySettings();
        Response slow;
        slow.delayMs = 10000;
        slow.body = "never";
        f.http.setHandler([slow](const pwtest::ScriptedHttpServer::Request &) { return slow; });
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < 30; ++i) {
            entries.append(pwtest::urlEntry(f.http.url(u"/p%1"_s.arg(i))));
            // TimeLimit is huge, so no time-out fires during the 10 s delay.
            entries.last()[pw::UrlEntry::TimeLimit] = u"100000"_s; // only the abort ends them
        }
        f.makeList(u"News"_s, entries);
        QSignalSpy finished(f.engine.get(), &pw::server::RunEngine::runFinished);
        f.engine->queueList(u"News"_s);
        // Ten requests seen means every slot is mid-transfer before the abort.
        QTRY_COMPARE(f.http.requests().size(), 10); // all ten slots are fetching
        QVERIFY(f.engine->abortTransfers());
        // The run may have ended before the spy is checked, so the count is tested first and wait
        // is used only if it has not.
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        const Counters c = f.engine->counters();
        QCOMPARE(c.completed, 10);
        QCOMPARE(c.errors, 10);
        QCOMPARE(c.modified + c.unchanged, 0);
        QCOMPARE(c.queue, 0);
        // One ABORTING TRUE comes from the abort and one from the run's usual closing lines, which
        // also end with ABORTING FALSE.
        QCOMPARE(f.link.count(u"ABORTING TRUE"_s), 2);
        QCOMPARE(f.link.lines.last(), u"ABORTING FALSE"_s);
        // An aborted transfer is logged with status 404 and "Connection aborted."; each URL's line
        // appears once.
        QCOMPARE(f.logMessages().count(u"News Error \"404: Connection aborted.\" on "_s + f.http.url(u"/p0"_s)), 1);
        QVERIFY(!f.engine->transferActive());
        // Returns false when no transfer is left to abort.
        QVERIFY(!f.engine->abortTransfers()); // nothing to abort now
    }

    // Closing during a run: the run is aborted without its end-of-run lines, and the
    // values of pages already accepted reach the list file.
    void shutdownDuringARun()
    {
        pwtest::EngineFixture f;
        // With periodic saves an hour apart, the fast page's size can reach the list file only
        // through the shutdown.
        f.engine->setListSaveInterval(3600 * 1000);
        f.http.setHandler([](const pwtest::ScriptedHttpServer::Request &r) {
            Response resp = page("content of " + r.path);
            if (r.path != "/fast")
                resp.delayMs = 10000;
            return resp;
        });
        QList<pw::UrlEntry> entries{pwtest::urlEntry(f.http.url(u"/fast"_s))};
        for (int i = 0; i < 5; ++i) {
            entries.append(pwtest::urlEntry(f.http.url(u"/slow%1"_s.arg(i))));
            entries.last()[pw::UrlEntry::TimeLimit] = u"100000"_s; // no time-out: the shutdown ends them
        }
        f.settings.threadCount = 3;
        f.settings.hostLimit = 3; // all three slots at the one test server at once
        f.applySettings();
        f.makeList(u"News"_s, entries);
        f.engine->queueList(u"News"_s);
        // Waits for the fast page to be accepted, then for the three slow requests, four in all.
        QTRY_COMPARE(f.engine->counters().modified, 1);
        QTRY_COMPARE(f.http.requests().size(), 4); // the fast page, then three slow ones in the three slots
        f.engine->shutdown();
        // shutdown returns only once no slot is active.
        QVERIFY(!f.engine->anySlotActive());
        QCOMPARE(f.link.count(u"ABORTING TRUE"_s), 1); // the abort's, no end-of-run lines
        QVERIFY(!f.link.lines.contains(u"TRANSFERACTIVE FALSE"_s));
        // The saved size is 16, the length of "content of /fast".
        QCOMPARE(f.listFile(u"News"_s).value(0)[pw::UrlEntry::Size],
                 QString::number(QByteArray("content of /fast").size()));
    }

    // One slot and a 300 ms delay keep News running while the other calls arrive. Case-insensitive
    // names, duplicates and unknown lists are each handled once.
    void queueingRules()
    {
        pwtest::EngineFixture f;
        Response slow;
        slow.delayMs = 300;
        slow.body = "x";
        f.http.setHandler([slow](const pwtest::ScriptedHttpServer::Request &) { return slow; });
        f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/a"_s)), pwtest::urlEntry(f.http.url(u"/b"_s))});
        f.makeList(u"Sports"_s, {pwtest::urlEntry(f.http.url(u"/c"_s))});
        f.settings.threadCount = 1;
        f.applySettings();
        f.engine->queueList(u"news"_s); // case does not matter
        QVERIFY(f.engine->transferActive());
        f.engine->queueList(u"NEWS"_s);    // already queued or being fetched
        f.engine->queueList(u"Unknown"_s); // not a known list
        f.engine->queueList(u"Sports"_s);
        // Two TRANSFERACTIVE TRUE lines, for News and Sports; the duplicate and the unknown name
        // add none.
        QCOMPARE(f.link.count(u"TRANSFERACTIVE TRUE"_s), 2);
        QVERIFY(f.waitForRunEnd());
        // Three requests: /a and /b for News, and /c for Sports, each once.
        QCOMPARE(f.http.requests().size(), 3);
        QCOMPARE(f.engine->counters(), (Counters{3, 3, 0, 0, 0}));
    }

    // With one slot and every list queued, an empty list must not end the run before News is
    // fetched.
    void emptyListDoesNotEndTheRunOfOneSlot()
    {
        pwtest::EngineFixture f;
        f.http.setResponse("/a", page("a"));
        f.settings.threadCount = 1;
        f.applySettings();
        f.makeList(u"Empty"_s, {});
        f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/a"_s))});
        f.engine->queueAllLists();
        QVERIFY(f.waitForRunEnd());
        QCOMPARE(f.http.requestCount("/a"), 1);
        QCOMPARE(f.engine->counters(), (Counters{1, 1, 0, 0, 0}));
    }

    // The list is known but its file is removed before it is queued. No run starts, and the error
    // line has no list-name prefix.
    void missingListFileIsLogged()
    {
        pwtest::EngineFixture f;
        f.makeList(u"News"_s, {});
        QFile::remove(pw::paths::urlListFile(f.dataDir(), u"News"_s));
        f.engine->queueList(u"News"_s);
        QVERIFY(!f.engine->transferActive());
        QCOMPARE(f.logMessages(), QStringList{u"ERROR (Not Found) retrieval executed on \"News\""_s});
    }

    // The free-space probe reports 9,999,999, which the engine treats as too little. The run is
    // refused before any request, so the port-1 address is never contacted.
    void lowDiskSpaceRefusesTheRun()
    {
        pwtest::EngineFixture f;
        f.engine->setFreeSpaceProbe([] { return qint64(9'999'999); });
        f.makeList(u"News"_s, {pwtest::urlEntry(u"http://127.0.0.1:1/"_s)});
        f.engine->queueList(u"News"_s);
        QVERIFY(!f.engine->transferActive());
        QCOMPARE(f.logMessages(), QStringList{u"ERROR Pagewarden cannot run due to low disk space."_s});
    }

    // The report setting names "news" in lower case, which still selects News. Sports runs but
    // gets no report.
    void reportsForSelectedLists()
    {
        pwtest::EngineFixture f;
        f.http.setHandler([](const pwtest::ScriptedHttpServer::Request &r) { return page(r.path); });
        f.settings.reportsEnabled = true;
        f.settings.reportLists = {u"news"_s};
        f.applySettings();
        f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/n1"_s)), pwtest::urlEntry(f.http.url(u"/n2"_s))});
        f.makeList(u"Sports"_s, {pwtest::urlEntry(f.http.url(u"/s1"_s))});
        f.engine->queueAllLists();
        QVERIFY(f.waitForRunEnd());
        const auto index = pw::readReportsIndex(pw::paths::reportsIndexFile());
        // One index record, for News only.
        QCOMPARE(index.records.size(), 1);
        QCOMPARE(index.records[0].listName, u"News"_s);
        // Two lines, one per new page.
        QCOMPARE(f.reportLines(u"News"_s).size(), 2);
        const qsizetype begin = f.link.lines.indexOf(u"BEGINREPORTUPDATE"_s);
        QVERIFY(begin >= 0);
        // The report update block is the begin line, the index record's date, the list name, the
        // report file and the end line, in that order.
        QCOMPARE(f.link.lines.mid(begin + 1, 4), (QStringList{index.records[0].dateTime, u"News"_s,
                                                              index.records[0].fileLocation, u"ENDREPORTUPDATE"_s}));
    }

    // The client saves the list while the run goes on: the server's values go into the
    // file as it is now instead of overwriting it with the copy loaded at the start.
    void listUpdateKeepsWhatTheClientSaved()
    {
        pwtest::EngineFixture f;
        Response slow = page("new content");
        // The 1.5 s delay lets the client's save land before the page arrives.
        slow.delayMs = 1500; // time enough for the client's save to come first
        slow.headers.append({"Last-Modified", kLastModified});
        f.http.setResponse("/a", slow);
        pw::UrlEntry a = pwtest::urlEntry(f.http.url(u"/a"_s), u"A"_s);
        a[pw::UrlEntry::SlowTimeout] = u"100000"_s; // the watch ticks are short here
        f.makeList(u"News"_s, {a});
        f.engine->queueList(u"News"_s);
        QTRY_COMPARE(f.http.requests().size(), 1);
        pw::UrlEntry added = pwtest::urlEntry(u"http://added.example/"_s, u"Added by the user"_s);
        pw::UrlEntry renamed = a;
        renamed[pw::UrlEntry::Description] = u"A, renamed"_s;
        // The URL is changed to upper case apart from the scheme, so its path no longer matches in
        // case; the server's values still find this entry.
        renamed[pw::UrlEntry::Url] = a[pw::UrlEntry::Url].toUpper().replace(u"HTTP://"_s, u"http://"_s);
        QVERIFY(pw::writeUrlList(f.dataDir(), u"News"_s, {added, renamed}));
        QVERIFY(f.waitForRunEnd());
        const QList<pw::UrlEntry> saved = f.listFile(u"News"_s);
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved[0], added);
        QCOMPARE(saved[1][pw::UrlEntry::Description], u"A, renamed"_s);
        QCOMPARE(saved[1][pw::UrlEntry::LastModified], QString::fromLatin1(kLastModified));
        // 11 is the length of "new content".
        QCOMPARE(saved[1][pw::UrlEntry::Size], u"11"_s);
    }

    // The sound plays only when the effect is on, the sound file exists and the run had news; each
    // row turns off one condition.
    void soundAfterARunWithNews_data()
    {
        QTest::addColumn<bool>("effectOn");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("news");
        QTest::addColumn<bool>("played");
        QTest::newRow("news") << true << true << true << true;
        QTest::newRow("sound off") << false << true << true << false;
        QTest::newRow("file gone") << true << false << true << false;
        QTest::newRow("nothing new") << true << true << false << false;
    }
    void soundAfterARunWithNews()
    {
        QFETCH(bool, effectOn);
        QFETCH(bool, fileExists);
        QFETCH(bool, news);
        QFETCH(bool, played);
        // Records the paths it is asked to play instead of playing them.
        struct Recorder : pw::server::SoundPlayer
        {
            QStringList played;
            void play(const QString &path) override { played.append(path); }
        } recorder;
        // Declared after recorder, so the fixture and its engine are destroyed first and never
        // keep a pointer to a gone recorder.
        pwtest::EngineFixture f;
        const QString wave = f.home.path(u"ding.wav"_s);
        if (fileExists)
            f.home.writeFile(u"ding.wav"_s, "RIFF");
        f.settings.useSoundEffect = effectOn;
        f.settings.soundEffect = wave;
        f.applySettings();
        f.engine->setSoundPlayer(&recorder);
        // The no-news row answers 404, so the run ends with an error and no accepted page.
        Response r = news ? page("new") : Response{404, "Not Found", {}, {}, 0, false, 0, 0, true};
        f.http.setResponse("/a", r);
        f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/a"_s))});
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(recorder.played, played ? QStringList{wave} : QStringList());
    }

    // fitCaption returns short text unchanged. Longer text is cut to the longest prefix no wider
    // than 475 pixels in the given font, followed by "...".
    void captionsAreFittedTo475Pixels()
    {
        const QFontMetrics metrics(QGuiApplication::font());
        const QString shortText = u"Transfer Completed on http://a/"_s;
        QCOMPARE(pw::server::fitCaption(shortText, metrics), shortText);
        const QString longText = u"Processing http://example.org/"_s + QString(600, u'w');
        const QString fitted = pw::server::fitCaption(longText, metrics);
        QVERIFY(fitted.endsWith(u"..."_s));
        const QString kept = fitted.chopped(3);
        QVERIFY(longText.startsWith(kept));
        QVERIFY(metrics.horizontalAdvance(kept) <= 475);
        // One more character would pass 475 pixels, which proves the prefix is the longest that
        // fits.
        QVERIFY(metrics.horizontalAdvance(longText.left(kept.size() + 1)) > 475); // the longest that fits
    }

    // With a long save interval the list file still gets every value: right after the
    // list's last URL and at the end of the run.
    void listValuesAreSavedWhenTheListIsDone()
    {
        pwtest::EngineFixture f;
        f.engine->setListSaveInterval(3600 * 1000);
        f.http.setHandler([](const pwtest::ScriptedHttpServer::Request &r) { return page(r.path + "!"); });
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < 20; ++i)
            entries.append(pwtest::urlEntry(f.http.url(u"/p%1"_s.arg(i))));
        f.makeList(u"News"_s, entries);
        QVERIFY(f.retrieve(u"News"_s));
        const QList<pw::UrlEntry> saved = f.listFile(u"News"_s);
        QCOMPARE(saved.size(), 20);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(saved[i][pw::UrlEntry::Size], QString::number(u"/p%1!"_s.arg(i).size()));
    }

    // A run with both highlighting passes on: keywords marked from the first retrieval,
    // the changed paragraph framed on the next.
    void acceptedPagesAreHighlighted()
    {
        pwtest::EngineFixture f;
        // Installs the page highlighter, so accepted pages are rewritten before saving.
        f.engine->setHighlighter(&pw::server::highlightPage);
        QByteArray body = "<html><body><p>Old news today</p>\r\n<p>Weather report</p></body></html>";
        // body is captured by reference, so editing it changes what the next retrieval gets.
        f.http.setHandler([&body](const pwtest::ScriptedHttpServer::Request &) { return page(body); });
        pw::UrlEntry e = pwtest::urlEntry(f.http.url(u"/p"_s));
        e[pw::UrlEntry::Highlighting] = u"TRUE"_s;
        e[pw::UrlEntry::Keywording] = u"TRUE"_s;
        e[pw::UrlEntry::KeywordsToHighlight] = u"news"_s;
        // Threshold 0 makes the second body count as a change: "Weather report" (14 bytes) becomes
        // "Storm warning for the coast" (27).
        e[pw::UrlEntry::SizeThreshold] = u"0"_s;
        f.makeList(u"News"_s, {e});
        QVERIFY(f.retrieve(u"News"_s));
        const QByteArray first = pwtest::readAll(f.webBox(u"News"_s).value(0).fileLocation);
        // The keyword is wrapped in the keyword start tag for #FF0000 and the keyword end tag.
        const QByteArray marked = pw::server::keywordStart("#FF0000") + "news" + pw::server::kKeywordEnd.toByteArray();
        QVERIFY2(first.contains(marked), first.constData());
        // The first retrieval has nothing to compare with, so no frame is drawn.
        QVERIFY(!first.contains(pw::server::kFrameEnd.toByteArray()));

        body.replace("Weather report", "Storm warning for the coast");
        QVERIFY(f.retrieve(u"News"_s));
        const QByteArray second = pwtest::readAll(f.webBox(u"News"_s).value(1).fileLocation);
        QVERIFY2(second.contains(pw::server::frameStart("#FFFF00")), second.constData());
        QVERIFY(second.contains("Storm warning for the coast"));
        // The changed paragraph's text follows the frame start directly.
        QVERIFY2(second.contains(QByteArray(pw::server::frameStart("#FFFF00") + "Storm warning for the coast")),
                 second.constData());
        QVERIFY(second.contains("<body><p>Old")); // the unchanged paragraph is not framed
    }

    // With no client connected nothing is sent, but the settings store records that a new
    // retrieval happened.
    void noClientMarksNewRetrieve()
    {
        pwtest::EngineFixture f;
        f.link.connected = false;
        f.http.setResponse("/a", page("a"));
        f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/a"_s))});
        QVERIFY(f.retrieve(u"News"_s));
        QVERIFY(f.link.lines.isEmpty());
        auto store = pw::paths::openSettings();
        QCOMPARE(store->value(u"Defaults/NewRetrieve"_s).toString(), u"TRUE"_s);
        // The WebBox record is written whether or not a client is connected.
        QCOMPARE(f.webBox(u"News"_s).size(), 1); // written all the same
    }

    // Reloads requested during a run wait until it ends, and duplicate requests collapse into one.
    // When idle, a request runs at once.
    void reloadsRequestedDuringARunHappenOnceAtItsEnd()
    {
        pwtest::EngineFixture f;
        int settingsReloads = 0;
        int listReloads = 0;
        f.engine->setSettingsReloader([&] { ++settingsReloads; });
        f.engine->setListReloader([&] { ++listReloads; });
        Response slow = page("a");
        slow.delayMs = 200;
        f.http.setResponse("/a", slow);
        f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/a"_s))});
        f.engine->queueList(u"News"_s);
        f.engine->requestSettingsReload();
        f.engine->requestSettingsReload();
        f.engine->requestListReload();
        // The run is still fetching, so no reload has happened yet.
        QCOMPARE(settingsReloads, 0);
        QVERIFY(f.waitForRunEnd());
        QCOMPARE(settingsReloads, 1);
        QCOMPARE(listReloads, 1);
        f.engine->requestSettingsReload(); // idle: at once
        QCOMPARE(settingsReloads, 2);
    }

    // Ten slots on one list whose every page changes: nothing is lost or cut.
    void tenSlotsOnOneList()
    {
        pwtest::EngineFixture f;
        f.http.setHandler([](const pwtest::ScriptedHttpServer::Request &r) {
            // Each body is its path plus 226 bytes: 12 for the opening tags, 200 dots and 14 for
            // the closing tags. For /page42 that is 7 + 226 = 233.
            return page("<html><body>" + r.path + QByteArray(200, '.') + "</body></html>");
        });
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < 500; ++i) {
            pw::UrlEntry e = pwtest::urlEntry(f.http.url(u"/page%1"_s.arg(i)), u"Page %1"_s.arg(i));
            // A stored size of 1 with threshold 0 differs from every body, so each page counts as
            // changed.
            e[pw::UrlEntry::Size] = u"1"_s; // known and different: every page is a change
            e[pw::UrlEntry::SizeThreshold] = u"0"_s;
            e[pw::UrlEntry::KeepOne] = (i % 7 == 0) ? u"TRUE"_s : u"FALSE"_s;
            entries.append(e);
        }
        f.makeList(u"News"_s, entries);
        // The run gets 120000 to finish instead of retrieve's usual wait.
        QVERIFY(f.retrieve(u"News"_s, 120000));
        QCOMPARE(f.engine->counters(), (Counters{500, 500, 0, 0, 0}));
        // Read as the server reads it; truncated would show that the file could not be read whole.
        const auto box = pw::readWebBox(pw::paths::webBoxFile(f.dataDir(), u"News"_s), pw::ReaderSide::Server);
        QCOMPARE(box.entries.size(), 500);
        QVERIFY(!box.truncated);
        QSet<QString> urls;
        for (const auto &e : box.entries) {
            urls.insert(e.url);
            QVERIFY(QFile::exists(e.fileLocation));
        }
        // Five hundred distinct URLs: KeepOne entries had no older record to replace, and no
        // record was lost or duplicated.
        QCOMPARE(urls.size(), 500);
        const QList<pw::UrlEntry> saved = f.listFile(u"News"_s);
        QCOMPARE(saved.size(), 500);
        for (const pw::UrlEntry &e : saved) {
            const QByteArray path = QUrl(e[pw::UrlEntry::Url]).path().toUtf8();
            QCOMPARE(e[pw::UrlEntry::Size], QString::number(path.size() + 226));
        }
    }
};

// Creates the application object, which the font-metrics test needs, and runs every slot in order.
// The moc include follows because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestRunEngine)
#include "tst_runengine.moc"
