// The client's single-page fetch against a real HTTP server on loopback: lines, error
// texts, redirects, credentials, abort, time-out, the body limit, proxy, TLS and the
// reading of page bytes as text.
#include "support/freeport.h"
#include "support/httpserver.h"
#include "support/nginxserver.h"
#include "support/testca.h"

#include "client/core/pagebody.h"
#include "client/core/pagefetch.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::client::PageFetch;
using Response = pwtest::ScriptedHttpServer::Response;
using Request = pwtest::ScriptedHttpServer::Request;

// Registers Response with the meta-type system so it can be a QTest data column in
// hostileAnswers_data.
Q_DECLARE_METATYPE(Response)

namespace {

// A response with the given body and headers; status and reason keep the Response defaults.
Response page(const QByteArray &body, const QList<std::pair<QByteArray, QByteArray>> &headers = {})
{
    Response r;
    r.body = body;
    r.headers = headers;
    return r;
}

// An answer with a status and reason phrase whose body repeats the reason, so error replies are
// not empty.
Response answer(int status, const QByteArray &reason, const QList<std::pair<QByteArray, QByteArray>> &headers = {})
{
    Response r;
    r.status = status;
    r.reason = reason;
    r.headers = headers;
    r.body = reason;
    return r;
}

// Collects the three outputs of startTransfer. url goes in as the address and, as the redirect
// tests show, comes back holding the final address.
struct Fetched
{
    bool ok = false;
    QString url;
    QString error;
    QStringList lines;
};

// startTransfer returns only when the fetch has ended, yet the timers in the abort tests fire
// while it runs, so it spins an event loop. Passing f.url lets the redirect target come back in
// the same field.
Fetched fetch(PageFetch &fetcher, const QString &url, const QString &user = {}, const QString &password = {})
{
    Fetched f;
    f.url = url;
    f.ok = fetcher.startTransfer(user, password, f.url, f.error, f.lines);
    return f;
}

// The time limit is text in seconds; "1" yields the message "Timed out after 1 second."
pw::Settings settings(const QString &timeout = u"30"_s)
{
    pw::Settings s;
    s.userAgent = u"Pagewarden Test Agent"_s;
    s.timeLimit = timeout;
    return s;
}

// The quoted form every fetch error takes: errorText(404, "Not Found") gives "\"404: Not
// Found.\"". A code of 0 marks failures that have no HTTP status.
QString errorText(int code, const QString &reason)
{
    return u"\"%1: %2.\""_s.arg(code).arg(reason);
}

} // namespace

class TestPageFetch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void success()
    {
        pwtest::ScriptedHttpServer server;
        // Lines are split at CRLF only: the bare LF stays inside its line, the blank line between
        // two CRLFs becomes an empty string, and the last line counts without a break.
        const QByteArray body = "<html>\r\n<a href=\"x.htm\">\r\nbare\nLF stays\r\n\r\nlast without break";
        Response r = page(body);
        // A body of about seventy bytes sent sixteen at a time gives several bytesReceived
        // reports.
        r.dripBytes = 16; // several pieces, several progress reports
        r.dripIntervalMs = 5;
        server.setResponse("/page", r);
        PageFetch fetcher;
        fetcher.setSettings(settings());
        QSignalSpy progress(&fetcher, &PageFetch::bytesReceived);

        const Fetched f = fetch(fetcher, server.url(u"/page"_s));
        QVERIFY2(f.ok, qPrintable(f.error));
        QCOMPARE(f.lines, (QStringList{u"<html>"_s, u"<a href=\"x.htm\">"_s, u"bare\nLF stays"_s, QString(),
                                       u"last without break"_s}));
        QCOMPARE(f.url, server.url(u"/page"_s));
        QCOMPARE(f.error, QString());
        QVERIFY(!fetcher.isRunning());

        // Each report carries the running total, so the values rise strictly and the last one
        // equals the body size.
        QVERIFY(progress.size() > 1);
        qint64 before = 0;
        for (const QList<QVariant> &report : progress) {
            QVERIFY(report.at(0).toLongLong() > before);
            before = report.at(0).toLongLong();
        }
        QCOMPARE(before, qint64(body.size()));

        const Request request = server.requests().value(0);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Pagewarden Test Agent"));
        // With no user given, no Authorization header is sent at all.
        QVERIFY(!request.headers.contains("authorization"));
    }

    void emptyBodyGivesNoLines()
    {
        pwtest::ScriptedHttpServer server;
        server.setResponse("/empty", page({}));
        PageFetch fetcher;
        const Fetched f = fetch(fetcher, server.url(u"/empty"_s));
        QVERIFY2(f.ok, qPrintable(f.error));
        // An empty body gives an empty list, not a list with one empty line.
        QCOMPARE(f.lines, QStringList());
    }

    void progressText() { QCOMPARE(pw::client::bytesReceivedText(1234), u"1234 Bytes received on URL."_s); }

    void errorStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("404") << 404 << QByteArray("Not Found");
        QTest::newRow("403") << 403 << QByteArray("Forbidden");
        QTest::newRow("500") << 500 << QByteArray("Internal Server Error");
        QTest::newRow("reason of the server's own") << 503 << QByteArray("Come Back Later");
    }

    // The error text takes the reason phrase from the server's status line, not a standard one:
    // 503 with "Come Back Later" becomes "\"503: Come Back Later.\"".
    void errorStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reason);
        pwtest::ScriptedHttpServer server;
        server.setResponse("/page", answer(status, reason));
        PageFetch fetcher;
        const Fetched f = fetch(fetcher, server.url(u"/page"_s));
        QVERIFY(!f.ok);
        QCOMPARE(f.error, errorText(status, QString::fromLatin1(reason)));
        QCOMPARE(f.lines, QStringList());
        QCOMPARE(f.url, server.url(u"/page"_s));
    }

    void unscriptedPathIs404()
    {
        pwtest::ScriptedHttpServer server;
        PageFetch fetcher;
        // A path with no script gets the server's 404 answer, which arrives as an ordinary HTTP
        // error.
        const Fetched f = fetch(fetcher, server.url(u"/nowhere.htm"_s));
        QVERIFY(!f.ok);
        QCOMPARE(f.error, u"\"404: Not Found.\""_s);
    }

    void redirectTargetReported()
    {
        pwtest::ScriptedHttpServer server;
        // The chain runs from a relative Location on the 301 to an absolute one on the 302; the
        // fetch follows both, and the final address replaces the one passed in.
        server.setResponse("/old", answer(301, "Moved Permanently", {{"Location", "/new"}}));
        server.setResponse("/new", answer(302, "Found", {{"Location", server.url(u"/newest.htm"_s).toUtf8()}}));
        server.setResponse("/newest.htm", page("<p>here</p>"));
        PageFetch fetcher;
        const Fetched f = fetch(fetcher, server.url(u"/old"_s));
        QVERIFY2(f.ok, qPrintable(f.error));
        QCOMPARE(f.url, server.url(u"/newest.htm"_s));
        QCOMPARE(f.lines, QStringList{u"<p>here</p>"_s});

        // The next fetch forgets it.
        const Fetched again = fetch(fetcher, server.url(u"/newest.htm"_s));
        QVERIFY(again.ok);
        QCOMPARE(again.url, server.url(u"/newest.htm"_s));
    }

    void redirectTargetReportedOnFailure()
    {
        pwtest::ScriptedHttpServer server;
        // The redirect target is reported even when the fetch there fails with 404.
        server.setResponse("/moved", answer(307, "Temporary Redirect", {{"Location", "/gone.htm"}}));
        PageFetch fetcher;
        const Fetched f = fetch(fetcher, server.url(u"/moved"_s));
        QVERIFY(!f.ok);
        QCOMPARE(f.error, u"\"404: Not Found.\""_s);
        QCOMPARE(f.url, server.url(u"/gone.htm"_s));
    }

    void basicAuthentication()
    {
        pwtest::ScriptedHttpServer server;
        // The header value the server accepts: "Basic " followed by the Base64 of "ann:s3cret".
        const QByteArray expected = "Basic " + QByteArray("ann:s3cret").toBase64();
        server.setHandler([expected](const Request &r) {
            if (r.headers.value("authorization") == expected)
                return page("<p>members</p>");
            return answer(401, "Unauthorized", {{"WWW-Authenticate", "Basic realm=\"members\""}});
        });
        PageFetch fetcher;

        const Fetched in = fetch(fetcher, server.url(u"/members.htm"_s), u"ann"_s, u"s3cret"_s);
        QVERIFY2(in.ok, qPrintable(in.error));
        QCOMPARE(in.lines, QStringList{u"<p>members</p>"_s});
        // Sent with the first request, not after a challenge.
        QCOMPARE(server.requestCount("/members.htm"), 1);

        const Fetched wrong = fetch(fetcher, server.url(u"/members.htm"_s), u"ann"_s, u"guess"_s);
        QVERIFY(!wrong.ok);
        QCOMPARE(wrong.error, u"\"401: Unauthorized.\""_s);

        // A user without a password sends nothing.
        server.clearRequests();
        // A user without a password sends no credentials, so the server's 401 stands as the
        // result.
        const Fetched half = fetch(fetcher, server.url(u"/members.htm"_s), u"ann"_s, QString());
        QVERIFY(!half.ok);
        QCOMPARE(half.error, u"\"401: Unauthorized.\""_s);
        QVERIFY(!server.requests().value(0).headers.contains("authorization"));
    }

    void abortFromTheEventLoop()
    {
        pwtest::ScriptedHttpServer server;
        Response stalled = page(QByteArray(4096, 'x'));
        stalled.stall = true;
        server.setResponse("/slow", stalled);
        PageFetch fetcher;
        fetcher.setSettings(settings());
        bool runningWhenAborted = false;
        // The timer fires 100 ms into the blocked fetch, which at that point reports itself
        // running; the abort then ends it with the "404: Connection aborted." text.
        QTimer::singleShot(100, &fetcher, [&] {
            runningWhenAborted = fetcher.isRunning();
            fetcher.abort();
        });
        const Fetched f = fetch(fetcher, server.url(u"/slow"_s));
        QVERIFY(runningWhenAborted);
        QVERIFY(!f.ok);
        QCOMPARE(f.error, u"\"404: Connection aborted.\""_s);
        QCOMPARE(f.lines, QStringList());
        QVERIFY(!fetcher.isRunning());

        // Abort with nothing running does nothing, and the fetcher works again.
        fetcher.abort();
        // After an abort the same fetcher completes a normal page.
        server.setResponse("/page", page("ok"));
        QVERIFY(fetch(fetcher, server.url(u"/page"_s)).ok);
    }

    void timeOut()
    {
        pwtest::ScriptedHttpServer server;
        Response stalled = page(QByteArray(4096, 'x'));
        stalled.stall = true;
        server.setResponse("/slow", stalled);
        PageFetch fetcher;
        fetcher.setSettings(settings(u"1"_s));
        const Fetched f = fetch(fetcher, server.url(u"/slow"_s));
        QVERIFY(!f.ok);
        // The one-second limit ends the stalled transfer with code 0 and the singular "second".
        QCOMPARE(f.error, u"\"0: Timed out after 1 second.\""_s);
        QVERIFY(!fetcher.isRunning());
    }

    void bodyLimit_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("sendLength");
        QTest::addColumn<QString>("error");
        const QString small = errorText(0, u"The page is larger than 1000 bytes"_s);
        // At 1000 bytes against a limit of 1000 the page is accepted; one byte more fails whether
        // or not Content-Length announced it. Rows with a limit of 0 test the built-in
        // kMaxPageBytes, reported as "64 MB".
        QTest::newRow("at the limit") << qint64(1000) << qint64(1000) << true << QString();
        QTest::newRow("over, announced") << qint64(1000) << qint64(1001) << true << small;
        QTest::newRow("over, not announced") << qint64(1000) << qint64(1001) << false << small;
        const qint64 big = pw::client::kMaxPageBytes;
        const QString full = errorText(0, u"The page is larger than 64 MB"_s);
        QTest::newRow("64 MB and a byte, announced") << qint64(0) << big + 1 << true << full;
        QTest::newRow("64 MB and a byte, not announced") << qint64(0) << big + 1 << false << full;
    }

    void bodyLimit()
    {
        QFETCH(qint64, limit);
        QFETCH(qint64, size);
        QFETCH(bool, sendLength);
        QFETCH(QString, error);
        pwtest::ScriptedHttpServer server;
        Response r = page(QByteArray(size, 'x'));
        r.sendLength = sendLength;
        server.setResponse("/big", r);
        PageFetch fetcher;
        // A zero limit leaves the fetcher at its default maximum.
        if (limit > 0)
            fetcher.setMaxBodyBytes(limit);
        const Fetched f = fetch(fetcher, server.url(u"/big"_s));
        QCOMPARE(f.error, error);
        QCOMPARE(f.ok, error.isEmpty());
        if (f.ok)
            QCOMPARE(f.lines, QStringList{QString(size, u'x')});
        else
            QCOMPARE(f.lines, QStringList());
    }

    void announcedSizeRefusedBeforeTheBody()
    {
        // The server announces more than the limit, sends a little and then nothing: only
        // the announcement can end this fetch before its time-out.
        pwtest::ScriptedHttpServer server;
        // Content-Length announces 100000 bytes against a limit of 1000, while only 600 arrive
        // before the stall.
        Response r = page(QByteArray(600, 'x'), {{"Content-Length", "100000"}});
        r.stall = true;
        server.setResponse("/big", r);
        PageFetch fetcher;
        // Twenty seconds is far longer than the test takes, so a pass shows the refusal came from
        // the announcement.
        fetcher.setSettings(settings(u"20"_s));
        fetcher.setMaxBodyBytes(1000);
        const Fetched f = fetch(fetcher, server.url(u"/big"_s));
        QCOMPARE(f.error, errorText(0, u"The page is larger than 1000 bytes"_s));
    }

    // What a misbehaving server sends is never taken for a page, fails without waiting for
    // the time-out, and leaves the fetcher ready for the next page.
    void hostileAnswers_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<QString>("error");
        Response endless;
        endless.raw = "HTTP/1.1 200 OK\r\n";
        // The header block never ends; the client stops at 262144 bytes of headers.
        endless.endlessHeaders = true;
        QTest::newRow("endless headers") << endless
                                         << errorText(0, u"The response headers are longer than 262144 bytes"_s);
        Response longLine;
        longLine.raw = "HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(1024 * 1024, 'l') + "\r\n\r\n";
        // The connection stays open after the raw bytes, so the server closing cannot end the
        // fetch: only the client's 16384-byte line limit can.
        longLine.closeAfterRaw = false;
        QTest::newRow("1 MB header line")
            << longLine << errorText(0, u"A response header line is longer than 16384 bytes"_s);
        // Under libcurl's own limit of 100 KB: ours stops it.
        Response midLine;
        midLine.raw = "HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(40 * 1024, 'l') + "\r\nContent-Length: 2\r\n\r\nok";
        QTest::newRow("40 KB header line")
            << midLine << errorText(0, u"A response header line is longer than 16384 bytes"_s);
        Response badChunks;
        // "zz" is not a hex chunk size, so libcurl rejects the stream while the connection is
        // still open.
        badChunks.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\nzz\r\nmore\r\n";
        badChunks.closeAfterRaw = false;
        QTest::newRow("malformed chunked encoding") << badChunks << QString();
        Response shortBody;
        // Content-Length promises 1000 bytes but far fewer arrive before the connection closes,
        // and libcurl reports the short body.
        shortBody.raw = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<p>only this</p>";
        QTest::newRow("short body") << shortBody << QString();
    }

    void hostileAnswers()
    {
        QFETCH(Response, response);
        QFETCH(QString, error);
        pwtest::ScriptedHttpServer server;
        server.setResponse("/bad", response);
        server.setResponse("/good", page("<p>good</p>"));
        PageFetch fetcher;
        fetcher.setSettings(settings(u"60"_s));
        const Fetched f = fetch(fetcher, server.url(u"/bad"_s));
        QVERIFY(!f.ok);
        QCOMPARE(f.lines, QStringList());
        if (error.isEmpty()) // libcurl's own words
            QVERIFY2(f.error.startsWith(u"\"0: "_s) && f.error.endsWith(u".\""_s) && f.error.size() > 6,
                     qPrintable(f.error));
        else
            QCOMPARE(f.error, error);
        // Waits until the server sees no open connection, so the bad connection was dropped rather
        // than kept for reuse before the good page is fetched.
        QTRY_COMPARE(server.openConnections(), 0);
        const Fetched good = fetch(fetcher, server.url(u"/good"_s));
        QVERIFY2(good.ok, qPrintable(good.error));
        QCOMPARE(good.lines, QStringList{u"<p>good</p>"_s});
    }

    void compressedBodyIsDecoded()
    {
        pwtest::ScriptedHttpServer server;
        const QByteArray plain = "<a href=\"one.htm\">\r\n<a href=\"two.htm\">";
        // A zlib stream, which is what "deflate" carries; qCompress puts a length in front.
        server.setResponse("/packed", page(qCompress(plain).sliced(4), {{"Content-Encoding", "deflate"}}));
        PageFetch fetcher;
        const Fetched f = fetch(fetcher, server.url(u"/packed"_s));
        QVERIFY2(f.ok, qPrintable(f.error));
        QCOMPARE(f.lines, (QStringList{u"<a href=\"one.htm\">"_s, u"<a href=\"two.htm\">"_s}));
    }

    void charsetFromTheHeader()
    {
        pwtest::ScriptedHttpServer server;
        // The Latin-1 byte is decoded by the header's charset, while the undeclared page is read
        // as UTF-8; both give the same word.
        server.setResponse("/latin", page("caf\xe9", {{"Content-Type", "text/html; charset=ISO-8859-1"}}));
        server.setResponse("/utf8", page("caf\xc3\xa9", {{"Content-Type", "text/html"}}));
        PageFetch fetcher;
        QCOMPARE(fetch(fetcher, server.url(u"/latin"_s)).lines, QStringList{u"caf\u00e9"_s});
        QCOMPARE(fetch(fetcher, server.url(u"/utf8"_s)).lines, QStringList{u"caf\u00e9"_s});
    }

    void bodyText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("declared Latin-1")
            << QByteArray("caf\xe9") << QByteArray("text/html; charset=iso-8859-1") << QStringList{u"caf\u00e9"_s};
        QTest::newRow("declared in quotes")
            << QByteArray("caf\xe9") << QByteArray("text/html;charset=\"latin1\"") << QStringList{u"caf\u00e9"_s};
        QTest::newRow("valid UTF-8, undeclared") << QByteArray("caf\xc3\xa9\r\n\xe2\x82\xac") << QByteArray("text/html")
                                                 << QStringList{u"caf\u00e9"_s, u"\u20ac"_s};
        // An undeclared body that is not valid UTF-8 is read wholly as Latin-1, so its valid UTF-8
        // pair also becomes two characters.
        QTest::newRow("invalid UTF-8, undeclared, is Latin-1")
            << QByteArray("caf\xe9 \xc3\xa9") << QByteArray() << QStringList{u"caf\u00e9 \u00c3\u00a9"_s};
        // With no charset in the header, a meta tag in the body decides; the tag's line stays in
        // the output.
        QTest::newRow("meta charset") << QByteArray("<meta charset=\"windows-1252\">\r\n\x80")
                                      << QByteArray("text/html")
                                      << QStringList{u"<meta charset=\"windows-1252\">"_s, u"\u20ac"_s};
        QTest::newRow("meta http-equiv")
            << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=koi8-r\">\r\n\xc1")
            << QByteArray()
            << QStringList{u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=koi8-r\">"_s, u"\u0430"_s};
        QTest::newRow("the header wins over a meta tag")
            << QByteArray("<meta charset=windows-1252>\r\n\xc3\xa9") << QByteArray("text/html; charset=utf-8")
            << QStringList{u"<meta charset=windows-1252>"_s, u"\u00e9"_s};
        // An unknown charset name is ignored, and the body then goes through the undeclared path
        // as UTF-8.
        QTest::newRow("unknown charset counts as none")
            << QByteArray("caf\xc3\xa9") << QByteArray("text/html; charset=x-no-such-thing")
            << QStringList{u"caf\u00e9"_s};
        // The UTF-8 byte order mark is dropped, and a lone CR also ends a line.
        QTest::newRow("UTF-8 byte order mark")
            << QByteArray("\xef\xbb\xbfx\ry") << QByteArray() << QStringList{u"x"_s, u"y"_s};
        // With a UTF-16 byte order mark the body is decoded first and split afterwards, so the
        // breaks and the NUL are found among decoded characters.
        QTest::newRow("UTF-16 with byte order mark, split as text")
            << QByteArray("\xff\xfe"
                          "a\0\r\0\n\0\x0d\x26\r\0b\0\0\0c\0",
                          18)
            << QByteArray() << QStringList{u"a"_s, u"\u260d"_s, u"b"_s};
        // A NUL ends its line's text: the rest up to the line break is dropped, giving "ab" rather
        // than "abcd".
        QTest::newRow("NUL cuts its line")
            << QByteArray("ab\0cd\r\nef", 9) << QByteArray() << QStringList{u"ab"_s, u"ef"_s};
    }

    void bodyText()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QStringList, lines);
        QCOMPARE(pw::client::pageBodyLines(body, contentType), lines);
    }

    void proxyFromTheSettings()
    {
        // The scripted server stands in for the proxy: it receives the absolute address.
        pwtest::ScriptedHttpServer proxy;
        const QByteArray credentials = "Basic " + QByteArray("puser:ppass").toBase64();
        // Answers 407 unless the request carries Proxy-Authorization built from the proxy user and
        // password in the settings.
        proxy.setHandler([credentials](const Request &r) {
            if (r.headers.value("proxy-authorization") != credentials)
                return answer(407, "Proxy Authentication Required", {{"Proxy-Authenticate", "Basic realm=\"p\""}});
            return page("<p>through the proxy</p>");
        });
        pw::Settings s = settings();
        s.proxyServer = u"127.0.0.1"_s;
        s.proxyPort = QString::number(proxy.port());
        s.proxyUser = u"puser"_s;
        s.proxyPassword = u"ppass"_s;
        PageFetch fetcher;
        fetcher.setSettings(s);
        // A .invalid host never resolves, so success can only come through the proxy, which
        // receives the full absolute address as its request target.
        const Fetched f = fetch(fetcher, u"http://pagewarden.invalid/via.htm"_s);
        QVERIFY2(f.ok, qPrintable(f.error));
        QCOMPARE(f.lines, QStringList{u"<p>through the proxy</p>"_s});
        QVERIFY(!proxy.requests().isEmpty());
        QCOMPARE(proxy.requests().last().target, QByteArray("http://pagewarden.invalid/via.htm"));

        // Without a port there is no proxy: the request goes straight to its server.
        s.proxyPort.clear();
        fetcher.setSettings(s);
        proxy.clearRequests();
        proxy.setResponse("/direct.htm", page("<p>direct</p>"));
        const Fetched direct = fetch(fetcher, proxy.url(u"/direct.htm"_s));
        QVERIFY2(direct.ok, qPrintable(direct.error));
        QCOMPARE(proxy.requests().value(0).target, QByteArray("/direct.htm"));
    }

    void https_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("certificate from the trusted authority") << true;
        QTest::newRow("certificate nobody vouches for") << false;
    }

    void https()
    {
        QFETCH(bool, trusted);
        pwtest::TestCertificateAuthority ca;
        QVERIFY2(ca.isValid(), "openssl could not make the test certificates");
        pwtest::ScriptedHttpServer tls(ca.serverConfiguration());
        tls.setResponse("/secure.htm", page("<p>secret</p>"));
        PageFetch fetcher;
        // Only the trusted row hands the test authority's certificate to the fetcher; the other
        // fails in the TLS handshake with a message naming SSL.
        if (trusted)
            fetcher.setCaCertificates(ca.trustingClientConfiguration().caCertificates());
        const QString url = tls.url(u"/secure.htm"_s);
        QVERIFY(url.startsWith(u"https://"_s));
        const Fetched f = fetch(fetcher, url);
        if (trusted) {
            QVERIFY2(f.ok, qPrintable(f.error));
            QCOMPARE(f.lines, QStringList{u"<p>secret</p>"_s});
        } else {
            QVERIFY(!f.ok);
            QVERIFY2(f.error.startsWith(u"\"0: "_s) && f.error.contains(u"SSL"_s, Qt::CaseInsensitive),
                     qPrintable(f.error));
        }
    }

    // A real web server that offers HTTP/2 over TLS is spoken to in it, and the next fetch
    // goes over the same connection.
    void http2WhereTheServerOffersIt()
    {
        pwtest::TestCertificateAuthority ca;
        QVERIFY2(ca.isValid(), "openssl could not make the test certificates");
        pwtest::NginxServer web({ca.serverCertificatePath(), ca.serverKeyPath()});
        QVERIFY2(web.isRunning(), "nginx is installed by scripts/install-deps.sh");
        QVERIFY(web.put(u"page.htm"_s, "<p>over h2</p>"));
        PageFetch fetcher;
        fetcher.setCaCertificates(ca.trustingClientConfiguration().caCertificates());
        const Fetched f = fetch(fetcher, web.url(u"page.htm"_s));
        QVERIFY2(f.ok, qPrintable(f.error));
        QCOMPARE(f.lines, QStringList{u"<p>over h2</p>"_s});
        QVERIFY(web.put(u"next.htm"_s, "<p>next</p>"));
        QVERIFY(fetch(fetcher, web.url(u"next.htm"_s)).ok);
        // Polled, because a request can appear in the log after its fetch has returned.
        QTRY_COMPARE(web.accessLog().count('\n'), 2);
        const QList<QByteArray> lines = web.accessLog().trimmed().split('\n');
        // The first field of each log line is the protocol the request used, and the request line
        // confirms HTTP/2.0 for both pages.
        QVERIFY2(lines[0].startsWith("HTTP/2.0 ") && lines[0].endsWith("\"GET /page.htm HTTP/2.0\""), lines[0]);
        QVERIFY2(lines[1].endsWith("\"GET /next.htm HTTP/2.0\""), lines[1]);
        QCOMPARE(lines[0].split(' ').value(1), lines[1].split(' ').value(1)); // one connection
    }

    // A redirect from HTTPS never leads down to plain HTTP.
    void noRedirectFromHttpsToHttp()
    {
        pwtest::TestCertificateAuthority ca;
        QVERIFY2(ca.isValid(), "openssl could not make the test certificates");
        pwtest::ScriptedHttpServer plain;
        plain.setResponse("/plain.htm", page("<p>in the clear</p>"));
        pwtest::ScriptedHttpServer tls(ca.serverConfiguration());
        // The HTTPS page redirects to a plain-HTTP address on a second server.
        tls.setResponse("/secure.htm", answer(302, "Found", {{"Location", plain.url(u"/plain.htm"_s).toUtf8()}}));
        PageFetch fetcher;
        fetcher.setCaCertificates(ca.trustingClientConfiguration().caCertificates());
        const Fetched f = fetch(fetcher, tls.url(u"/secure.htm"_s));
        QVERIFY(!f.ok);
        QVERIFY2(f.error.startsWith(u"\"0: "_s) && f.error.endsWith(u".\""_s), qPrintable(f.error));
        // The plain server was never asked, so the redirect was refused before any request went
        // out.
        QCOMPARE(plain.requestCount("/plain.htm"), 0);
    }

    void addressChecks_data()
    {
        QTest::addColumn<QString>("url");
        // Each of these fails the address check with the same message, before any connection is
        // tried.
        QTest::newRow("other scheme") << u"ftp://127.0.0.1/file.htm"_s;
        QTest::newRow("no host") << u"http:///page.htm"_s;
        QTest::newRow("a blank inside") << u"http://127.0.0.1/a page.htm"_s;
        QTest::newRow("scheme only") << u"http://"_s;
    }

    void addressChecks()
    {
        QFETCH(QString, url);
        PageFetch fetcher;
        const Fetched f = fetch(fetcher, url);
        QVERIFY(!f.ok);
        QCOMPARE(f.error, u"\"0: Not a valid http or https address.\""_s);
    }

    void schemeAddedWhenMissing()
    {
        pwtest::ScriptedHttpServer server;
        server.setResponse("/page.htm", page("ok"));
        PageFetch fetcher;
        const QString typed = u"  127.0.0.1:%1/page.htm "_s.arg(server.port());
        const Fetched f = fetch(fetcher, typed);
        QVERIFY2(f.ok, qPrintable(f.error));
        QCOMPARE(f.url, server.url(u"/page.htm"_s));
    }

    void connectionRefused()
    {
        PageFetch fetcher;
        // Nothing listens on this port, so the error is libcurl's own; a length over six means
        // text lies between "\"0: " and ".\"".
        const Fetched f = fetch(fetcher, u"http://127.0.0.1:%1/page.htm"_s.arg(pwtest::freeLoopbackPort()));
        QVERIFY(!f.ok);
        QVERIFY2(f.error.startsWith(u"\"0: "_s) && f.error.endsWith(u".\""_s) && f.error.size() > 6,
                 qPrintable(f.error));
    }

    void oneFetchAtATime()
    {
        pwtest::ScriptedHttpServer server;
        Response stalled = page("x");
        stalled.stall = true;
        server.setResponse("/slow", stalled);
        server.setResponse("/other", page("other"));
        PageFetch fetcher;
        Fetched nested;
        // Runs inside the first fetch's event loop: the nested call is refused without sending a
        // request, and the abort then ends the outer fetch.
        QTimer::singleShot(100, &fetcher, [&] {
            nested = fetch(fetcher, server.url(u"/other"_s));
            fetcher.abort();
        });
        const Fetched f = fetch(fetcher, server.url(u"/slow"_s));
        QCOMPARE(nested.ok, false);
        QCOMPARE(nested.error, u"\"0: Another page fetch is running.\""_s);
        QCOMPARE(server.requestCount("/other"), 0);
        QCOMPARE(f.error, u"\"404: Connection aborted.\""_s);
    }

    void destroyedWhileFetching()
    {
        // The window that owns the fetch closes while it runs.
        pwtest::ScriptedHttpServer server;
        Response stalled = page("x");
        stalled.stall = true;
        server.setResponse("/slow", stalled);
        auto *fetcher = new PageFetch;
        QObject context;
        // The timer hangs on a separate object because its lambda deletes the fetcher; the blocked
        // startTransfer still returns the abort error.
        QTimer::singleShot(100, &context, [&] { delete fetcher; });
        const Fetched f = fetch(*fetcher, server.url(u"/slow"_s));
        QVERIFY(!f.ok);
        QCOMPARE(f.error, u"\"404: Connection aborted.\""_s);
    }
};

// A QCoreApplication without widgets is enough, since these tests only drive PageFetch and
// pageBodyLines.
QTEST_GUILESS_MAIN(TestPageFetch)
#include "tst_pagefetch.moc"
