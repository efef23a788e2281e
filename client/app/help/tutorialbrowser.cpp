/*
 * Restricts a text browser to files inside one folder. setFolder stores that folder's canonical
 * path. loadResource, which the document calls for the page and for each picture or stylesheet,
 * accepts a name only after resolving and canonicalizing it, and only if it lies inside the folder
 * and is no larger than kMaxBytes.
 */
#include "tutorialbrowser.h"

#include "client/app/common/htmlview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace pw::client {

TutorialBrowser::TutorialBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(u"htmlview"_s);
    // Clicks do not navigate; they only emit anchorClicked for the owner to handle.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    QFont font(u"Times New Roman"_s);
    font.setStyleHint(QFont::Serif);
    document()->setDefaultFont(font);
    document()->setDefaultStyleSheet(preformattedStyleSheet());
    QPalette white = palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    setPalette(white);
}

void TutorialBrowser::setFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A missing folder canonicalizes to empty and leaves m_folder empty, so nothing loads. The
    // trailing "/" stops "/a/tut" from also matching "/a/tut2/x".
    m_folder = canonical.isEmpty() ? QString() : canonical + u'/';
}

QVariant TutorialBrowser::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(type)
    if (m_folder.isEmpty())
        return {};
    QString path;
    if (name.isLocalFile())
        path = name.toLocalFile();
    else if (name.scheme().isEmpty())
        path = m_folder + name.path();
    else
        return {}; // no network, no other schemes
    // Canonicalizing resolves ".." and symbolic links, so "../other.htm" ends up outside the
    // prefix and is refused.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(m_folder))
        return {};
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes)
        return {};
    return file.readAll();
}

} // namespace pw::client
