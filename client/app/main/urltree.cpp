/*
 * A tree widget of folders and URL Lists whose first top-level item is the root. A node counts as
 * a list when its text is among the names given to `setListNames`. Unread counts and failing
 * reasons are kept in item data roles. A private delegate adds them to what is drawn, and
 * `refreshAccessibleTexts` gives the same information to screen readers; both use `marksOf`.
 * `setTreeItems` and `treeItems` convert between the widget and a depth-tagged list in pre-order.
 * Drag and drop is replaced by the tree's own move: drops accept only its own item data, and
 * `moveNode` places the node first under the target. Key and mouse presses become signals.
 */
#include "urltree.h"

#include "store/webboxeslist.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// What a node shows beside its name: a URL List its own unread count and failing mark; a
// collapsed folder those of every list inside it, as mail programs show folders.
struct NodeMarks
{
    int unread = 0;
    bool failing = false;
};

// Adds up the item and every node below it, folder roles included; the result is failing when any
// of them has a non-empty reason. A folder holding lists with 3 and 2 unread shows 5.
void addListMarks(const QTreeWidgetItem *item, NodeMarks &marks)
{
    marks.unread += item->data(0, UrlTree::UnreadCountRole).toInt();
    marks.failing = marks.failing || !item->data(0, UrlTree::FailingRole).toString().isEmpty();
    for (int i = 0; i < item->childCount(); ++i)
        addListMarks(item->child(i), marks);
}

NodeMarks marksOf(const UrlTree &tree, const QTreeWidgetItem *item)
{
    NodeMarks marks;
    if (!item)
        return marks;
    // Lists, leaves and collapsed nodes show marks; an expanded folder with children shows none,
    // since its lists are visible with their own.
    if (tree.isUrlList(item) || item->childCount() == 0 || !item->isExpanded()) {
        addListMarks(item, marks);
    }
    return marks;
}

// Draws a node as its name plus what the roles add; the item's text stays the name.
class UrlTreeDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // `shownOption` uses this to get the text and font the drawing would use, starting from the
    // tree's font because no painter is involved.
    QStyleOptionViewItem optionFor(const QModelIndex &index, const QFont &font) const
    {
        QStyleOptionViewItem option;
        option.font = font;
        initStyleOption(&option, index);
        return option;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The parent is the tree itself, because the constructor creates this delegate with
        // `this`.
        const auto *tree = static_cast<const UrlTree *>(parent());
        const NodeMarks marks = marksOf(*tree, tree->itemFromIndex(index));
        const int count = marks.unread;
        if (count > 0) {
            // "News" with 3 unread becomes "News (3)"; the item's own text is not changed.
            option->text += u" (%1)"_s.arg(count);
            option->font.setBold(true);
            // The text's room is measured with these: the bold, longer text must fit.
            option->fontMetrics = QFontMetrics(option->font);
        }
        if (marks.failing) {
            // The warning icon replaces the node's image only in the drawing.
            option->icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
            option->features |= QStyleOptionViewItem::HasDecoration;
        }
    }
};

} // namespace

UrlTree::UrlTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("maintree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(19);
    // Names never change by in-place editing, only through the rename command.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setToolTip(tr("Displays a list of all URL Lists arranged in a hierarchical fashion."));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Drags stay within this tree; the drag and drop handlers below then narrow what is accepted.
    setDragDropMode(QAbstractItemView::InternalMove);
    setItemDelegate(new UrlTreeDelegate(this));
    // A folder shows the marks of its lists while it is closed.
    connect(this, &QTreeWidget::itemExpanded, this, &UrlTree::refreshAccessibleTexts);
    connect(this, &QTreeWidget::itemCollapsed, this, &UrlTree::refreshAccessibleTexts);
    // A renamed node is read by its new name.
    connect(this, &QTreeWidget::itemChanged, this, &UrlTree::refreshAccessibleTexts);
}

void UrlTree::refreshAccessibleTexts()
{
    // Setting the texts changes the items: once round is enough.
    if (m_refreshingTexts)
        return;
    // The rollback resets the flag on every return, so later refreshes run again.
    const QScopedValueRollback busy(m_refreshingTexts, true);
    // A screen reader hears what is drawn: "News, 3 unread, failing".
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it) {
        const NodeMarks marks = marksOf(*this, *it);
        QString text = (*it)->text(0);
        if (marks.unread > 0)
            text += tr(", %1 unread").arg(marks.unread);
        if (marks.failing)
            text += tr(", failing");
        // Writing only changed texts matters, because `setData` emits `itemChanged`, which is
        // connected back to this method.
        if ((*it)->data(0, Qt::AccessibleTextRole).toString() != text)
            (*it)->setData(0, Qt::AccessibleTextRole, text);
    }
}

void UrlTree::setUnreadCount(QTreeWidgetItem *item, int count)
{
    // Negative counts are stored as 0. An unchanged value neither writes the data nor refreshes
    // the accessible texts.
    if (item && unreadCount(item) != std::max(count, 0)) {
        item->setData(0, UnreadCountRole, std::max(count, 0));
        refreshAccessibleTexts();
    }
}

int UrlTree::unreadCount(const QTreeWidgetItem *item)
{
    return item ? item->data(0, UnreadCountRole).toInt() : 0;
}

void UrlTree::setFailing(QTreeWidgetItem *item, const QString &why)
{
    if (!item || item->data(0, FailingRole).toString() == why)
        return;
    item->setData(0, FailingRole, why);
    // The reason on hover; without one the tree's own hint shows again.
    item->setToolTip(0, why);
    refreshAccessibleTexts();
}

bool UrlTree::isFailing(const QTreeWidgetItem *item)
{
    return item && !item->data(0, FailingRole).toString().isEmpty();
}

QStyleOptionViewItem UrlTree::shownOption(const QTreeWidgetItem *item) const
{
    const auto *delegate = static_cast<const UrlTreeDelegate *>(itemDelegate());
    // A null item gives a default option with empty text.
    return item ? delegate->optionFor(indexFromItem(item), font()) : QStyleOptionViewItem();
}

QTreeWidgetItem *UrlTree::findListNode(const QString &name) const
{
    // The iterator needs a non-const tree; the loop only reads.
    QTreeWidgetItemIterator it(const_cast<UrlTree *>(this));
    for (; *it; ++it) {
        // Returns the first match in pre-order.
        if (isUrlList(*it) && QString::compare((*it)->text(0), name, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

void UrlTree::setTreeItems(const QList<TreeItem> &items)
{
    clear();
    // The last node seen at each depth: a node's parent is the one a level up.
    QList<QTreeWidgetItem *> lastAt;
    for (const TreeItem &item : items) {
        // A depth more than one below the last node is clamped. Depths 0, 1, 3 give A, then B
        // under A, then C under B at depth 2. The first item always becomes top-level.
        const int depth = lastAt.isEmpty() ? 0 : std::min<int>(item.depth, lastAt.size());
        auto *node = depth == 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(lastAt.at(depth - 1));
        node->setText(0, item.text);
        // Dropping the deeper entries keeps a later sibling from attaching to a node of an earlier
        // branch.
        lastAt.resize(depth);
        lastAt.append(node);
    }
}

QList<TreeItem> UrlTree::treeItems() const
{
    QList<TreeItem> items;
    // Held in a `std::function` so the lambda can call itself.
    const std::function<void(const QTreeWidgetItem *, int)> visit = [&](const QTreeWidgetItem *node, int depth) {
        items.append({depth, node->text(0)});
        for (int i = 0; i < node->childCount(); ++i)
            visit(node->child(i), depth + 1);
    };
    // Every top-level item is visited, not only the root.
    for (int i = 0; i < topLevelItemCount(); ++i)
        visit(topLevelItem(i), 0);
    return items;
}

QTreeWidgetItem *UrlTree::addRoot()
{
    auto *node = new QTreeWidgetItem(this);
    // The new item is appended at top level, so it is the root only when the tree was empty.
    node->setText(0, QString::fromLatin1(kTreeRootText));
    node->setIcon(0, imageIcon(RootImage));
    return node;
}

bool UrlTree::isUrlList(const QTreeWidgetItem *item) const
{
    // The root is never a list, even if its text matches; until a name list is set, no node is a
    // list.
    return item && !isRoot(item) && m_names && containsListName(*m_names, item->text(0));
}

void UrlTree::refreshImages()
{
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it) {
        QTreeWidgetItem *node = *it;
        if (isRoot(node))
            node->setIcon(0, imageIcon(RootImage));
        else
            node->setIcon(0, imageIcon(isUrlList(node) ? UrlListImage : FolderImage));
    }
    if (QTreeWidgetItem *top = root())
        top->setExpanded(true);
    refreshAccessibleTexts();
}

QIcon UrlTree::imageIcon(Image image)
{
    QStyle *style = QApplication::style();
    switch (image) {
    case FolderImage:
        return style->standardIcon(QStyle::SP_DirIcon);
    case UrlListImage:
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    // The root, like any value not handled above, gets the computer icon.
    case RootImage:
        break;
    }
    return style->standardIcon(QStyle::SP_ComputerIcon);
}

bool UrlTree::moveNode(QTreeWidgetItem *node, QTreeWidgetItem *target)
{
    // Refuses to move the root or to drop into a list; a null node or target also returns false.
    if (!node || !target || isRoot(node) || isUrlList(target))
        return false;
    // Walking up from the target catches the node itself and any of its descendants as the target.
    for (const QTreeWidgetItem *up = target; up; up = up->parent()) {
        if (up == node)
            return false;
    }
    QTreeWidgetItem *parent = node->parent();
    // The node is taken out of its parent, or from the top level when it has none, before being
    // reinserted.
    QTreeWidgetItem *taken =
        parent ? parent->takeChild(parent->indexOfChild(node)) : takeTopLevelItem(indexOfTopLevelItem(node));
    target->insertChild(0, taken);
    target->setExpanded(true);
    // The moved node becomes the selection.
    setCurrentItem(taken);
    return true;
}

void UrlTree::startDrag(Qt::DropActions actions)
{
    // The root stays where it is.
    if (isRoot(currentItem()))
        return;
    QTreeWidget::startDrag(actions);
}

bool UrlTree::acceptsDrag(const QDropEvent *event) const
{
    // Only our own nodes move here: the tree's item data, and never the root.
    const QStringList formats = model()->mimeTypes();
    // Only data in the model's first format, the tree's own item data, is accepted, and only while
    // a non-root node is selected.
    return currentItem() && !isRoot(currentItem()) && !formats.isEmpty()
           && event->mimeData()->hasFormat(formats.first());
}

void UrlTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    // Every accepted drag is forced to a move.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void UrlTree::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void UrlTree::dropEvent(QDropEvent *event)
{
    // Our own move, not the view's: a node lands first among the target's children.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (!acceptsDrag(event))
        return;
    // The target is the item under the pointer; a drop on empty space or on a list does nothing
    // and emits nothing.
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    if (!target || isUrlList(target))
        return;
    moveNode(currentItem(), target);
    // Emitted even when `moveNode` refused the move.
    Q_EMIT nodeDropped();
}

void UrlTree::keyPressEvent(QKeyEvent *event)
{
    // Delete is always consumed here; the tree's own handling never sees it.
    if (event->key() == Qt::Key_Delete) {
        Q_EMIT deleteKeyPressed();
        return;
    }
    // Enter on anything but a list falls through to the normal key handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isUrlList(currentItem())) {
        Q_EMIT listOpenRequested(currentItem()->text(0));
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void UrlTree::mousePressEvent(QMouseEvent *event)
{
    QTreeWidgetItem *node = itemAt(event->position().toPoint());
    // A right click selects too, so the popup acts on the node under the pointer.
    if (node)
        setCurrentItem(node);
    // Emitted for every button, and before the widget's own press handling runs.
    Q_EMIT nodePressed(node, event->button());
    QTreeWidget::mousePressEvent(event);
}

QStringList UrlTree::nodeTexts() const
{
    QList<TreeItem> items = treeItems();
    // The first item in pre-order is the root when one exists.
    if (!items.isEmpty())
        items.removeFirst(); // the root
    QStringList texts;
    for (const TreeItem &item : std::as_const(items))
        texts.append(item.text);
    return texts;
}

QTreeWidgetItem *UrlTree::addUrlListNode(const QString &name)
{
    QTreeWidgetItem *top = root();
    if (!top)
        top = addRoot();
    QTreeWidgetItem *parent = currentItem();
    // A selected list or root puts the new node under the root; only a selected folder receives it
    // directly.
    if (!parent || isUrlList(parent))
        parent = top;
    auto *node = new QTreeWidgetItem(parent);
    node->setText(0, name);
    node->setIcon(0, imageIcon(UrlListImage));
    parent->setExpanded(true);
    return node;
}

} // namespace pw::client
