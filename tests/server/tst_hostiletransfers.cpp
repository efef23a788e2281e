// Retrieval slots against servers that misbehave: each bad answer fails its URL with a
// bounded cost, the connection is closed, and the slot goes on with its next URL. Also
// the per-host limit on transfers at a time.
#include "enginefixture.h"

#include "net/httptransfer.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using pw::server::Counters;
using Response = pwtest::ScriptedHttpServer::Response;

Q_DECLARE_METATYPE(Response)

namespace {

Response page(const QByteArray &body)
{
    Response r;
    r.body = body;
    return r;
}

// The hostile answers, each in two parts: the tests of abort hold the second part back,
// so the abort always comes in the middle of the answer.
struct Hostile
{
    Response response;
    QString logStart; // what the URL's first log line starts with
    QString delay;    // the entry's Delay and TimeOut, in watch ticks of 50 ms
    QString timeOut;
    qint64 bodyLimit; // the engine's page limit
};

QList<std::pair<const char *, Hostile>> hostileAnswers()
{
    const QString noTimer = u"100000"_s;
    QList<std::pair<const char *, Hostile>> rows;

    Response endless;
    endless.raw = "HTTP/1.1 200 OK\r\n";
    endless.endlessHeaders = true;
    rows.append({"endless headers",
                 {endless, u"Error \"0: The response headers are longer than 262144 bytes.\" on "_s, noTimer, noTimer,
                  pw::net::kMaxBodyBytes}});

    Response longLine;
    const QByteArray line = "X-Long: " + QByteArray(1024 * 1024, 'l') + "\r\n";
    longLine.raw = "HTTP/1.1 200 OK\r\n" + line.first(8 * 1024);
    longLine.rawRest = line.sliced(8 * 1024) + "Content-Length: 2\r\n\r\nok";
    longLine.closeAfterRaw = false;
    rows.append({"1 MB header line",
                 {longLine, u"Error \"0: A response header line is longer than 16384 bytes.\" on "_s, noTimer, noTimer,
                  pw::net::kMaxBodyBytes}});

    Response badChunks;
    badChunks.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n";
    badChunks.rawRest = "zz; not a size\r\nmore\r\n0\r\n\r\n";
    badChunks.closeAfterRaw = false;
    rows.append(
        {"malformed chunked encoding", {badChunks, u"Error \"0: "_s, noTimer, noTimer, pw::net::kMaxBodyBytes}});

    Response cutChunks;
    cutChunks.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n";
    cutChunks.rawRest = "10\r\nonly part";
    rows.append({"chunked body cut short", {cutChunks, u"Error \"0: "_s, noTimer, noTimer, pw::net::kMaxBodyBytes}});

    Response shortBody;
    shortBody.raw = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(100, 's');
    shortBody.rawRest = QByteArray(100, 's');
    rows.append({"short body", {shortBody, u"Error \"0: "_s, noTimer, noTimer, pw::net::kMaxBodyBytes}});

    Response overCap;
    overCap.raw = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
    overCap.rawRest = "Content-Length: 200000000\r\n\r\n" + QByteArray(1000, 'c');
    overCap.closeAfterRaw = false; // and nothing more: only the announcement can end it
    rows.append(
        {"Content-Length over the cap",
         {overCap, u"Error \"0: The page is larger than 64 MB.\" on "_s, noTimer, noTimer, pw::net::kMaxBodyBytes}});

    Response bomb;
    const QByteArray zlib = qCompress(QByteArray(16 * 1024 * 1024, '\0'), 9).mid(4); // "deflate" is a zlib stream
    bomb.raw = "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: " + QByteArray::number(zlib.size())
               + "\r\n\r\n" + zlib.first(64);
    bomb.rawRest = zlib.sliced(64);
    bomb.closeAfterRaw = false;
    rows.append(
        {"decoding bomb", {bomb, u"Error \"0: The page is larger than 1 MB.\" on "_s, noTimer, noTimer, 1024 * 1024}});

    Response stalled;
    stalled.raw = "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + QByteArray(1000, 's');
    stalled.rawRestDelayMs = -1;
    stalled.closeAfterRaw = false;
    rows.append({"stalled server",
                 {stalled, u"Time Out (Slow Transfer) on Retrieval of "_s, noTimer, u"4"_s, pw::net::kMaxBodyBytes}});

    Response dripping;
    dripping.body = QByteArray(1024 * 1024, 'd');
    dripping.dripBytes = 10;
    dripping.dripIntervalMs = 20; // never slow enough for the slow-transfer watch
    rows.append({"dripping server",
                 {dripping, u"Time Out (Too Long) on Retrieval of "_s, u"6"_s, u"4"_s, pw::net::kMaxBodyBytes}});
    return rows;
}

} // namespace

class TestHostileTransfers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileAnswerFailsAndTheSlotGoesOn_data()
    {
        QTest::addColumn<Hostile>("hostile");
        for (const auto &[name, row] : hostileAnswers())
            QTest::newRow(name) << row;
    }

    // One slot, the bad URL first: it fails on the slot's own limits (the entry's timers
    // are off but where the row is about them), its connection is closed, and the next URL
    // of the same slot is fetched and accepted.
    void hostileAnswerFailsAndTheSlotGoesOn()
    {
        QFETCH(Hostile, hostile);
        pwtest::EngineFixture f;
        f.settings.threadCount = 1;
        f.applySettings();
        f.engine->setMaxBodyBytes(hostile.bodyLimit);
        f.http.setResponse("/bad", hostile.response);
        f.http.setResponse("/next", page("<p>the next page</p>"));
        const QString bad = f.http.url(u"/bad"_s);
        pw::UrlEntry e = pwtest::urlEntry(bad);
        e[pw::UrlEntry::TimeLimit] = hostile.delay;
        e[pw::UrlEntry::SlowTimeout] = hostile.timeOut;
        f.makeList(u"News"_s, {e, pwtest::urlEntry(f.http.url(u"/next"_s))});

        QVERIFY(f.retrieve(u"News"_s, 60000));
        QCOMPARE(f.engine->counters(), (Counters{2, 1, 0, 1, 0}));
        const QStringList log = f.logMessages();
        QVERIFY(!log.isEmpty());
        QVERIFY2(log[0].startsWith(u"News "_s + hostile.logStart), qPrintable(log[0]));
        QVERIFY2(log[0].endsWith(bad) || log[0].endsWith(u".\" on "_s + bad), qPrintable(log[0]));
        for (const QString &line : log)
            QVERIFY2(line.endsWith(bad), qPrintable(line)); // nothing about the next page
        QCOMPARE(f.webBox(u"News"_s).size(), 1);
        QCOMPARE(f.webBox(u"News"_s).value(0).url, f.http.url(u"/next"_s));
        // The bad answer's connection is closed by the slot, not left to the server.
        QTRY_COMPARE(f.http.openConnections(), 0);
    }

    void abortDuringAHostileAnswer_data() { hostileAnswerFailsAndTheSlotGoesOn_data(); }

    // Abort in the middle of each bad answer: the run ends at once with the abort's text,
    // the connection is closed, and the slot fetches again in the next run.
    void abortDuringAHostileAnswer()
    {
        QFETCH(Hostile, hostile);
        pwtest::EngineFixture f;
        f.settings.threadCount = 1;
        f.applySettings();
        f.engine->setMaxBodyBytes(hostile.bodyLimit);
        Response held = hostile.response;
        held.rawRestDelayMs = -1; // the rest never comes
        held.closeAfterRaw = false;
        held.dripIntervalMs = held.dripBytes > 0 || held.endlessHeaders ? 200 : 0;
        f.http.setResponse("/bad", held);
        f.http.setResponse("/next", page("<p>the next page</p>"));
        const QString bad = f.http.url(u"/bad"_s);
        pw::UrlEntry e = pwtest::urlEntry(bad);
        e[pw::UrlEntry::TimeLimit] = u"100000"_s;
        e[pw::UrlEntry::SlowTimeout] = u"100000"_s;
        f.makeList(u"News"_s, {e, pwtest::urlEntry(f.http.url(u"/next"_s))});
        f.makeList(u"Next"_s, {pwtest::urlEntry(f.http.url(u"/next"_s))});

        QSignalSpy finished(f.engine.get(), &pw::server::RunEngine::runFinished);
        f.engine->queueList(u"News"_s);
        QTRY_COMPARE(f.http.requestCount("/bad"), 1);
        QTest::qWait(100); // well into the answer
        QVERIFY(f.engine->abortTransfers());
        QVERIFY(finished.count() == 1 || finished.wait(5000));
        QCOMPARE(f.logMessages(), QStringList{u"News Error \"404: Connection aborted.\" on "_s + bad});
        QCOMPARE(f.http.requestCount("/next"), 0);
        QTRY_COMPARE(f.http.openConnections(), 0);

        QVERIFY(f.retrieve(u"Next"_s));
        QCOMPARE(f.engine->counters(), (Counters{1, 1, 0, 0, 0}));
    }

    void transfersPerHost_data()
    {
        QTest::addColumn<int>("limit");
        QTest::newRow("one") << 1;
        QTest::newRow("the default, two") << 2;
        QTest::newRow("three") << 3;
    }

    // Ten slots, most URLs on one slow host: that host never has more transfers at a time
    // than the setting says, and another host is served meanwhile.
    void transfersPerHost()
    {
        QFETCH(int, limit);
        pwtest::EngineFixture f;
        if (limit != 2)
            f.settings.hostLimit = limit;
        f.applySettings();
        pwtest::ScriptedHttpServer other;
        f.http.setHandler([](const pwtest::ScriptedHttpServer::Request &r) {
            Response slow = page("<p>slow " + r.path + "</p>");
            slow.delayMs = 300;
            return slow;
        });
        other.setHandler(
            [](const pwtest::ScriptedHttpServer::Request &r) { return page("<p>quick " + r.path + "</p>"); });
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < 8; ++i)
            entries.append(pwtest::urlEntry(f.http.url(u"/slow%1"_s.arg(i))));
        for (int i = 0; i < 4; ++i)
            entries.append(pwtest::urlEntry(other.url(u"/quick%1"_s.arg(i))));
        f.makeList(u"News"_s, entries);

        f.engine->queueList(u"News"_s);
        // The other host's pages are done while the slow host still has pages to give.
        QTRY_COMPARE(other.requests().size(), 4);
        QVERIFY(f.http.requests().size() < 8);
        QVERIFY(f.waitForRunEnd());
        QCOMPARE(f.engine->counters(), (Counters{12, 12, 0, 0, 0}));
        QCOMPARE(f.http.mostConcurrentRequests(), limit);
        // Waiting for its host is not the page's time: nothing timed out meanwhile.
        QCOMPARE(f.logMessages(), QStringList());
    }

    void hostLimitSetting()
    {
        pwtest::TestHome home;
        auto store = pw::paths::openSettings();
        QCOMPARE(pw::settings::load(*store, pw::EmptyPhoneBook()).hostLimit, 2);
        for (const auto &[text, expected] :
             QList<std::pair<QString, int>>{{u"5"_s, 5}, {u"0"_s, 1}, {u"11"_s, 10}, {u"many"_s, 2}, {u" 3 "_s, 3}}) {
            store->setValue(u"Defaults/Transfers Per Host"_s, text);
            store->sync();
            auto fresh = pw::paths::openSettings();
            QCOMPARE(pw::settings::load(*fresh, pw::EmptyPhoneBook()).hostLimit, expected);
        }
    }
};

QTEST_MAIN(TestHostileTransfers)
#include "tst_hostiletransfers.moc"
