/*
 * Implements the graphic-free browser window: an HtmlView in the centre, a fixed toolbar, and a
 * status label that shows where the covered link points. Links clicked in the view go through
 * resolveClick against the address set by setPageUrl, and then do nothing, give a message or open
 * in the system browser. The zoom actions keep a net step count so that reset can undo them, and
 * closing emits closed so the owner can free its slot before the window deletes itself.
 */
#include "pageviewer.h"

#include "client/app/common/browseropen.h"
#include "client/app/common/htmlview.h"
#include "client/app/main/toolbaricons.h"

#include "client/core/clientmessages.h"

#include "gui/helpwindow.h"
#include "gui/printing.h"
#include "gui/prompt.h"
#include "gui/urlopener.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace pw::client {

PageViewer::PageViewer(QWidget *parent)
    : QMainWindow(parent)
    , m_view(new HtmlView(this))
    , m_status(new QLabel(this))
{
    setObjectName(u"viewer"_s);
    setWindowTitle(tr("Loading..."));
    // Deleted when closed; the owner learns of it through the closed signal sent from closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(494, 399);
    setCentralWidget(m_view);

    QStyle *style = QApplication::style();
    QToolBar *bar = addToolBar(tr("Graphic-Free Browser"));
    bar->setObjectName(u"viewerbar"_s);
    bar->setMovable(false);
    bar->setFloatable(false);
    // Hiding the toggle action keeps the toolbar from being hidden through its context menu, just
    // as it cannot be moved or floated.
    bar->toggleViewAction()->setVisible(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->addAction(newBrowserIcon(), tr("New Browser"), this, &PageViewer::openInNewViewer)
        ->setObjectName(u"newbrowserbtn"_s);
    bar->addAction(style->standardIcon(QStyle::SP_BrowserReload), tr("Active Browser"), this,
                   &PageViewer::openInActiveViewer)
        ->setObjectName(u"activebrowserbtn"_s);
    bar->addAction(style->standardIcon(QStyle::SP_FileDialogDetailedView), tr("Print"), this,
                   &PageViewer::printFromToolbar)
        ->setObjectName(u"printbtn"_s);
    bar->addAction(style->standardIcon(QStyle::SP_DialogCloseButton), tr("Close"), this, &PageViewer::closeWindow)
        ->setObjectName(u"closebtn"_s);
    bar->addAction(style->standardIcon(QStyle::SP_DialogHelpButton), tr("Help"), this,
                   [this] {
                       // Each Help click opens its own help window, which is deleted when closed.
                       auto *window = new gui::HelpWindow(this);
                       window->setAttribute(Qt::WA_DeleteOnClose);
                       window->showTopic(1058);
                   })
        ->setObjectName(u"helpbtn"_s);

    m_status->setObjectName(u"statuspanel"_s);
    statusBar()->addWidget(m_status, 1);
    // The status label takes all the stretch of the status bar.
    statusBar()->setSizeGripEnabled(false);

    connect(m_view, &HtmlView::linkClicked, this, &PageViewer::openLink);
    connect(m_view, &HtmlView::linkCovered, this, &PageViewer::showLinkTarget);

    // Zoom as browsers do; Ctrl and the wheel zoom in the view itself.
    const auto zoomKey = [this](const QList<QKeySequence> &keys, const QString &name, int steps) {
        auto *action = new QAction(this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        // The shortcut works only while the focus is inside this viewer, so each open viewer zooms
        // only itself.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, steps] { zoom(steps); });
        addAction(action);
    };
    zoomKey({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, u"zoomin"_s, 1);
    zoomKey({QKeySequence::ZoomOut}, u"zoomout"_s, -1);
    zoomKey({QKeySequence(Qt::CTRL | Qt::Key_0)}, u"zoomreset"_s, 0);
}

void PageViewer::zoom(int steps)
{
    // 0 puts the text back at its own size.
    const int by = steps == 0 ? -m_zoom : steps;
    if (by > 0)
        m_view->zoomIn(by);
    else if (by < 0)
        m_view->zoomOut(-by);
    m_zoom += by;
}

bool PageViewer::loadPage(const QString &path)
{
    // The path is kept even when loading fails.
    pagePath = path;
    return m_view->loadPage(path);
}

bool PageViewer::setPageUrl(const QString &url)
{
    // The split address is kept even when it is not ok, and later link resolving works on whatever
    // it holds.
    m_address = splitPageUrl(url);
    if (m_address.ok)
        return true;
    gui::Prompt::error(this, tr("There was an error while trying to access the URL of this download. You will not be "
                                "able to redirect to your browser."));
    return false;
}

QString PageViewer::statusText() const
{
    return m_status->text();
}

void PageViewer::openInNewViewer()
{
    // Without a page URL nothing happens and no message is shown.
    if (!m_address.pageUrl.isEmpty())
        openInBrowser(this, QUrl(m_address.pageUrl));
}

void PageViewer::openInActiveViewer()
{
    if (!m_address.pageUrl.isEmpty() && !gui::UrlOpener::open(QUrl(m_address.pageUrl)))
        gui::Prompt::error(this, tr("An error occured while trying to open your web browser."));
}

void PageViewer::print(const QString &what)
{
    // The unique_ptr frees the printer when this function returns, on every path.
    std::unique_ptr<QPrinter> printer = gui::Printing::printer();
    // Said before asking: without a printer the page would go nowhere.
    if (!gui::Printing::canPrint(*printer)) {
        gui::Prompt::error(this, qs(text::kNoPrinter));
        return;
    }
    if (gui::Prompt::confirm(this, tr("Now printing \"%1\"").arg(what), gui::Prompt::Buttons::OkCancel)
        == gui::Prompt::Answer::Cancel)
        return;
    printer->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    // Prints pages 1 to 9999.
    printer->setFromTo(1, 9999);
    m_view->document()->print(printer.get());
}

void PageViewer::openLink(const QString &link)
{
    const LinkAction action = resolveClick(link, m_address);
    switch (action.kind) {
    case LinkAction::Nothing:
        break;
    case LinkAction::Unsupported:
        gui::Prompt::information(this, tr("Link not supported in Graphic-Free Browser."));
        break;
    case LinkAction::Unparsable:
        gui::Prompt::error(this, tr("Unable to parse URL \"%1\"").arg(link));
        break;
    case LinkAction::Open:
        openInBrowser(this, QUrl(action.url));
        break;
    }
}

void PageViewer::showLinkTarget(const QString &link)
{
    m_status->clear();
    // The label is cleared first, then filled with what resolvePointer gives for the covered link.
    m_status->setText(resolvePointer(link, m_address));
}

void PageViewer::closeWindow()
{
    // In the main window the frame around this page is the child window: closing only the
    // page would leave an empty frame behind, still listed in the Window menu.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void PageViewer::closeEvent(QCloseEvent *event)
{
    // Emitted before the close is accepted, while the viewer is still whole; after that,
    // WA_DeleteOnClose deletes it.
    Q_EMIT closed(this);
    event->accept();
}

} // namespace pw::client
