// The Web Shortcuts strip, the tutorial window and the About box, with the URL-opening
// seam recording instead of starting a browser; and what every window and dialog does
// when it opens: the focus in its first field, the place and size it had last time.

#include "startedclient.h"

#include "client/app/editor/framechooser.h"
#include "client/app/editor/urllisteditor.h"
#include "client/app/help/aboutdialog.h"
#include "client/app/help/tutorialbrowser.h"
#include "client/app/help/tutorialwindow.h"
#include "client/app/main/shortcuttabs.h"
#include "client/app/main/treecommands.h"
#include "client/app/reports/actionlogwindow.h"
#include "client/app/reports/reportswindow.h"
#include "client/app/setup/setupdialog.h"
#include "client/app/webbox/webboxwindows.h"
#include "client/app/wizards/gettingstarteddialog.h"
#include "gui/prompt.h"
#include "gui/urlopener.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::gui::Prompt;
using pw::gui::UrlOpener;

namespace {

// Recording starts and the record is cleared before the client starts, so UrlOpener::opened()
// holds only the URLs opened in one test.
struct Fixture : pwtest::StartedClient
{
    Fixture()
    {
        UrlOpener::setRecording(true);
        UrlOpener::clearOpened();
        start();
    }
    // Saves and loads the settings before rebuilding, so the strip is built from the settings
    // after the load rather than from the edited object alone.
    void setShortcuts(const QList<pw::UrlShortcut> &shortcuts, bool enabled = true)
    {
        pw::Settings &s = window->clientSettings().settings();
        s.urlShortcuts = shortcuts;
        s.shortcutsShown = enabled;
        window->clientSettings().save();
        window->clientSettings().load();
        window->rebuildShortcuts();
    }
    // Each page n gets the heading "Page n", a relative link to page 3 with a fragment, and one
    // external link. The tests use these to tell pages apart and to follow both kinds of link.
    void writeTutorial(const QList<int> &pages) const
    {
        for (int n : pages)
            client.home.writeFile(u"install/tutorial/tutorial%1.htm"_s.arg(n),
                                  "<html><body><h1>Page " + QByteArray::number(n)
                                      + "</h1><a href=\"tutorial3.htm#step\">three</a>"
                                        "<a href=\"https://example.org/\">site</a></body></html>");
    }

    // A URL Library category with one entry, so the library dialog has something to show.
    void writeLibrary() const
    {
        client.home.writeFile(u"install/wizdata/news.dta"_s, "[Category]\r\nName=News\r\n[Count]\r\nValue=1\r\n"
                                                             "[URL]\r\n0=https://lwn.net/\r\n"
                                                             "[Description]\r\n0=LWN\r\n");
    }
    // The client closed and started again, as the user does between two sessions.
    void restart()
    {
        // start() does not show the window, as the constructor shows, so the restarted window is
        // shown here the way the tests show it.
        window->close();
        start();
        window->show();
    }
};

// The shown window of that name, wherever it belongs.
QWidget *shownWindow(const QString &name)
{
    // Searches every top-level widget by object name and skips hidden ones. It returns null until
    // the window appears, so it can be polled.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

class TestSmallWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A left click on a tab opens its URL and selects the tab. A right click opens nothing, so the
    // record still holds one URL.
    void threeTabsAndAClickOnTheSecond()
    {
        Fixture f;
        f.setShortcuts({{u"Kernel"_s, u"https://www.kernel.org/"_s},
                        {u"Weather"_s, u"https://www.weather.gov/"_s},
                        {u"News"_s, u"https://lwn.net/"_s}});
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        pw::client::ShortcutTabs *tabs = f.window->shortcutTabs();
        QVERIFY(f.window->shortcutsBar()->isVisible());
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), u"Kernel"_s);
        QCOMPARE(tabs->tabText(1), u"Weather"_s);
        QCOMPARE(tabs->tabText(2), u"News"_s);
        QCOMPARE(tabs->toolTip(), u"Click here to jump to the web."_s);

        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(UrlOpener::opened(), QList<QUrl>{QUrl(u"https://www.weather.gov/"_s)});
        QCOMPARE(tabs->currentIndex(), 1);
        // The right button offers "&Modify..." instead of opening anything.
        QTest::mouseClick(tabs, Qt::RightButton, {}, tabs->tabRect(2).center());
        QCOMPARE(UrlOpener::opened().size(), 1);
    }

    // The strip is shown only when shortcuts are enabled and at least one is stored. The tabs are
    // built either way, as the "off, two stored" row shows.
    void hiddenWithoutShortcuts_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("visible");
        QTest::newRow("on, none stored") << true << 0 << false;
        QTest::newRow("off, two stored") << false << 2 << false;
        QTest::newRow("on, one stored") << true << 1 << true;
    }
    void hiddenWithoutShortcuts()
    {
        QFETCH(bool, enabled);
        QFETCH(int, count);
        QFETCH(bool, visible);
        Fixture f;
        QList<pw::UrlShortcut> shortcuts;
        for (int i = 0; i < count; ++i)
            shortcuts.append({u"S%1"_s.arg(i), u"https://s%1.example/"_s.arg(i)});
        f.setShortcuts(shortcuts, enabled);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QCOMPARE(f.window->shortcutsBar()->isVisible(), visible);
        QCOMPARE(f.window->shortcutTabs()->count(), count);
    }

    // The tutorial opens at page 1. A link to a tutorial page loads that page and drops the
    // fragment. Other links, mailto included, go to the UrlOpener. A missing page shows one prompt
    // and leaves the page and title as they were. Reopening the tutorial starts again at page 1.
    void tutorialPagesAndLinks()
    {
        Fixture f;
        f.writeTutorial({1, 2, 3});
        pw::client::TutorialWindow *tutorial = f.window->tutorialWindow();
        f.window->showTutorial();
        QCOMPARE(tutorial->currentPage(), 1);
        QCOMPARE(tutorial->windowTitle(), u"Pagewarden Tutorial - Page 1"_s);
        QVERIFY(tutorial->browser()->toPlainText().contains(u"Page 1"_s));

        tutorial->linkClicked(QUrl(u"tutorial3.htm#step"_s));
        QCOMPARE(tutorial->currentPage(), 3);
        QVERIFY(tutorial->browser()->toPlainText().contains(u"Page 3"_s));
        tutorial->linkClicked(QUrl(u"https://example.org/"_s));
        tutorial->linkClicked(QUrl(u"mailto:help@example.org"_s));
        QCOMPARE(UrlOpener::opened(),
                 (QList<QUrl>{QUrl(u"https://example.org/"_s), QUrl(u"mailto:help@example.org"_s)}));

        QVERIFY(!tutorial->loadPage(5));
        QCOMPARE(Prompt::shown(), QStringList{u"Files are missing from the Pagewarden tutorial. Please re-install."_s});
        QCOMPARE(tutorial->currentPage(), 3);
        QCOMPARE(tutorial->windowTitle(), u"Pagewarden Tutorial - Page 3"_s);

        tutorial->close();
        f.window->showTutorial();
        QCOMPARE(tutorial->currentPage(), 1);
    }

    // loadResource serves files only from the tutorial folder. A "../" path, an absolute file URL
    // outside the folder and a web URL all give an invalid QVariant.
    void tutorialReadsOnlyItsOwnFolder()
    {
        Fixture f;
        f.writeTutorial({1});
        f.client.home.writeFile(u"install/tutorial/shot.png"_s, "png bytes");
        f.client.home.writeFile(u"install/secret.txt"_s, "secret");
        f.window->showTutorial();
        pw::client::TutorialBrowser *view = f.window->tutorialWindow()->browser();
        QCOMPARE(view->loadResource(QTextDocument::ImageResource, QUrl(u"shot.png"_s)).toByteArray(),
                 QByteArray("png bytes"));
        QVERIFY(!view->loadResource(QTextDocument::ImageResource, QUrl(u"../secret.txt"_s)).isValid());
        QVERIFY(!view->loadResource(QTextDocument::ImageResource,
                                    QUrl::fromLocalFile(f.client.home.path(u"install/secret.txt"_s)))
                     .isValid());
        QVERIFY(!view->loadResource(QTextDocument::ImageResource, QUrl(u"https://example.org/x.png"_s)).isValid());
    }

    // Each row names the object name of a dialog and of the widget that must hold the focus once
    // it is active.
    void dialogsTakeTypingInTheirFirstField_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::newRow("URL entry") << u"dialogurladd"_s << u"description"_s;
        QTest::newRow("Link Wizard") << u"linkwizard"_s << u"urltoget"_s;
        QTest::newRow("bookmark import") << u"bookmarks"_s << u"chromium"_s;
        QTest::newRow("URL Library") << u"urlwizard"_s << u"displaycategories"_s;
        QTest::newRow("Quick Start") << u"quickstartdialog"_s << u"weblist"_s;
        QTest::newRow("Setup") << u"setupdialog"_s << u"hour"_s;
        // The label is not a window name. The Modify request of the strip opens the Setup dialog
        // on its shortcuts part, so the focus goes to shortcutenabled instead of hour.
        QTest::newRow("Setup from a shortcut's Modify") << u"setupform:shortcuts"_s << u"shortcutenabled"_s;
        QTest::newRow("interval") << u"intervaldialog"_s << u"interval"_s;
        QTest::newRow("new folder") << u"nameinputdialog"_s << u"name"_s;
        QTest::newRow("reports") << u"reportswindow"_s << u"reportview"_s;
        QTest::newRow("log entries to delete") << u"deletelogentriesdialog"_s << u"deletemonth"_s;
        QTest::newRow("frame chooser") << u"framechooser"_s << u"urllist"_s;
    }
    void dialogsTakeTypingInTheirFirstField()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        Fixture f;
        // The library and the log line give the URL Library and the log window content to show.
        // Without them those dialogs would open empty.
        f.writeLibrary();
        f.client.home.writeFile(u"home/logdata/error.log"_s, "3/7/2026 9:05:12 PM News started\r\n");
        f.window->clientSettings().setShowFirst(true); // no Getting Started at the start
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QString name = dialog;
        if (dialog == u"dialogurladd"_s) {
            f.window->openListEditor({})->addUrl();
        } else if (dialog == u"linkwizard"_s) {
            f.window->openListEditor({})->openLinkWizard();
        } else if (dialog == u"bookmarks"_s) {
            f.window->openListEditor({})->openBookmarks();
        } else if (dialog == u"urlwizard"_s) {
            f.window->openListEditor({})->openUrlLibrary();
        } else if (dialog == u"quickstartdialog"_s) {
            auto *start = new pw::client::GettingStartedDialog(f.window->listContext(), f.window.get());
            start->open();
            start->openQuickStart();
        } else if (dialog == u"setupdialog"_s) {
            f.window->setupDialog()->showSetup();
        } else if (dialog == u"setupform:shortcuts"_s) {
            Q_EMIT f.window->shortcutTabs()->modifyRequested();
            name = u"setupdialog"_s;
        } else if (dialog == u"intervaldialog"_s) {
            // The interval dialog is reached through Setup: choose the first available list, then
            // press the button that adds an interval.
            f.window->setupDialog()->showSetup();
            f.window->setupDialog()->findChild<QComboBox *>(u"availboxes"_s)->setCurrentIndex(0);
            f.window->setupDialog()->findChild<QPushButton *>(u"addintervalbtn"_s)->click();
        } else if (dialog == u"nameinputdialog"_s) {
            f.window->treeCommands().newFolder();
        } else if (dialog == u"reportswindow"_s) {
            f.window->reportsWindow()->showReports();
        } else if (dialog == u"deletelogentriesdialog"_s) {
            f.window->showErrorLog();
            f.window->actionLogWindow()->findChild<QPushButton *>(u"deleteentriesbtn"_s)->click();
        } else if (dialog == u"framechooser"_s) {
            (new pw::client::FrameChooser({u"https://a.example/"_s, u"https://b.example/"_s}, f.window.get()))->show();
        }
        // Some of these dialogs may appear only after events are processed, so the test polls
        // until the window is shown.
        QTRY_VERIFY(shownWindow(name));
        QWidget *shown = shownWindow(name);
        // As the desktop makes a new dialog the active window.
        shown->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), shown);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), field);
        // The focus must be inside the shown dialog, not in the main window behind it.
        QVERIFY(shown->isAncestorOf(QApplication::focusWidget()));
    }

    // Each geometry differs from where the window first opens, which the test checks before moving
    // it there.
    void windowsOpenWhereTheyWereLeft_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("main window") << u"main"_s << QRect(30, 40, 720, 520);
        QTest::newRow("URL List editor") << u"urllisteditor"_s << QRect(60, 70, 640, 430);
        QTest::newRow("tutorial") << u"tutorialwindow"_s << QRect(90, 20, 600, 500);
        QTest::newRow("reports") << u"reportswindow"_s << QRect(10, 100, 560, 300);
        QTest::newRow("log") << u"actionlogwindow"_s << QRect(120, 60, 500, 380);
        // Inside the main window only the size is kept: the window area places it.
        QTest::newRow("WebBox window") << u"WebBox [News]"_s << QRect(0, 0, 430, 240);
    }
    void windowsOpenWhereTheyWereLeft()
    {
        QFETCH(QString, window);
        QFETCH(QRect, geometry);
        Fixture f;
        f.client.addLists({u"News"_s});
        f.client.writeIndex("Pagewarden\r\n\tNews\r\n");
        f.writeTutorial({1});
        f.client.home.writeFile(u"home/logdata/error.log"_s, "3/7/2026 9:05:12 PM News started\r\n");
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Opens the window named by the row and returns it. Any name not matched earlier opens the
        // News WebBox and returns its sub-window.
        const auto open = [&f, &window]() -> QWidget * {
            if (window == u"main"_s)
                return f.window.get();
            if (window == u"urllisteditor"_s)
                return f.window->openListEditor({});
            if (window == u"tutorialwindow"_s) {
                f.window->showTutorial();
                return f.window->tutorialWindow();
            }
            if (window == u"reportswindow"_s) {
                f.window->reportsWindow()->showReports();
                return f.window->reportsWindow();
            }
            if (window == u"actionlogwindow"_s) {
                f.window->showErrorLog();
                return f.window->actionLogWindow();
            }
            f.window->showWebBox(u"News"_s);
            // value(0) gives null when no sub-window exists, and the QVERIFY after the call
            // catches that.
            return f.window->mdiArea()->subWindowList().value(0);
        };
        QWidget *shown = open();
        QVERIFY(shown && shown->isVisible());
        QVERIFY(shown->geometry() != geometry);
        shown->setGeometry(geometry);
        QCOMPARE(shown->geometry(), geometry);
        // The main window is not closed here because restart() closes it. The others are closed so
        // their place is stored as the user would leave it.
        if (window != u"main"_s)
            shown->close();
        f.restart();

        shown = open();
        QVERIFY(shown && shown->isVisible());
        // A WebBox window keeps only its size, so its title and size are compared rather than its
        // full geometry.
        if (window == u"WebBox [News]"_s) {
            QCOMPARE(shown->windowTitle(), window);
            QCOMPARE(shown->size(), geometry.size());
        } else {
            QCOMPARE(shown->geometry(), geometry);
        }
    }

    // Commands whose windows are made after the menus are found by their names: each is
    // enabled and opens its window, whatever text it shows.
    void laterCommandsByName_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("Setup") << u"setupitem"_s << u"setupdialog"_s;
        QTest::newRow("Reports") << u"reportsitem"_s << u"reportswindow"_s;
        QTest::newRow("Tutorial") << u"tutorialitem"_s << u"tutorialwindow"_s;
        QTest::newRow("About") << u"aboutitem"_s << QString();
    }
    void laterCommandsByName()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        Fixture f;
        // The command is found by object name. Its text is then changed, which shows that
        // triggering it does not depend on the text.
        QAction *action = f.window->findChild<QAction *>(command);
        QVERIFY(action && action->isEnabled());
        action->setText(u"Übersetzt"_s); // as a translation would
        action->trigger();
        // The About box has no window name in the table, so it is found by its class.
        if (window.isEmpty())
            QTRY_VERIFY(f.window->findChild<pw::client::AboutDialog *>());
        else
            QTRY_VERIFY(f.window->findChild<QWidget *>(window) && f.window->findChild<QWidget *>(window)->isVisible());
        // The error log and Getting Started commands must also be enabled after the command has
        // run.
        for (const char *name : {"errorlogitem", "gettingstarteditem"})
            QVERIFY2(f.window->findChild<QAction *>(QString::fromLatin1(name))->isEnabled(), name);
    }

    // The home link looks like a link, with a pointing hand. Clicking it opens one URL through the
    // recorder.
    void aboutBox()
    {
        Fixture f;
        f.window->showAbout();
        auto *box = f.window->findChild<pw::client::AboutDialog *>();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->windowTitle(), u"About"_s);
        auto *link = box->findChild<QPushButton *>(u"homelink"_s);
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        link->click();
        QCOMPARE(UrlOpener::opened().size(), 1);
        // A QPointer becomes null only when the dialog object is destroyed, so this checks that
        // the close button deletes the box rather than only hiding it.
        QPointer<pw::client::AboutDialog> alive(box);
        box->findChild<QPushButton *>(u"closebtn"_s)->click();
        QTRY_VERIFY(!alive);
    }
};

// The tests show widgets, so they need a full GUI application.
QTEST_MAIN(TestSmallWindows)
#include "tst_smallwindows.moc"
