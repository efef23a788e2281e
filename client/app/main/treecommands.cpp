/*
 * Carries out the main window's edits of the URL-List tree: new folders, renaming, deleting and
 * resetting lists. Each command starts from the tree's current node. Changes to lists are refused
 * while the dispatcher reports an active transfer. Name dialogs are opened modelessly with a check
 * callback, which shows an error and returns false for a bad name, or applies the change and
 * returns true. Changes are persisted through MainWindow's tree and tree-index saves, the catalog
 * and the client settings. The server is told to refresh its setup whenever list files or settings
 * entries change.
 */
#include "treecommands.h"

#include "client/app/editor/urllisteditor.h"
#include "client/app/main/mainwindow.h"
#include "client/app/main/nameinputdialog.h"
#include "client/app/main/urltree.h"

#include "client/core/listnamecheck.h"
#include "gui/prompt.h"
#include "gui/waitcursor.h"
#include "store/fileio.h"
#include "store/paths.h"
#include "store/textlines.h"
#include "store/webboxeslist.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

bool hasControlCharacter(const QString &text)
{
    // `Other_Control` covers characters such as tab or newline; any one of them makes the name
    // refused.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Every line's first mention of the old folder, ignoring case, names the new one: the
// stored pages moved with the folder.
QByteArray movedPaths(const QByteArray &content, const QString &oldFolder, const QString &newFolder)
{
    // Works line by line on UTF-8 text and replaces only the first match in each line; the lines
    // are joined again with CRLF.
    const QList<QByteArray> lines = splitLines(content);
    QList<QByteArray> out;
    out.reserve(lines.size());
    for (const QByteArray &raw : lines) {
        QString line = QString::fromUtf8(raw);
        // Matching ignores case, so "C:/Data/News/a.htm" still moves when the old folder is given
        // as "c:/data/news/".
        const qsizetype at = line.indexOf(oldFolder, 0, Qt::CaseInsensitive);
        if (at >= 0)
            line.replace(at, oldFolder.size(), newFolder);
        out.append(line.toUtf8());
    }
    return joinCrLf(out);
}

} // namespace

// Parented to the main window, so this object is destroyed with it.
TreeCommands::TreeCommands(MainWindow &main)
    : QObject(&main)
    , m_main(main)
{
}

void TreeCommands::newFolder()
{
    auto *dialog = new NameInputDialog(tr("Add New Folder"), tr("Please enter a name for this new folder:"), &m_main);
    dialog->setCheck([this](NameInputDialog &d) {
        UrlTree *tree = m_main.tree();
        // Trimmed, so the name reads back at its own level from "index.ctl".
        const QString name = d.field()->text().trimmed();
        if (name.isEmpty()) {
            gui::Prompt::error(&d, tr("You must first enter a name to add."));
            return false;
        }
        if (hasControlCharacter(name)) {
            gui::Prompt::error(&d, invalidNameMessage(name));
            return false;
        }
        // `nodeTexts` leaves out the root, so the root's text is added back as a taken name.
        QStringList taken = m_main.tree()->nodeTexts();
        if (tree->root())
            taken.append(tree->root()->text(0));
        // A known URL-List name would turn the folder into that list.
        if (taken.contains(name, Qt::CaseInsensitive) || m_main.catalog().contains(name)) {
            gui::Prompt::error(&d, tr("A folder or WebBox by that name already exists. Please re-enter."));
            return false;
        }
        // A new folder goes under the selected folder. With nothing selected, or the root or a
        // list selected, it goes under the root, which is created if the tree is empty.
        QTreeWidgetItem *parent = tree->currentItem();
        if (!parent || tree->isRoot(parent) || tree->isUrlList(parent))
            parent = tree->root() ? tree->root() : tree->addRoot();
        auto *node = new QTreeWidgetItem(parent);
        node->setText(0, name);
        node->setIcon(0, UrlTree::imageIcon(UrlTree::FolderImage));
        parent->setExpanded(true);
        m_main.saveTreeIndex();
        return true;
    });
    dialog->open();
}

void TreeCommands::rename()
{
    UrlTree *tree = m_main.tree();
    QTreeWidgetItem *node = tree->currentItem();
    // With nothing selected, or the root selected, the command does nothing and shows no message.
    if (!node || tree->isRoot(node))
        return;
    const QString oldText = node->text(0);
    const bool isList = tree->isUrlList(node);
    // An active transfer blocks only list renames; folders may still be renamed.
    if (isList && m_main.dispatcher().transferActive()) {
        gui::Prompt::error(&m_main, tr("You cannot rename URL Lists while Pagewarden Server is active."));
        return;
    }
    if (m_main.isWebBoxOpen(oldText)) {
        gui::Prompt::error(&m_main, tr("You cannot rename an open WebBox. Please close and try again."));
        return;
    }
    auto *dialog = new NameInputDialog(tr("Rename"), tr("Please enter a new name for this Folder/URL List:"), &m_main);
    // The dialog stays above the main window; it is hidden again before the list files are
    // touched.
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog->field()->setText(oldText);
    dialog->setCheck([this, node, oldText, isList](NameInputDialog &d) {
        const QString name = d.field()->text().trimmed();
        // The trimmed text is written back, so the field shows the name that was actually checked.
        d.field()->setText(name);
        // An unchanged name is accepted without touching the tree or any files.
        if (name == oldText)
            return true;
        QStringList others = m_main.tree()->nodeTexts();
        // `removeOne` drops a single occurrence, so the node's own name is not a clash, but
        // another node with the same text still is.
        others.removeOne(oldText);
        if (m_main.tree()->root())
            others.append(m_main.tree()->root()->text(0));
        // Lists are told apart ignoring case; only a node's own text may change its case.
        if (others.contains(name, Qt::CaseInsensitive)
            || (isList && QString::compare(name, oldText, Qt::CaseInsensitive) != 0
                && m_main.catalog().contains(name))) {
            gui::Prompt::error(&d, tr("A URL List or folder by this name already exists. Please re-enter."));
            return false;
        }
        if (name.isEmpty()) {
            gui::Prompt::error(&d, tr("You must enter a name in this field."));
            return false;
        }
        // A non-empty message from `listNameError` refuses the name, as does any control
        // character.
        const QString error = listNameError(name, {});
        if (!error.isEmpty() || hasControlCharacter(name)) {
            gui::Prompt::error(&d, invalidNameMessage(name));
            return false;
        }
        // A folder has no files, so renaming it changes only its text and the saved tree index.
        if (!isList) {
            node->setText(0, name);
            m_main.saveTreeIndex();
            return true;
        }
        // Hiding first keeps the dialog from covering the prompts that follow.
        d.hide();
        // The files on disk are found by the catalog's stored name, which may differ in case from
        // the node text.
        if (renameList(node, m_main.catalog().storedName(oldText), name))
            gui::Prompt::information(&m_main, tr("The URL List was renamed successfully."));
        return true;
    });
    dialog->open();
}

bool TreeCommands::renameList(QTreeWidgetItem *node, const QString &oldName, const QString &newName)
{
    const QString dataDir = paths::dataDir();
    // The list's data folder is dataDir plus the stored name. If it is missing, nothing is renamed
    // and false is returned.
    if (!QFileInfo(dataDir + oldName).isDir()) {
        gui::Prompt::error(&m_main, tr("Due to missing data files this URL List could not be renamed properly."));
        return false;
    }
    const QString renameError = tr("There was an error while attempting to rename this URL List.");
    {
        // The wait cursor lasts for the whole block, including the settings and server updates.
        gui::WaitCursor wait;
        QDir folder(dataDir + oldName);
        // The page status goes with the list, or its pages would read as never checked.
        for (const QString &suffix : {u".wbx"_s, u".lst"_s, u".status"_s}) {
            // The files inside are renamed while the folder still has its old name; missing files
            // are skipped, and the first failed rename stops the command with an error.
            if (folder.exists(oldName + suffix) && !folder.rename(oldName + suffix, newName + suffix)) {
                gui::Prompt::error(&m_main, renameError);
                return false;
            }
        }
        // The folder itself is renamed only after its files are.
        if (!QDir(dataDir).rename(oldName, newName)) {
            gui::Prompt::error(&m_main, renameError);
            return false;
        }
        // The WebBox file in the renamed folder holds page paths that still name the old folder.
        const QString webBox = paths::webBoxFile(dataDir, newName);
        if (QFileInfo::exists(webBox)) {
            QString error;
            const bool ok = rewriteLocked(
                webBox,
                [&](const QByteArray &content) {
                    // The trailing slash makes only a whole folder name match, so ".../News/"
                    // never matches ".../NewsExtra/".
                    return movedPaths(content, dataDir + oldName + u'/', dataDir + newName + u'/');
                },
                &error);
            if (!ok) {
                gui::Prompt::error(&m_main, renameError);
                return false;
            }
        }
        // Only after every disk step succeeds are the tree text, catalog, tree file, tree index
        // and settings updated, and the server notified.
        node->setText(0, newName);
        m_main.catalog().rename(oldName, newName);
        m_main.saveTree();
        m_main.saveTreeIndex();
        m_main.clientSettings().renameListEntries(oldName, newName);
        m_main.notifyServer(QString::fromLatin1(link::kRefreshSetup));
    }
    return true;
}

void TreeCommands::deleteUrlList()
{
    // Unlike rename, deleting is refused during a transfer even for a folder.
    if (m_main.dispatcher().transferActive()) {
        gui::Prompt::error(&m_main, tr("You cannot delete URL Lists while Pagewarden Server is active."));
        return;
    }
    UrlTree *tree = m_main.tree();
    QTreeWidgetItem *node = tree->currentItem();
    if (!node) {
        gui::Prompt::error(&m_main, tr("You must first select a URL List or folder to delete."));
        return;
    }
    if (tree->isRoot(node)) {
        gui::Prompt::error(&m_main, tr("You must first select a URL List to delete."));
        return;
    }
    const QString question = tr("Are you sure you wish to delete \"%1\" and all of its contents?").arg(node->text(0));
    if (gui::Prompt::confirm(&m_main, question, gui::Prompt::Buttons::YesNo) == gui::Prompt::Answer::No)
        return;
    gui::WaitCursor wait;
    // `deleteNode` removes the whole subtree and the files of its lists before both tree files are
    // saved.
    deleteNode(node);
    m_main.saveTree();
    m_main.saveTreeIndex();
}

void TreeCommands::deleteKey()
{
    if (m_main.dispatcher().transferActive()) {
        gui::Prompt::error(&m_main, tr("You cannot delete URL Lists while Pagewarden Server is active."));
        return;
    }
    QTreeWidgetItem *node = m_main.tree()->currentItem();
    // The key does nothing on the root or with no selection; `deleteUrlList` then checks the
    // transfer again and asks for confirmation.
    if (node && !m_main.tree()->isRoot(node))
        deleteUrlList();
}

void TreeCommands::deleteNode(QTreeWidgetItem *node)
{
    // Always takes child 0, because deleting a child moves the next one up. Events are processed
    // between children so the window keeps repainting during long deletes.
    while (node->childCount() > 0) {
        deleteNode(node->child(0));
        QCoreApplication::processEvents();
    }
    // The stored name is read before the WebBox is closed and the files removed; the catalog entry
    // itself is dropped in `deleteListFiles`.
    if (m_main.tree()->isUrlList(node)) {
        const QString name = m_main.catalog().storedName(node->text(0));
        m_main.closeWebBox(node->text(0));
        deleteListFiles(name);
    }
    delete node;
}

void TreeCommands::deleteListFiles(const QString &name)
{
    // Names rejected by `isSafeListName` leave the files, settings and catalog untouched.
    if (!isSafeListName(name))
        return;
    QDir folder(paths::dataDir() + name);
    if (folder.exists()) {
        // Hidden and system files are listed too, so that `rmdir` can remove the emptied folder. A
        // folder that still holds subfolders is not removed.
        const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &file : files)
            folder.remove(file);
        QDir(paths::dataDir()).rmdir(name);
    }
    // The settings, server notification and catalog update happen even when the folder did not
    // exist.
    m_main.clientSettings().removeListEntries(name);
    m_main.notifyServer(QString::fromLatin1(link::kRefreshSetup));
    m_main.catalog().remove(name);
}

void TreeCommands::resetUrlList()
{
    UrlTree *tree = m_main.tree();
    QTreeWidgetItem *node = tree->currentItem();
    // Only a URL List node can be reset; folders and the root get the error.
    if (!node || tree->isRoot(node) || !tree->isUrlList(node)) {
        gui::Prompt::error(&m_main, tr("You must first select a URL List to reset."));
        return;
    }
    if (m_main.dispatcher().transferActive()) {
        gui::Prompt::error(&m_main, tr("You cannot reset URL Lists while Pagewarden Server is active."));
        return;
    }
    const QString name = m_main.catalog().storedName(node->text(0));
    const QString question = tr("Are you sure you wish to reset \"%1\" and all of its contents?").arg(name);
    if (gui::Prompt::confirm(&m_main, question, gui::Prompt::Buttons::YesNo) == gui::Prompt::Answer::No)
        return;
    gui::WaitCursor wait;
    QDir folder(paths::dataDir() + name);
    if (folder.exists()) {
        // Only files ending in ".tmp" (any case) are removed; the list's other files stay.
        const QStringList files = folder.entryList(QDir::Files);
        for (const QString &file : files) {
            if (file.endsWith(u".tmp"_s, Qt::CaseInsensitive))
                folder.remove(file);
        }
    }
    // Selection moves to the list's parent before the editor rewrites the list.
    if (node->parent())
        tree->setCurrentItem(node->parent());

    // A quiet editor that keeps the tree node loads the list, clears each entry's retrieval state
    // and saves every entry back.
    auto *editor = new UrlListEditor(m_main.listContext());
    editor->setListName(name);
    editor->setQuiet(true);
    editor->setKeepTreeNode(true);
    editor->loadList();
    const QList<UrlEntry> entries = editor->entries();
    QList<UrlEntry> reset;
    // `e` is a copy, so `forgetRetrieval` changes only the entries written to `reset`.
    for (UrlEntry e : entries) {
        e.forgetRetrieval();
        reset.append(e);
    }
    editor->setEntries(reset);
    editor->saveListAll();
    editor->close();
}

} // namespace pw::client
