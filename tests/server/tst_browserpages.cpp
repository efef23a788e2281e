// Pages written by scripts, through real runs: rendered in a real Chromium where the entry
// asks for it, never judged silently where it does not.
#include "enginefixture.h"

#include "net/browserrender.h"
#include "store/pagestatus.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using Response = pwtest::ScriptedHttpServer::Response;

namespace {

Response html(const QByteArray &body)
{
    Response r;
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    r.body = body;
    return r;
}

// A shop page whose price its script writes.
QByteArray scriptedPrice(const QByteArray &price)
{
    return "<html><body><h1 id=name></h1><p id=price></p><script>document.getElementById('name').textContent = "
           "'Kettle'; document.getElementById('price').textContent = 'Price "
           + price + "';</script></body></html>";
}

// The engine's watch timers tick every 50 ms here, so a TimeOut of 600 is 30 s.
pw::UrlEntry rendered(const QString &url, int timeLimit = 600)
{
    pw::UrlEntry e = pwtest::urlEntry(url);
    e.setExtension(pw::kChangeDetectionKey, pw::kDetectByText);
    e.setExtension(pw::kFetchKey, pw::kFetchByBrowser);
    e[pw::UrlEntry::TimeLimit] = QString::number(timeLimit);
    return e;
}

// The guards this program runs now: one per browser. (A guard's child is a guard too for
// the moment between its fork and the browser's start; its parent is the guard.)
int guardsRunning()
{
    int n = 0;
    const QByteArray guard = QFile::encodeName(pw::net::renderGuardProgram()) + QByteArray(1, 0);
    const QByteArray ours = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline(u"/proc/"_s + entry + u"/cmdline"_s);
        QFile stat(u"/proc/"_s + entry + u"/stat"_s);
        if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().startsWith(guard)
            || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so count from its end.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        n += fields.size() > 1 && fields[1] == ours;
    }
    return n;
}

struct Fixture : pwtest::EngineFixture
{
    QTemporaryDir tmp;

    Fixture()
    {
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        settings.reportsEnabled = true;
        settings.reportUnchanged = true;
        settings.reportLists = {u"All WebBoxes"_s};
        applySettings();
    }
    ~Fixture() { qunsetenv("TMPDIR"); }
    pw::PageStatus status(const QString &list, const QString &url) const
    {
        return pw::readPageStatus(pw::pageStatusFile(dataDir(), list)).value(url);
    }
    QStringList leftInTmp() const { return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

} // namespace

class TestBrowserPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!pw::net::findBrowser({}).isEmpty(), "chromium is installed by scripts/install-deps.sh");
        QVERIFY2(!pw::net::renderGuardProgram().isEmpty(), "the tests name the guard in PAGEWARDEN_RENDER_GUARD");
    }

    // The rendered document is the page: judged, stored without its scripts, and a price
    // its script changes is a change.
    void renderedPriceChange()
    {
        Fixture f;
        f.http.setResponse("/kettle", html(scriptedPrice("19.99")));
        const QString url = f.http.url(u"/kettle"_s);
        f.makeList(u"Shop"_s, {rendered(url)});
        QVERIFY(f.retrieve(u"Shop"_s));
        QCOMPARE(f.engine->counters().modified, 1);
        QCOMPARE(f.webBox(u"Shop"_s).size(), 1);
        const QByteArray stored = pwtest::readAll(f.webBox(u"Shop"_s).first().fileLocation);
        QVERIFY2(stored.contains("<p id=\"price\">Price 19.99</p>"), stored.constData());
        QVERIFY(!stored.contains("<script"));

        QVERIFY(f.retrieve(u"Shop"_s));
        QCOMPARE(f.engine->counters().unchanged, 1);

        f.http.setResponse("/kettle", html(scriptedPrice("24.99")));
        QVERIFY(f.retrieve(u"Shop"_s));
        QCOMPARE(f.engine->counters().modified, 1);
        QCOMPARE(f.webBox(u"Shop"_s).size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(f.leftInTmp(), QStringList(), 5000);
    }

    // Twelve rendered pages in ten slots: never more browsers than the setting, every page
    // judged; plain pages of the same list go on meanwhile.
    void twelvePagesTwoBrowsers()
    {
        Fixture f;
        f.settings.browserRenders = 2;
        f.applySettings();
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < 12; ++i) {
            const QByteArray path = "/r" + QByteArray::number(i);
            f.http.setResponse(path, html(scriptedPrice(QByteArray::number(i) + ".99")));
            entries.append(rendered(f.http.url(QString::fromLatin1(path))));
        }
        f.http.setResponse("/plain", html("<html><body><p>A plain page with text enough to read</p></body></html>"));
        entries.append(pwtest::urlEntry(f.http.url(u"/plain"_s)));
        f.makeList(u"Shop"_s, entries);

        int most = 0;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&most] { most = std::max(most, guardsRunning()); });
        sampler.start(20);
        QVERIFY(f.retrieve(u"Shop"_s, 120000));
        sampler.stop();
        QVERIFY2(most >= 1 && most <= 2, qPrintable(QString::number(most)));
        QVERIFY2(f.engine->counters().modified == 13, qPrintable(f.logMessages().join(u'\n')));
        QCOMPARE(f.engine->counters().errors, 0);
        QCOMPARE(f.webBox(u"Shop"_s).size(), 13);
        QTRY_COMPARE_WITH_TIMEOUT(guardsRunning(), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(f.leftInTmp(), QStringList(), 5000);
    }

    // A script that never ends: an error within the entry's TimeOut, the browser gone.
    void endlessScriptIsAnError()
    {
        Fixture f;
        f.http.setResponse("/endless", html("<html><body><p>Start</p><script>for (;;) {}</script></body></html>"));
        const QString url = f.http.url(u"/endless"_s);
        f.makeList(u"Shop"_s, {rendered(url, 3)});
        QElapsedTimer clock;
        clock.start();
        QVERIFY(f.retrieve(u"Shop"_s));
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f.engine->counters().errors, 1);
        QVERIFY2(f.status(u"Shop"_s, url).failed(), qPrintable(f.status(u"Shop"_s, url).result));
        QTRY_COMPARE_WITH_TIMEOUT(guardsRunning(), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(f.leftInTmp(), QStringList(), 5000);
    }

    // Abort while pages render: the run ends, no browser stays.
    void abortDuringRendering()
    {
        Fixture f;
        f.http.setResponse("/endless", html("<html><body><script>for (;;) {}</script></body></html>"));
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < 3; ++i)
            entries.append(rendered(f.http.url(u"/endless?"_s + QString::number(i)), 100));
        f.makeList(u"Shop"_s, entries);
        QSignalSpy finished(f.engine.get(), &pw::server::RunEngine::runFinished);
        f.engine->queueList(u"Shop"_s);
        QTRY_VERIFY_WITH_TIMEOUT(guardsRunning() >= 1, 10000);
        QTest::qWait(500);
        QVERIFY(f.engine->abortTransfers());
        QVERIFY(finished.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(guardsRunning(), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(f.leftInTmp(), QStringList(), 5000);
    }

    // No browser: every rendered page fails with the same words, logged once per run.
    void noBrowserInstalled()
    {
        Fixture f;
        f.settings.browser = u"/nonexistent/chromium"_s;
        f.applySettings();
        f.http.setResponse("/a", html(scriptedPrice("1")));
        const QString a = f.http.url(u"/a"_s);
        const QString b = f.http.url(u"/a?b"_s);
        f.makeList(u"Shop"_s, {rendered(a), rendered(b)});
        QVERIFY(f.retrieve(u"Shop"_s));
        QCOMPARE(f.engine->counters().errors, 2);
        const QString message = u"No browser was found to render the page: install the chromium package"_s;
        QCOMPARE(f.logMessages().count(u"Shop "_s + message), 1);
        QCOMPARE(f.status(u"Shop"_s, a).result, message);
        QCOMPARE(f.status(u"Shop"_s, b).result, message);
        QVERIFY(f.webBox(u"Shop"_s).isEmpty());
    }

    // A plain entry whose page is written by its scripts is not judged by the little text
    // it has without them: the log and the page's result say why.
    void scriptOnlyPlainPage()
    {
        Fixture f;
        f.http.setResponse("/app", html(scriptedPrice("19.99")));
        f.http.setResponse("/short", html("<html><body><p>OK</p></body></html>"));
        const QString app = f.http.url(u"/app"_s);
        const QString shortPage = f.http.url(u"/short"_s);
        pw::UrlEntry appEntry = pwtest::urlEntry(app);
        appEntry.setExtension(pw::kChangeDetectionKey, pw::kDetectByText);
        pw::UrlEntry shortEntry = pwtest::urlEntry(shortPage);
        shortEntry.setExtension(pw::kChangeDetectionKey, pw::kDetectByText);
        f.makeList(u"Shop"_s, {appEntry, shortEntry});
        for (int run = 1; run <= 2; ++run) {
            QVERIFY(f.retrieve(u"Shop"_s));
            QCOMPARE(f.engine->counters().errors, 1);
            const QString message = u"The page has no text without JavaScript: "_s + app;
            QCOMPARE(f.logMessages().count(u"Shop "_s + message), run);
            QCOMPARE(f.status(u"Shop"_s, app).result, message);
        }
        // A short page without scripts is a page like any other.
        QCOMPARE(f.webBox(u"Shop"_s).size(), 1);
        QCOMPARE(f.webBox(u"Shop"_s).first().url, shortPage);
    }
};

QTEST_MAIN(TestBrowserPages)
#include "tst_browserpages.moc"
