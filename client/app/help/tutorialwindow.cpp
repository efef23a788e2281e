/*
 * Shows a seven-page tutorial from the install folder in a TutorialBrowser. Toolbar buttons and
 * tutorial links all go through loadPage. showTutorial sets the browser's folder before loading
 * page 1; until then loadResource returns nothing. The window's geometry is saved on close and
 * restored on the next show. linkClicked sends web and mail links to the system browser, turns
 * tutorialN links into page loads, and scrolls for anchors on the current page.
 */
#include "tutorialwindow.h"

#include "client/app/common/windowstate.h"
#include "client/app/help/tutorialbrowser.h"

#include "gui/prompt.h"
#include "gui/urlopener.h"
#include "gui/waitcursor.h"
#include "store/paths.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

const QString kGeometryKey = QStringLiteral("Tutorial");

} // namespace

TutorialWindow::TutorialWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window)
{
    setObjectName(u"tutorialwindow"_s);
    setWindowTitle(tr("Pagewarden Tutorial"));
    resize(553, 444);
    auto *bar = addToolBar(tr("Pages"));
    bar->setObjectName(u"tutorialbar"_s);
    bar->setMovable(false);
    // The seven pages here match the loop in linkClicked; button n loads tutorialn.htm.
    for (int n = 1; n <= 7; ++n) {
        QAction *page = bar->addAction(tr("Page %1").arg(n), this, [this, n] { loadPage(n); });
        page->setObjectName(u"page%1btn"_s.arg(n));
    }
    bar->addSeparator();
    bar->addAction(tr("Close"), this, &QWidget::close)->setObjectName(u"closebtn"_s);
    m_view = new TutorialBrowser(this);
    setCentralWidget(m_view);
    statusBar()->setObjectName(u"statusbar"_s);
    connect(m_view, &QTextBrowser::anchorClicked, this, &TutorialWindow::linkClicked);
    connect(m_view, &QTextBrowser::highlighted, this,
            [this](const QUrl &link) { statusBar()->showMessage(link.toString()); });
}

QString TutorialWindow::folder()
{
    return paths::installDir() + u"tutorial/"_s;
}

void TutorialWindow::showTutorial()
{
    m_view->setFolder(folder());
    // Where the user left it last time; else centred on the main window.
    if (!isVisible() && !restoreWindowGeometry(this, kGeometryKey) && parentWidget()) {
        const QRect area = parentWidget()->window()->frameGeometry();
        // Puts the window's centre on the parent frame's centre. For example, a frame centred at
        // (800,450) and a 553x444 window (centre 276,221) give a top-left corner of (524,229).
        move(area.center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    loadPage(1);
}

void TutorialWindow::closeEvent(QCloseEvent *event)
{
    // Only a visible window has a geometry worth keeping.
    if (isVisible())
        saveWindowGeometry(this, kGeometryKey);
    QMainWindow::closeEvent(event);
}

bool TutorialWindow::loadPage(int number)
{
    const QString file = folder() + u"tutorial%1.htm"_s.arg(number);
    if (!QFileInfo(file).isFile()) {
        gui::Prompt::error(this, tr("Files are missing from the Pagewarden tutorial. Please re-install."));
        return false;
    }
    // The page and its pictures go through loadResource, which checks each path against the
    // tutorial folder.
    m_view->setSource(QUrl::fromLocalFile(file), QTextDocument::HtmlResource);
    // History is cleared on every load, so there is no back or forward; the toolbar does the
    // navigating.
    m_view->clearHistory();
    m_page = number;
    setWindowTitle(tr("Pagewarden Tutorial - Page %1").arg(number));
    return true;
}

void TutorialWindow::linkClicked(const QUrl &link)
{
    const QString text = link.toString();
    // "https://" as well: the pages link to secure sites too.
    if (text.contains(u"http://"_s, Qt::CaseInsensitive) || text.contains(u"https://"_s, Qt::CaseInsensitive)
        || text.contains(u"mailto:"_s, Qt::CaseInsensitive)) {
        gui::WaitCursor wait;
        if (!gui::UrlOpener::open(link))
            gui::Prompt::error(this, tr("An error occured while trying to open your web browser."));
        return;
    }
    // The first page number found in the link wins. For example, "tutorial3.htm#top" loads page 3
    // and then scrolls to "top", but only if the load succeeded.
    for (int n = 1; n <= 7; ++n) {
        if (text.contains(u"tutorial%1"_s.arg(n))) {
            if (loadPage(n) && link.hasFragment())
                m_view->scrollToAnchor(link.fragment());
            return;
        }
    }
    // The display's own handling: an anchor of the page shown.
    if (link.hasFragment() && link.path().isEmpty())
        m_view->scrollToAnchor(link.fragment());
}

} // namespace pw::client
