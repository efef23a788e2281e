/*
 * Shows one named WebBox: a list of stored pages read from the WebBox file. Each row holds the
 * description, URL and retrieval time as text, the last-modified value, size and file path as item
 * data, and the read flag as its check box. Saving goes through m_rows, which writes the view's
 * rows and reports entries removed or added in the file meanwhile; the view then takes those
 * changes over. Opening a row creates or reuses a PageViewer in one of kBrowserSlots sub-windows
 * of the MDI area, tracked by path. The sort in use is kept in settings and applied again on load,
 * and every change to the read flags updates the unread count in the title and through
 * unreadChanged.
 */
#include "webboxwindow.h"

#include "client/app/common/windowstate.h"
#include "client/app/webbox/informationwindow.h"
#include "client/app/webbox/pageviewer.h"

#include "gui/prompt.h"
#include "gui/urlopener.h"
#include "gui/waitcursor.h"
#include "store/datetimetext.h"
#include "store/paths.h"

#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// Item data of column 0 beyond its text; the values start at Qt::UserRole so they clash with none
// of the view's own roles.
enum Role { LastModifiedRole = Qt::UserRole, SizeRole, FileRole };
// The column order matches the header labels set in the constructor.
enum Column { DescriptionColumn, UrlColumn, DateTimeColumn, FoundColumn };

// Writes one entry into a row; indices 0 to 2 match DescriptionColumn, UrlColumn and
// DateTimeColumn, and the Found column is left to markFound.
void setRow(QTreeWidgetItem *row, const WebBoxEntry &e)
{
    row->setText(0, e.description);
    row->setText(1, e.url);
    row->setText(2, e.dateTime);
    row->setData(0, LastModifiedRole, e.lastModified);
    row->setData(0, SizeRole, e.size);
    row->setData(0, FileRole, e.fileLocation);
    row->setCheckState(0, e.read ? Qt::Checked : Qt::Unchecked);
}

WebBoxEntry entryOf(const QTreeWidgetItem *row)
{
    // The fields must follow WebBoxEntry's member order: description, URL, last modified, size,
    // file, date/time, read.
    return {row->text(0),
            row->text(1),
            row->data(0, LastModifiedRole).toString(),
            row->data(0, SizeRole).toString(),
            row->data(0, FileRole).toString(),
            row->text(2),
            row->checkState(0) == Qt::Checked};
}

QString fileOf(const QTreeWidgetItem *row)
{
    return row->data(0, FileRole).toString();
}

// The stored page of a row that goes; one already gone is no error.
void removePage(const QTreeWidgetItem *row)
{
    const QString file = fileOf(row);
    // Rows with no path, or with the path "*", have no file to remove.
    if (!file.isEmpty() && file != u"*"_s)
        QFile::remove(file);
}

// Keeps the list's own keys for the view: Delete deletes rows, not text; Enter opens a page.
class InboxList final : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    std::function<void()> onDelete;
    // Enter: the selected row's page, as a double click opens it; false with no row.
    std::function<bool()> onOpen;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Without a handler, the key falls through to the tree's own handling.
        if (event->key() == Qt::Key_Delete && onDelete) {
            onDelete();
            return;
        }
        // When onOpen gives false because no row is selected, Enter goes on to the tree.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onOpen && onOpen())
            return;
        QTreeWidget::keyPressEvent(event);
    }
};

} // namespace

WebBoxWindow::WebBoxWindow(QMdiArea *area, int slot, const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_area(area)
    , m_slot(slot)
    , m_name(name)
{
    setObjectName(u"webboxwindow"_s);
    setWindowTitle(plainCaption());
    setAttribute(Qt::WA_DeleteOnClose);

    // The Delete and Enter handlers call back into this window, which owns the list.
    auto *list = new InboxList(this);
    list->onDelete = [this] { deleteSelectedRecords(); };
    list->onOpen = [this] {
        if (selectedRow() < 0)
            return false;
        openSelectedPage();
        return true;
    };
    m_inbox = list;
    m_inbox->setObjectName(u"inbox"_s);
    m_inbox->setHeaderLabels({tr("Description"), tr("URL"), tr("Date/Time"), tr("Found")});
    m_inbox->headerItem()->setToolTip(FoundColumn, tr("Whether the page was new to the list or had changed"));
    // Resizes of the viewport reach eventFilter, which keeps the description column from crowding
    // out the URL.
    m_inbox->viewport()->installEventFilter(this);
    m_inbox->setRootIsDecorated(false);
    m_inbox->setUniformRowHeights(true);
    m_inbox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_inbox->setSelectionBehavior(QAbstractItemView::SelectRows);
    // There is no editing in place, so Delete and Enter go to InboxList's handlers.
    m_inbox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_inbox->setAlternatingRowColors(true);
    m_inbox->setContextMenuPolicy(Qt::CustomContextMenu);
    m_inbox->setToolTip(tr("Displays a list of pages in your URL List with content changes."));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_inbox);

    // onItemClicked saves the whole WebBox, so read flags changed by a click reach the file.
    connect(m_inbox, &QTreeWidget::itemClicked, this, [this] {
        // After the view has taken the click (a ticked or cleared box).
        QTimer::singleShot(0, this, &WebBoxWindow::onItemClicked);
    });
    connect(m_inbox, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A maximized WebBox frame goes back to normal size before the page opens.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()); frame && frame->isMaximized())
            frame->showNormal();
        openSelectedPage();
    });
    connect(m_inbox->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Only the first three headers sort, each in ascending order; the Found column has no
        // sort.
        if (column == 0)
            sortByDescription();
        else if (column == 1)
            sortByUrl();
        else if (column == 2)
            sortByDate();
    });
    connect(m_inbox, &QWidget::customContextMenuRequested, this, &WebBoxWindow::showPopup);
    // A box ticked or cleared by mouse, key or opening the page: the count follows at once.
    connect(m_inbox, &QTreeWidget::itemChanged, this, &WebBoxWindow::updateUnread);

    m_popup = new QMenu(this);
    m_popup->setObjectName(u"inboxpopup"_s);
    // -1 tells openInViewer to use the selected row.
    QAction *open = m_popup->addAction(tr("&Open Graphic-Free"), this, [this] { openInViewer(-1); });
    m_popup->setDefaultAction(open);
    QMenu *openUrl = m_popup->addMenu(tr("Open &URL"));
    QAction *fresh = openUrl->addAction(tr("&New Browser"), this, &WebBoxWindow::openSelectedInBrowser);
    QAction *active = openUrl->addAction(tr("&Active Browser"), this, &WebBoxWindow::openSelectedInBrowser);
    QMenu *sort = m_popup->addMenu(tr("&Sort By"));
    sort->addAction(tr("&Description"), this, &WebBoxWindow::sortByDescription);
    sort->addAction(tr("&URL"), this, &WebBoxWindow::sortByUrl);
    sort->addAction(tr("Date/&Time"), this, &WebBoxWindow::sortByDate);
    sort->addAction(tr("&Read"), this, &WebBoxWindow::sortByRead);
    sort->addAction(tr("&Newest First"), this, &WebBoxWindow::sortNewestFirst);
    QAction *remove = m_popup->addAction(tr("&Delete URL"), this, &WebBoxWindow::deleteSelectedRecords);
    QAction *details = m_popup->addAction(tr("&More Information"), this, &WebBoxWindow::showInformation);
    // These actions need a selected row; showPopup enables or disables all of them together.
    m_rowActions = {open, fresh, active, remove, details};
}

WebBoxWindow::~WebBoxWindow() = default;

void WebBoxWindow::createColumns(int width)
{
    // For example, at width 600: 600/3 is 200, 200-132 is 68, and half of that is 34, so columns 0
    // and 1 get 234 each and column 2 gets 120. Below a width of 396, extra is 0.
    const int extra = std::max(width / 3 - 132, 0) / 2;
    m_inbox->setColumnWidth(0, width / 3 + extra);
    m_inbox->setColumnWidth(1, width / 3 + extra);
    m_inbox->setColumnWidth(2, 120);
    // The URL takes what the description, the whole date and time and the kind leave.
    fitColumns(m_inbox->header(), UrlColumn, {DateTimeColumn, FoundColumn});
}

void WebBoxWindow::loadWebBox()
{
    const QString dataDir = paths::dataDir();
    // mkdir creates only the last folder level, whereas saveWebBox uses mkpath.
    QDir().mkdir(paths::urlListFolder(dataDir, m_name));
    m_inbox->clear();
    // The page status is read before the rows are added, because appendRows marks each row's Found
    // column from it.
    m_statuses = readPageStatus(pageStatusFile(dataDir, m_name));
    const WebBoxRows::Loaded loaded = m_rows.load(paths::webBoxFile(dataDir, m_name));
    appendRows(loaded.rows);
    const auto [key, order] = rememberedSort();
    // With SortKey::None remembered, the rows keep the file's order.
    applySort(key, order);
    updateUnread();
    // One box for a damaged file, not one per damaged record.
    if (loaded.deadRecords > 0)
        gui::Prompt::error(this, tr("There was an error while trying to read one of your WebBoxes."));
    // The row with the focus frame is the one the commands act on.
    selectFirstRow(m_inbox);
    if (m_inbox->topLevelItemCount() > 0)
        m_inbox->scrollToItem(m_inbox->topLevelItem(m_inbox->topLevelItemCount() - 1));
}

void WebBoxWindow::appendRows(const QList<WebBoxEntry> &rows)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const WebBoxEntry &e : rows) {
        auto *row = new QTreeWidgetItem;
        setRow(row, e);
        markFound(row);
        items.append(row);
    }
    m_inbox->addTopLevelItems(items);
}

void WebBoxWindow::addRows(const QList<WebBoxEntry> &rows)
{
    // With newest first, each row is put on top in turn, so of rows A then B, B ends up above A,
    // above the older rows.
    if (!newestOnTop()) {
        appendRows(rows);
        return;
    }
    for (const WebBoxEntry &e : rows) {
        auto *row = new QTreeWidgetItem;
        setRow(row, e);
        markFound(row);
        m_inbox->insertTopLevelItem(0, row);
    }
}

QList<WebBoxEntry> WebBoxWindow::rowsInOrder() const
{
    QList<WebBoxEntry> rows;
    rows.reserve(m_inbox->topLevelItemCount());
    for (int i = 0; i < m_inbox->topLevelItemCount(); ++i)
        rows.append(entryOf(m_inbox->topLevelItem(i)));
    return rows;
}

bool WebBoxWindow::saveWebBox()
{
    const QString dataDir = paths::dataDir();
    QDir().mkpath(paths::urlListFolder(dataDir, m_name));
    WebBoxRows::Merged merged;
    // rowsInOrder gives the view's rows top to bottom; merged receives what the file held
    // differently.
    if (!m_rows.save(paths::webBoxFile(dataDir, m_name), m_name, rowsInOrder(), &merged)) {
        gui::Prompt::error(this, tr("An error occurred while trying to save your WebBox."));
        return false;
    }
    // The view follows the file: what the server removed meanwhile goes, what it added shows.
    for (const WebBoxEntry &gone : std::as_const(merged.removed)) {
        // For each removed entry, only the first view row with the same key goes.
        const QString key = WebBoxRows::keyOf(gone);
        for (int i = 0; i < m_inbox->topLevelItemCount(); ++i) {
            if (WebBoxRows::keyOf(entryOf(m_inbox->topLevelItem(i))) == key) {
                delete m_inbox->takeTopLevelItem(i);
                break;
            }
        }
    }
    // Added entries go where addRows puts them for the current sort.
    addRows(merged.added);
    updateUnread();
    return true;
}

void WebBoxWindow::onItemClicked()
{
    // Runs after the click has been handled, so the check state it saves is the new one.
    saveWebBox();
}

int WebBoxWindow::selectedRow() const
{
    // Returns the first selected row in display order, even when several are selected; -1 when
    // none is.
    for (int i = 0; i < m_inbox->topLevelItemCount(); ++i) {
        if (m_inbox->topLevelItem(i)->isSelected())
            return i;
    }
    return -1;
}

void WebBoxWindow::showPopup(const QPoint &pos)
{
    const bool any = selectedRow() >= 0;
    for (QAction *action : std::as_const(m_rowActions))
        action->setEnabled(any);
    // pos is in viewport coordinates, as customContextMenuRequested gives them for an item view.
    m_popup->popup(m_inbox->viewport()->mapToGlobal(pos));
}

void WebBoxWindow::openSelectedInBrowser()
{
    const int row = selectedRow();
    if (row < 0) {
        gui::Prompt::error(this, tr("You must first select a URL to open."));
        return;
    }
    // Column 1 holds the URL.
    if (!gui::UrlOpener::open(QUrl(m_inbox->topLevelItem(row)->text(1))))
        gui::Prompt::error(this, tr("An error occured while trying to open your web browser."));
}

void WebBoxWindow::sortRows(const std::function<bool(const QTreeWidgetItem *, const QTreeWidgetItem *)> &less)
{
    // All rows are taken out, sorted as a list and put back in the new order; stable_sort keeps
    // equal rows in their previous order.
    QList<QTreeWidgetItem *> rows = m_inbox->invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(), less);
    m_inbox->addTopLevelItems(rows);
}

void WebBoxWindow::sortByDescription()
{
    sortRowsBy(SortKey::Description, Qt::AscendingOrder);
}

void WebBoxWindow::sortByUrl()
{
    sortRowsBy(SortKey::Url, Qt::AscendingOrder);
}

void WebBoxWindow::sortByDate()
{
    sortRowsBy(SortKey::DateTime, Qt::AscendingOrder);
}

void WebBoxWindow::sortByRead()
{
    sortRowsBy(SortKey::Read, Qt::AscendingOrder);
}

void WebBoxWindow::sortNewestFirst()
{
    sortRowsBy(SortKey::DateTime, Qt::DescendingOrder);
}

namespace {

// The stored values are the English names in kSortNames, so they do not depend on the enum's
// numbers.
const QString kSortKey = u"Windows/WebBox Sort"_s;
const QString kSortOrderKey = u"Windows/WebBox Sort Order"_s;

struct SortName
{
    WebBoxWindow::SortKey key;
    QString text;
};
const SortName kSortNames[] = {{WebBoxWindow::SortKey::Description, u"Description"_s},
                               {WebBoxWindow::SortKey::Url, u"URL"_s},
                               {WebBoxWindow::SortKey::DateTime, u"Date/Time"_s},
                               {WebBoxWindow::SortKey::Read, u"Read"_s}};

void rememberSort(WebBoxWindow::SortKey key, Qt::SortOrder order)
{
    auto store = paths::openSettings();
    // A key with no name in kSortNames writes no sort key; only the order is written.
    for (const SortName &name : kSortNames) {
        if (name.key == key)
            store->setValue(kSortKey, name.text);
    }
    store->setValue(kSortOrderKey, order == Qt::DescendingOrder ? u"Descending"_s : u"Ascending"_s);
}

} // namespace

std::pair<WebBoxWindow::SortKey, Qt::SortOrder> WebBoxWindow::rememberedSort()
{
    auto store = paths::openSettings();
    // A hand-edited or foreign value means no sort: the file's order.
    const QString keyText = store->value(kSortKey).toString();
    // An empty or unknown text leaves the key at None.
    SortKey key = SortKey::None;
    for (const SortName &name : kSortNames) {
        if (name.text == keyText)
            key = name.key;
    }
    // Anything but "Descending", a missing value included, gives ascending.
    const Qt::SortOrder order =
        store->value(kSortOrderKey).toString() == u"Descending"_s ? Qt::DescendingOrder : Qt::AscendingOrder;
    return {key, order};
}

void WebBoxWindow::sortRowsBy(SortKey key, Qt::SortOrder order)
{
    applySort(key, order);
    // None is applied as no change and is not stored.
    if (key != SortKey::None)
        rememberSort(key, order);
}

void WebBoxWindow::applySort(SortKey key, Qt::SortOrder order)
{
    std::function<bool(const QTreeWidgetItem *, const QTreeWidgetItem *)> less;
    // Each date text is read once; a text that is no date sorts before every date.
    QHash<const QTreeWidgetItem *, QDateTime> when;
    switch (key) {
    case SortKey::None:
        return;
    case SortKey::Description:
        less = [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
            return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive) < 0;
        };
        break;
    case SortKey::Url:
        less = [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
            return QString::compare(a->text(1), b->text(1), Qt::CaseInsensitive) < 0;
        };
        break;
    case SortKey::DateTime:
        for (int i = 0; i < m_inbox->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = m_inbox->topLevelItem(i);
            when.insert(row, datetime::parse(row->text(2)));
        }
        // when is captured by reference; it lives until applySort returns, which is after sortRows
        // is done with less.
        less = [&when](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
            const QDateTime &x = when[a];
            const QDateTime &y = when[b];
            if (x.isValid() != y.isValid())
                return !x.isValid();
            return x < y;
        };
        break;
    case SortKey::Read:
        less = [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
            // Ascending puts read rows before unread ones; rows with the same state keep their
            // order.
            return a->checkState(0) == Qt::Checked && b->checkState(0) != Qt::Checked;
        };
        break;
    }
    if (order == Qt::DescendingOrder)
        sortRows([&less](const QTreeWidgetItem *a, const QTreeWidgetItem *b) { return less(b, a); });
    else
        sortRows(less);
    m_sortKey = key;
    m_sortOrder = order;
    const int column = key == SortKey::Description ? 0 : key == SortKey::Url ? 1 : key == SortKey::DateTime ? 2 : -1;
    // The Read sort shows no indicator, as it has no column.
    m_inbox->header()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        m_inbox->header()->setSortIndicator(column, order);
}

bool WebBoxWindow::newestOnTop() const
{
    // Only Newest First counts here; with Date/Time ascending, new rows are appended at the end.
    return m_sortKey == SortKey::DateTime && m_sortOrder == Qt::DescendingOrder;
}

int WebBoxWindow::unreadCount() const
{
    int count = 0;
    for (int i = 0; i < m_inbox->topLevelItemCount(); ++i) {
        if (m_inbox->topLevelItem(i)->checkState(0) != Qt::Checked)
            ++count;
    }
    return count;
}

QString WebBoxWindow::plainCaption() const
{
    return u"WebBox ["_s + m_name + u"]"_s;
}

void WebBoxWindow::updateUnread()
{
    const int count = unreadCount();
    // The title and the signal change only when the count does.
    if (count == m_unread)
        return;
    m_unread = count;
    // For example, three unread rows in WebBox Work give "WebBox [Work] (3)".
    setWindowTitle(count > 0 ? plainCaption() + u" (%1)"_s.arg(count) : plainCaption());
    Q_EMIT unreadChanged(m_name, count);
}

void WebBoxWindow::deleteSelectedRecords()
{
    QList<QTreeWidgetItem *> selected;
    for (int i = 0; i < m_inbox->topLevelItemCount(); ++i) {
        if (m_inbox->topLevelItem(i)->isSelected())
            selected.append(m_inbox->topLevelItem(i));
    }
    if (selected.isEmpty()) {
        gui::Prompt::error(this, tr("You must first select an entry to delete."));
        return;
    }
    if (gui::Prompt::confirm(this, tr("Are you sure you want to delete selected URL(s) ?"), gui::Prompt::Buttons::YesNo)
        == gui::Prompt::Answer::Yes) {
        // Rows are matched by the text of their first three columns. The keys are collected before
        // any delete, so index shifts do not matter, and each key removes the first row that has
        // it, along with its stored page.
        QStringList keys;
        for (const QTreeWidgetItem *row : std::as_const(selected))
            keys.append(row->text(0) + row->text(1) + row->text(2));
        for (const QString &key : std::as_const(keys)) {
            for (int i = 0; i < m_inbox->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = m_inbox->topLevelItem(i);
                if (row->text(0) + row->text(1) + row->text(2) != key)
                    continue;
                removePage(row);
                delete m_inbox->takeTopLevelItem(i);
                break;
            }
        }
    }
    saveWebBox();
    updateUnread(); // also when the save failed: the rows are gone from the view
}

void WebBoxWindow::showInformation()
{
    const int row = selectedRow();
    if (row < 0) {
        gui::Prompt::error(this, tr("You must first select a WebBox entry."));
        return;
    }
    // Parented to the MDI area's top-level window, so the window-modal dialog blocks that window.
    auto *window = new InformationWindow(entryOf(m_inbox->topLevelItem(row)), m_inbox->font(), m_area->window());
    window->open();
}

void WebBoxWindow::addServerRow(const link::InboxUpdate &update)
{
    // The row added last: at the end, or at the top while the latest are shown first.
    const int count = m_inbox->topLevelItemCount();
    if (count > 0) {
        const QTreeWidgetItem *last = m_inbox->topLevelItem(newestOnTop() ? 0 : count - 1);
        // A repeat of the last row added, with the same URL and date/time, is dropped.
        if (last->text(1) == update.url && last->text(2) == update.dateTime)
            return;
    }
    const WebBoxEntry e{update.description, update.url, update.lastModified, update.size, update.fileLocation,
                        update.dateTime,    false};
    addRows({e});
    updateUnread();
    m_rows.noteShown(e);
    if (update.keepOne)
        m_keepOne.insert(update.url, update);
}

void WebBoxWindow::showFound()
{
    // Reads the status file again and refreshes the Found text of every row.
    m_statuses = readPageStatus(pageStatusFile(paths::dataDir(), m_name));
    for (int i = 0; i < m_inbox->topLevelItemCount(); ++i)
        markFound(m_inbox->topLevelItem(i));
}

void WebBoxWindow::markFound(QTreeWidgetItem *row) const
{
    // Unknown for a page whose new record the status does not name (kept before it did,
    // or the page has left the list): better blank than a guess.
    const PageStatus status = m_statuses.value(row->text(UrlColumn));
    if (status.newPageFile.isEmpty())
        row->setText(FoundColumn, {});
    else
        row->setText(FoundColumn, status.isNewRecord(fileOf(row)) ? tr("New") : tr("Changed"));
}

void WebBoxWindow::keepOnePurge()
{
    for (const link::InboxUpdate &keep : std::as_const(m_keepOne)) {
        // Goes backwards, so taking a row out does not shift the rows still to be checked.
        for (int i = m_inbox->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *row = m_inbox->topLevelItem(i);
            // Rows with the kept URL but another date/time go, with their pages; the kept row
            // stays.
            if (row->text(1) != keep.url || row->text(2) == keep.dateTime)
                continue;
            removePage(row);
            delete m_inbox->takeTopLevelItem(i);
        }
    }
    // Cleared, so a second purge has nothing left to do.
    m_keepOne.clear();
}

QList<PageViewer *> WebBoxWindow::browsers() const
{
    QList<PageViewer *> open;
    for (const QPointer<PageViewer> &viewer : m_browsers) {
        // The QPointer is null once its viewer has been deleted.
        if (viewer)
            open.append(viewer);
    }
    return open;
}

PageViewer *WebBoxWindow::openInViewer(int row)
{
    // -1 means the selected row; an index out of range gives nullptr.
    if (row < 0)
        row = selectedRow();
    if (row < 0 || row >= m_inbox->topLevelItemCount())
        return nullptr;
    QTreeWidgetItem *item = m_inbox->topLevelItem(row);
    const QString url = item->text(1);
    const QString dateTime = item->text(2);
    const QString path = fileOf(item);
    const QString description = item->text(0);
    // The page must exist as a file before a window slot is used.
    if (!QFileInfo(path).isFile()) {
        gui::Prompt::error(this, tr("Corresponding local HTML file could not be found. Please retrieve this WebBox "
                                    "again."));
        return nullptr;
    }
    // Marks the row read; itemChanged then updates the unread count.
    item->setCheckState(0, Qt::Checked);

    QMdiArea *area = m_area;
    for (int slot = 1; slot <= kBrowserSlots; ++slot) {
        // A viewer already showing this path is brought forward instead of a second one being
        // opened.
        if (m_browserPaths[slot] == path && m_browsers[slot]) {
            if (auto *frame = qobject_cast<QMdiSubWindow *>(m_browsers[slot]->parentWidget()))
                area->setActiveSubWindow(frame);
            return m_browsers[slot];
        }
    }
    int slot = 1;
    // The first slot with no path is free; a viewer's slot is freed again in browserClosed.
    while (slot <= kBrowserSlots && !m_browserPaths[slot].isEmpty())
        ++slot;
    if (slot > kBrowserSlots) {
        gui::Prompt::error(this, tr("All window handles have been used."));
        return nullptr;
    }
    ++m_browserCount;
    m_browserPaths[slot] = path;
    auto *viewer = new PageViewer;
    m_browsers[slot] = viewer;
    viewer->webBoxSlot = m_slot;
    viewer->browserSlot = slot;
    // QT_TR_NOOP only marks the text for translation: windowListCaption keeps the English text,
    // while the title goes through tr.
    static const char caption[] = QT_TR_NOOP("Graphic-Free (%1) [%2 ... %3]");
    viewer->windowListCaption = QString::fromLatin1(caption).arg(m_name, description, dateTime);
    viewer->setWindowTitle(tr(caption).arg(m_name, description, dateTime));
    connect(viewer, &PageViewer::closed, this, &WebBoxWindow::browserClosed);
    QMdiSubWindow *frame = area->addSubWindow(viewer);
    // The viewer stays disabled while the page loads and the URL is set, which can show an error
    // box.
    viewer->setEnabled(false);
    viewer->loadPage(path);
    const QSize client = area->viewport()->size();
    // For example, a viewport of 800 by 600 gives a 780 by 565 frame; small areas still get at
    // least 200 by 150.
    frame->setGeometry(0, 0, std::max(client.width() - 20, 200), std::max(client.height() - 35, 150));
    frame->show();
    viewer->setPageUrl(url);
    viewer->setEnabled(true);
    area->setActiveSubWindow(frame);
    return viewer;
}

void WebBoxWindow::openSelectedPage()
{
    // Opening marks the row read: the file hears of it at once.
    openInViewer(-1);
    saveWebBox();
}

void WebBoxWindow::browserClosed(PageViewer *viewer)
{
    const int slot = viewer->browserSlot;
    // The slot is freed only if it still holds this viewer, so a signal from an older viewer
    // cannot free a reused slot.
    if (slot >= 1 && slot <= kBrowserSlots && m_browsers[slot] == viewer) {
        m_browsers[slot] = nullptr;
        m_browserPaths[slot].clear();
        --m_browserCount;
    }
}

bool WebBoxWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_inbox->viewport() && event->type() == QEvent::Resize)
        keepColumnsInView();
    // Events pass on unchanged; the filter only reacts to them.
    return QWidget::eventFilter(watched, event);
}

void WebBoxWindow::keepColumnsInView()
{
    constexpr int kLeastUrl = 120;
    constexpr int kLeastDescription = 60;
    QHeaderView *header = m_inbox->header();
    // For example, with a viewport of 600, date 120 and Found 60, room is 600-120-60-120 = 300; a
    // 350 description shrinks to max(60, min(300, 200)) = 200, while a 250 one stays.
    const int room = m_inbox->viewport()->width() - header->sectionSize(DateTimeColumn)
                     - header->sectionSize(FoundColumn) - kLeastUrl;
    if (header->sectionSize(0) > room)
        header->resizeSection(0, std::max(kLeastDescription, std::min(room, m_inbox->viewport()->width() / 3)));
}

void WebBoxWindow::closeEvent(QCloseEvent *event)
{
    // The work is done in closeWindow, whether the close comes here or from a direct call.
    closeWindow();
    event->accept();
}

void WebBoxWindow::closeWindow()
{
    // Runs once; later calls return at once.
    if (m_closed)
        return;
    m_closed = true;
    gui::WaitCursor wait;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        frame && frame->isVisible() && !frame->isMaximized() && !frame->isMinimized())
        rememberSize(kWebBoxSizeKey, frame->size());
    // closing goes out before the purge and the save.
    Q_EMIT closing(this);
    keepOnePurge();
    saveWebBox();
    // Each open viewer is closed through its frame, so no empty sub-window is left, and
    // browserClosed frees its slot.
    for (PageViewer *viewer : browsers()) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(viewer->parentWidget()))
            frame->close();
        else
            viewer->close();
    }
}

} // namespace pw::client
