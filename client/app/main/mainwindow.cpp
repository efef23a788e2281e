/*
 * Builds and drives the client's main window: a window area for WebBox and page windows, a
 * dockable tree of URL Lists, toolbars, menus and a status bar with two panels and a progress bar.
 * Server lines pass from the link to the dispatcher, whose signals update the panels, progress,
 * list marks, WebBox windows, and the report and editor targets. The tree is made before
 * ListMarks, and the commands before the setup and wizard windows, which find some of them by
 * object name, enable them and drop them from m_notBuilt. startUp loads settings and the tree,
 * then reaches the server.
 */
#include "mainwindow.h"

#include "client/app/common/browseropen.h"
#include "client/app/common/windowstate.h"
#include "client/app/editor/urllisteditor.h"
#include "client/app/help/aboutdialog.h"
#include "client/app/help/tutorialwindow.h"
#include "client/app/main/listmarks.h"
#include "client/app/main/shortcuttabs.h"
#include "client/app/main/toolbaricons.h"
#include "client/app/main/treecommands.h"
#include "client/app/main/urltree.h"
#include "client/app/reports/actionlogwindow.h"
#include "client/app/reports/reportswindow.h"
#include "client/app/setup/setupdialog.h"
#include "client/app/webbox/pageviewer.h"
#include "client/app/webbox/webboxwindow.h"
#include "client/app/webbox/webboxwindows.h"
#include "client/app/wizards/gettingstarteddialog.h"

#include "client/core/clientmessages.h"
#include "gui/helpwindow.h"
#include "gui/prompt.h"
#include "gui/urlopener.h"
#include "gui/waitcursor.h"
#include "store/clock.h"
#include "store/datetimetext.h"
#include "store/fileio.h"
#include "store/nmdialup.h"
#include "store/paths.h"
#include "store/textlines.h"
#include "store/webboxeslist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// Swallows tool tips while "Show Hints" is off.
class HintFilter final : public QObject
{
public:
    using QObject::QObject;
    // Read on each tool tip event; startUp and setHints set it from the hints setting.
    bool enabled = true;

protected:
    // Installed on the whole application, so it sees every object's events; returning true
    // swallows the event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!enabled && event->type() == QEvent::ToolTip)
            return true;
        // Only the focused widget's own press is acted on; an application filter also sees the
        // event at each object it reaches, and this keeps one press from opening more than one
        // menu.
        if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
            const auto *key = static_cast<const QKeyEvent *>(event);
            if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)
                return openContextMenu(QApplication::focusWidget());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Shift+F10 opens the context menu as the Menu key does: at the current item of a
    // view, else in the middle of the widget.
    static bool openContextMenu(QWidget *widget)
    {
        QWidget *target = widget;
        QPoint at = widget->rect().center();
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            target = view->viewport();
            // With no current item the menu opens at the centre of the viewport.
            at = view->currentIndex().isValid() ? view->visualRect(view->currentIndex()).center()
                                                : target->rect().center();
        }
        // The Keyboard reason lets handlers tell this from a mouse click; the global position is
        // derived from the same point.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &menu);
        return true;
    }
};

} // namespace

// The catalog's notice lines are forwarded to the server through notifyServer, which connects once
// if the link is down.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_catalog([this](const QString &line) { notifyServer(line); })
    , m_link(paths::linkPort())
{
    setObjectName(u"main"_s);
    setWindowTitle(tr("Pagewarden"));
    // A browser that fails after its opener started is told as one that never started.
    gui::UrlOpener::setFailureHandler([this](const QUrl &url) {
        QWidget *over = QApplication::activeWindow();
        gui::Prompt::error(over ? over : this, text::noBrowser(url.toString()));
    });
    // This size stays in force when there is no primary screen.
    resize(750, 468);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The first time, a size that suits the screen; later the size the user left.
        const QRect room = screen->availableGeometry();
        // Three quarters of the width and four fifths of the height, kept between the default size
        // (or the whole screen, if that is smaller) and 1400 by 900. On a 1920 by 1040 area: the
        // width is clamp(1440, 750, 1400) = 1400 and the height clamp(832, 468, 900) = 832.
        resize(std::clamp(room.width() * 3 / 4, std::min(750, room.width()), 1400),
               std::clamp(room.height() * 4 / 5, std::min(468, room.height()), 900));
        // Centres the window in the available area; the saved geometry restored next overrides
        // both size and place.
        move(room.center() - rect().center());
    }
    restoreWindowGeometry(this, u"Main"_s);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(u"mdiarea"_s);
    m_mdi->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(m_mdi);

    // The window owns the filter, but it is installed on the application, so the destructor must
    // remove it explicitly.
    auto *filter = new HintFilter(this);
    qApp->installEventFilter(filter);
    m_hintFilter = filter;

    // Order matters from here: TreeCommands and WebBoxWindows before the menus that connect to
    // them, and the tree before ListMarks.
    m_treeCommands = new TreeCommands(*this);
    m_webBoxes = new WebBoxWindows(m_catalog, m_mdi);
    connect(&m_catalog, &ListCatalog::changed, this, &MainWindow::rebuildWebBoxesMenu);
    // Inbox updates are sent only to m_inboxTarget, which is the WebBox windows unless it is
    // replaced.
    m_inboxTarget = m_webBoxes;
    // rebuildWebBoxesMenu checks whether this signal has a receiver to decide whether its entries
    // are enabled, so this connection comes before any rebuild.
    connect(this, &MainWindow::webBoxRequested, this, [this](const QString &name) { showWebBox(name); });
    createActions();
    createTreeWindow();
    // Takes the tree by reference and so must follow createTreeWindow. Count changes of open
    // windows are shown straight away, without reading any file.
    m_listMarks = new ListMarks(*m_tree, m_catalog, *m_webBoxes, this);
    connect(m_webBoxes, &WebBoxWindows::unreadChanged, m_listMarks, &ListMarks::showUnread);
    createToolBars();
    createMenus();
    createTreePopup();
    createStatusBar();
    createSetupWindows();
    createWizardWindows();

    // Each line the link receives is parsed by the dispatcher, whose signals are connected below.
    connect(&m_link, &ServerLink::lineReceived, &m_dispatcher, &LinkDispatcher::handleLine);
    // A link error puts everything back to idle: dispatcher, Retrieve All commands, first panel
    // and progress bar.
    connect(&m_link, &ServerLink::linkError, this, &MainWindow::setIdle);
    connect(&m_dispatcher, &LinkDispatcher::transferActiveChanged, this, &MainWindow::setTransferActive);
    connect(&m_dispatcher, &LinkDispatcher::abortingChanged, this, &MainWindow::setAborting);
    connect(&m_dispatcher, &LinkDispatcher::transferInfo, this, [this](const QString &text) {
        // The server tells it as a run ends: the time tells one run's line from the next's,
        // written as the WebBox writes its times.
        const QString now = datetime::fullText(Clock::currentDateTime());
        // Only the part of fullText after its first space is used as the time.
        const QString shown = transferInfoText(text, now.mid(now.indexOf(u' ') + 1));
        m_panels[1]->setText(shown);
        m_panels[1]->setToolTip(shown); // whole, should the window be narrow
    });
    // A schedule change told by the server makes the settings reload their schedule.
    connect(&m_dispatcher, &LinkDispatcher::scheduleUpdated, &m_settings, &ClientSettings::reloadSchedule);
    connect(&m_dispatcher, &LinkDispatcher::inboxUpdate, this, [this](const link::InboxUpdate &update) {
        if (m_inboxTarget)
            m_inboxTarget->processInboxUpdate(update);
        // The server wrote the record before it sent the block.
        m_listMarks->refreshUnreadSoon(update.listName);
    });
    // pageStatusChanged filters out names the catalog does not hold.
    connect(&m_dispatcher, &LinkDispatcher::pageStatusChanged, this, &MainWindow::pageStatusChanged);
    connect(&m_dispatcher, &LinkDispatcher::progress, this, &MainWindow::showProgress);
    connect(&m_dispatcher, &LinkDispatcher::reportUpdate, this, &MainWindow::applyReport);
    connect(&m_dispatcher, &LinkDispatcher::editUpdate, this, &MainWindow::applyEdit);
}

MainWindow::~MainWindow()
{
    // The handler captures this, so it is cleared before the window goes.
    gui::UrlOpener::setFailureHandler({});
    delete m_editor; // before the members it reports to are gone
    // The filter is still a child of this window; removing it first stops the application from
    // calling it while the window's children are torn down.
    qApp->removeEventFilter(m_hintFilter);
    // QWidget's destructor closes the window and so hides the WebBox windows: the window
    // area must not report their going to a main window that is already half gone.
    disconnect(m_mdi, nullptr, this, nullptr);
}

void MainWindow::createActions()
{
    // F10 alone retrieves all; Shift+F10 is taken by HintFilter for the context menu.
    m_retrieveAllAction = new QAction(tr("Retrie&ve All"), this);
    m_retrieveAllAction->setObjectName(u"retrieveallitem"_s);
    m_retrieveAllAction->setShortcut(Qt::Key_F10);
    connect(m_retrieveAllAction, &QAction::triggered, this, &MainWindow::retrieveAllLists);

    // A second action for the toolbar, with a caption that has no mnemonic; createToolBars gives
    // it its icon and tip, and setAborting switches both actions together.
    m_retrieveAllButton = new QAction(tr("Retrieve All"), this);
    m_retrieveAllButton->setObjectName(u"retrievebtn"_s);
    connect(m_retrieveAllButton, &QAction::triggered, this, &MainWindow::retrieveAllLists);
}

void MainWindow::createTreeWindow()
{
    m_tree = new UrlTree;
    m_tree->setListNames(&m_catalog.names());
    connect(m_tree, &UrlTree::nodePressed, this, [this](QTreeWidgetItem *node) { onNodePressed(node); });
    // The name set by the last press is cleared after each double-click, so the next double-click
    // opens something only after a new press.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        // The root's text is refused here; Open refuses nothing but an empty name.
        if (!m_selectedListName.isEmpty() && !(m_tree->root() && m_selectedListName == m_tree->root()->text(0)))
            showWebBox(m_selectedListName);
        m_selectedListName.clear();
    });
    // A drag in the tree changes only the index: it is saved, then the tree is refreshed without
    // rereading files, which rebuilds images, the WebBoxes menu and the marks.
    connect(m_tree, &UrlTree::nodeDropped, this, [this] {
        saveTreeIndex();
        loadTree(false);
    });
    connect(m_tree, &UrlTree::deleteKeyPressed, m_treeCommands, &TreeCommands::deleteKey);
    connect(m_tree, &UrlTree::listOpenRequested, this, [this](const QString &name) { showWebBox(name); });

    m_treeDock = new QDockWidget(u"Pagewarden"_s, this);
    m_treeDock->setObjectName(u"treedock"_s);
    m_treeDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_treeDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                            | QDockWidget::DockWidgetClosable);
    m_treeDock->setToolTip(tr("Displays a list of all URL Lists arranged in a hierarchical fashion."));
    m_treeDock->setWidget(m_tree);
    addDockWidget(Qt::LeftDockWidgetArea, m_treeDock);
}

void MainWindow::createToolBars()
{
    // Icons come from the current style, so no image files are needed.
    const auto icon = [](QStyle::StandardPixmap pixmap) { return QApplication::style()->standardIcon(pixmap); };

    m_navigation = new QToolBar(tr("Navigation"), this);
    m_navigation->setObjectName(u"Navigation"_s);
    m_navigation->setAllowedAreas(Qt::TopToolBarArea);
    m_navigation->setFloatable(false);
    m_navigation->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, m_navigation);

    // Each button becomes an action of the Navigation bar with an object name, so later code can
    // find it with findChild.
    const auto button = [&](const QString &caption, const QString &name, const QIcon &picture, const QString &hint) {
        QAction *action = m_navigation->addAction(picture, caption);
        action->setObjectName(name);
        action->setToolTip(hint);
        return action;
    };
    connect(button(tr("Add URL List"), u"addbtn"_s, icon(QStyle::SP_FileDialogNewFolder),
                   tr("Click here to add a new URL List.")),
            &QAction::triggered, this, [this] { openListEditor({}); });
    connect(button(tr("Edit URL List"), u"editbtn"_s, icon(QStyle::SP_FileDialogContentsView),
                   tr("Click here to edit an existing URL List.")),
            &QAction::triggered, this, &MainWindow::editSelectedList);
    m_retrieveAllButton->setIcon(icon(QStyle::SP_BrowserReload));
    m_retrieveAllButton->setToolTip(tr("Click here to check web pages in all URL Lists for content changes."));
    m_navigation->addAction(m_retrieveAllButton);
    // Setup and Reports are collected in m_notBuilt and stay disabled until createSetupWindows
    // finds them by name and connects them.
    m_notBuilt << button(tr("Setup"), u"setupbtn"_s, icon(QStyle::SP_FileDialogDetailedView),
                         tr("Click here to specify Pagewarden default settings."));
    m_notBuilt << button(tr("Reports"), u"reportsbtn"_s, icon(QStyle::SP_FileDialogInfoView),
                         tr("Click here to view detailed records of URL List retrievals."));
    connect(button(tr("Web"), u"webbtn"_s, webIcon(), tr("Click here to open your default external web browser.")),
            &QAction::triggered, this, &MainWindow::openWebDefault);
    connect(button(tr("Toggle View"), u"togglebtn"_s, icon(QStyle::SP_TitleBarShadeButton),
                   tr("Click here to alternately hide and show the Pagewarden Tree.")),
            &QAction::triggered, this, &MainWindow::toggleTreeView);
    connect(button(tr("Exit"), u"exitbtn"_s, icon(QStyle::SP_DialogCloseButton), tr("Click here to close Pagewarden.")),
            &QAction::triggered, this, &QWidget::close);

    // The shortcut tabs live here; the bar shows only when there are shortcuts to show.
    m_shortcutsBar = new QToolBar(tr("Web Shortcuts"), this);
    m_shortcutsBar->setObjectName(u"WebShortcuts"_s);
    m_shortcutsBar->setAllowedAreas(Qt::BottomToolBarArea);
    m_shortcutsBar->setFloatable(false);
    addToolBar(Qt::BottomToolBarArea, m_shortcutsBar);
    m_shortcutsBar->hide();

    // Disables the toolbar buttons gathered so far; createMenus repeats this for the menu commands
    // it adds.
    for (QAction *action : std::as_const(m_notBuilt))
        action->setEnabled(false);
}

void MainWindow::createMenus()
{
    QMenu *actions = menuBar()->addMenu(tr("&Actions"));
    actions->setObjectName(u"actionsmenu"_s);
    actions->addAction(tr("&Add URL List..."), this, [this] { openListEditor({}); });
    actions->addAction(tr("&Edit URL List..."), this, &MainWindow::editSelectedList);
    actions->addAction(m_retrieveAllAction);
    actions->addSeparator();
    // Commands whose windows come later are found again by their names, never by their
    // texts, which a translation changes.
    const auto laterCommand = [](QMenu *menu, const QString &text, const QString &name) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        return action;
    };
    // These three are connected later, in createSetupWindows.
    m_notBuilt << laterCommand(actions, tr("&Setup..."), u"setupitem"_s)
               << laterCommand(actions, tr("&Reports..."), u"reportsitem"_s)
               << laterCommand(actions, tr("Error &Log..."), u"errorlogitem"_s);
    actions->addSeparator();
    QAction *web = actions->addAction(tr("&Web"), this, &MainWindow::openWebDefault);
    // Ctrl+W opens the default web page.
    web->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    QAction *toggle = actions->addAction(tr("&Toggle View"), this, &MainWindow::toggleTreeView);
    toggle->setShortcut(Qt::Key_F5);
    QAction *exit = actions->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setObjectName(u"exititem"_s);
    exit->setShortcut(QKeySequence::Quit);

    // Starts disabled; each rebuild of the menu enables it once it has entries.
    m_webBoxesMenu = menuBar()->addMenu(tr("WebBo&xes"));
    m_webBoxesMenu->setObjectName(u"webboxesmenu"_s);
    m_webBoxesMenu->setEnabled(false);

    createWebBoxMenus();

    m_windowMenu = menuBar()->addMenu(tr("&Window"));
    m_windowMenu->setObjectName(u"windowmenu"_s);
    // Rebuilt each time it opens, so the list of children and the check on the active one are
    // current.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildWindowMenu);
    // Built once now as well, so the menu is not empty before it is first opened.
    rebuildWindowMenu();

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(u"helpmenu"_s);
    help->addAction(tr("&Contents"), this, [this] {
        // Each click makes a new help window, which is deleted when it is closed.
        auto *window = new gui::HelpWindow(this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->showTopic(1000);
    });
    m_notBuilt << laterCommand(help, tr("&Tutorial"), u"tutorialitem"_s);
    m_showHintsAction = help->addAction(tr("&Show Hints"));
    m_showHintsAction->setObjectName(u"showhintsitem"_s);
    m_showHintsAction->setCheckable(true);
    // Checked until startUp sets it from the saved settings.
    m_showHintsAction->setChecked(true);
    connect(m_showHintsAction, &QAction::triggered, this, &MainWindow::setHints);
    m_notBuilt << laterCommand(help, tr("&Getting Started..."), u"gettingstarteditem"_s);
    help->addSeparator();
    help->addAction(tr("&Norvane Software Home Page"), this, &MainWindow::openHomePage);
    m_notBuilt << laterCommand(help, tr("&About..."), u"aboutitem"_s);

    // Covers the menu commands added above; entries still in m_notBuilt stay off until their
    // windows exist.
    for (QAction *action : std::as_const(m_notBuilt))
        action->setEnabled(false);
}

void MainWindow::createWebBoxMenus()
{
    // Enabled only while a WebBox window or a graphic-free browser is the active child.
    m_activeWebBoxMenu = menuBar()->addMenu(tr("Active Web&Box"));
    m_activeWebBoxMenu->setObjectName(u"activewebboxmenu"_s);
    // onBox builds each command's slot: it does nothing without an active WebBox window, and when
    // noRow is not empty it requires a selected row (selectedRow() not below 0), else shows noRow
    // as an error. The sort commands pass an empty noRow and so work with no row selected.
    const auto onBox = [this](const QString &noRow, auto act) {
        return [this, noRow, act] {
            WebBoxWindow *box = activeWebBox();
            if (!box)
                return;
            if (!noRow.isEmpty() && box->selectedRow() < 0) {
                gui::Prompt::error(this, noRow);
                return;
            }
            act(box);
        };
    };
    const QString toOpen = tr("You must first select a URL to open.");
    m_activeWebBoxMenu->addAction(tr("&Open Graphic-Free"), this,
                                  onBox(toOpen, [](WebBoxWindow *box) { box->openInViewer(-1); }));
    QMenu *openUrl = m_activeWebBoxMenu->addMenu(tr("Open &URL"));
    openUrl->addAction(tr("&New Browser"), this,
                       onBox(toOpen, [](WebBoxWindow *box) { box->openSelectedInBrowser(); }));
    openUrl->addAction(tr("&Active Browser"), this,
                       onBox(toOpen, [](WebBoxWindow *box) { box->openSelectedInBrowser(); }));
    QMenu *sortBy = m_activeWebBoxMenu->addMenu(tr("&Sort By"));
    sortBy->addAction(tr("&Description"), this, onBox({}, [](WebBoxWindow *box) { box->sortByDescription(); }));
    sortBy->addAction(tr("&URL"), this, onBox({}, [](WebBoxWindow *box) { box->sortByUrl(); }));
    sortBy->addAction(tr("Date/&Time"), this, onBox({}, [](WebBoxWindow *box) { box->sortByDate(); }));
    sortBy->addAction(tr("&Read"), this, onBox({}, [](WebBoxWindow *box) { box->sortByRead(); }));
    sortBy->addAction(tr("&Newest First"), this, onBox({}, [](WebBoxWindow *box) { box->sortNewestFirst(); }));
    m_activeWebBoxMenu->addAction(
        tr("&Delete URL"), this,
        onBox(tr("You must first select a URL to delete."), [](WebBoxWindow *box) { box->deleteSelectedRecords(); }));
    m_activeWebBoxMenu->addAction(
        tr("&More Information"), this,
        onBox(tr("You must first select a URL."), [](WebBoxWindow *box) { box->showInformation(); }));
    // Both child-window menus start disabled; childActivated switches them.
    m_activeWebBoxMenu->setEnabled(false);

    m_webPageMenu = menuBar()->addMenu(tr("Web &Page"));
    m_webPageMenu->setObjectName(u"webpagemenu"_s);
    QMenu *openIn = m_webPageMenu->addMenu(tr("&Open In Browser"));
    openIn->addAction(tr("&New"), this, [this] {
        if (PageViewer *viewer = activeViewer())
            viewer->openInNewViewer();
    });
    openIn->addAction(tr("&Active"), this, [this] {
        if (PageViewer *viewer = activeViewer())
            viewer->openInActiveViewer();
    });
    m_webPageMenu->addAction(tr("&Print"), this, [this] {
        if (PageViewer *viewer = activeViewer())
            viewer->print(viewer->windowTitle());
    });
    m_webPageMenu->setEnabled(false);
    // Fires on each change of active child, including none at all, so the two menus' enabled
    // states follow the area.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::childActivated);
}

QMenu *MainWindow::createPopupMenu()
{
    // The toolbars' and the tree window's own menu, without the "Navigation" toolbar, which
    // cannot be closed.
    QMenu *menu = QMainWindow::createPopupMenu();
    // The base class may return null; then there is nothing to remove.
    if (menu)
        menu->removeAction(m_navigation->toggleViewAction());
    return menu;
}

WebBoxWindow *MainWindow::activeWebBox() const
{
    QMdiSubWindow *active = m_mdi->activeSubWindow();
    // qobject_cast yields null when the active child holds another kind of widget, so callers
    // always check.
    return active ? qobject_cast<WebBoxWindow *>(active->widget()) : nullptr;
}

PageViewer *MainWindow::activeViewer() const
{
    QMdiSubWindow *active = m_mdi->activeSubWindow();
    return active ? qobject_cast<PageViewer *>(active->widget()) : nullptr;
}

void MainWindow::childActivated()
{
    m_activeWebBoxMenu->setEnabled(activeWebBox() != nullptr);
    m_webPageMenu->setEnabled(activeViewer() != nullptr);
}

int MainWindow::showWebBox(const QString &name)
{
    return m_webBoxes->showWebBox(name);
}

bool MainWindow::isWebBoxOpen(const QString &name) const
{
    return m_webBoxes->isWebBoxOpen(name);
}

void MainWindow::closeWebBox(const QString &name)
{
    m_webBoxes->closeWebBoxesOf(name);
}

void MainWindow::createTreePopup()
{
    m_treePopup = new QMenu(this);
    m_treePopup->setObjectName(u"treepopup"_s);
    // The name is cleared after use, as on a double-click, so Open acts only on the node last
    // pressed.
    m_popupOpen = m_treePopup->addAction(tr("&Open"), this, [this] {
        if (!m_selectedListName.isEmpty())
            showWebBox(m_selectedListName);
        m_selectedListName.clear();
    });
    // The default action is drawn in bold in the popup.
    m_treePopup->setDefaultAction(m_popupOpen);
    m_popupRetrieveSingle = m_treePopup->addAction(tr("Retrieve &Single"), this, &MainWindow::retrieveSingle);
    m_treePopup->addSeparator();
    m_popupEdit = m_treePopup->addAction(tr("&Edit"), this, &MainWindow::editSelectedList);
    m_popupDelete = m_treePopup->addAction(tr("&Delete"), m_treeCommands, &TreeCommands::deleteUrlList);
    m_popupRename = m_treePopup->addAction(tr("&Rename"), m_treeCommands, &TreeCommands::rename);
    m_popupReset = m_treePopup->addAction(tr("Rese&t"), m_treeCommands, &TreeCommands::resetUrlList);
    m_treePopup->addSeparator();
    m_popupNewFolder = m_treePopup->addAction(tr("&New Folder"), m_treeCommands, &TreeCommands::newFolder);
    m_treePopup->addAction(tr("New &URL List"), this, [this] { openListEditor({}); });
    m_treePopup->addSeparator();
    m_dockedAction = m_treePopup->addAction(tr("Doc&ked"), this, &MainWindow::toggleDocked);
    m_dockedAction->setCheckable(true);
    m_dockedAction->setChecked(true);
    m_treePopup->addAction(tr("Toggle &View"), this, &MainWindow::toggleTreeView);

    // Keeps the Docked check right when the tree is dragged out or back by hand.
    connect(m_treeDock, &QDockWidget::topLevelChanged, this,
            [this](bool floating) { m_dockedAction->setChecked(!floating); });
    // The position arrives in viewport coordinates, so it is mapped from the viewport, not from
    // the tree.
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_treePopup->popup(m_tree->viewport()->mapToGlobal(pos)); });
}

void MainWindow::createStatusBar()
{
    // The first panel is fixed at 240 pixels; the second starts at 260 at least.
    const int widths[2] = {240, 260};
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(u"panel"_s + QString::number(i));
        // The counters of a run are longer than the second panel's 260 pixels in most fonts:
        // it takes the rest of the bar when there is room.
        if (i == 0)
            m_panels[i]->setFixedWidth(widths[i]);
        else
            m_panels[i]->setMinimumWidth(widths[i]);
        // The stretch factor is the index: 0 for the fixed first panel and 1 for the second, which
        // takes the spare room.
        statusBar()->addWidget(m_panels[i], i);
    }
    m_panels[0]->setText(qs(text::kIdle));

    // A permanent widget, so it sits at the right end of the bar; it stays hidden until a progress
    // report arrives.
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"progressbar"_s);
    m_progress->setTextVisible(true);
    m_progress->setMinimumWidth(220);
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress);
}

QString MainWindow::transferInfoText(const QString &info, const QString &time)
{
    // The server's line is English, as every protocol line; its counts are shown in the
    // interface's language.
    static const QRegularExpression counts(
        uR"(^Last Retrieval: \[Completed:(\d+)\] \[New/Modified:(\d+)\] \[Unchanged:(\d+)\] \[Errors:(\d+)\]$)"_s);
    const QRegularExpressionMatch match = counts.match(info);
    // Any other line is shown as sent, followed by the time.
    if (!match.hasMatch())
        return tr("%1 at %2").arg(info, time);
    // The four captured numbers keep their digits and are placed in the translated text with the
    // time.
    return tr("Last Retrieval: [Completed:%1] [New/Modified:%2] [Unchanged:%3] [Errors:%4] at %5")
        .arg(match.captured(1), match.captured(2), match.captured(3), match.captured(4), time);
}

void MainWindow::showProgress(const link::Progress &progress)
{
    // A run can queue more lists as it goes: the bar takes the latest total.
    m_progress->setRange(0, std::max(progress.queued, 1));
    m_progress->setValue(progress.done);
    const QString pages = tr("%1 of %2 pages").arg(progress.done).arg(progress.queued);
    const QString text = progress.listName.isEmpty() ? tr("Retrieving: %1").arg(pages)
                                                     : tr("Retrieving %1: %2").arg(progress.listName, pages);
    // Each % in the text is doubled before it becomes the bar's format, which treats % as the
    // start of a placeholder; the tip takes the text as is.
    m_progress->setFormat(QString(text).replace(u'%', u"%%"_s));
    m_progress->setToolTip(text);
    m_progress->show();
}

void MainWindow::clearProgress()
{
    m_progress->hide();
    // Resetting clears the value, so the next run does not start from the last one's place.
    m_progress->reset();
    m_progress->setFormat({});
    m_progress->setToolTip({});
}

void MainWindow::pageStatusChanged(const QString &name)
{
    // For a known list, the failing mark, an open WebBox window's found view and an editor showing
    // the same list (compared without regard to case) are all refreshed.
    if (!m_catalog.contains(name))
        return;
    m_listMarks->refreshFailing(name);
    if (WebBoxWindow *box = m_webBoxes->find(name))
        box->showFound();
    if (UrlListEditor *editor = listEditor();
        editor && QString::compare(editor->listName(), name, Qt::CaseInsensitive) == 0)
        editor->refreshStatus();
}

QString MainWindow::panelText(int panel) const
{
    return m_panels[panel]->text();
}

bool MainWindow::startUp()
{
    // The wait cursor stays for the whole start, including the server connection, and goes when
    // this returns.
    gui::WaitCursor wait;
    m_settings.load();
    m_settings.takeNewRetrievalsNotice();
    m_showHintsAction->setChecked(m_settings.settings().hints);
    // m_hintFilter is set only in the constructor, to the HintFilter made there, which this cast
    // relies on.
    static_cast<HintFilter *>(m_hintFilter)->enabled = m_settings.settings().hints;

    m_treeDock->show();
    rebuildShortcuts();
    m_navigation->show();
    m_editorOpen = false;
    // Clears any dispatcher state before the server is contacted.
    m_dispatcher.reset();

    // Only an unreadable tree index stops the start; a catalog that fails to load still returns
    // true.
    if (!loadTree(true)) {
        gui::Prompt::error(this, qs(text::kMustTerminate));
        return false;
    }
    // Lets pending paint and layout events run, so the tree is drawn before the server is
    // contacted.
    QCoreApplication::processEvents();

    setAborting(false);
    // Connected ends the start successfully; ServerMissing has its own message; NoAnswer, like any
    // other result, falls through to the no-answer message.
    switch (m_starter.connectOrStart()) {
    case ServerStarter::Result::Connected:
        return true;
    case ServerStarter::Result::ServerMissing:
        gui::Prompt::error(this, qs(text::kServerMissing));
        return false;
    case ServerStarter::Result::NoAnswer:
        break;
    }
    gui::Prompt::error(this, qs(text::kNoServerAnswer));
    return false;
}

bool MainWindow::loadTree(bool reload)
{
    if (reload) {
        m_tree->clear();
        // A damaged count loads no tree either; nothing is written, so the file stays.
        if (!m_catalog.load())
            return true;
        // Makes the data folder if it is absent; an existing one is left as it is.
        QDir().mkdir(paths::dataDir());
        // With no index file, the tree stays empty and is given a root below.
        if (QFileInfo::exists(paths::treeIndexFile())) {
            const TreeRead read = m_catalog.readIndex();
            if (!read.ok) {
                // The reason goes only to the log; the caller shows the termination message.
                qWarning("pagewarden: %s", qPrintable(read.error));
                return false;
            }
            m_tree->setTreeItems(read.items);
        }
    }
    // The steps from here also run for a tree rearranged by a drop, where nothing is reread.
    m_tree->refreshImages();
    rebuildWebBoxesMenu();
    // With no root (no index, or an index without one), a root is added and the index written at
    // once.
    if (!m_tree->root()) {
        m_tree->addRoot();
        saveTreeIndex();
    }
    m_webBoxesMenu->setEnabled(!m_webBoxesMenu->isEmpty());
    m_listMarks->setFailingAfterRuns(m_settings.settings().failingAfterRuns);
    // Uses the threshold just set, so each failing mark is judged by the current setting.
    m_listMarks->refreshAll();
    return true;
}

bool MainWindow::saveTreeIndex()
{
    return m_catalog.writeIndex(m_tree->treeItems());
}

void MainWindow::saveTree()
{
    m_catalog.save();
}

ListContext MainWindow::listContext()
{
    // The context holds references to this window's members; its reload callback rereads the whole
    // tree from files.
    return {this, m_settings, m_fetch, m_catalog, *m_tree, [this] { loadTree(true); }};
}

void MainWindow::rebuildWebBoxesMenu()
{
    // clear deletes the actions the menu owns, together with their connections.
    m_webBoxesMenu->clear();
    // The WebBox windows come with their own part of the client: until something opens
    // them, their entries are shown disabled.
    const bool canOpen = isSignalConnected(QMetaMethod::fromSignal(&MainWindow::webBoxRequested));
    // A std::function, so that the lambda can call itself for folders inside folders.
    const std::function<void(QTreeWidgetItem *, QMenu *)> addEntry = [&](QTreeWidgetItem *node, QMenu *menu) {
        const QString caption = node->text(0);
        if (m_tree->isUrlList(node)) {
            // The tree node gets the matching icon too, as a side effect of building the menu.
            node->setIcon(0, UrlTree::imageIcon(UrlTree::UrlListImage));
            QAction *open = menu->addAction(node->icon(0), caption);
            open->setEnabled(canOpen);
            // The caption is captured by value, since the node may be gone by the time the entry
            // is chosen.
            connect(open, &QAction::triggered, this, [this, caption] { Q_EMIT webBoxRequested(caption); });
            return;
        }
        node->setIcon(0, UrlTree::imageIcon(UrlTree::FolderImage));
        // An empty folder becomes a plain entry with no submenu and no action.
        if (node->childCount() == 0) {
            menu->addAction(node->icon(0), caption);
            return;
        }
        QMenu *sub = menu->addMenu(node->icon(0), caption);
        for (int i = 0; i < node->childCount(); ++i)
            addEntry(node->child(i), sub);
    };
    // The root itself is never listed; its children form the menu's first level.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = m_tree->topLevelItem(i);
        if (!m_tree->isRoot(top)) {
            // A later line at depth 0 in a hand-edited index: listed like the root's children.
            addEntry(top, m_webBoxesMenu);
            continue;
        }
        for (int j = 0; j < top->childCount(); ++j)
            addEntry(top->child(j), m_webBoxesMenu);
    }
    m_webBoxesMenu->setEnabled(!m_webBoxesMenu->isEmpty());
}

void MainWindow::retrieveAllLists()
{
    // When the link is closed, one connection attempt is made; the error appears only if that
    // fails too.
    if (!m_link.isOpen() && !m_link.connectOnce()) {
        gui::Prompt::error(this, qs(text::kServerNotAvailable));
        return;
    }
    m_link.send(QString::fromLatin1(link::kGetAll));
}

void MainWindow::retrieveSingle()
{
    // Nothing happens unless a press has set a name.
    if (m_selectedListName.isEmpty())
        return;
    if (!m_link.isOpen() && !m_link.connectOnce()) {
        gui::Prompt::error(this, qs(text::kServerNotAvailable));
        return;
    }
    m_link.send(link::retrieveLine(m_selectedListName));
}

void MainWindow::notifyServer(const QString &line)
{
    m_link.sendConnectingOnce(line);
}

void MainWindow::setTransferActive(bool active)
{
    // When a transfer ends, the progress bar is also hidden and reset.
    m_panels[0]->setText(qs(active ? text::kTransferActive : text::kIdle));
    if (!active)
        clearProgress();
}

void MainWindow::setAborting(bool aborting)
{
    // While the server aborts a run, both Retrieve All commands are off; onNodePressed also turns
    // Retrieve Single off then.
    m_retrieveAllAction->setEnabled(!aborting);
    m_retrieveAllButton->setEnabled(!aborting);
}

void MainWindow::setIdle()
{
    m_dispatcher.setIdle();
    setAborting(false);
    m_panels[0]->setText(qs(text::kIdle));
    clearProgress();
}

void MainWindow::applyReport(const link::ReportUpdate &update)
{
    // Report updates are dropped unless the reports target exists and is showing; one it fails to
    // apply brings a transaction error notice.
    if (!m_reportTarget || !m_reportTarget->isShowing())
        return;
    if (!m_reportTarget->processReportUpdate(update))
        gui::Prompt::information(this, qs(text::kTransactionError));
}

void MainWindow::applyEdit(const link::EditUpdate &update)
{
    // Edit updates reach the editor only while one is open and registered as the target.
    if (!m_editorOpen || !m_editTarget)
        return;
    if (!m_editTarget->processEditUpdate(update))
        gui::Prompt::information(this, qs(text::kTransactionError));
}

void MainWindow::onNodePressed(QTreeWidgetItem *node)
{
    // Cleared first, so a press on a folder or on empty space leaves no name behind.
    m_selectedListName.clear();
    const bool isList = m_tree->isUrlList(node);
    const bool isRoot = m_tree->isRoot(node);
    // node may be null for a press on empty space; then it counts as neither a folder nor a list.
    const bool isFolder = node && !isList && !isRoot;
    // A command still in m_notBuilt stays off whatever the node is.
    const auto enable = [this](QAction *action, bool on) { action->setEnabled(on && !m_notBuilt.contains(action)); };
    enable(m_popupOpen, isList);
    enable(m_popupRetrieveSingle, isList && !m_dispatcher.aborting());
    enable(m_popupEdit, isList);
    enable(m_popupDelete, isList || isFolder);
    enable(m_popupRename, isList || isFolder);
    enable(m_popupReset, isList);
    // With no node, New Folder keeps the state it had.
    if (node)
        enable(m_popupNewFolder, !isList);
    // The root's text is kept too; the double-click handler refuses it.
    if (isList || isRoot)
        m_selectedListName = node->text(0);
}

void MainWindow::openWebDefault()
{
    // fromUserInput turns a bare host name into an http URL.
    openInBrowser(this, QUrl::fromUserInput(m_settings.settings().defaultUrl));
}

void MainWindow::openHomePage()
{
    if (!gui::UrlOpener::open(QUrl(qs(text::kHomePage))))
        gui::Prompt::error(this, qs(text::kBrowserError));
}

void MainWindow::toggleTreeView()
{
    m_treeDock->setVisible(!m_treeDock->isVisible());
}

void MainWindow::toggleDocked()
{
    if (!m_treeDock->isFloating()) {
        m_treeDock->setFloating(true);
    } else {
        m_treeDock->setFloating(false);
        // Re-added to the left area, whichever side it was docked on before.
        addDockWidget(Qt::LeftDockWidgetArea, m_treeDock);
    }
    // Reads the real state back, so the check matches even if the change did not take effect.
    m_dockedAction->setChecked(!m_treeDock->isFloating());
}

void MainWindow::minimizeAll()
{
    // Two passes: minimising one child can restore or reorder another.
    for (int pass = 0; pass < 2; ++pass) {
        for (QMdiSubWindow *child : m_mdi->subWindowList())
            child->showMinimized();
    }
}

void MainWindow::setHints(bool on)
{
    m_showHintsAction->setChecked(on);
    // The new state is saved to the settings as well.
    static_cast<HintFilter *>(m_hintFilter)->enabled = on;
    m_settings.setHints(on);
}

void MainWindow::rebuildWindowMenu()
{
    m_windowMenu->clear();
    m_windowMenu->addAction(tr("&Tile"), m_mdi, &QMdiArea::tileSubWindows);
    m_windowMenu->addAction(tr("&Cascade"), m_mdi, &QMdiArea::cascadeSubWindows);
    m_windowMenu->addAction(tr("&Minimize All"), this, &MainWindow::minimizeAll);
    const QList<QMdiSubWindow *> children = m_mdi->subWindowList();
    if (!children.isEmpty())
        m_windowMenu->addSeparator();
    int number = 1;
    for (QMdiSubWindow *child : children) {
        // Children 1 to 9 get a mnemonic on their number; from 10 the number is plain, since a
        // two-digit mnemonic cannot be typed.
        const QString caption = number < 10 ? u"&%1 %2"_s.arg(number).arg(child->windowTitle())
                                            : u"%1 %2"_s.arg(number).arg(child->windowTitle());
        QAction *action = m_windowMenu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(child == m_mdi->activeSubWindow());
        // The child is the connection's context, so the connection ends when that child window is
        // destroyed.
        connect(action, &QAction::triggered, child, [this, child] { m_mdi->setActiveSubWindow(child); });
        ++number;
    }
}

UrlListEditor *MainWindow::openListEditor(const QString &name)
{
    // Only one editor exists at a time: an open one is raised and returned, and name is then
    // ignored.
    if (m_editor) {
        m_editor->raise();
        m_editor->activateWindow();
        return m_editor;
    }
    m_editor = new UrlListEditor(listContext());
    connect(m_editor, &UrlListEditor::closed, this, &MainWindow::editorClosed);
    m_editorOpen = true;
    // From here on, edit updates from the server go to this editor.
    m_editTarget = m_editor;
    if (name.isEmpty())
        m_editor->showNewList();
    else
        m_editor->showList(m_catalog.storedName(name));
    return m_editor;
}

UrlListEditor *MainWindow::listEditor() const
{
    return m_editor;
}

void MainWindow::editSelectedList()
{
    const QTreeWidgetItem *node = m_tree->currentItem();
    // No selection at all is an error; a selected folder or root only gets an information notice.
    if (!node) {
        gui::Prompt::error(this, tr("You must first select a URL List to edit."));
        return;
    }
    if (!m_tree->isUrlList(node)) {
        gui::Prompt::information(this, tr("You must first select a URL List to edit."));
        return;
    }
    openListEditor(node->text(0));
}

void MainWindow::editorClosed(UrlListEditor *editor)
{
    // Only the editor registered as the target clears it; a close from any other editor changes
    // nothing.
    if (m_editTarget == editor) {
        m_editTarget = nullptr;
        m_editorOpen = false;
    }
}

void MainWindow::recordOpenWindows()
{
    QList<QByteArray> captions;
    for (QMdiSubWindow *child : m_mdi->subWindowList()) {
        // A WebBox window's title carries its unread count; the record is its plain name.
        // A page's window is recorded in English, as the next start reads it.
        const auto *webBox = qobject_cast<const WebBoxWindow *>(child->widget());
        const auto *viewer = qobject_cast<const PageViewer *>(child->widget());
        const QString caption = webBox                                           ? webBox->plainCaption()
                                : viewer && !viewer->windowListCaption.isEmpty() ? viewer->windowListCaption
                                                                                 : child->windowTitle();
        // Titles are written as UTF-8, one per line, joined with CR LF.
        captions.append(caption.toUtf8());
    }
    QString error;
    // An atomic write, so an interrupted one leaves the previous list; a failure is only logged
    // and does not stop the close.
    if (!writeFileAtomic(paths::windowListFile(), joinCrLf(captions), &error))
        qWarning("pagewarden: the window list cannot be written: %s", qPrintable(error));
}

void MainWindow::restoreFromMinimized()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void MainWindow::showWebBoxOnRequest(const QString &name)
{
    restoreFromMinimized();
    // An unknown name only brings the main window forward.
    if (m_catalog.contains(name))
        m_webBoxes->showWebBox(m_catalog.storedName(name));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The saved layout and the reopened windows are applied on the first show only.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    auto store = paths::openSettings();
    restoreState(store->value(u"Toolbars/State"_s).toByteArray());
    // Never closable: a state saved while it was hidden (as an older version allowed)
    // must not hide it for good.
    m_navigation->show();
    m_treeDock->show();
    m_dockedAction->setChecked(!m_treeDock->isFloating());
    // Reopens the windows recorded when the client last closed.
    m_webBoxes->reopenWindows();
    // Delayed so that any dialog opens over a window already on screen.
    QTimer::singleShot(100, this, &MainWindow::afterFirstShow);
}

void MainWindow::afterFirstShow()
{
    if (!m_settings.showFirst())
        showGettingStarted();
    if (m_settings.newRetrievalsNotice())
        gui::Prompt::information(this, qs(text::kNewRetrievals));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Recorded before the children close, while they are still in the area.
    recordOpenWindows();
    // Each WebBox window saves its read marks and purges as it closes.
    m_mdi->closeAllSubWindows();
    {
        auto store = paths::openSettings();
        // The store lives only in this block, which ends right after the toolbar state is written.
        store->setValue(u"Toolbars/State"_s, saveState());
    }
    saveWindowGeometry(this, u"Main"_s);
    // It goes with the main window; closed, it keeps its place for the next start.
    if (m_tutorialWindow->isVisible())
        m_tutorialWindow->close();
    // The server is told the client is leaving before the link is dropped.
    if (m_link.isOpen()) {
        m_link.send(QString::fromLatin1(link::kClientClose));
        m_link.disconnectFromServer();
    }
    event->accept();
}

// --- Setup, reports and log windows ---------------------------------------------------

void MainWindow::createSetupWindows()
{
    // The dial-up page lists the system's phone book; tests put their own in its place.
    m_settings.setPhoneBook(std::make_shared<NmDialUp>());

    // The setup dialog is given the catalog's list names.
    m_setupDialog = new SetupDialog(m_settings, m_catalog.names(), this);
    m_reportsWindow = new ReportsWindow(m_settings, m_setupDialog->printSetup(), this);
    m_actionLogWindow = new ActionLogWindow(this);
    // From now on, report updates are applied to this window.
    setReportTarget(m_reportsWindow);

    // A saved setup makes the server reload its settings.
    connect(m_setupDialog, &SetupDialog::saved, this,
            [this] { notifyServer(QString::fromLatin1(link::kRefreshSetup)); });
    // The failing threshold may have changed: OK and Cancel both save, then reload.
    connect(m_setupDialog, &QDialog::finished, this, [this] {
        m_listMarks->setFailingAfterRuns(m_settings.settings().failingAfterRuns);
        for (const QString &name : m_catalog.names())
            m_listMarks->refreshFailing(name);
    });
    connect(m_setupDialog, &SetupDialog::settingsLoaded, this, &MainWindow::rebuildShortcuts);

    // The commands were made before their windows existed.
    const auto enable = [this](QAction *action, auto slot) {
        // A command that is not found is skipped.
        if (!action)
            return;
        m_notBuilt.remove(action);
        action->setEnabled(true);
        // Connected only here, because these windows did not exist when the commands were made.
        connect(action, &QAction::triggered, this, slot);
    };
    const auto showSetup = [this] { m_setupDialog->showSetup(); };
    const auto showReports = [this] { m_reportsWindow->showReports(); };
    enable(findChild<QAction *>(u"setupitem"_s), showSetup);
    enable(findChild<QAction *>(u"setupbtn"_s), showSetup);
    enable(findChild<QAction *>(u"reportsitem"_s), showReports);
    enable(findChild<QAction *>(u"reportsbtn"_s), showReports);
    enable(findChild<QAction *>(u"errorlogitem"_s), [this] { showErrorLog(); });
}

void MainWindow::showErrorLog()
{
    ActionLogRows::Load loaded = ActionLogRows::Load::Ok;
    QString error;
    {
        gui::WaitCursor wait;
        // The first panel shows a loading notice during the read and then gets back its earlier
        // text.
        const QString remembered = m_panels[0]->text();
        m_panels[0]->setText(qs(text::kLoadingLogs));
        loaded = m_actionLogWindow->loadActionLog(&error);
        m_panels[0]->setText(remembered);
    }
    if (loaded == ActionLogRows::Load::Failed) {
        qWarning("pagewarden: the log cannot be read: %s", qPrintable(error));
        gui::Prompt::error(this, qs(text::kLogAccessError));
        return;
    }
    // An empty log gets a notice instead of an empty window.
    if (m_actionLogWindow->entryCount() > 0)
        m_actionLogWindow->showLog();
    else
        gui::Prompt::information(this, qs(text::kNoLogEntries));
}

} // namespace pw::client

namespace pw::client {

// --- Tutorial, Getting Started, About and the Web Shortcuts strip ----------------------

void MainWindow::createWizardWindows()
{
    // Made once; closeEvent closes it if it is visible.
    m_tutorialWindow = new TutorialWindow(this);

    m_shortcutTabs = new ShortcutTabs(m_shortcutsBar);
    m_shortcutsBar->addWidget(m_shortcutTabs);
    connect(m_shortcutTabs, &ShortcutTabs::shortcutClicked, this, &MainWindow::openShortcut);
    connect(m_shortcutTabs, &ShortcutTabs::modifyRequested, this, [this] {
        m_setupDialog->showSetup();
        // Modify opens the setup dialog at its shortcuts page.
        m_setupDialog->showPage(u"shortcutspage"_s);
    });

    // Each name is paired with the member slot that its command gets.
    const std::pair<QString, void (MainWindow::*)()> commands[] = {
        {u"tutorialitem"_s, &MainWindow::showTutorial},
        {u"gettingstarteditem"_s, &MainWindow::showGettingStarted},
        {u"aboutitem"_s, &MainWindow::showAbout},
    };
    for (const auto &[name, slot] : commands) {
        QAction *action = findChild<QAction *>(name);
        // A command that is not found is skipped; one that is found is enabled, dropped from
        // m_notBuilt and connected.
        if (!action)
            continue;
        m_notBuilt.remove(action);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    }
}

void MainWindow::showTutorial()
{
    m_tutorialWindow->showTutorial();
}

void MainWindow::showGettingStarted()
{
    // A new dialog each time, owned by this window.
    auto *window = new GettingStartedDialog(listContext(), this);
    connect(window, &GettingStartedDialog::tutorialRequested, this, &MainWindow::showTutorial);
    connect(window, &GettingStartedDialog::firstPageRequested, this, [this] {
        UrlListEditor *editor = openListEditor({});
        if (!editor)
            return;
        // The step promises to watch the page: its first retrieval is not left for the
        // newcomer to find, the WebBox has the page at once.
        connect(editor, &UrlListEditor::listCreated, this, [this](const QString &name) {
            // A connection is tried once; if it fails, the retrieval request is not sent.
            if (m_link.isOpen() || m_link.connectOnce())
                m_link.send(link::retrieveLine(name));
        });
        editor->addUrl();
    });
    connect(window, &GettingStartedDialog::setupRequested, m_setupDialog, &SetupDialog::showSetup);
    // The check box starts from the saved setting.
    window->showAgain()->setChecked(m_settings.showFirst());
    window->open();
}

void MainWindow::showAbout()
{
    auto *box = new AboutDialog(this);
    box->open();
}

void MainWindow::rebuildShortcuts()
{
    const Settings &s = m_settings.settings();
    m_shortcutTabs->rebuild(s.urlShortcuts);
    // The strip shows only when the setting allows it and there is at least one shortcut.
    const bool show = s.shortcutsShown && !s.urlShortcuts.isEmpty();
    m_shortcutTabs->setVisible(show);
    m_shortcutsBar->setVisible(show);
}

void MainWindow::openShortcut(const QString &url)
{
    bool opened = false;
    {
        // The wait cursor covers only the launch and is gone before any error box appears.
        gui::WaitCursor wait;
        opened = gui::UrlOpener::open(QUrl::fromUserInput(url));
    }
    if (!opened)
        gui::Prompt::error(this, qs(text::kBrowserError));
}

} // namespace pw::client
