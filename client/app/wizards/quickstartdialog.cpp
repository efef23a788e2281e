/*
 * Implements the URL List Quick Start, which turns each ticked URL Library category into a saved
 * URL List inside a "QuickStart" folder of the shared tree. The constructor creates a hidden
 * editor, puts a URL Library wizard on it, and lists the library's categories in library order.
 * Because of that order, a row's index is also the category index passed to addCategory.
 * addChosenPages reuses the one editor for every list: rename, empty, fill, save. done closes both
 * hidden windows on every way out.
 */
#include "quickstartdialog.h"

#include "client/app/editor/urllisteditor.h"
#include "client/app/main/urltree.h"
#include "client/app/wizards/urllibrarywizard.h"
#include "client/core/clientsettings.h"
#include "client/core/listcatalog.h"

#include "client/core/quickstartname.h"
#include "gui/prompt.h"
#include "gui/waitcursor.h"
#include "store/paths.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// Walks every item in pre-order and returns the first, other than the root, whose first-column
// text is "QuickStart" in any letter case; returns nullptr when there is none.
QTreeWidgetItem *findQuickStart(UrlTree *tree)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0).compare(u"QuickStart"_s, Qt::CaseInsensitive) == 0 && !tree->isRoot(*it))
            return *it;
    }
    return nullptr;
}

} // namespace

QuickStartDialog::QuickStartDialog(const ListContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(u"quickstartdialog"_s);
    setWindowTitle(tr("URL List Quick Start"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The Getting Started window and the main window wait behind it.
    setWindowModality(Qt::ApplicationModal);
    resize(330, 340);

    m_pageList = new QTreeWidget(this);
    m_pageList->setObjectName(u"weblist"_s);
    m_pageList->setHeaderLabels({tr("Categories")});
    m_pageList->setRootIsDecorated(false);
    m_selectAll = new QPushButton(tr("Select All"), this);
    m_selectAll->setObjectName(u"selectallbtn"_s);
    m_selectAll->setAutoDefault(false);
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(u"okbtn"_s);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(u"cancelbtn"_s);
    m_cancel->setAutoDefault(false);
    connect(m_selectAll, &QPushButton::clicked, this, &QuickStartDialog::selectAll);
    connect(m_ok, &QPushButton::clicked, this, &QuickStartDialog::addChosenPages);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_selectAll);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Please select the URL List(s) you would like to create:"), this));
    layout->addWidget(m_pageList, 1);
    layout->addLayout(buttons);
    m_pageList->setColumnWidth(0, m_pageList->viewport()->width() - 5);
    m_pageList->setFocus();

    gui::WaitCursor wait;
    // Created without a parent and closed in done; the QPointer members read null if either window
    // is deleted elsewhere.
    m_editor = new UrlListEditor(context);
    m_editor->setQuiet(true);
    m_library = new UrlLibraryWizard(*m_editor, context.settings.settings(), true);
    m_library->readLibrary();
    // Rows follow library order, and addChosenPages relies on this to pass a row index as the
    // category index.
    for (const LibraryCategory &category : m_library->library()) {
        auto *row = new QTreeWidgetItem(m_pageList, {category.name});
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
}

QuickStartDialog::~QuickStartDialog() = default;

void QuickStartDialog::selectAll()
{
    for (int i = 0; i < m_pageList->topLevelItemCount(); ++i)
        m_pageList->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void QuickStartDialog::addChosenPages()
{
    // The data folder is created, if absent, before anything is written.
    QDir().mkpath(paths::dataDir());
    const auto enableButtons = [this](bool on) {
        for (QPushButton *b : {m_selectAll, m_ok, m_cancel})
            b->setEnabled(on);
    };
    enableButtons(false);
    QList<int> ticked;
    for (int i = 0; i < m_pageList->topLevelItemCount(); ++i) {
        if (m_pageList->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked.append(i);
    }
    // Also stops if the hidden editor or library has been deleted, since the QPointers then read
    // null.
    if (ticked.isEmpty() || !m_editor || !m_library) {
        gui::Prompt::error(this, tr("You must first select a category to add."));
        enableButtons(true);
        return;
    }

    m_created.clear();
    {
        gui::WaitCursor wait;
        UrlTree *tree = &m_context.tree;
        QTreeWidgetItem *folder = findQuickStart(tree);
        // The folder is created once, under the root (which is added if the tree has none), and
        // written to the index at once; later runs find it and reuse it.
        if (!folder) {
            QTreeWidgetItem *root = tree->root() ? tree->root() : tree->addRoot();
            folder = new QTreeWidgetItem(root, {u"QuickStart"_s});
            folder->setIcon(0, UrlTree::imageIcon(UrlTree::FolderImage));
            m_context.catalog.writeIndex(tree->treeItems());
        }
        tree->setCurrentItem(folder);
        for (int index : std::as_const(ticked)) {
            // quickStartName is given every catalog list name together with every tree node text,
            // so the new name is weighed against both.
            const QString name =
                quickStartName(m_pageList->topLevelItem(index)->text(0), m_context.catalog.names() + tree->nodeTexts());
            m_editor->setListName(name);
            // Emptied first so one list does not carry over the previous category's entries.
            m_editor->setEntries({});
            m_library->addCategory(index);
            // One category that cannot be written does not stop the others.
            if (m_editor->saveListAll())
                m_created.append(name);
        }
        // After the reload, the folder is looked up again instead of reusing the pointer from
        // before it.
        m_context.reloadTree();
        enableButtons(true);
        if (QTreeWidgetItem *reloaded = findQuickStart(tree))
            reloaded->setExpanded(true);
    }
    // Counted as made, so a list that could not be written is not reported as created.
    gui::Prompt::information(this, m_created.size() == 1
                                       ? tr("1 URL List has been successfully created.")
                                       : tr("%1 URL Lists have been successfully created.").arg(m_created.size()));
    // Closes after the message whatever the count; with nothing written, the message reads "0 URL
    // Lists".
    accept();
}

void QuickStartDialog::done(int result)
{
    if (m_library)
        m_library->close();
    if (m_editor) {
        // Cleared before close so the hidden editor's close sees no pending changes; done runs
        // this for OK and Cancel alike.
        m_editor->setModified(false);
        m_editor->close();
    }
    QDialog::done(result);
}

} // namespace pw::client
