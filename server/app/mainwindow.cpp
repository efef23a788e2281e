/*
 * Builds the server's fixed-size window: one caption per retrieval slot, five run counters, two
 * status panels and a bottom toolbar of commands, plus a tray icon and menu when the platform has
 * a system tray. Engine and dialer signals drive the panels, the enabled state of actions and the
 * wait cursor directly. Slot captions and counters are instead pulled from the engine by
 * refreshRunView on a 100 ms timer that runs only while the window is in sight. Closing goes
 * through closeEvent, which ignores the event and asks requestClose; only shutdownAndQuit sets
 * m_exiting, so that the next close event is accepted.
 */
#include "mainwindow.h"

#include "closeprompt.h"
#include "gui/helpwindow.h"
#include "gui/prompt.h"
#include "gui/singleinstance.h"
#include "queuewindow.h"

#include "store/paths.h"
#include "store/settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace pw::server {

MainWindow::MainWindow(ServerCore &core, QWidget *parent)
    : QMainWindow(parent)
    , m_core(core)
{
    setObjectName(u"serverwindow"_s);
    setWindowTitle(tr("Pagewarden Server"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    auto *central = new QWidget(this);
    auto *grid = new QGridLayout(central);
    // Row i holds slot i+1, since the engine numbers slots from 1. The caption spans nine columns,
    // so column 9, the only stretched one, takes the spare width.
    for (int i = 0; i < kSlotCount; ++i) {
        grid->addWidget(new QLabel(tr("Retrieve %1:").arg(i + 1), central), i, 0);
        m_slotLabels[i] = new QLabel(core.engine().slotCaption(i + 1), central);
        m_slotLabels[i]->setObjectName(u"slot%1"_s.arg(i + 1));
        m_slotLabels[i]->setStyleSheet(u"color: #00007f;"_s);
        grid->addWidget(m_slotLabels[i], i, 1, 1, 9);
    }
    // Names and captions pair by index with the engine's counter order used in refreshRunView:
    // completed, modified, unchanged, errors, queue.
    const char *counterNames[5] = {"dispretr", "dispmod", "dispnchg", "disperr", "dispqueue"};
    const QString counterCaptions[5] = {tr("Completed:"), tr("New/Modified:"), tr("Unchanged:"), tr("Errors:"),
                                        tr("Queue:")};
    auto *counters = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        counters->addWidget(new QLabel(counterCaptions[i], central));
        m_counters[i] = new QLabel(tr("0"), central);
        m_counters[i]->setObjectName(QString::fromLatin1(counterNames[i]));
        counters->addWidget(m_counters[i]);
        counters->addSpacing(12);
    }
    counters->addStretch();
    // The counter row sits below the last slot row and spans all ten grid columns.
    grid->addLayout(counters, kSlotCount, 0, 1, 10);
    grid->setColumnStretch(9, 1);
    setCentralWidget(central);

    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(u"statusPanel%1"_s.arg(i));
        // Stretch 1 against 2 gives the second panel, which also carries dial-up progress, two
        // thirds of the bar's spare width.
        statusBar()->addWidget(m_panels[i], i == 0 ? 1 : 2);
    }
    m_panels[0]->setText(tr("Pagewarden Idle."));
    statusBar()->setSizeGripEnabled(false);

    auto *toolbar = new QToolBar(tr("Commands"), this);
    toolbar->setObjectName(u"toolbar"_s);
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::BottomToolBarArea, toolbar);
    toolbar->addAction(tr("Client"), this, &MainWindow::activateClient)->setObjectName(u"clientbtn"_s);
    m_queueAction = toolbar->addAction(tr("Queue"), this, &MainWindow::showQueue);
    m_queueAction->setObjectName(u"queuebtn"_s);
    m_abortAction = toolbar->addAction(tr("Abort"), this, &MainWindow::abort);
    m_abortAction->setObjectName(u"abortbtn"_s);
    // Close calls close(), so it takes the same closeEvent path as the title bar button.
    toolbar->addAction(tr("Close"), this, [this] { close(); })->setObjectName(u"closebtn"_s);
    toolbar->addAction(tr("Minimize"), this, &MainWindow::minimizeToTray)->setObjectName(u"minimizebtn"_s);
    // Topic 1064 is this window's help; the queue window asks for its own through helpRequested.
    toolbar->addAction(tr("Help"), this, [this] { showHelp(1064); })->setObjectName(u"helpbtn"_s);

    setFixedSize(600, 380);

    RunEngine &engine = core.engine();
    // Slot captions and counters change many times a second during a run. Laying out their
    // texts is most of what a label costs: a window out of sight updates nothing, and one
    // in sight catches up at most ten times a second.
    m_refreshTimer.setInterval(100);
    connect(&m_refreshTimer, &QTimer::timeout, this, &MainWindow::refreshRunView);
    // These signals only start the timer, and the labels change in refreshRunView, so a burst of
    // engine changes costs at most one update per 100 ms.
    connect(&engine, &RunEngine::countersChanged, this, &MainWindow::scheduleRefresh);
    connect(&engine, &RunEngine::transferActiveChanged, this, &MainWindow::scheduleRefresh);
    // panel indexes m_panels directly, so it must be 0 or 1.
    connect(&engine, &RunEngine::statusPanelChanged, this,
            [this](int panel, const QString &text) { m_panels[panel]->setText(text); });
    // The Queue command is enabled only while the engine accepts work.
    connect(&engine, &RunEngine::acceptingWorkChanged, m_queueAction, &QAction::setEnabled);
    // Abort also stops a report mailing, while no other work is accepted.
    connect(&engine, &RunEngine::abortAvailableChanged, m_abortAction, &QAction::setEnabled);
    // Override cursors stack; restoring only when one is set means a false with no override in
    // place does nothing.
    connect(&engine, &RunEngine::busyChanged, this, [this](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });

    // Dial-up progress goes to the second panel; the cursor shows while a line is dialled,
    // and the window stays usable, Abort included.
    Dialer &dialer = core.dialer();
    connect(&dialer, &Dialer::statusChanged, this, [this](const QString &text) { m_panels[1]->setText(text); });
    connect(&dialer, &Dialer::busyCursorChanged, this, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });

    // Created once and kept hidden; showQueue fills and shows it on demand.
    m_queue = new QueueWindow(engine, this);
    connect(m_queue, &QueueWindow::helpRequested, this, &MainWindow::showHelp);

    // Without a system tray m_tray stays null, and present, minimizeToTray and changeEvent then
    // fall back to a minimised window.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(windowIcon(), this);
        m_tray->setToolTip(tr("Pagewarden Server"));
        auto *menu = new QMenu(this);
        QAction *restoreAction = menu->addAction(tr("&Restore"), this, &MainWindow::restore);
        menu->setDefaultAction(restoreAction);
        menu->addAction(tr("&Activate Client"), this, &MainWindow::activateClient);
        menu->addSeparator();
        menu->addAction(tr("&Close Server"), this, [this] { close(); });
        m_tray->setContextMenu(menu);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a double click restores; a single click leaves the window where it is.
            if (reason == QSystemTrayIcon::DoubleClick)
                restore();
        });
        // Clicking a balloon from showNewsBalloon opens the client.
        connect(m_tray, &QSystemTrayIcon::messageClicked, this, &MainWindow::activateClient);
        // The engine's hint replaces the fixed tool tip set above whenever it changes.
        connect(&engine, &RunEngine::trayHintChanged, m_tray, &QSystemTrayIcon::setToolTip);
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::present(bool minimized)
{
    // The window is centred on the primary screen's usable area before anything is shown, so a
    // later restore brings it up there.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // With showTrayIcon set the server starts as a tray icon only, and the window stays hidden
    // until restore.
    const bool hidden = m_core.engine().settings().showTrayIcon;
    if (m_tray && hidden) {
        m_tray->show();
        return;
    }
    if (m_tray)
        m_tray->hide();
    if (!m_tray || minimized) {
        // Without a tray the window is the only way back: show it minimised. The client
        // starts the server minimised too.
        showMinimized();
        return;
    }
    // With a tray and no request to start minimised, the window is restored after one second
    // rather than at once.
    QTimer::singleShot(1000, this, [this] { restore(); });
}

void MainWindow::restore()
{
    // showNormal undoes both hide() and a minimised state; raise and activateWindow then bring the
    // window to the front with focus.
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::minimizeToTray()
{
    if (m_tray) {
        // Once hidden, the window is out of sight, so refreshRunView stops the timer at its next
        // tick.
        hide();
        m_tray->show();
    } else {
        showMinimized();
    }
}

void MainWindow::showHelp(int topic)
{
    // m_help is a QPointer, so a help window that was deleted is created again here instead of
    // being used.
    if (!m_help)
        m_help = new gui::HelpWindow(this);
    m_help->showTopic(topic);
}

void MainWindow::activateClient()
{
    activateClientWith(QString());
}

void MainWindow::activateClientWith(const QString &webBox)
{
    // A connected client is already running, so it is asked to come forward through the
    // single-instance channel, with the WebBox passed along, instead of a second copy being
    // started.
    if (m_core.link().isConnected()) {
        if (!gui::SingleInstance::sendRestore(u"pagewarden"_s, webBox))
            gui::Prompt::error(this, tr("Pagewarden Client could not be activated."));
        return;
    }
    const QString client = paths::programDir() + u"pagewarden"_s;
    // An empty webBox starts the client with no arguments; otherwise it gets --webbox followed by
    // the name.
    const QStringList arguments = webBox.isEmpty() ? QStringList() : QStringList{u"--webbox"_s, webBox};
    // A missing file and a failed start both give the same re-install message.
    if (!QFile::exists(client) || !QProcess::startDetached(client, arguments)) {
        gui::Prompt::error(this, tr("The Pagewarden Client could not be found. Please re-install."));
    }
}

void MainWindow::showQueue()
{
    // fill tells the user itself when the queue is empty and returns false, so an empty window is
    // never shown.
    if (m_queue->fill())
        m_queue->show();
}

void MainWindow::abort()
{
    // The core's abort returns false when there was nothing to stop.
    if (!m_core.abort())
        gui::Prompt::information(this, tr("No transfers are currently active."));
}

bool MainWindow::requestClose()
{
    // Connected clients block closing outright, before any prompt appears.
    if (m_core.link().isConnected()) {
        gui::Prompt::error(this, tr("You cannot close the Server while Pagewarden clients are connected."));
        return false;
    }
    // With TrayClose off, closing ends the server without asking.
    if (!m_core.engine().settings().minimizeToTray)
        return true;
    RunEngine &engine = m_core.engine();
    // The prompt calls engine.transferActive through this callback for its run line; exec runs to
    // completion within this call, so the captured engine is still in place.
    ClosePrompt prompt(
        true, [&engine] { return engine.transferActive(); }, this);
    connect(&prompt, &ClosePrompt::helpRequested, this, &MainWindow::showHelp);
    prompt.exec();
    // Every answer records the check box: "TrayClose" is the opposite of it.
    Settings settings = engine.settings();
    settings.minimizeToTray = prompt.placeInTray();
    engine.setSettings(settings);
    {
        // The new value goes to the engine's live settings and to the stored Defaults group; the
        // store handle is released at the closing brace, before the window is hidden or minimised.
        auto store = paths::openSettings();
        store->beginGroup(u"Defaults"_s);
        settings::writeFlag(*store, settings::kTrayClose, settings.minimizeToTray);
        store->endGroup();
    }
    switch (prompt.choice()) {
    case ClosePrompt::Choice::Exit:
        // Hidden first, so the window disappears while shutdownAndQuit runs.
        hide();
        return true;
    case ClosePrompt::Choice::Tray:
        minimizeToTray();
        // Tray keeps the server running, so the close is refused.
        return false;
    case ClosePrompt::Choice::Cancel:
        break;
    }
    return false;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Only shutdownAndQuit sets this, so any close event raised while quitting passes straight
    // through.
    if (m_exiting) {
        event->accept();
        return;
    }
    // Ignored by default: the window stays unless requestClose agrees, and the quit then comes
    // from shutdownAndQuit, not from this event.
    event->ignore();
    if (requestClose())
        shutdownAndQuit();
}

void MainWindow::shutdownAndQuit()
{
    // Set before quitting, so a close event raised while the application ends is accepted without
    // a second prompt.
    m_exiting = true;
    if (m_tray)
        m_tray->hide();
    // The engine shuts down before the event loop is told to quit.
    m_core.engine().shutdown();
    QApplication::quit();
}

bool MainWindow::inSight() const
{
    return isVisible() && !isMinimized();
}

void MainWindow::scheduleRefresh()
{
    // A window out of sight never starts the timer; showEvent and changeEvent catch up when it
    // comes back.
    if (inSight() && !m_refreshTimer.isActive())
        m_refreshTimer.start();
}

void MainWindow::refreshRunView()
{
    // The window left sight between ticks, so the timer stops until showEvent or changeEvent
    // starts it again.
    if (!inSight()) {
        m_refreshTimer.stop();
        return;
    }
    const RunEngine &engine = m_core.engine();
    // Only changed text is set, so labels whose value stayed the same are not laid out again.
    const auto setText = [](QLabel *label, const QString &text) {
        if (label->text() != text)
            label->setText(text);
    };
    for (int i = 0; i < kSlotCount; ++i)
        setText(m_slotLabels[i], engine.slotCaption(i + 1));
    const Counters c = engine.counters();
    // Same order as counterNames in the constructor.
    const int values[5] = {c.completed, c.modified, c.unchanged, c.errors, c.queue};
    for (int i = 0; i < 5; ++i)
        setText(m_counters[i], QString::number(values[i]));
    // While a run goes on its slots keep moving; after it, one last look is enough.
    if (!engine.transferActive())
        m_refreshTimer.stop();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The labels are brought up to date at once instead of up to 100 ms later. The timer then
    // starts, and its first tick stops it again when no transfer is active.
    refreshRunView();
    scheduleRefresh();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Coming back from minimised is a state change that puts the window back in sight after its
    // labels went without updates.
    if (event->type() == QEvent::WindowStateChange && inSight()) {
        refreshRunView();
        scheduleRefresh();
    }
    // Minimising hides the window; the tray icon brings it back.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray) {
        // Deferred to the next pass of the event loop, so the hide happens after Qt has finished
        // handling the state change.
        QTimer::singleShot(0, this, [this] {
            hide();
            m_tray->show();
        });
    }
}

void MainWindow::showNewsBalloon(const QString &summary)
{
    // A balloon needs a visible tray icon; while the window is shown instead of the icon, nothing
    // appears.
    if (m_tray && m_tray->isVisible())
        m_tray->showMessage(u"Pagewarden"_s, summary);
}

} // namespace pw::server
