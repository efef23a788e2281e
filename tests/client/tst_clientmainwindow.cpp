// The client's main window offscreen: start-up, the tree and its menu, and what the
// window does with the lines of a (test-played) server over a real TCP connection.
#include "support/fakelinkserver.h"
#include "support/freeport.h"
#include "support/testhome.h"

#include "clienthome.h"

#include "client/app/main/mainwindow.h"
#include "client/app/main/urltree.h"
#include "client/core/clientmessages.h"
#include "gui/prompt.h"
#include "gui/urlopener.h"
#include "store/paths.h"
#include "store/webboxeslist.h"

#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::client::MainWindow;
using pw::client::qs;
using pw::gui::Prompt;

namespace {

// The menu's shape as text: entries in order, submenus in brackets.
QString menuShape(const QMenu *menu)
{
    // Each entry whose action carries a submenu adds its text and then, in brackets, that
    // submenu's own shape, recursing to any depth. For the tree test this gives "News [Daily, Deep
    // [Inner]], Prices, Empty, Gone". A menu with no actions gives an empty string.
    QStringList parts;
    for (QAction *action : menu->actions()) {
        if (QMenu *sub = action->menu())
            parts << action->text() + u" ["_s + menuShape(sub) + u"]"_s;
        else
            parts << action->text();
    }
    return parts.join(u", "_s);
}

// Searches every descendant of the window by object name and returns the first QAction found, or
// null when no child has that name. The callers use the result directly.
QAction *actionNamed(const MainWindow &window, const QString &name)
{
    return window.findChild<QAction *>(name);
}

// Presses and releases the given button at the centre of the item's visual rectangle on the
// viewport. The item has to be shown for that rectangle to land on it, which is why tests with
// nested nodes call show() and expandAll() first. QVERIFY2 in a void helper ends only this helper,
// not the calling test.
void pressNode(MainWindow &window, const QString &text, Qt::MouseButton button = Qt::LeftButton)
{
    pw::client::UrlTree *tree = window.tree();
    // MatchRecursive also searches nested items. When two nodes share a text, only the first match
    // is pressed.
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTest::mousePress(tree->viewport(), button, {}, tree->visualItemRect(found.first()).center());
    QTest::mouseRelease(tree->viewport(), button, {}, tree->visualItemRect(found.first()).center());
}

// Keeps every inbox update in arrival order, so a test can count what the window passed on.
class RecordingInbox final : public pw::client::InboxUpdateTarget
{
public:
    void processInboxUpdate(const pw::link::InboxUpdate &update) override { rows.append(update); }
    QList<pw::link::InboxUpdate> rows;
};

// Records every edit update, including the ones it refuses. The accept flag sets the return value;
// the test expects a refusal to raise the transaction error prompt.
class RecordingEditor final : public pw::client::EditUpdateTarget
{
public:
    bool processEditUpdate(const pw::link::EditUpdate &update) override
    {
        updates.append(update);
        return accept;
    }
    QList<pw::link::EditUpdate> updates;
    bool accept = true;
};

// The window reads isShowing() to decide whether reports go here. The showing flag lets a test
// switch that answer between blocks.
class RecordingReports final : public pw::client::ReportUpdateTarget
{
public:
    bool isShowing() const override { return showing; }
    bool processReportUpdate(const pw::link::ReportUpdate &update) override
    {
        reports.append(update);
        return true;
    }
    QList<pw::link::ReportUpdate> reports;
    bool showing = false;
};

} // namespace

// Each slot builds its own FakeLinkServer and a ClientHome pointed at that server's port before
// creating a MainWindow. Every window therefore starts against a fresh home and a listening link.
class TestClientMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no tree index present, startUp creates one holding only the root line.
    void firstStartWritesTheRootOnly()
    {
        pwtest::FakeLinkServer server;
        pwtest::ClientHome client(server.port());
        MainWindow window;
        QVERIFY(window.startUp());
        QCOMPARE(pwtest::readAll(pw::paths::treeIndexFile()), QByteArray("Pagewarden\r\n"));
        QCOMPARE(window.tree()->topLevelItemCount(), 1);
        // Only the root exists, so the WebBoxes menu has no entries and stays disabled.
        QVERIFY(!window.findChild<QMenu *>(u"webboxesmenu"_s)->isEnabled());
        QCOMPARE(window.panelText(0), u"Pagewarden Idle."_s);
        QCOMPARE(window.panelText(1), QString());
        QCOMPARE(window.windowTitle(), u"Pagewarden"_s);
        // The connection is made through the event loop, so the test waits for it instead of
        // checking at once.
        QTRY_VERIFY(server.hasClient());
        QCOMPARE(window.serverStarter().startedPid(), 0); // the running server answered
        QVERIFY(Prompt::shown().isEmpty());
    }

    // In the index, each level below the root is written as one more leading tab. Every line ends
    // in CRLF.
    void treeOfThreeLevelsAndItsMenu()
    {
        pwtest::FakeLinkServer server;
        pwtest::ClientHome client(server.port());
        // Gone is registered as a list, but its data folder is deleted on the next line.
        client.addLists({u"Daily"_s, u"Inner"_s, u"Prices"_s, u"Gone"_s});
        QDir(pw::paths::dataDir() + u"Gone"_s).removeRecursively(); // a name without its folder
        const QByteArray index = "Pagewarden\r\n\tNews\r\n\t\tDaily\r\n\t\tDeep\r\n\t\t\tInner\r\n\tPrices\r\n"
                                 "\tEmpty\r\n\tGone\r\n";
        client.writeIndex(index);

        MainWindow window;
        QVERIFY(window.startUp());
        // The catalog keeps only registered names whose folder exists. Gone drops out, and News,
        // Deep and Empty were never registered.
        QCOMPARE(window.catalog().names(), (QStringList{u"Daily"_s, u"Inner"_s, u"Prices"_s}));
        // Eight index lines make eight items: the root, News, Daily, Deep, Inner, Prices, Empty
        // and Gone.
        QCOMPARE(window.tree()->treeItems().size(), 8);
        const QMenu *menu = window.findChild<QMenu *>(u"webboxesmenu"_s);
        QVERIFY(menu->isEnabled());
        // The root is not an entry; the menu starts with the root's children.
        QCOMPARE(menuShape(menu), u"News [Daily, Deep [Inner]], Prices, Empty, Gone"_s);

        // The loaded tree is written back unchanged.
        QVERIFY(window.saveTreeIndex());
        QCOMPARE(pwtest::readAll(pw::paths::treeIndexFile()), index);

        // Node kinds follow the names: a name without its folder is a folder.
        const auto kind = [&](const QString &text) {
            return window.tree()->isUrlList(
                window.tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).first());
        };
        QVERIFY(kind(u"Daily"_s));
        QVERIFY(kind(u"Inner"_s));
        QVERIFY(!kind(u"News"_s));
        QVERIFY(!kind(u"Gone"_s));
    }

    // Two start-up failures. In the first, an index jumps from the root straight to three tabs
    // deep. In the second, there is no index and no server program in the home.
    void startFailures_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<bool>("serverProgram");
        QTest::addColumn<QString>("message");
        QTest::newRow("tree index jumps two levels")
            << QByteArray("Pagewarden\r\n\t\t\tDeep\r\n") << true << qs(pw::client::text::kMustTerminate);
        QTest::newRow("server program missing") << QByteArray() << false << qs(pw::client::text::kServerMissing);
    }

    void startFailures()
    {
        QFETCH(QByteArray, index);
        QFETCH(bool, serverProgram);
        QFETCH(QString, message);
        pwtest::FakeLinkServer server;
        // The second argument decides whether the home contains a server program.
        pwtest::ClientHome client(server.port(), serverProgram);
        // An empty row value means no index is written, so startUp makes the root-only one itself.
        if (!index.isEmpty())
            client.writeIndex(index);
        MainWindow window;
        QVERIFY(!window.startUp());
        QCOMPARE(Prompt::shown(), QStringList{message});
        // Neither failure gets as far as contacting the fake server.
        QCOMPARE(server.connections(), 0); // no connection was tried
        // A bad index is left as it was; a missing server is found only after the tree load.
        QCOMPARE(pwtest::readAll(pw::paths::treeIndexFile()), index.isEmpty() ? QByteArray("Pagewarden\r\n") : index);
    }

    // Each status line from the server changes the status panels or the enablement of the retrieve
    // actions.
    void serverLinesDriveTheWindow()
    {
        pwtest::FakeLinkServer server;
        pwtest::ClientHome client(server.port());
        MainWindow window;
        QVERIFY(window.startUp());
        QTRY_VERIFY(server.hasClient());
        QAction *retrieveAll = actionNamed(window, u"retrieveallitem"_s);
        QAction *retrieveButton = actionNamed(window, u"retrievebtn"_s);

        server.send({"TRANSFERACTIVE TRUE"});
        QTRY_COMPARE(window.panelText(0), u"Pagewarden Data Transfer Active."_s);
        // Aborting disables both the Retrieve All menu item and the retrieve toolbar button.
        server.send({"ABORTING TRUE"});
        QTRY_VERIFY(!retrieveAll->isEnabled());
        QVERIFY(!retrieveButton->isEnabled());
        // Both lines go out in one send. The info text lands in panel 1 followed by " at " and a
        // time, while the second line returns panel 0 to idle.
        server.send({"TRANSFERINFO Last Retrieval: [Completed:3] [New/Modified:1] [Unchanged:2] [Errors:0]",
                     "TRANSFERACTIVE FALSE"});
        QTRY_COMPARE(window.panelText(0), u"Pagewarden Idle."_s);
        // With the time it came, so two runs' lines differ.
        const QString panel = window.panelText(1);
        const QString line = u"Last Retrieval: [Completed:3] [New/Modified:1] [Unchanged:2] [Errors:0] at "_s;
        QVERIFY2(panel.startsWith(line), qPrintable(panel));
        // Written as the WebBox writes its times: "9:18:03 PM".
        QVERIFY2(QRegularExpression(u"^\\d{1,2}:\\d{2}:\\d{2} [AP]M$"_s).match(panel.mid(line.size())).hasMatch(),
                 qPrintable(panel));
        // Still aborting: only "ABORTING FALSE" gives Retrieve All back.
        QVERIFY(!retrieveAll->isEnabled());
        // Ending the abort re-enables both retrieve controls.
        server.send({"ABORTING FALSE"});
        QTRY_VERIFY(retrieveAll->isEnabled());
        QVERIFY(retrieveButton->isEnabled());

        // A link error returns the window to idle.
        server.send({"TRANSFERACTIVE TRUE", "ABORTING TRUE"});
        QTRY_VERIFY(!retrieveAll->isEnabled());
        // Dropping the client while a transfer and an abort are both active must reset both flags
        // without a prompt.
        server.dropClient();
        QTRY_VERIFY(retrieveAll->isEnabled());
        QCOMPARE(window.panelText(0), u"Pagewarden Idle."_s);
        QVERIFY(!window.dispatcher().transferActive());
        QVERIFY(Prompt::shown().isEmpty());
    }

    void updateBlocksReachTheirWindows()
    {
        pwtest::FakeLinkServer server;
        pwtest::ClientHome client(server.port());
        MainWindow window;
        RecordingInbox inbox;
        RecordingEditor editor;
        RecordingReports reports;
        window.setInboxTarget(&inbox);
        window.setEditTarget(&editor);
        window.setReportTarget(&reports);
        QVERIFY(window.startUp());
        QTRY_VERIFY(server.hasClient());

        // The body has eight fields. The first block sends only the first seven, and the second
        // adds a ninth, "extra". The row that arrives carries the seventh field as fileLocation
        // and "FALSE" as a false keepOne.
        const QList<QByteArray> body = {"News", "Daily", "http://a.example/", "3/7/1999 9:05:12 PM",
                                        "*",    "120",   "/d/News/p.htm",     "FALSE"};
        server.send(QList<QByteArray>{"BEGININBOXUPDATE"} + body.mid(0, 7) + QList<QByteArray>{"ENDINBOXUPDATE"});
        server.send(QList<QByteArray>{"BEGININBOXUPDATE"} + body + QList<QByteArray>{"extra", "ENDINBOXUPDATE"});
        QTRY_COMPARE(inbox.rows.size(), 1);
        QCOMPARE(inbox.rows.first().fileLocation, u"/d/News/p.htm"_s);
        QVERIFY(!inbox.rows.first().keepOne);

        // An editor block while no editor is open changes nothing; the next one counts.
        const QList<QByteArray> edit = {"BEGINEDITUPDATE", "News", "http://a.example/", "*", "120", "ENDEDITUPDATE"};
        server.send(edit);
        server.send({"SCHEDUPDATE"}); // a marker: once handled, the block before it was too
        // The spy is made after the sends. The lines are handled later in the event loop, so the
        // first scheduleChanged still reaches it.
        QSignalSpy schedule(&window.clientSettings(), &pw::client::ClientSettings::scheduleChanged);
        QTRY_COMPARE(schedule.size(), 1);
        QVERIFY(editor.updates.isEmpty());
        // The editor is now open but refuses the update. The refusal is what brings up the
        // transaction error prompt.
        window.setEditorOpen(true);
        editor.accept = false;
        server.send(edit);
        QTRY_COMPARE(editor.updates.size(), 1);
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kTransactionError)});

        // Reports reach the reports window only while it shows.
        const QList<QByteArray> report = {"BEGINREPORTUPDATE", "3/7/1999 9:05:12 PM", "News",
                                          "/r/x.txt",          "ENDREPORTUPDATE",     "SCHEDUPDATE"};
        // SCHEDUPDATE follows each report block. A second scheduleChanged therefore shows the
        // first report was handled while the reports window was hidden.
        server.send(report);
        QTRY_COMPARE(schedule.size(), 2);
        QVERIFY(reports.reports.isEmpty());
        reports.showing = true;
        server.send(report);
        QTRY_COMPARE(reports.reports.size(), 1);
        QCOMPARE(reports.reports.first().fileLocation, u"/r/x.txt"_s);
    }

    void retrieveCommands()
    {
        pwtest::FakeLinkServer server;
        pwtest::ClientHome client(server.port());
        client.addLists({u"News"_s});
        client.writeIndex("Pagewarden\r\n\tFolder\r\n\t\tNews\r\n");
        MainWindow window;
        QVERIFY(window.startUp());
        // The window is shown and the tree expanded so that pressNode can hit News nested under
        // Folder.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.tree()->expandAll();

        actionNamed(window, u"retrievebtn"_s)->trigger();
        // The retrieve toolbar button sends GETALL.
        QTRY_COMPARE(server.received, QList<QByteArray>{"GETALL"});

        // Retrieve Single acts on the URL List last pressed; a folder press clears it.
        pressNode(window, u"News"_s);
        QCOMPARE(window.selectedListName(), u"News"_s);
        window.retrieveSingle();
        QTRY_COMPARE(server.received.last(), QByteArray("RETR News"));
        pressNode(window, u"Folder"_s);
        QCOMPARE(window.selectedListName(), QString());
        window.retrieveSingle();
        // A command that should not be sent cannot be waited for, so a short pause gives a wrong
        // one time to arrive before the count is checked.
        QTest::qWait(50);
        QCOMPARE(server.received.size(), 2);

        // After the server went away, one reconnect is tried before a command is given up.
        server.dropClient();
        server.close();
        QTRY_VERIFY(!window.link().isOpen());
        actionNamed(window, u"retrievebtn"_s)->trigger();
        // The prompt is already shown when trigger() returns, so no waiting is needed. Nothing new
        // reaches the closed server.
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kServerNotAvailable)});
        QCOMPARE(server.received.size(), 2);
    }

    // Rows: a URL List press enables Retrieve Single unless an abort is running. A folder press
    // clears the selection. A root press selects the root's text but still leaves Retrieve Single
    // disabled.
    void treePopupFollowsThePressedNode_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("aborting");
        QTest::addColumn<bool>("retrieveSingle");
        QTest::addColumn<QString>("selected");
        QTest::newRow("URL List") << u"News"_s << false << true << u"News"_s;
        QTest::newRow("URL List while aborting") << u"News"_s << true << false << u"News"_s;
        QTest::newRow("folder") << u"Folder"_s << false << false << QString();
        QTest::newRow("root") << u"Pagewarden"_s << false << false << u"Pagewarden"_s;
    }

    void treePopupFollowsThePressedNode()
    {
        QFETCH(QString, node);
        QFETCH(bool, aborting);
        QFETCH(bool, retrieveSingle);
        QFETCH(QString, selected);
        pwtest::FakeLinkServer server;
        pwtest::ClientHome client(server.port());
        client.addLists({u"News"_s});
        client.writeIndex("Pagewarden\r\n\tFolder\r\n\tNews\r\n");
        MainWindow window;
        QVERIFY(window.startUp());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(server.hasClient());
        if (aborting) {
            server.send({"ABORTING TRUE"});
            // Waits until the dispatcher has handled the line, so the popup is built in the
            // aborting state.
            QTRY_VERIFY(window.dispatcher().aborting());
        }
        // A right press on the node is what sets up the tree popup read below.
        pressNode(window, node, Qt::RightButton);
        const QMenu *popup = window.findChild<QMenu *>(u"treepopup"_s);
        // Entries are matched by their full text, mnemonic ampersands included.
        const auto entry = [&](const QString &text) {
            for (QAction *action : popup->actions()) {
                if (action->text() == text)
                    return action;
            }
            // The cast gives both return statements one type, so the lambda compiles. A missing
            // entry yields null.
            return static_cast<QAction *>(nullptr);
        };
        QCOMPARE(entry(u"Retrieve &Single"_s)->isEnabled(), retrieveSingle);
        QVERIFY(entry(u"Doc&ked"_s)->isEnabled());
        QVERIFY(entry(u"Toggle &View"_s)->isEnabled());
        QCOMPARE(window.selectedListName(), selected);
        QCOMPARE(popup->actions().size(), 13); // ten entries, three separators
    }

    void dockingAndToggleView()
    {
        pwtest::FakeLinkServer server;
        pwtest::ClientHome client(server.port());
        MainWindow window;
        QVERIFY(window.startUp());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *dock = window.findChild<QDockWidget *>(u"treedock"_s);
        QCOMPARE(dock->windowTitle(), u"Pagewarden"_s);
        QCOMPARE(window.dockWidgetArea(dock), Qt::LeftDockWidgetArea);

        // The Docked entry is found by its text in the tree popup.
        QAction *docked = nullptr;
        for (QAction *action : window.findChild<QMenu *>(u"treepopup"_s)->actions()) {
            if (action->text() == u"Doc&ked"_s)
                docked = action;
        }
        QVERIFY(docked->isChecked());
        // Docked is a checkable entry that floats the tree dock when unchecked and docks it when
        // checked.
        docked->trigger();
        QVERIFY(dock->isFloating());
        QVERIFY(!docked->isChecked());
        docked->trigger();
        QVERIFY(!dock->isFloating());
        QVERIFY(docked->isChecked());

        // The toggle button hides and shows the whole tree dock.
        actionNamed(window, u"togglebtn"_s)->trigger();
        QVERIFY(!dock->isVisible());
        actionNamed(window, u"togglebtn"_s)->trigger();
        QVERIFY(dock->isVisible());
    }

    // It cannot be closed: its context menu entry would hide it, and the state saved then
    // would hide it at every start with no way back.
    void navigationToolbarStaysShown()
    {
        pwtest::FakeLinkServer server;
        pwtest::ClientHome client(server.port());
        // The window is held in a unique_ptr so it can be destroyed and rebuilt in the same home,
        // letting the second window read the state the first one saved on close.
        auto window = std::make_unique<MainWindow>();
        QVERIFY(window->startUp());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *navigation = window->findChild<QToolBar *>(u"Navigation"_s);
        QStringList entries;
        {
            // createPopupMenu hands the new menu to the caller; the unique_ptr deletes it at the
            // end of the block.
            const std::unique_ptr<QMenu> menu(window->createPopupMenu());
            for (const QAction *action : menu->actions())
                entries.append(action->text());
        }
        QVERIFY2(!entries.contains(u"Navigation"_s), qPrintable(entries.join(u", "_s)));
        // The tree dock's title, "Pagewarden", is what appears in the menu.
        QVERIFY(entries.contains(u"Pagewarden"_s)); // the tree window can be hidden and shown

        // A state saved with it hidden (as the menu allowed before) shows it again.
        navigation->hide();
        // Closing saves the toolbar state with Navigation hidden, as the closing test shows for
        // Toolbars/State.
        window->close();
        window = std::make_unique<MainWindow>();
        QVERIFY(window->startUp());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->findChild<QToolBar *>(u"Navigation"_s)->isVisible());
    }

    void saveTreeStoresNamesAndTellsTheServer()
    {
        pwtest::FakeLinkServer server;
        pwtest::ClientHome client(server.port());
        client.addLists({u"News"_s, u"Prices"_s, u"Weather"_s});
        MainWindow window;
        QVERIFY(window.startUp());
        QTRY_VERIFY(server.hasClient());
        // Removing Prices from the catalog and saving should leave News and Weather.
        window.catalog().remove(u"Prices"_s);
        window.saveTree();
        // Saving the tree tells the server with REFRESHLIST.
        QTRY_COMPARE(server.received, QList<QByteArray>{"REFRESHLIST"});
        auto store = pw::paths::openSettings();
        // The loader reads only as many entries as Count gives, so the leftover key does not bring
        // Prices or a third name back.
        QCOMPARE(pw::loadWebBoxesList(*store, pw::paths::dataDir()).names, (QStringList{u"News"_s, u"Weather"_s}));
        // The stale third value stays behind the new count.
        QCOMPARE(store->value(u"WebBoxes/Count"_s).toString(), u"2"_s);
        QCOMPARE(store->value(u"WebBoxes/2"_s).toString(), u"Weather"_s);
    }

    void hintsAndWebCommands()
    {
        pwtest::FakeLinkServer server;
        pwtest::ClientHome client(server.port());
        {
            // The store is released at the end of the block, before the window reads settings.
            auto store = pw::paths::openSettings();
            store->setValue(u"Defaults/Default URL"_s, u"https://example.net/start"_s);
        }
        MainWindow window;
        QVERIFY(window.startUp());
        // ShowFirst starts off. Turning it on writes "On", while Hints is written as "FALSE"; the
        // two settings use different spellings for their values.
        QVERIFY(!window.clientSettings().showFirst());
        window.clientSettings().setShowFirst(true);
        QCOMPARE(pw::paths::openSettings()->value(u"Defaults/ShowFirst"_s).toString(), u"On"_s);
        QAction *hints = actionNamed(window, u"showhintsitem"_s);
        QVERIFY(hints->isChecked());
        hints->trigger();
        QVERIFY(!hints->isChecked());
        QCOMPARE(pw::paths::openSettings()->value(u"Defaults/Hints"_s).toString(), u"FALSE"_s);

        // With recording on, the opener records the URL instead of opening it. The list is cleared
        // first, so only this trigger's URL is compared.
        pw::gui::UrlOpener::setRecording(true);
        pw::gui::UrlOpener::clearOpened();
        // The web button opens the Default URL stored before start-up.
        actionNamed(window, u"webbtn"_s)->trigger();
        pw::gui::UrlOpener::setRecording(false);
        QCOMPARE(pw::gui::UrlOpener::opened(), QList<QUrl>{QUrl(u"https://example.net/start"_s)});
    }

    void closingSaysGoodbye()
    {
        pwtest::FakeLinkServer server;
        pwtest::ClientHome client(server.port());
        {
            auto store = pw::paths::openSettings();
            // With NewRetrieve set to TRUE, the window announces new retrievals once it is shown.
            store->setValue(u"Defaults/NewRetrieve"_s, u"TRUE"_s);
        }
        MainWindow window;
        QVERIFY(window.startUp());
        window.show();
        // The notice of new retrievals comes shortly after the window shows.
        QTRY_COMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kNewRetrievals)});
        QTRY_VERIFY(server.hasClient());

        // Closing sends CLIENTCLOSE and writes both the window list file and the toolbar state.
        window.close();
        QTRY_COMPARE(server.received, QList<QByteArray>{"CLIENTCLOSE"});
        QVERIFY(QFileInfo(pw::paths::windowListFile()).isFile());
        QVERIFY(!pw::paths::openSettings()->value(u"Toolbars/State"_s).toByteArray().isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs each private slot above in declaration order,
// rows included.
QTEST_MAIN(TestClientMainWindow)
#include "tst_clientmainwindow.moc"
