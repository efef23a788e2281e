#pragma once

#include "client/core/webboxrows.h"
#include "store/linkframing.h"
#include "store/pagestatus.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <array>

class QMdiArea;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace pw::client {

class PageViewer;

// The pages of one URL List that the server found new or changed, as a
// list with a read box per row. Saved back to the WebBox file after every click and on
// close; the graphic-free browsers opened from it close with it.
class WebBoxWindow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBrowserSlots = 100;

    WebBoxWindow(QMdiArea *area, int slot, const QString &name, QWidget *parent = nullptr);
    ~WebBoxWindow() override;

    int handler() const { return m_slot; }
    const QString &currentName() const { return m_name; }
    QTreeWidget *inbox() const { return m_inbox; }

    // Columns for a window width.
    void createColumns(int width);
    void loadWebBox();
    bool saveWebBox();

    // The row graphic-free (-1: the selected row).
    PageViewer *openInViewer(int row);
    void deleteSelectedRecords();
    void showInformation();
    void sortByDescription();
    void sortByUrl();
    void sortByDate();
    void sortByRead();
    // Date/Time, the latest first.
    void sortNewestFirst();

    // What a sort orders by. The last sort of any WebBox window is kept in the settings
    // and applied to each window as it opens.
    enum class SortKey { None, Description, Url, DateTime, Read };
    SortKey sortKey() const { return m_sortKey; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void sortRowsBy(SortKey key, Qt::SortOrder order);
    // The remembered sort, as the settings hold it (None: the file's order).
    static std::pair<SortKey, Qt::SortOrder> rememberedSort();

    // Rows not marked read.
    int unreadCount() const;
    // "WebBox [name]": what "window.lst" records and reopens, without the count the
    // title shows.
    QString plainCaption() const;
    // The row's URL to the system's browser; "You must first select a URL to open." without one.
    void openSelectedInBrowser();

    // A row from the server: unread, at the end; a duplicate of the last row is dropped.
    void addServerRow(const link::InboxUpdate &update);
    // The selected row, or -1.
    int selectedRow() const;
    int browserCount() const { return m_browserCount; }
    QList<PageViewer *> browsers() const;

    // The close sequence: keep-one purge, save, browsers closed.
    void closeWindow();

    // Reads the list's page status again to tell each row's page as new or changed; the
    // server writes it as a list's retrieval ends.
    void showFound();

Q_SIGNALS:
    void closing(WebBoxWindow *window);
    // The number of unread rows changed (read marks, deletions, new rows).
    void unreadChanged(const QString &name, int count);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The description never takes the room of the other two columns: the date shows
    // whole and the URL keeps some of the width.
    void keepColumnsInView();
    void onItemClicked();
    void updateUnread();
    // Where a new row goes: at the top while the latest are shown first.
    bool newestOnTop() const;
    void addRows(const QList<WebBoxEntry> &rows);
    void applySort(SortKey key, Qt::SortOrder order);
    void showPopup(const QPoint &pos);
    void sortRows(const std::function<bool(const QTreeWidgetItem *, const QTreeWidgetItem *)> &less);
    void appendRows(const QList<WebBoxEntry> &rows);
    QList<WebBoxEntry> rowsInOrder() const;
    void keepOnePurge();
    void markFound(QTreeWidgetItem *row) const;
    void browserClosed(PageViewer *viewer);
    // The selected row's page in the graphic-free browser, the row saved as read.
    void openSelectedPage();

    QMdiArea *m_area;
    int m_slot;
    QString m_name;
    QTreeWidget *m_inbox;
    QMenu *m_popup = nullptr;
    QList<QAction *> m_rowActions;
    WebBoxRows m_rows;
    QHash<QString, link::InboxUpdate> m_keepOne;                    // by URL
    std::array<QPointer<PageViewer>, kBrowserSlots + 1> m_browsers; // 1..100
    std::array<QString, kBrowserSlots + 1> m_browserPaths;
    int m_browserCount = 0;
    bool m_closed = false;
    int m_unread = -1; // as last reported
    // The list's page status by URL: which record of a page was made when it was new.
    QHash<QString, PageStatus> m_statuses;
    SortKey m_sortKey = SortKey::None;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace pw::client
