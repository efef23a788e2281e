/*
 * Shows URL shortcuts as a row of tabs. rebuild stores the list and adds one tab per description
 * in the same order, so a tab's index is its shortcut's index. A left press on a tab emits that
 * shortcut's URL, and a right press anywhere opens the Modify menu.
 */
#include "shortcuttabs.h"

#include <QMenu>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace pw::client {

ShortcutTabs::ShortcutTabs(QWidget *parent)
    : QTabBar(parent)
{
    setObjectName(u"urltab"_s);
    setExpanding(false);
    setDrawBase(false);
    setToolTip(tr("Click here to jump to the web."));
    setAttribute(Qt::WA_Hover); // the tab under the pointer is highlighted
    m_popup = new QMenu(this);
    m_popup->setObjectName(u"urltabpopup"_s);
    m_popup->addAction(tr("&Modify..."), this, &ShortcutTabs::modifyRequested);
}

void ShortcutTabs::rebuild(const QList<UrlShortcut> &shortcuts)
{
    m_shortcuts = shortcuts;
    // Removing tab 0 until none remain clears every old tab before the new ones are added.
    while (count() > 0)
        removeTab(0);
    for (const UrlShortcut &shortcut : shortcuts)
        addTab(shortcut.description);
}

void ShortcutTabs::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_popup->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    const int index = tabAt(event->position().toPoint());
    // A press beside the tabs gives -1 and is ignored, so it passes on to the parent widget.
    if (index < 0 || index >= m_shortcuts.size()) {
        event->ignore();
        return;
    }
    setCurrentIndex(index);
    event->accept();
    Q_EMIT shortcutClicked(m_shortcuts.at(index).url);
}

} // namespace pw::client
