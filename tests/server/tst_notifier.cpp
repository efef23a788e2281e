// The notice after a run with news, against a stand-in notification service on a private
// session bus that this test starts.
#include "enginefixture.h"

#include "server/engine/runnotifier.h"
#include "store/datetimetext.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using Counters = pw::server::Counters;
using Response = pwtest::ScriptedHttpServer::Response;
using pw::server::ListNews;
// Lets QList<ListNews> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<pw::server::ListNews>)

namespace {

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;

// What the desktop's notification service would be: it records every call.
class StandInNotifications final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The arguments Notify received; icon, hints and timeout are not recorded.
    struct Call
    {
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
    };
    QList<Call> calls;
    // Ids start at 42, since Notify increments before returning; none is zero.
    uint nextId = 41;

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        calls.append({appName, replacesId, summary, body, actions});
        return ++nextId;
    }
    // Advertises actions and body, so the notifier may add a default action and a body text.
    QStringList GetCapabilities() { return {u"actions"_s, u"body"_s}; }
    void CloseNotification(uint) {}
};

// Every page carries the same fixed Last-Modified header.
Response page(const QByteArray &body)
{
    Response r;
    r.body = body;
    r.headers.append({QByteArray("Last-Modified"), QByteArray("Tue, 02 Jun 2026 10:00:00 GMT")});
    return r;
}

} // namespace

class TestNotifier final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_busDir;
    // dbus-daemon, started in initTestCase and stopped in cleanupTestCase.
    QProcess m_bus;
    StandInNotifications m_standIn;

    // Looks up, by its name, the connection opened in initTestCase; the code under test uses the
    // session bus set in the environment, a separate connection.
    QDBusConnection serviceBus() const { return QDBusConnection(u"stand-in"_s); }

    // Sends a signal as though from the notification service, to act out clicks and closes.
    void emitSignal(const QString &name, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createSignal(kPath, kService, name);
        message.setArguments(arguments);
        QVERIFY(serviceBus().send(message));
    }

    // Owning or releasing the service name makes the service present or absent; a failed release
    // is not checked.
    void setServiceUp(bool up)
    {
        if (up)
            QVERIFY(serviceBus().registerService(kService));
        else
            serviceBus().unregisterService(kService);
    }

    // Two lists with news on the first run: two new pages in News, one in Prices; an
    // empty list between them; nothing new on a second run.
    struct NewsFixture
    {
        pwtest::EngineFixture f;
        // Declared after the engine fixture, so the notifier is destroyed before the engine it
        // watches.
        pw::server::RunNotifier notifier{*f.engine};
        QStringList activated;
        QStringList balloons;

        NewsFixture()
        {
            f.http.setResponse("/a", page("<p>a</p>"));
            f.http.setResponse("/b", page("<p>b</p>"));
            f.http.setResponse("/c", page("<p>c</p>"));
            f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/a"_s)), pwtest::urlEntry(f.http.url(u"/b"_s))});
            f.makeList(u"Quiet"_s, {});
            f.makeList(u"Prices"_s, {pwtest::urlEntry(f.http.url(u"/c"_s))});
            // Clicks are recorded as the list name; notices shown without the service are recorded
            // as their summary.
            notifier.setClientActivator([this](const QString &list) { activated.append(list); });
            notifier.setFallback([this](const QString &summary) { balloons.append(summary); });
        }

        bool runAll()
        {
            // The spy is made before queueing, so a run that finishes quickly is still caught; up
            // to 30 s.
            QSignalSpy finished(f.engine.get(), &pw::server::RunEngine::runFinished);
            f.engine->queueAllLists();
            return finished.wait(30000);
        }
    };

    // Two pages of News fail from the start and one of Prices from the second run, with
    // "failing" after two runs in a row; a steady page keeps the news notice out after
    // the first run.
    struct FailingFixture
    {
        pwtest::EngineFixture f;
        pw::server::RunNotifier notifier{*f.engine};
        QStringList activated;
        QStringList balloons;
        // Counts runs and is read by the handler at request time: /late is answered only on run 1
        // and fails from run 2.
        int run = 0;
        QString goneA, goneB, late;

        FailingFixture()
        {
            f.settings.failingAfterRuns = 2;
            f.settings.threadCount = 1; // pages fail in list order
            f.applySettings();
            Response missing;
            missing.status = 404;
            missing.reason = "Not Found";
            // /ok always answers; every other path gets a 404.
            f.http.setHandler([this, missing](const pwtest::ScriptedHttpServer::Request &request) {
                if (request.path == "/ok" || (request.path == "/late" && run == 1))
                    return page("<p>ok</p>");
                return missing;
            });
            goneA = f.http.url(u"/goneA"_s);
            goneB = f.http.url(u"/goneB"_s);
            late = f.http.url(u"/late"_s);
            f.makeList(u"News"_s,
                       {pwtest::urlEntry(goneA), pwtest::urlEntry(f.http.url(u"/ok"_s)), pwtest::urlEntry(goneB)});
            f.makeList(u"Prices"_s, {pwtest::urlEntry(late)});
            notifier.setClientActivator([this](const QString &list) { activated.append(list); });
            notifier.setFallback([this](const QString &summary) { balloons.append(summary); });
        }

        bool runAll()
        {
            // Incremented before queueing, so the handler already sees the new run number.
            ++run;
            QSignalSpy finished(f.engine.get(), &pw::server::RunEngine::runFinished);
            f.engine->queueAllLists();
            return finished.wait(30000);
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_busDir.isValid());
        // A bus of our own with nothing to start on demand: no real desktop service can
        // answer in place of the stand-in.
        const QString config = m_busDir.filePath(u"bus.conf"_s);
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A session bus listening in the temporary directory, with external authentication and
        // everything allowed, including owning any name.
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir="
                   + QFile::encodeName(m_busDir.path())
                   + "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                     "<allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        // --print-address writes the bus address on stdout; --nofork keeps the daemon a child so
        // terminate() stops it.
        m_bus.start(u"dbus-daemon"_s, {u"--config-file="_s + config, u"--print-address"_s, u"--nofork"_s});
        QVERIFY2(m_bus.waitForStarted(), "dbus-daemon (Debian package dbus-daemon) is needed");
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        // Set before anything opens the session bus, so the code under test connects to this bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(address), u"stand-in"_s);
        QVERIFY(bus.isConnected());
        // ExportAllSlots makes Notify, GetCapabilities and CloseNotification callable over the
        // bus.
        QVERIFY(bus.registerObject(kPath, &m_standIn, QDBusConnection::ExportAllSlots));
        setServiceUp(true);
    }

    void cleanupTestCase()
    {
        // The connection is dropped before its bus stops.
        QDBusConnection::disconnectFromBus(u"stand-in"_s);
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }

    void init()
    {
        // Tests that take the service down rely on this to bring it back.
        m_standIn.calls.clear();
        setServiceUp(true);
    }

    void summaryNamesCountAndLists_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QString>("summary");
        // The page count sets singular or plural; at most three lists are named, then "and N
        // more": five lists give A, B, C and 2 more. With no lists there is no "in".
        QTest::newRow("one page") << 1 << QStringList{u"News"_s} << u"1 new or changed page in News"_s;
        QTest::newRow("two lists") << 4 << QStringList{u"News"_s, u"Prices"_s}
                                   << u"4 new or changed pages in News, Prices"_s;
        QTest::newRow("many lists") << 9 << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}
                                    << u"9 new or changed pages in A, B, C and 2 more"_s;
        QTest::newRow("lists unknown") << 2 << QStringList{} << u"2 new or changed pages"_s;
    }

    void summaryNamesCountAndLists()
    {
        QFETCH(int, pages);
        QFETCH(QStringList, lists);
        QFETCH(QString, summary);
        QList<ListNews> news;
        // Each list gets one record; the page count is passed apart from them.
        for (const QString &name : lists)
            news.append({name, 1});
        QCOMPARE(pw::server::RunNotifier::summary(pages, news), summary);
    }

    void bodyNamesPagesNewOrChanged_data()
    {
        QTest::addColumn<QList<ListNews>>("lists");
        QTest::addColumn<QString>("body");
        const pw::server::NewsPage kettle{u"Kettle"_s, u"http://shop/k"_s, false};
        const pw::server::NewsPage toaster{u"Toaster"_s, u"http://shop/t"_s, true};
        QTest::newRow("one list") << QList<ListNews>{{u"Shop"_s, 2, {kettle, toaster}}}
                                  << u"Kettle (changed)\nToaster (new)\nClick to open the WebBox of Shop."_s;
        // A page without a description is named by its address.
        QTest::newRow("no description") << QList<ListNews>{{u"Shop"_s, 1, {{QString(), u"http://shop/x"_s, true}}}}
                                        << u"http://shop/x (new)\nClick to open the WebBox of Shop."_s;
        QList<pw::server::NewsPage> seven(7, kettle);
        // Seven Kettle pages and one Toaster: only five are named, each prefixed with its list
        // since there are two lists, then "and 3 more"; the click line names the first list.
        QTest::newRow("five named, the rest counted")
            << QList<ListNews>{{u"Shop"_s, 7, seven}, {u"News"_s, 1, {toaster}}}
            << u"Shop: Kettle (changed)\nShop: Kettle (changed)\nShop: Kettle (changed)\nShop: Kettle (changed)\n"
               "Shop: Kettle (changed)\nand 3 more\nClick to open the WebBox of Shop."_s;
    }
    void bodyNamesPagesNewOrChanged()
    {
        QFETCH(QList<ListNews>, lists);
        QFETCH(QString, body);
        QCOMPARE(pw::server::RunNotifier::newsBody(lists), body);
    }

    void oneNoticePerRunWithNews()
    {
        NewsFixture n;
        QSignalSpy shown(&n.notifier.notices(), &pw::server::DesktopNotices::shown);
        QVERIFY(n.runAll());
        // Pages a, b and c are new; the empty Quiet list adds nothing.
        QCOMPARE(n.f.engine->counters().modified, 3);
        QTRY_COMPARE(m_standIn.calls.size(), 1);
        QTRY_COMPARE(shown.size(), 1); // the service's answer comes after the call
        const StandInNotifications::Call &call = m_standIn.calls.first();
        QCOMPARE(call.appName, u"Pagewarden"_s);
        QCOMPARE(call.summary, u"3 new or changed pages in News, Prices"_s);
        // The body names the pages, each new or changed.
        QCOMPARE(call.body, u"News: Page (new)\nNews: Page (new)\nPrices: Page (new)\n"
                            "Click to open the WebBox of News."_s);
        QVERIFY(call.actions.contains(u"default"_s));
        QVERIFY(n.balloons.isEmpty());

        // The same pages again: nothing new, no notice.
        QVERIFY(n.runAll());
        QCOMPARE(n.f.engine->counters().modified, 0);
        QCOMPARE(n.f.engine->counters().unchanged, 3);
        // Time for a late notice to arrive before checking there was none.
        QTest::qWait(300);
        QCOMPARE(m_standIn.calls.size(), 1);
        QCOMPARE(shown.size(), 1);
        QVERIFY(n.balloons.isEmpty());
    }

    void noNoticeWhenSwitchedOff()
    {
        NewsFixture n;
        // Switched off: no call, no balloon, and no bus connection opened.
        n.f.settings.notifications = false;
        n.f.applySettings();
        QVERIFY(n.runAll());
        QCOMPARE(n.f.engine->counters().modified, 3);
        QTest::qWait(300);
        QVERIFY(m_standIn.calls.isEmpty());
        QVERIFY(n.balloons.isEmpty());
        QVERIFY(!n.notifier.notices().connected());
    }

    void clickOpensFirstListThenBusIsLeft()
    {
        NewsFixture n;
        QSignalSpy shown(&n.notifier.notices(), &pw::server::DesktopNotices::shown);
        QVERIFY(n.runAll());
        QTRY_COMPARE(shown.size(), 1);
        const uint id = shown.first().first().toUInt();

        // Another program's notice and another action are not ours to act on.
        emitSignal(u"ActionInvoked"_s, {id + 100, u"default"_s});
        emitSignal(u"ActionInvoked"_s, {id, u"other"_s});
        emitSignal(u"ActionInvoked"_s, {id, u"default"_s});
        QTRY_COMPARE(n.activated, QStringList{u"News"_s});

        // Closed: the server keeps no bus connection while idle.
        QVERIFY(n.notifier.notices().connected());
        // Once its notice is closed the notifier leaves the bus.
        emitSignal(u"NotificationClosed"_s, {id, 2u});
        QTRY_VERIFY(!n.notifier.notices().connected());
        QCOMPARE(n.activated.size(), 1);
    }

    void noServiceFallsBackToBalloon()
    {
        // The service is gone before the run, so the summary goes to the fallback and nothing can
        // be clicked.
        setServiceUp(false);
        NewsFixture n;
        QVERIFY(n.runAll());
        QTRY_COMPARE(n.balloons, QStringList{u"3 new or changed pages in News, Prices"_s});
        QVERIFY(m_standIn.calls.isEmpty());
        QVERIFY(n.activated.isEmpty());
        QVERIFY(!n.notifier.notices().connected());
    }

    void failingNoticeOncePerStreak()
    {
        FailingFixture n;
        QSignalSpy failingShown(&n.notifier.failingNotices(), &pw::server::DesktopNotices::shown);
        // Run 1: /ok and /late are new, two pages; goneA and goneB have failed only once.
        QVERIFY(n.runAll()); // news only: nothing failed twice yet
        QTRY_COMPARE(m_standIn.calls.size(), 1);
        QCOMPARE(m_standIn.calls[0].summary, u"2 new or changed pages in News, Prices"_s);

        // Run 2: goneA and goneB fail a second time; /late fails for the first time and does not
        // count yet.
        QVERIFY(n.runAll());
        QTRY_COMPARE(m_standIn.calls.size(), 2);
        const StandInNotifications::Call &call = m_standIn.calls[1];
        QCOMPARE(call.summary, u"2 pages are failing in News"_s);
        QCOMPARE(call.body,
                 u"Error \"404: Not Found.\" on "_s + n.goneA + u"\nError \"404: Not Found.\" on "_s + n.goneB);
        QVERIFY(call.actions.contains(u"default"_s));
        QCOMPARE(call.replacesId, 0u); // it does not take the place of the news of the last run
        QTRY_COMPARE(failingShown.size(), 1);

        // Still failing, and Prices begins to: only the new one is told.
        QVERIFY(n.runAll());
        QTRY_COMPARE(m_standIn.calls.size(), 3);
        QCOMPARE(m_standIn.calls[2].summary, u"1 page is failing in Prices"_s);
        QCOMPARE(m_standIn.calls[2].body, u"Error \"404: Not Found.\" on "_s + n.late);

        // A click brings the client up with the list.
        QTRY_COMPARE(failingShown.size(), 2);
        emitSignal(u"ActionInvoked"_s, {failingShown.last().first().toUInt(), u"default"_s});
        QTRY_COMPARE(n.activated, QStringList{u"Prices"_s});

        // Nothing new fails: no notice at all.
        QVERIFY(n.runAll());
        QTest::qWait(300);
        QCOMPARE(m_standIn.calls.size(), 3);
        QVERIFY(n.balloons.isEmpty());
    }

    void failingNoticeFallsBackToBalloon()
    {
        setServiceUp(false);
        FailingFixture n;
        QVERIFY(n.runAll());
        // The first balloon is run 1's news; the second is run 2's failing notice.
        QTRY_COMPARE(n.balloons.size(), 1);
        QVERIFY(n.runAll());
        QTRY_COMPARE(n.balloons.size(), 2);
        QCOMPARE(n.balloons[1], u"2 pages are failing in News"_s);
        QVERIFY(m_standIn.calls.isEmpty());
    }

    void failingTexts_data()
    {
        QTest::addColumn<QList<pw::server::FailingPage>>("pages");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        using Page = pw::server::FailingPage;
        // Each body line is the page's reason; a reason without the address gets the address and a
        // colon in front, and with more than one list each line gets its list's name.
        QTest::newRow("one") << QList<Page>{{u"News"_s, u"https://a/"_s, u"Error \"500: Oops.\" on https://a/"_s}}
                             << u"1 page is failing in News"_s << u"Error \"500: Oops.\" on https://a/"_s;
        QTest::newRow("reason without the address")
            << QList<Page>{{u"News"_s, u"https://a/"_s, u"The page could not be added to the WebBox: full"_s}}
            << u"1 page is failing in News"_s << u"https://a/: The page could not be added to the WebBox: full"_s;
        QTest::newRow("two lists") << QList<Page>{{u"News"_s, u"https://a/"_s, u"Time Out on https://a/"_s},
                                                  {u"Prices"_s, u"https://b/"_s, u"Time Out on https://b/"_s},
                                                  {u"News"_s, u"https://c/"_s, u"Time Out on https://c/"_s}}
                                   << u"3 pages are failing in News, Prices"_s
                                   << u"News: Time Out on https://a/\nPrices: Time Out on https://b/\n"
                                      "News: Time Out on https://c/"_s;
        QList<Page> many;
        // Seven pages over five lists (L0 and L1 twice): the summary counts 7 pages and names
        // three of the five lists; the body names five pages and counts two more.
        for (int i = 0; i < 7; ++i)
            many.append({u"L%1"_s.arg(i % 5), u"https://p%1/"_s.arg(i), u"Gone https://p%1/"_s.arg(i)});
        QTest::newRow("many") << many << u"7 pages are failing in L0, L1, L2 and 2 more"_s
                              << u"L0: Gone https://p0/\nL1: Gone https://p1/\nL2: Gone https://p2/\n"
                                 "L3: Gone https://p3/\nL4: Gone https://p4/\nand 2 more"_s;
    }
    void failingTexts()
    {
        QFETCH(QList<pw::server::FailingPage>, pages);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        QCOMPARE(pw::server::RunNotifier::failingSummary(pages), summary);
        QCOMPARE(pw::server::RunNotifier::failingBody(pages), body);
    }

    void listsWithNewsCountsOnlyThisRun()
    {
        pwtest::TestHome home;
        const QString dataDir = pw::paths::dataDir();
        const QDateTime since(QDate(2026, 6, 2), QTime(10, 0, 0));
        auto add = [&](const QString &list, const QDateTime &when) {
            pw::WebBoxEntry e{u"d"_s,     u"https://example.org/"_s,    u"*"_s, u"1"_s,
                              u"f.htm"_s, pw::datetime::fullText(when), false};
            const QString path = pw::paths::webBoxFile(dataDir, list);
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QVERIFY(pw::appendWebBox(path, list, e));
        };
        // Against 10:00:00: Old's entry is a second early and not counted; News counts both, its
        // first exactly at the time; Prices counts one of two.
        add(u"Old"_s, since.addSecs(-1));
        add(u"News"_s, since);
        add(u"News"_s, since.addSecs(30));
        add(u"Prices"_s, since.addSecs(-60));
        add(u"Prices"_s, since.addSecs(5));
        // A damaged WebBox is read as far as it goes and never stops the others.
        home.writeFile(u"home/webdata/Broken/Broken.wbx"_s, QByteArray("[URL]\n\xff\xfe garbage\n"));
        // Results follow the order of the names given; Broken, Old and Missing yield no entry.
        const QList<ListNews> news = pw::server::RunNotifier::listsWithNews(
            dataDir, {u"Prices"_s, u"Broken"_s, u"Old"_s, u"Missing"_s, u"News"_s}, since);
        QCOMPARE(news.size(), 2);
        QCOMPARE(news[0].name, u"Prices"_s);
        QCOMPARE(news[0].records, 1);
        QCOMPARE(news[1].name, u"News"_s);
        QCOMPARE(news[1].records, 2);
        QCOMPARE(news[1].pages.size(), 2);
    }
};

QTEST_MAIN(TestNotifier)
#include "tst_notifier.moc"
