// The headless browser render against a real Chromium and pages served on loopback.
#include "support/httpserver.h"

#include "net/browserrender.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;
using pw::net::BrowserRender;
using pw::net::RenderRequest;
using pw::net::RenderResult;
using Response = pwtest::ScriptedHttpServer::Response;

namespace {

Response html(const QByteArray &body, int delayMs = 0)
{
    Response r;
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    r.body = body;
    r.delayMs = delayMs;
    return r;
}

// Renders and waits for the result and for the end of every process of the render.
RenderResult render(const RenderRequest &request, qint64 *endedAfterMs = nullptr)
{
    BrowserRender renderer;
    QSignalSpy finished(&renderer, &BrowserRender::finished);
    QSignalSpy ended(&renderer, &BrowserRender::browserEnded);
    QElapsedTimer clock;
    clock.start();
    renderer.start(request);
    if (!finished.wait(60000))
        return {};
    if (ended.isEmpty() && !ended.wait(10000))
        return {};
    if (endedAfterMs)
        *endedAfterMs = clock.elapsed();
    return finished.first().first().value<RenderResult>();
}

// Processes whose command line holds `text`.
QList<int> processesWith(const QByteArray &text)
{
    QList<int> found;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number || pid == QCoreApplication::applicationPid())
            continue;
        QFile cmdline(u"/proc/%1/cmdline"_s.arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text))
            found.append(pid);
    }
    return found;
}

} // namespace

class TestBrowserRender : public QObject
{
    Q_OBJECT

    pwtest::ScriptedHttpServer m_web;
    QTemporaryDir m_tmp; // TMPDIR of the renders, to see that no profile folder stays

    RenderRequest request(const QString &path, int timeLimit = 20) const
    {
        RenderRequest r;
        r.url = m_web.url(path);
        r.timeLimitSeconds = timeLimit;
        return r;
    }
    QStringList leftInTmp() const { return QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<RenderResult>();
        QVERIFY2(!pw::net::findBrowser({}).isEmpty(), "chromium is installed by scripts/install-deps.sh");
        QVERIFY2(!pw::net::renderGuardProgram().isEmpty(), "the tests name the guard in PAGEWARDEN_RENDER_GUARD");
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        m_web.setResponse("/inline", html("<html><head><meta charset=\"iso-8859-1\"><title>Shop</title></head>"
                                          "<body onload=\"x()\"><p id=price></p><script>document.getElementById"
                                          "('price').textContent = 'Price 19.99 \u20ac';</script></body></html>"));
        m_web.setResponse("/json", html("<html><body><ul id=list></ul><script>window.addEventListener('load', () =>"
                                        " fetch('/data.json').then(r => r.json()).then(items => { for (const i of "
                                        "items) { const li = document.createElement('li'); li.textContent = i; "
                                        "document.getElementById('list').append(li); } }));</script></body></html>"));
        Response data;
        data.headers = {{"Content-Type", "application/json"}};
        data.body = R"(["Kettle 24.99", "Toaster 39.00"])";
        data.delayMs = 300;
        m_web.setResponse("/data.json", data);
        m_web.setResponse("/late", html("<html><body><script>setTimeout(() => { const d = document.createElement"
                                        "('div'); d.id = 'late'; d.textContent = 'Arrived late'; document.body."
                                        "append(d); }, 1500);</script></body></html>"));
        m_web.setResponse("/endless", html("<html><body><p>Start</p><script>for (;;) {}</script></body></html>"));
        m_web.setResponse("/missing", html("<html><body>Gone</body></html>"));
        Response notFound = html("<html><body>Not here</body></html>");
        notFound.status = 404;
        notFound.reason = "Not Found";
        m_web.setResponse("/404", notFound);
    }

    // What the scripts wrote is in the document; the scripts and handlers are not, and the
    // document says it is UTF-8 whatever the page said.
    void textWrittenByAnInlineScript()
    {
        const RenderResult r = render(request(u"/inline"_s));
        QVERIFY2(r.succeeded, qPrintable(r.errorText));
        QCOMPARE(r.status, 200);
        const QString doc = QString::fromUtf8(r.document);
        QVERIFY2(doc.contains(u"<p id=\"price\">Price 19.99 \u20ac</p>"_s), qPrintable(doc));
        QVERIFY(!doc.contains(u"<script"_s));
        QVERIFY(!doc.contains(u"onload"_s));
        QVERIFY(doc.contains(u"<meta charset=\"utf-8\">"_s));
        QVERIFY(!doc.contains(u"iso-8859-1"_s));
        QCOMPARE(r.finalUrl, m_web.url(u"/inline"_s));
        QVERIFY2(leftInTmp().isEmpty(), qPrintable(leftInTmp().join(u' ')));
    }

    // Text a script loads after the load event: the render waits for a quiet network.
    void textLoadedAfterLoad()
    {
        const RenderResult r = render(request(u"/json"_s));
        QVERIFY2(r.succeeded, qPrintable(r.errorText));
        QVERIFY2(r.document.contains("<li>Kettle 24.99</li><li>Toaster 39.00</li>"), r.document.constData());
    }

    // An element added 1.5 s after the load: only WaitFor waits that long.
    void waitForAnElement()
    {
        RenderRequest r = request(u"/late"_s);
        r.waitFor = u"#late"_s;
        const RenderResult rendered = render(r);
        QVERIFY2(rendered.succeeded, qPrintable(rendered.errorText));
        QVERIFY(rendered.document.contains("Arrived late"));
        QVERIFY(rendered.elapsedMs >= 1500);
    }

    // A script without end: the render ends at its time limit and nothing of it stays.
    void endlessScriptTimesOut()
    {
        qint64 endedAfter = 0;
        const RenderResult r = render(request(u"/endless"_s, 3), &endedAfter);
        QVERIFY(!r.succeeded);
        QCOMPARE(r.errorText, u"\"28: Timeout was reached.\""_s);
        QVERIFY2(r.elapsedMs >= 3000 && r.elapsedMs < 5000, qPrintable(QString::number(r.elapsedMs)));
        QVERIFY2(endedAfter < 8000, qPrintable(QString::number(endedAfter)));
        QCOMPARE(leftInTmp(), QStringList());
    }

    // An error page is an error, as for a plain fetch.
    void errorStatusFails()
    {
        const RenderResult r = render(request(u"/404"_s));
        QVERIFY(!r.succeeded);
        QCOMPARE(r.errorText, u"\"404: Not Found.\""_s);
    }

    // Abort ends the render at once; the browser and its profile go with it.
    void abortDuringRendering()
    {
        BrowserRender renderer;
        QSignalSpy finished(&renderer, &BrowserRender::finished);
        QSignalSpy ended(&renderer, &BrowserRender::browserEnded);
        renderer.start(request(u"/endless"_s, 30));
        const pid_t guard = renderer.guardPid();
        QVERIFY(guard > 0);
        // Let the browser come up and hang in the script.
        QTRY_VERIFY_WITH_TIMEOUT(renderer.bytesReceived() > 0, 10000);
        QTest::qWait(300);
        renderer.abort();
        QCOMPARE(finished.size(), 1);
        const RenderResult r = finished.first().first().value<RenderResult>();
        QVERIFY(r.aborted);
        QCOMPARE(r.errorText, u"\"404: Connection aborted.\""_s);
        QVERIFY(ended.wait(5000));
        QCOMPARE(processesWith(m_tmp.path().toLocal8Bit()), QList<int>());
        QCOMPARE(leftInTmp(), QStringList());
    }

    // When the program that started the render dies, even by SIGKILL, its browser goes
    // and so does the profile folder.
    void starterKilled_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }
    void starterKilled()
    {
        QFETCH(int, signal);
        // The starter: this test program, told to render a page that never ends.
        QProcess starter;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PW_RENDER_FOREVER"_s, m_web.url(u"/endless"_s));
        starter.setProcessEnvironment(env);
        starter.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(starter.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(processesWith("--remote-debugging-pipe").size() >= 2, 15000);
        QTest::qWait(500);
        ::kill(pid_t(starter.processId()), signal);
        QVERIFY(starter.waitForFinished(5000));
        QTRY_COMPARE_WITH_TIMEOUT(processesWith("--remote-debugging-pipe"), QList<int>(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(leftInTmp(), QStringList(), 5000);
    }
};

// Run as the starter of starterKilled: renders a page until it is killed.
static int renderForever(const QString &url)
{
    BrowserRender renderer;
    RenderRequest r;
    r.url = url;
    r.timeLimitSeconds = 0;
    renderer.start(r);
    return QCoreApplication::exec();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (const QString url = qEnvironmentVariable("PW_RENDER_FOREVER"); !url.isEmpty())
        return renderForever(url);
    TestBrowserRender test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browserrender.moc"
