/*
 * A dialog that shows the installed HTML help pages in a text browser and handles links itself.
 * Web and mail links go to UrlOpener, a bare "#anchor" scrolls the current page, and any other
 * link is resolved against the current page and shown. showTopic picks the page for a topic
 * number, falls back to page 1000, and brings the window to the front. Close only hides the
 * dialog, so the same object is reused by the next showTopic.
 */
#include "helpwindow.h"

#include "gui/urlopener.h"
#include "store/paths.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::gui {

HelpWindow::HelpWindow(QWidget *parent)
    : QDialog(parent)
    , m_browser(new QTextBrowser(this))
{
    setWindowTitle(tr("Pagewarden Help"));
    setObjectName(u"helpWindow"_s);
    m_browser->setObjectName(u"helpBrowser"_s);
    m_browser->setOpenExternalLinks(false);
    // Pages on the web go to the system's browser; the help window only shows its own.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        if (link.scheme() == u"http" || link.scheme() == u"https" || link.scheme() == u"mailto")
            UrlOpener::open(link);
        else if (link.hasFragment() && link.path().isEmpty())
            m_browser->scrollToAnchor(link.fragment());
        else
            m_browser->setSource(m_browser->source().resolved(link));
    });
    // Lets a help page name other pages relative to the installed help folder.
    m_browser->setSearchPaths({paths::installDir() + u"help"_s});
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    resize(560, 440);
}

QString HelpWindow::topicFile(int topic)
{
    const QString page = paths::installDir() + u"help/%1.html"_s.arg(topic);
    // Example: topic 42 with no help/42.html shows help/1000.html instead.
    return QFile::exists(page) ? page : paths::installDir() + u"help/1000.html"_s;
}

void HelpWindow::showTopic(int topic)
{
    m_browser->setSource(QUrl::fromLocalFile(topicFile(topic)));
    show();
    raise();
    activateWindow();
}

} // namespace pw::gui
