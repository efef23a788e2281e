/*
 * Drives the server's main window and its dialogs against a ServerCore started in a test home,
 * checking labels, prompt texts, settings written back and programs started. WindowFixture writes
 * TrayClose, one slot and a "News" list of slow pages to settings, then starts the core and builds
 * the window over it. Its destructor shuts the engine down if a run is still going. Prompt texts
 * are read through Prompt::shown(), which the fixture clears. Modal dialogs are answered by
 * whenModalShown, which each test calls before the call that opens the dialog. Tests that set
 * PAGEWARDEN_INSTALL unset it again after the call they check.
 */
#include "enginefixture.h"
#include "support/smtpserver.h"

#include "gui/helpwindow.h"
#include "gui/prompt.h"
#include "gui/singleinstance.h"
#include "gui/urlopener.h"
#include "server/app/closeprompt.h"
#include "server/app/mainwindow.h"
#include "server/app/queuewindow.h"
#include "server/engine/servercore.h"
#include "store/webboxeslist.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using Response = pwtest::ScriptedHttpServer::Response;

namespace {

struct WindowFixture
{
    pwtest::TestHome home;
    pwtest::ScriptedHttpServer http;
    std::unique_ptr<pw::server::ServerCore> core;
    // Declared after core, so the window, built over *core, is destroyed before the core.
    std::unique_ptr<pw::server::MainWindow> window;

    // By default TrayClose is "On", so closing asks first, and the list holds four pages.
    explicit WindowFixture(const QString &trayClose = u"On"_s, int pages = 4)
    {
        Response slow;
        slow.body = "<p>slow</p>";
        // Each response waits five seconds, so a queued run is still active while the test looks
        // at it; abortCancelsAReportMailing swaps in a quick handler.
        slow.delayMs = 5000;
        http.setHandler([slow](const pwtest::ScriptedHttpServer::Request &) { return slow; });
        auto store = pw::paths::openSettings();
        store->setValue(u"Defaults/TrayClose"_s, trayClose);
        // One slot: of four pages one is fetched and three wait, which is why the queue shows 3.
        store->setValue(u"Defaults/Threads"_s, u"1"_s);
        // Loaded only to learn dataDir, the folder the "News" list file is written to.
        pw::Settings s = pw::settings::load(*store, pw::EmptyPhoneBook());
        QList<pw::UrlEntry> entries;
        for (int i = 0; i < pages; ++i)
            entries.append(pwtest::urlEntry(http.url(u"/p%1"_s.arg(i)), u"Page %1"_s.arg(i)));
        pw::writeUrlList(s.dataDir, u"News"_s, entries);
        pw::saveWebBoxesList(*store, {u"News"_s});
        // Writes the values out before the core below is created.
        store->sync();
        core = std::make_unique<pw::server::ServerCore>();
        // Started on port 0; tests ask link().port() for the port actually in use.
        core->start(0);
        window = std::make_unique<pw::server::MainWindow>(*core);
        // Forgets the prompts shown during setup or by earlier tests, so each test sees only its
        // own.
        pw::gui::Prompt::clearShown();
    }

    ~WindowFixture()
    {
        // A slow fetch may still be pending when a test ends, so a running engine is shut down
        // first.
        if (core->engine().transferActive())
            core->engine().shutdown();
    }

    // Opens the settings again on each call, so it reads what the close prompt wrote.
    QString storedTrayClose() const { return pw::paths::openSettings()->value(u"Defaults/TrayClose"_s).toString(); }
};

// Runs `act` on the modal dialog as soon as it is shown.
void whenModalShown(std::function<void(QWidget *)> act)
{
    // The zero-delay timer fires once the event loop runs again, which happens inside the dialog's
    // own loop after requestClose opens it; QTRY_VERIFY then waits for the modal widget.
    QTimer::singleShot(0, qApp, [act] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        act(QApplication::activeModalWidget());
    });
}

} // namespace

class TestServerWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainWindowShowsTheEngine()
    {
        WindowFixture f;
        QCOMPARE(f.window->windowTitle(), u"Pagewarden Server"_s);
        // All ten slot labels, slot1 to slot10, read "Idle" before any run.
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(f.window->findChild<QLabel *>(u"slot%1"_s.arg(i))->text(), u"Idle"_s);
        QCOMPARE(f.window->findChild<QLabel *>(u"statusPanel0"_s)->text(), u"Pagewarden Idle."_s);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.core->engine().queueList(u"News"_s);
        // The status panel changes at once, while captions and counters below need QTRY.
        QCOMPARE(f.window->findChild<QLabel *>(u"statusPanel0"_s)->text(), u"Pagewarden Data Transfer Active."_s);
        // Captions and counters catch up within a tenth of a second.
        QTRY_VERIFY(f.window->findChild<QLabel *>(u"slot1"_s)->text().startsWith(u"http://127.0.0.1:"_s));
        QTRY_COMPARE(f.window->findChild<QLabel *>(u"dispqueue"_s)->text(), u"3"_s);
    }

    // Slot captions and counters of a window out of sight are left alone while a run goes
    // on, and caught up when it is shown.
    void hiddenWindowCatchesUpWhenShown()
    {
        WindowFixture f;
        auto *slot1 = f.window->findChild<QLabel *>(u"slot1"_s);
        auto *queue = f.window->findChild<QLabel *>(u"dispqueue"_s);
        f.core->engine().queueList(u"News"_s);
        QTRY_VERIFY(f.core->engine().slotCaption(1).startsWith(u"http://127.0.0.1:"_s));
        // Waits well past the tenth of a second the shown window needs, so unchanged labels mean
        // the hidden window was not updated.
        QTest::qWait(300);
        QCOMPARE(slot1->text(), u"Idle"_s);
        QCOMPARE(queue->text(), u"0"_s);
        f.window->show();
        // Right after show, with no wait, the labels already match the engine.
        QCOMPARE(slot1->text(), f.core->engine().slotCaption(1));
        QCOMPARE(queue->text(), u"3"_s);
    }

    void closeIsRefusedWhileAClientIsConnected()
    {
        // With TrayClose "Off" no close prompt appears, so the refusal comes from the connected
        // client.
        WindowFixture f(u"Off"_s);
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, f.core->link().port());
        QTRY_VERIFY(f.core->link().isConnected());
        // requestClose returns false when the window stays open.
        QVERIFY(!f.window->requestClose());
        QCOMPARE(pw::gui::Prompt::shown(),
                 QStringList{u"You cannot close the Server while Pagewarden clients are connected."_s});
    }

    void trayCloseOffEndsWithoutAsking()
    {
        WindowFixture f(u"Off"_s);
        QVERIFY(f.window->requestClose());
        QVERIFY(pw::gui::Prompt::shown().isEmpty());
    }

    void promptTickedAndTrayWritesOff()
    {
        // Ticking "don't ask" and choosing Tray keeps the server and writes TrayClose "Off", so
        // the next close behaves like trayCloseOffEndsWithoutAsking.
        WindowFixture f(u"On"_s);
        bool startedClear = false;
        whenModalShown([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), u"Exit Pagewarden"_s);
            auto *box = dialog->findChild<QCheckBox *>(u"dontaskclose"_s);
            // Records that the box starts unticked before the test ticks it.
            startedClear = !box->isChecked();
            box->setChecked(true);
            dialog->findChild<QPushButton *>(u"traybtn"_s)->click();
        });
        QVERIFY(!f.window->requestClose()); // "Tray" keeps the server
        QVERIFY(startedClear);
        QCOMPARE(f.storedTrayClose(), u"Off"_s);
        QVERIFY(f.window->requestClose()); // and the next close does not ask
    }

    void promptExitDuringARunEnds()
    {
        WindowFixture f(u"On"_s);
        // A running transfer makes the prompt fill its "activecap" line.
        f.core->engine().queueList(u"News"_s);
        QVERIFY(f.core->engine().transferActive());
        QString runLine;
        whenModalShown([&](QWidget *dialog) {
            runLine = dialog->findChild<QLabel *>(u"activecap"_s)->text();
            dialog->findChild<QPushButton *>(u"exitbtn"_s)->click();
        });
        // Exit ends even during a run, and TrayClose stays "On" because the box was left alone.
        QVERIFY(f.window->requestClose());
        QVERIFY(runLine.startsWith(u"Transfer Active: "_s));
        QCOMPARE(f.storedTrayClose(), u"On"_s);
    }

    void promptCancelStays()
    {
        WindowFixture f(u"On"_s);
        // Cancel leaves the window open, so requestClose returns false.
        whenModalShown([](QWidget *dialog) { dialog->findChild<QPushButton *>(u"cancelbtn"_s)->click(); });
        QVERIFY(!f.window->requestClose());
    }

    void queueWhileIdle()
    {
        WindowFixture f;
        // With nothing queued, showQueue only shows a message and the queue window stays hidden.
        f.window->showQueue();
        QCOMPARE(pw::gui::Prompt::shown(), QStringList{u"There are no items in the Queue to display."_s});
        QVERIFY(!f.window->queueWindow()->isVisible());
    }

    void queueOfThreeUrls()
    {
        WindowFixture f; // one slot, four URLs: one fetched, three waiting
        f.core->engine().queueList(u"News"_s);
        // Waits for the first page to be requested, so exactly three are left in the queue.
        QTRY_COMPARE(f.http.requests().size(), 1);
        f.window->showQueue();
        QVERIFY(f.window->queueWindow()->isVisible());
        auto *list = f.window->queueWindow()->findChild<QTreeWidget *>(u"queuelist"_s);
        QCOMPARE(list->topLevelItemCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(list->topLevelItem(i)->text(0), u"News"_s);
            // The rows list /p1 to /p3 in order, since /p0 is the one being fetched.
            QCOMPARE(list->topLevelItem(i)->text(1), f.http.url(u"/p%1"_s.arg(i + 1)));
            QCOMPARE(list->topLevelItem(i)->text(2), u"Page %1"_s.arg(i + 1));
        }
        // During a run the "timequeue" label shows something other than "Idle".
        QVERIFY(f.window->queueWindow()->findChild<QLabel *>(u"timequeue"_s)->text() != u"Idle"_s);
        f.window->queueWindow()->close();
    }

    void abortWithoutARun()
    {
        WindowFixture f;
        // With no run, abort only shows a message.
        f.window->abort();
        QCOMPARE(pw::gui::Prompt::shown(), QStringList{u"No transfers are currently active."_s});
    }

    // Abort stays usable while the reports are mailed, and cancels the mailing.
    void abortCancelsAReportMailing()
    {
        pwtest::SmtpServer smtp(u"slow"_s);
        // The message given when the SMTP server cannot start.
        QVERIFY2(smtp.isReady(), "python3-aiosmtpd is installed by scripts/install-deps.sh");
        // One page, answered at once by the handler below, so the run quickly reaches the mailing.
        WindowFixture f(u"On"_s, 1);
        f.http.setHandler([](const pwtest::ScriptedHttpServer::Request &) {
            Response fast;
            fast.body = "<p>fast</p>";
            return fast;
        });
        {
            auto store = pw::paths::openSettings();
            store->setValue(u"Defaults/Reporting"_s, u"On"_s);
            store->setValue(u"Defaults/E-Mail Reports"_s, u"On"_s);
            store->setValue(u"Defaults/SMTP Server"_s, smtp.address());
            store->setValue(u"Defaults/Mail-Originator"_s, u"watcher@example.org"_s);
            store->setValue(u"Defaults/Mail-Receipt"_s, u"reader@example.org"_s);
            // "All WebBoxes" in the Reports list means the News run's report is mailed.
            pw::settings::writeList(*store, u"Reports"_s, {u"All WebBoxes"_s});
        }
        // The mail settings were written after the core started, so it reloads them.
        f.core->reloadSettings();
        auto *abort = f.window->findChild<QAction *>(u"abortbtn"_s);
        QVERIFY(abort);
        pw::server::RunEngine &engine = f.core->engine();
        QSignalSpy finished(&engine, &pw::server::RunEngine::runFinished);
        engine.queueList(u"News"_s);
        QTRY_VERIFY(engine.mailing());
        QVERIFY(abort->isEnabled());
        // While mailing, the queue button is off but abort stays on.
        QVERIFY(!f.window->findChild<QAction *>(u"queuebtn"_s)->isEnabled());
        abort->trigger();
        QVERIFY(finished.wait(10000)); // not the minute the server takes
        QVERIFY(pw::gui::Prompt::shown().isEmpty());
        // No message arrived, so the mailing was cancelled, not finished.
        QVERIFY(smtp.messages().isEmpty());
        QVERIFY(abort->isEnabled());
    }

    // A settings file that cannot be read whole is named in the log; what could be read is
    // used.
    void damagedSettingsAreLogged_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QString>("reason");
        // The undamaged file expects no log line at all.
        QTest::newRow("whole") << QByteArray() << QString();
        QTest::newRow("cut short") << QByteArray("cut") << u"it is cut short"_s;
        QTest::newRow("binary") << QByteArray("binary") << u"it holds binary data"_s;
        QTest::newRow("a list shorter than its count")
            << QByteArray("count") << u"the list \"WebBoxes\" has fewer items than its count"_s;
    }
    void damagedSettingsAreLogged()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QString, reason);
        pwtest::TestHome home;
        const QString path = pw::paths::settingsFile();
        {
            // The block ends the store's life before its file is read and rewritten.
            auto store = pw::paths::openSettings();
            pw::saveWebBoxesList(*store, {u"News"_s, u"Sports"_s});
            store->setValue(u"Defaults/Threads"_s, u"3"_s);
        }
        QByteArray bytes = pwtest::readAll(path);
        if (damage == "cut")
            bytes.chop(3);
        else if (damage == "binary")
            bytes.append(QByteArray("\0\x01\x02\xff\n", 5));
        else if (damage == "count")
            bytes.replace("Count=2", "Count=30");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // Starting the core reads the damaged file; the log file is then read back.
        pw::server::ServerCore core;
        core.start(0);
        QStringList logged;
        for (const pw::LogEntry &e : pw::loadLog(pw::paths::logFile()).entries)
            logged.append(e.message);
        const QString line = u"ERROR The settings file \"%1\" could not be read whole (%2)."_s.arg(path, reason);
        // Exactly one line naming the path and reason, or none for the whole file.
        QCOMPARE(logged, reason.isEmpty() ? QStringList() : QStringList{line});
    }

    void clientThatCannotBeFound()
    {
        WindowFixture f;
        // Points the install folder at a path that is never created, so no client program is
        // there.
        qputenv("PAGEWARDEN_INSTALL", QFile::encodeName(f.home.path(u"no-install"_s)));
        f.window->activateClient();
        qunsetenv("PAGEWARDEN_INSTALL");
        QCOMPARE(pw::gui::Prompt::shown(),
                 QStringList{u"The Pagewarden Client could not be found. Please re-install."_s});
    }

    void clientStartedWithAWebBox()
    {
        WindowFixture f;
        // A stand-in client that records how it was started.
        const QString install = f.home.path(u"install"_s);
        const QString record = f.home.path(u"started.txt"_s);
        const QString script = f.home.writeFile(u"install/pagewarden"_s, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \""
                                                                             + QFile::encodeName(record) + "\"\n");
        // The script needs the owner's execute bit to be started.
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PAGEWARDEN_INSTALL", QFile::encodeName(install));
        f.window->activateClientWith(u"News"_s);
        qunsetenv("PAGEWARDEN_INSTALL");
        QVERIFY(pw::gui::Prompt::shown().isEmpty());
        // The script writes each argument on its own line, and QTRY waits for it to finish.
        QTRY_COMPARE(pwtest::readAll(record), QByteArray("--webbox\nNews\n"));
    }

    void runningClientAskedToOpenAWebBox()
    {
        WindowFixture f;
        // The client's end of the one-instance channel, in this process.
        pw::gui::SingleInstance client(u"pagewarden"_s);
        QVERIFY(client.becomePrimary());
        QSignalSpy restore(&client, &pw::gui::SingleInstance::restoreRequested);
        QSignalSpy open(&client, &pw::gui::SingleInstance::openWebBoxRequested);
        QTcpSocket link;
        link.connectToHost(QHostAddress::LocalHost, f.core->link().port());
        QVERIFY(link.waitForConnected(5000));
        // With a client connected on the link, activateClientWith sends one restore and one open
        // request naming "Prices".
        QTRY_VERIFY(f.core->link().isConnected());

        f.window->activateClientWith(u"Prices"_s);
        QTRY_COMPARE(restore.size(), 1);
        QTRY_COMPARE(open.size(), 1);
        QCOMPARE(open.first().first().toString(), u"Prices"_s);
        // The plain command only restores, as before.
        f.window->activateClient();
        QTRY_COMPARE(restore.size(), 2);
        // Gives a stray open request time to arrive before checking the count stayed at 1.
        QTest::qWait(100);
        QCOMPARE(open.size(), 1);
        QVERIFY(pw::gui::Prompt::shown().isEmpty());
    }

    void helpTopicsFallBackToContents()
    {
        pwtest::TestHome home;
        const QString install = home.path(u"install"_s);
        QDir().mkpath(install + u"/help"_s);
        // An empty topic file is enough for topicFile to find it.
        QFile(install + u"/help/1064.html"_s).open(QIODevice::WriteOnly);
        qputenv("PAGEWARDEN_INSTALL", QFile::encodeName(install));
        QCOMPARE(pw::gui::HelpWindow::topicFile(1064), install + u"/help/1064.html"_s);
        // Topic 4242 has no file, so it falls back to 1000.html.
        QCOMPARE(pw::gui::HelpWindow::topicFile(4242), install + u"/help/1000.html"_s);
        qunsetenv("PAGEWARDEN_INSTALL");
    }

    // A help page's link to the web goes to the system's browser and the page stays; a
    // link to another help page opens it in the window.
    void helpLinks()
    {
        pwtest::TestHome home;
        const QString install = home.path(u"install"_s);
        QDir().mkpath(install + u"/help"_s);
        home.writeFile(u"install/help/1028.html"_s, "<p><a href=\"https://example.org/services\">web</a> "
                                                    "<a href=\"1000.html\">Contents</a></p>");
        home.writeFile(u"install/help/1000.html"_s, "<p>Contents</p>");
        qputenv("PAGEWARDEN_INSTALL", QFile::encodeName(install));
        pw::gui::HelpWindow help;
        help.showTopic(1028);
        auto *browser = help.findChild<QTextBrowser *>(u"helpBrowser"_s);
        // While recording is on, UrlOpener keeps the URLs it was asked to open, read back through
        // opened().
        pw::gui::UrlOpener::setRecording(true);
        Q_EMIT browser->anchorClicked(QUrl(u"https://example.org/services"_s));
        pw::gui::UrlOpener::setRecording(false);
        QCOMPARE(pw::gui::UrlOpener::opened(), QList<QUrl>{QUrl(u"https://example.org/services"_s)});
        pw::gui::UrlOpener::clearOpened();
        // The web link leaves the help page where it was.
        QVERIFY(browser->source().path().endsWith(u"/1028.html"_s));
        Q_EMIT browser->anchorClicked(QUrl(u"1000.html"_s));
        // The relative link is resolved beside the current page and opens 1000.html in the window.
        QVERIFY(browser->source().path().endsWith(u"/1000.html"_s));
        QCOMPARE(browser->toPlainText(), u"Contents"_s);
        qunsetenv("PAGEWARDEN_INSTALL");
    }
};

QTEST_MAIN(TestServerWindows)
#include "tst_serverwindows.moc"
