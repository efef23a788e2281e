/*
 * Edits one URL List in a window whose table is the only model. Each row keeps its whole UrlEntry
 * in item data, and entryOf rebuilds the entry from it. loadList fills the rows from the list file
 * and the page-status file. saveListChecked writes entries() back, asking for a name first when
 * the list is new, then registers the list in the catalog and the tree. Rows arrive from the entry
 * dialog, the import wizards, appendEntry and edit updates, always through setRowShown. Changes
 * set m_modified, which closeEvent asks about, and m_quiet silences prompts and cursors for batch
 * use.
 */
#include "urllisteditor.h"

#include "store/pagerules.h"

#include "client/app/common/browseropen.h"
#include "client/app/common/windowstate.h"
#include "client/app/editor/listnameprompt.h"
#include "client/app/editor/urlentrydialog.h"
#include "client/app/main/urltree.h"
#include "client/app/wizards/bookmarkimportwizard.h"
#include "client/app/wizards/linkwizard.h"
#include "client/app/wizards/urllibrarywizard.h"
#include "client/core/clientsettings.h"
#include "client/core/listcatalog.h"
#include "client/core/pagefetch.h"

#include "client/core/listnamecheck.h"
#include "gui/helpwindow.h"
#include "gui/prompt.h"
#include "store/datetimetext.h"
#include "store/paths.h"
#include "store/webboxeslist.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// Both roles are stored on column 0: the entry's values and its extension lines.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kExtensionRole = Qt::UserRole + 1;
// The order matches the header labels. setRow writes the first four columns by their plain indexes
// 0 to 3.
enum Column {
    DescriptionColumn,
    UrlColumn,
    LastModifiedColumn,
    SizeColumn,
    LastCheckedColumn,
    ResultColumn,
    ChangesByColumn,
    WatchesColumn,
    AlertsColumn,
};
const QString kGeometryKey = QStringLiteral("Editor");

// Values beyond UrlEntry::kValueCount are ignored, and missing ones keep the UrlEntry defaults.
UrlEntry entryOf(const QTreeWidgetItem *row)
{
    UrlEntry e;
    const QStringList values = row->data(0, kEntryRole).toStringList();
    for (int i = 0; i < UrlEntry::kValueCount && i < values.size(); ++i)
        e.values[i] = values.at(i);
    e.extensionLines = row->data(0, kExtensionRole).toStringList();
    return e;
}

// What an entry watches of its page, in a few words.
QString watchedPartsText(const PageRules &rules)
{
    if (!rules.watchesParts())
        return UrlListEditor::tr("Whole page");
    // When only exclude selectors are set, the text reads "Whole page (leaving out X)".
    QString text =
        rules.includeSelectors.isEmpty() ? UrlListEditor::tr("Whole page") : rules.includeSelectors.join(u"; "_s);
    if (!rules.excludeSelectors.isEmpty())
        text += UrlListEditor::tr(" (leaving out %1)").arg(rules.excludeSelectors.join(u"; "_s));
    return text;
}

// When an entry's changes are told, in a few words: "appears: in stock or < 30".
QString alertRulesText(const PageRules &rules)
{
    // For example, an added pattern "in stock" and a number rule "< 30" give "appears: in stock or
    // < 30".
    if (!rules.hasAlertRules())
        return UrlListEditor::tr("Any change");
    QStringList parts;
    for (const QString &pattern : rules.alertWhenAdded)
        parts.append(UrlListEditor::tr("appears: %1").arg(pattern));
    for (const QString &pattern : rules.alertWhenRemoved)
        parts.append(UrlListEditor::tr("disappears: %1").arg(pattern));
    // alertOn is compared without case. Any value other than additions or removals adds no part.
    if (rules.alertOn.compare(page::kAlertOnAdditions, Qt::CaseInsensitive) == 0)
        parts.append(UrlListEditor::tr("additions"));
    else if (rules.alertOn.compare(page::kAlertOnRemovals, Qt::CaseInsensitive) == 0)
        parts.append(UrlListEditor::tr("removals"));
    if (!rules.alertWhenNumber.isEmpty())
        parts.append(rules.alertWhenNumber);
    return parts.join(UrlListEditor::tr(" or "));
}

void setRow(QTreeWidgetItem *row, const UrlEntry &e)
{
    row->setText(0, e[UrlEntry::Description]);
    row->setText(1, e[UrlEntry::Url]);
    row->setText(2, e[UrlEntry::LastModified]);
    row->setText(3, e[UrlEntry::Size]);
    // The Last Checked and Result columns are left to showStatus.
    row->setText(ChangesByColumn, e.textMode() ? UrlListEditor::tr("Page text") : UrlListEditor::tr("Date and size"));
    const PageRules rules = PageRules::of(e);
    row->setText(WatchesColumn, watchedPartsText(rules));
    row->setText(AlertsColumn, alertRulesText(rules));
    // The full values are stored so that entryOf returns exactly what was shown.
    row->setData(0, kEntryRole, QStringList(e.values.begin(), e.values.end()));
    row->setData(0, kExtensionRole, e.extensionLines);
}

// Restores the normal cursor when a command of the editor starts (a leftover hourglass
// must not stay).
void normalCursor()
{
    // Override cursors stack, so this pops all of them rather than only the top one.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

UrlListEditor::UrlListEditor(const ListContext &context)
    : QMainWindow(context.window, Qt::Window)
    , m_context(context)
{
    setObjectName(u"urllisteditor"_s);
    setWindowTitle(tr("Add/Edit URL List"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window waits behind the editor while it shows.
    setWindowModality(Qt::WindowModal);
    // Nine columns want room: on a large screen the first size grows with it, so the
    // addresses are not cut short; 910 x 360 at least.
    const QSize screenRoom = screen() ? screen()->availableGeometry().size() : QSize();
    // For example, a 1920x1080 screen gives 1440 clamped to 1300 by 540. A 1024x768 screen gives
    // 768 raised to 910 by 384 raised to 360 minimum, so 910x384.
    resize(std::clamp(screenRoom.width() * 3 / 4, 910, 1300), std::clamp(screenRoom.height() / 2, 360, 560));

    m_table = new QTreeWidget(this);
    m_table->setObjectName(u"urlviewer"_s);
    m_table->setColumnCount(9);
    m_table->setHeaderLabels({tr("Description"), tr("URL"), tr("Last Modified"), tr("Size"), tr("Last Checked"),
                              tr("Result"), tr("Changes By"), tr("Watches"), tr("Alerts")});
    // Listed in Column order.
    const int widths[] = {130, 130, 100, 45, 140, 110, 80, 90, 90};
    for (int i = 0; i < 9; ++i)
        m_table->setColumnWidth(i, widths[i]);
    // The description and the URL share the room the window has; the dates are never cut
    // off; the result is cut short on screen and whole in its tool tip.
    fitColumns(m_table->header(), UrlColumn, {LastModifiedColumn, LastCheckedColumn});
    m_table->header()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    m_table->setRootIsDecorated(false);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->header()->setSectionsClickable(true);
    setCentralWidget(m_table);

    connect(m_table, &QTreeWidget::itemDoubleClicked, this, &UrlListEditor::editUrl);
    // Only Description, URL, Size, Last Checked and Result sort the table; clicks on the other
    // headers do nothing.
    connect(m_table->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == 0)
            sortByDescription();
        else if (column == 1)
            sortByUrl();
        else if (column == 3)
            sortBySize();
        else if (column == LastCheckedColumn)
            sortByLastChecked();
        else if (column == ResultColumn)
            sortByResult();
    });
    createToolBars();
    createPopup();
    auto *deleteKey = new QAction(this);
    deleteKey->setShortcut(QKeySequence::Delete);
    // The Delete key acts only while the table has focus.
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    m_table->addAction(deleteKey);
    connect(deleteKey, &QAction::triggered, this, &UrlListEditor::deleteUrl);
    // Runs after the computed resize, so a saved geometry takes precedence over it.
    restoreWindowGeometry(this, kGeometryKey);
}

UrlListEditor::~UrlListEditor() = default;

void UrlListEditor::createToolBars()
{
    QStyle *style = QApplication::style();
    m_topBar = addToolBar(tr("Edit"));
    m_topBar->setObjectName(u"topbar"_s);
    m_topBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_topBar->addAction(style->standardIcon(QStyle::SP_FileDialogNewFolder), tr("Add URL"), this,
                        &UrlListEditor::addUrl);
    m_topBar->addAction(style->standardIcon(QStyle::SP_FileDialogContentsView), tr("Edit URL"), this,
                        &UrlListEditor::editUrl);
    m_topBar->addAction(style->standardIcon(QStyle::SP_TrashIcon), tr("Delete URL"), this, &UrlListEditor::deleteUrl);
    m_topBar->addAction(style->standardIcon(QStyle::SP_BrowserReload), tr("Reset URL"), this, &UrlListEditor::resetUrl);
    m_topBar->addAction(style->standardIcon(QStyle::SP_DialogSaveButton), tr("Save"), this,
                        &UrlListEditor::saveListAll);
    m_topBar->addAction(style->standardIcon(QStyle::SP_DialogCloseButton), tr("Close"), this, &QWidget::close);

    addToolBar(Qt::BottomToolBarArea, m_bottomBar = new QToolBar(tr("Import"), this));
    m_bottomBar->setObjectName(u"bottombar"_s);
    m_bottomBar->addAction(tr("Bookmarks"), this, &UrlListEditor::openBookmarks);
    m_bottomBar->addAction(tr("Link Wizard"), this, &UrlListEditor::openLinkWizard);
    m_bottomBar->addAction(tr("URL Library"), this, &UrlListEditor::openUrlLibrary);
    m_bottomBar->addAction(tr("Sort"), this, &UrlListEditor::sortByDescription);
    m_bottomBar->addAction(tr("Help"), this, [this] {
        auto *window = new gui::HelpWindow(this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->showTopic(1025);
    });
    for (QToolBar *bar : {m_topBar, m_bottomBar}) {
        for (QAction *action : bar->actions())
            action->setObjectName(action->text().remove(u' ').toLower() + u"btn"_s);
    }
}

void UrlListEditor::createPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(u"urlpopup"_s);
    QAction *edit = m_popup->addAction(tr("&Edit URL"), this, &UrlListEditor::editUrl);
    m_popup->setDefaultAction(edit);
    QMenu *open = m_popup->addMenu(tr("&Open URL"));
    QAction *active = open->addAction(tr("&Active Browser"), this, &UrlListEditor::openSelected);
    QAction *fresh = open->addAction(tr("&New Browser"), this, &UrlListEditor::openSelected);
    QMenu *sort = m_popup->addMenu(tr("&Sort By"));
    QAction *byDescription = sort->addAction(tr("&Description"), this, &UrlListEditor::sortByDescription);
    QAction *byUrl = sort->addAction(tr("&URL"), this, &UrlListEditor::sortByUrl);
    QAction *bySize = sort->addAction(tr("&Size"), this, &UrlListEditor::sortBySize);
    QAction *byChecked = sort->addAction(tr("Last &Checked"), this, &UrlListEditor::sortByLastChecked);
    QAction *byResult = sort->addAction(tr("Resul&t"), this, &UrlListEditor::sortByResult);
    QAction *remove = m_popup->addAction(tr("&Delete URL"), this, &UrlListEditor::deleteUrl);
    QAction *reset = m_popup->addAction(tr("&Reset URL"), this, &UrlListEditor::resetUrl);
    // These actions are enabled or disabled each time the menu opens, depending on whether any row
    // is selected.
    m_selectionActions = {edit, active, fresh, byDescription, byUrl, bySize, byChecked, byResult, remove, reset};
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const bool any = !selectedRows().isEmpty();
        for (QAction *action : std::as_const(m_selectionActions))
            action->setEnabled(any);
        m_popup->popup(m_table->viewport()->mapToGlobal(pos));
    });
}

void UrlListEditor::showNewList()
{
    m_listName.clear();
    setWindowTitle(tr("Add URL List: [Untitled]"));
    m_table->clear();
    m_modified = false;
    show();
}

void UrlListEditor::showList(const QString &name)
{
    m_listName = name;
    setWindowTitle(tr("Edit URL List: [%1]").arg(name));
    loadList();
    m_modified = false;
    show();
}

bool UrlListEditor::urlExists(const QString &url) const
{
    const QString wanted = url.trimmed().toLower();
    for (int i = 0; i < m_table->topLevelItemCount(); ++i) {
        if (entryOf(m_table->topLevelItem(i))[UrlEntry::Url].toLower() == wanted)
            return true;
    }
    return false;
}

void UrlListEditor::loadList()
{
    if (!m_quiet)
        normalCursor();
    m_table->clear();
    const QString dataDir = paths::dataDir();
    readStatus();
    // The list's folder is created even when the list file turns out to be missing.
    QDir().mkdir(paths::urlListFolder(dataDir, m_listName));
    const QString file = paths::urlListFile(dataDir, m_listName);
    // A missing file leaves the table empty; an error is shown unless the editor is quiet.
    if (!QFileInfo::exists(file)) {
        if (!m_quiet)
            gui::Prompt::error(this, tr("There was an error while loading %1.").arg(m_listName));
        return;
    }
    // Damaged records are passed over and a read failure keeps what was read, silently.
    const UrlListRead read = readUrlList(file, ReaderSide::Client);
    for (const UrlEntry &e : read.entries)
        setRowShown(new QTreeWidgetItem(m_table), e);
}

bool UrlListEditor::saveListAll()
{
    if (!m_quiet)
        normalCursor();
    return saveListChecked();
}

bool UrlListEditor::saveListChecked()
{
    // Every path that returns re-enables the toolbars, except a successful save that closes the
    // editor afterwards.
    setToolBarsEnabled(false);
    const QString dataDir = paths::dataDir();
    QDir().mkpath(dataDir);

    bool newlyNamed = false;
    if (m_listName.isEmpty()) {
        ListNamePrompt prompt(this);
        if (prompt.exec() != QDialog::Accepted) {
            setToolBarsEnabled(true);
            return false;
        }
        // Only the first answer is trimmed; a repeated prompt takes the name as typed.
        QString name = prompt.name().trimmed();
        // Keeps asking until listNameError finds no problem with the name against the tree's node
        // texts. Cancelling the prompt at any point abandons the save.
        for (QString error = listNameError(name, m_context.tree.nodeTexts()); !error.isEmpty();
             error = listNameError(name, m_context.tree.nodeTexts())) {
            gui::Prompt::error(this, error);
            if (prompt.exec() != QDialog::Accepted) {
                setToolBarsEnabled(true);
                return false;
            }
            name = prompt.name();
        }
        m_listName = name;
        newlyNamed = true;
    }

    if (!m_quiet)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool written = writeUrlList(dataDir, m_listName, entries(), &error);
    if (!m_quiet)
        QApplication::restoreOverrideCursor();
    if (!written) {
        // A name given only for this failed save is forgotten, so the next save asks again.
        if (newlyNamed)
            m_listName.clear();
        if (!m_quiet)
            gui::Prompt::error(this, tr("The URL List could not be saved: ") + error);
        setToolBarsEnabled(true);
        return false;
    }

    m_context.catalog.add(m_listName);
    m_context.catalog.save();
    // A tree node is added for a newly named list, and for quiet saves unless m_keepTreeNode is
    // set. The index is then rewritten from the tree.
    if (newlyNamed || (m_quiet && !m_keepTreeNode)) {
        m_context.tree.addUrlListNode(m_listName);
        m_context.catalog.writeIndex(m_context.tree.treeItems());
    }

    m_modified = false;
    setWindowTitle(tr("Edit URL List: [%1]").arg(m_listName));
    if (newlyNamed)
        Q_EMIT listCreated(m_listName);
    if (m_closeAfterSave && !m_quiet) {
        // Closed from the event loop: the save may run inside a close already.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return true;
    }
    setToolBarsEnabled(true);
    return true;
}

void UrlListEditor::setToolBarsEnabled(bool on)
{
    m_topBar->setEnabled(on);
    m_bottomBar->setEnabled(on);
}

void UrlListEditor::addUrl()
{
    // -1 opens the dialog for a new entry.
    openEntryDialog(-1);
}

void UrlListEditor::editUrl()
{
    normalCursor();
    const QList<QTreeWidgetItem *> rows = selectedRows();
    if (rows.isEmpty()) {
        gui::Prompt::error(this, tr("You must first select an entry to edit."));
        return;
    }
    // Edits the first selected row in table order.
    openEntryDialog(m_table->indexOfTopLevelItem(rows.first()));
}

void UrlListEditor::openEntryDialog(int row)
{
    // The dialog is opened without blocking, deletes itself on close, and remembers its target row
    // by index.
    auto *dialog = new UrlEntryDialog(m_context.settings.settings(), &m_context.fetch, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->EntryIndex = row;
    QTreeWidgetItem *item = row >= 0 ? m_table->topLevelItem(row) : nullptr;
    if (item) {
        const UrlEntry current = entryOf(item);
        dialog->fill(&current);
    } else {
        dialog->fill(nullptr);
    }
    dialog->setUrlExists([this](const QString &url) { return urlExists(url); });
    dialog->setListName(m_listName);
    connect(dialog, &QDialog::accepted, this, [this, dialog, row] {
        UrlEntry e = dialog->result();
        // The dialog's result holds "*" for Last Modified and Size. An edited row gets its old
        // values back, while a new row keeps the "*".
        QTreeWidgetItem *target = row >= 0 ? m_table->topLevelItem(row) : nullptr;
        if (target) {
            // An edit keeps what the server last saw, even for a changed URL.
            const UrlEntry old = entryOf(target);
            e[UrlEntry::LastModified] = old[UrlEntry::LastModified];
            e[UrlEntry::Size] = old[UrlEntry::Size];
            setRowShown(target, e);
        } else {
            setRowShown(new QTreeWidgetItem(m_table), e);
        }
        m_modified = true;
    });
    dialog->open();
}

QList<QTreeWidgetItem *> UrlListEditor::selectedRows() const
{
    QList<QTreeWidgetItem *> rows;
    // Rows are returned in table order, not in the order they were selected.
    for (int i = 0; i < m_table->topLevelItemCount(); ++i) {
        if (m_table->topLevelItem(i)->isSelected())
            rows.append(m_table->topLevelItem(i));
    }
    return rows;
}

void UrlListEditor::removeStoredCopy(const QString &url) const
{
    // Named by the server's URL key, so the two programs always mean the same file.
    if (m_listName.isEmpty())
        return;
    // The stored copy is the list folder's file named by urlKey(url) with ".tmp" appended. A list
    // without a name has no folder, so nothing is removed.
    QFile::remove(paths::urlListFolder(paths::dataDir(), m_listName) + urlKey(url) + u".tmp"_s);
}

void UrlListEditor::resetUrl()
{
    normalCursor();
    const QList<QTreeWidgetItem *> rows = selectedRows();
    if (rows.isEmpty()) {
        gui::Prompt::error(this, tr("You must first select an entry to reset."));
        return;
    }
    for (QTreeWidgetItem *row : rows) {
        UrlEntry e = entryOf(row);
        // After the reset, the entry's stored copy is gone, so the dialog's try finds no earlier
        // version to compare with.
        e.forgetRetrieval();
        setRowShown(row, e);
        removeStoredCopy(e[UrlEntry::Url]);
    }
    m_modified = true;
}

void UrlListEditor::deleteUrl()
{
    normalCursor();
    const QList<QTreeWidgetItem *> rows = selectedRows();
    if (rows.isEmpty()) {
        gui::Prompt::error(this, tr("You must first select an entry to delete."));
        return;
    }
    if (gui::Prompt::confirm(this, tr("Are you sure you want to delete the selected URL(s) ?"),
                             gui::Prompt::Buttons::YesNo)
        != gui::Prompt::Answer::Yes)
        return;
    // Rows are matched again by description text plus URL text. Each key removes the first row
    // that matches, so two selected duplicate rows remove two rows.
    QStringList keys;
    for (const QTreeWidgetItem *row : rows)
        keys.append(row->text(0) + row->text(1));
    for (const QString &key : std::as_const(keys)) {
        for (int i = 0; i < m_table->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = m_table->topLevelItem(i);
            if (row->text(0) + row->text(1) != key)
                continue;
            removeStoredCopy(row->text(1));
            // takeTopLevelItem detaches the row and delete frees it.
            delete m_table->takeTopLevelItem(i);
            break;
        }
    }
    m_modified = true;
}

void UrlListEditor::sortRows(const std::function<bool(const UrlEntry &, const UrlEntry &)> &less)
{
    QList<QTreeWidgetItem *> rows;
    // All rows are detached first, so stable_sort can order the pointers; rows that compare equal
    // keep their order.
    while (m_table->topLevelItemCount() > 0)
        rows.append(m_table->takeTopLevelItem(0));
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const QTreeWidgetItem *a, const QTreeWidgetItem *b) { return less(entryOf(a), entryOf(b)); });
    m_table->addTopLevelItems(rows);
}

void UrlListEditor::sortByDescription()
{
    sortRows([](const UrlEntry &a, const UrlEntry &b) {
        return QString::compare(a[UrlEntry::Description], b[UrlEntry::Description], Qt::CaseInsensitive) < 0;
    });
}

void UrlListEditor::sortByUrl()
{
    sortRows([](const UrlEntry &a, const UrlEntry &b) {
        return QString::compare(a[UrlEntry::Url], b[UrlEntry::Url], Qt::CaseInsensitive) < 0;
    });
}

void UrlListEditor::sortBySize()
{
    // As text, not as numbers: "100" comes before "20".
    sortRows([](const UrlEntry &a, const UrlEntry &b) {
        return QString::compare(a[UrlEntry::Size], b[UrlEntry::Size], Qt::CaseInsensitive) < 0;
    });
}

void UrlListEditor::sortByLastChecked()
{
    // By time; a page never checked comes first.
    sortRows([this](const UrlEntry &a, const UrlEntry &b) {
        // A URL with no status record gets a default PageStatus.
        const QDateTime x = statusOf(a[UrlEntry::Url]).lastChecked;
        const QDateTime y = statusOf(b[UrlEntry::Url]).lastChecked;
        // A row never checked sorts before any checked row.
        if (x.isValid() != y.isValid())
            return !x.isValid();
        return x < y;
    });
}

void UrlListEditor::sortByResult()
{
    // Results are compared as stored, before translation, so rows with no result come first.
    sortRows([this](const UrlEntry &a, const UrlEntry &b) {
        return QString::compare(statusOf(a[UrlEntry::Url]).result, statusOf(b[UrlEntry::Url]).result,
                                Qt::CaseInsensitive)
               < 0;
    });
}

void UrlListEditor::readStatus()
{
    m_status.clear();
    // Status is read only for a named list that passes isSafeListName; otherwise it stays empty.
    if (!m_listName.isEmpty() && isSafeListName(m_listName))
        m_status = readPageStatus(pageStatusFile(paths::dataDir(), m_listName));
}

void UrlListEditor::refreshStatus()
{
    readStatus();
    // Re-reads the status file and repaints only the status columns and tool tips; the entries are
    // untouched.
    for (int i = 0; i < m_table->topLevelItemCount(); ++i)
        showStatus(m_table->topLevelItem(i));
}

PageStatus UrlListEditor::statusOf(const QString &url) const
{
    return m_status.value(url);
}

void UrlListEditor::setRowShown(QTreeWidgetItem *row, const UrlEntry &e) const
{
    setRow(row, e);
    showStatus(row);
}

QString UrlListEditor::resultText(const QString &result)
{
    // The file keeps the words in English; an error text is shown as the server wrote it.
    if (result == QLatin1StringView(kResultNew))
        return tr("New");
    if (result == QLatin1StringView(kResultChanged))
        return tr("Changed");
    if (result == QLatin1StringView(kResultUnchanged))
        return tr("Unchanged");
    if (result == QLatin1StringView(kResultNoAlert))
        return tr("Changed, no alert");
    return result;
}

void UrlListEditor::showStatus(QTreeWidgetItem *row) const
{
    // The status is looked up by the URL column's text, exactly as written.
    const PageStatus status = statusOf(row->text(UrlColumn));
    QStyle *style = QApplication::style();
    row->setText(LastCheckedColumn,
                 status.lastChecked.isValid() ? datetime::fullText(status.lastChecked.toLocalTime()) : QString());
    const QString result = resultText(status.result);
    row->setText(ResultColumn, result);
    row->setIcon(ResultColumn, status.failed() ? style->standardIcon(QStyle::SP_MessageBoxCritical) : QIcon());
    row->setToolTip(ResultColumn, result);
    // failing() decides against the runs-in-a-row threshold from the settings.
    const bool failing = status.failing(m_context.settings.settings().failingAfterRuns);
    row->setIcon(DescriptionColumn, failing ? style->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
    const QString why =
        failing ? tr("This page has failed %1 runs in a row: ").arg(status.failuresInRow) + status.result : QString();
    // An empty text clears any tool tip left from an earlier status.
    for (int column : {DescriptionColumn, UrlColumn, LastModifiedColumn, SizeColumn, LastCheckedColumn, ChangesByColumn,
                       WatchesColumn, AlertsColumn})
        row->setToolTip(column, why);
    // The Result column otherwise keeps the result text set above as its tool tip.
    if (failing)
        row->setToolTip(ResultColumn, why);
}

bool UrlListEditor::isFailingRow(const QTreeWidgetItem *row) const
{
    return statusOf(row->text(UrlColumn)).failing(m_context.settings.settings().failingAfterRuns);
}

void UrlListEditor::openSelected()
{
    const QList<QTreeWidgetItem *> rows = selectedRows();
    if (rows.isEmpty()) {
        gui::Prompt::error(this, tr("You must first select a URL to open."));
        return;
    }
    // Only the first selected row opens. fromUserInput supplies a scheme when the text has none.
    openInBrowser(this, QUrl::fromUserInput(rows.first()->text(1)));
}

void UrlListEditor::appendEntry(const UrlEntry &entry)
{
    setRowShown(new QTreeWidgetItem(m_table), entry);
    m_modified = true;
}

QList<UrlEntry> UrlListEditor::entries() const
{
    QList<UrlEntry> all;
    for (int i = 0; i < m_table->topLevelItemCount(); ++i)
        all.append(entryOf(m_table->topLevelItem(i)));
    return all;
}

void UrlListEditor::setEntries(const QList<UrlEntry> &entries)
{
    m_table->clear();
    for (const UrlEntry &e : entries)
        setRowShown(new QTreeWidgetItem(m_table), e);
}

bool UrlListEditor::processEditUpdate(const link::EditUpdate &update)
{
    // Updates for other lists are skipped, and true is returned either way.
    if (QString::compare(update.listName, m_listName, Qt::CaseInsensitive) != 0)
        return true;
    for (int i = 0; i < m_table->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_table->topLevelItem(i);
        UrlEntry e = entryOf(row);
        // Only the first row whose URL matches, ignoring case, is updated.
        if (QString::compare(e[UrlEntry::Url], update.url, Qt::CaseInsensitive) != 0)
            continue;
        // These values come from the server, so the list is not marked modified.
        e[UrlEntry::LastModified] = update.lastModified;
        e[UrlEntry::Size] = update.size;
        setRowShown(row, e);
        break;
    }
    return true;
}

void UrlListEditor::closeEvent(QCloseEvent *event)
{
    if (m_modified && !m_quiet) {
        switch (gui::Prompt::confirm(this, tr("Do you wish to save changes to this URL List?"),
                                     gui::Prompt::Buttons::YesNoCancel)) {
        case gui::Prompt::Answer::Yes:
            // The save closes the editor once it has succeeded.
            event->ignore();
            m_closeAfterSave = true;
            // A save that does not happen (a cancelled name) must not close a later one.
            if (!saveListAll())
                m_closeAfterSave = false;
            return;
        case gui::Prompt::Answer::No:
            break;
        // Cancel, or closing the prompt, keeps the editor open.
        default:
            event->ignore();
            return;
        }
    }
    event->accept();
    // A batch editor never shown has no place of its own to keep.
    if (isVisible())
        saveWindowGeometry(this, kGeometryKey);
    // Emitted only after the close has been accepted.
    Q_EMIT closed(this);
}

// --- Import wizards --------------------------------------------------------------------

void UrlListEditor::openBookmarks()
{
    auto *wizard = new BookmarkImportWizard(*this, m_context.settings.settings());
    wizard->open();
}

void UrlListEditor::openLinkWizard()
{
    auto *wizard = new LinkWizard(*this, m_context.fetch, m_context.settings.settings());
    wizard->open();
}

void UrlListEditor::openUrlLibrary()
{
    auto *wizard = new UrlLibraryWizard(*this, m_context.settings.settings());
    // A library that cannot be read is never shown, and the wizard is freed at once.
    if (!wizard->readLibrary()) {
        delete wizard;
        return;
    }
    wizard->open();
}

} // namespace pw::client
