#pragma once

#include "store/treeindex.h"

#include <QStyleOptionViewItem>
#include <QTreeWidget>

namespace pw::client {

// The URL Lists in their folders below the root "Pagewarden". A node is a
// URL List exactly when its text is one of the known URL-List names (ignoring case),
// a folder otherwise. A node's text is always the plain name (commands, the tree index
// and the WebBoxes list all use it); the unread count and the warning icon live in roles
// of their own and only the drawing adds them.
class UrlTree final : public QTreeWidget
{
    Q_OBJECT

public:
    enum Image { FolderImage = 0, UrlListImage = 1, RootImage = 2 };

    explicit UrlTree(QWidget *parent = nullptr);

    // Replaces the nodes with those of the tree index, in pre-order.
    void setTreeItems(const QList<TreeItem> &items);
    QList<TreeItem> treeItems() const;

    // The first node, or nothing for an empty tree.
    QTreeWidgetItem *root() const { return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr; }
    QTreeWidgetItem *addRoot();
    bool isRoot(const QTreeWidgetItem *item) const { return item && item == root(); }
    bool isUrlList(const QTreeWidgetItem *item) const;

    // The texts of every node but the root: the names a new list may not take.
    QStringList nodeTexts() const;
    // A new URL List's node: under the selected folder (or the root).
    QTreeWidgetItem *addUrlListNode(const QString &name);

    // The known URL-List names that decide node kinds.
    void setListNames(const QStringList *names) { m_names = names; }
    // Gives every node its image by its kind and expands the root.
    void refreshImages();

    static QIcon imageIcon(Image image);

    // A URL List's unread WebBox records, shown after its name ("News (3)") in bold.
    static constexpr int UnreadCountRole = Qt::UserRole + 1;
    // A URL List with a failing page: a warning icon instead of its image, and why.
    static constexpr int FailingRole = Qt::UserRole + 2;
    void setUnreadCount(QTreeWidgetItem *item, int count);
    static int unreadCount(const QTreeWidgetItem *item);
    // `why` empty: not failing.
    void setFailing(QTreeWidgetItem *item, const QString &why);
    static bool isFailing(const QTreeWidgetItem *item);
    // Gives every node the text assistive technology reads: its name, unread count and
    // failing mark, a closed folder those of the lists inside it.
    void refreshAccessibleTexts();
    // How the node is drawn: its name with the unread count when there is one ("News (3)"),
    // in bold then, and the warning icon while a page is failing.
    QStyleOptionViewItem shownOption(const QTreeWidgetItem *item) const;
    QString shownText(const QTreeWidgetItem *item) const { return shownOption(item).text; }
    // The node of a URL List by its name, ignoring case; null when it is not in the tree.
    QTreeWidgetItem *findListNode(const QString &name) const;

    // Moves a node with its subtree to be the first child of a folder or the root; false
    // (nothing moved) for a URL List target, the node itself or one of its descendants.
    bool moveNode(QTreeWidgetItem *node, QTreeWidgetItem *target);

Q_SIGNALS:
    // Every mouse-button press, with the node under the pointer (or none).
    void nodePressed(QTreeWidgetItem *item, Qt::MouseButton button);
    // A drop ended on a folder or the root (whether or not anything moved).
    void nodeDropped();
    void deleteKeyPressed();
    // Enter on a URL List: its WebBox.
    void listOpenRequested(const QString &name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool m_refreshingTexts = false;
    bool acceptsDrag(const QDropEvent *event) const;

    const QStringList *m_names = nullptr;
};

} // namespace pw::client
