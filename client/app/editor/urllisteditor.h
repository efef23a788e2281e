#pragma once

#include "client/app/common/listcontext.h"
#include "client/core/updatetargets.h"
#include "store/pagestatus.h"
#include "store/urllist.h"

#include <QHash>

#include <QMainWindow>

class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace pw::client {

// The entries of one URL List as a table with the commands on them. The
// list is edited in memory and written back whole on Save. While it shows, the main
// window waits behind it and hands it the server's edit updates.
class UrlListEditor final : public QMainWindow, public EditUpdateTarget
{
    Q_OBJECT

public:
    explicit UrlListEditor(const ListContext &context);
    ~UrlListEditor() override;

    // The list's name; empty for a new list not yet saved.
    const QString &listName() const { return m_listName; }
    void setListName(const QString &name) { m_listName = name; }
    // A quiet editor works without showing itself or asking (tree commands, Quick Start).
    bool isQuiet() const { return m_quiet; }
    void setQuiet(bool quiet) { m_quiet = quiet; }
    // Whether a quiet save leaves the tree as it is (the tree already holds the node).
    bool keepsTreeNode() const { return m_keepTreeNode; }
    void setKeepTreeNode(bool keep) { m_keepTreeNode = keep; }
    bool closesAfterSave() const { return m_closeAfterSave; }
    void setCloseAfterSave(bool close) { m_closeAfterSave = close; }
    // Unsaved changes.
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // A new, untitled list, or an existing one loaded from its file; then shown.
    void showNewList();
    void showList(const QString &name);

    bool urlExists(const QString &url) const;
    void loadList();
    bool saveListAll();
    bool saveListChecked();
    // The URL entry dialog on a new entry, or on the first selected one.
    void addUrl();
    void editUrl();
    void deleteUrl();
    void resetUrl();
    void sortByDescription();
    void sortByUrl();
    void sortBySize();
    // By the time of the last check, and by the result text.
    void sortByLastChecked();
    void sortByResult();

    // Re-reads the list's status file (the server rewrote it) into the "Last Checked"
    // and "Result" columns.
    void refreshStatus();
    // A row whose page failed in as many runs in a row as the setting says.
    bool isFailingRow(const QTreeWidgetItem *row) const;

    // What an import wizard adds: appended as it is; marks the list modified.
    void appendEntry(const UrlEntry &entry);
    QList<UrlEntry> entries() const;
    // Replaces the rows (a quiet batch change); leaves the modified mark alone.
    void setEntries(const QList<UrlEntry> &entries);
    QTreeWidget *table() const { return m_table; }

    // The import wizards of the bottom toolbar, on this editor.
    void openBookmarks();
    void openLinkWizard();
    void openUrlLibrary();

    bool processEditUpdate(const link::EditUpdate &update) override;

Q_SIGNALS:
    void closed(UrlListEditor *editor);
    // A list without a name was named and saved for the first time.
    void listCreated(const QString &name);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createToolBars();
    void createPopup();
    void openEntryDialog(int row);
    void setToolBarsEnabled(bool on);
    void removeStoredCopy(const QString &url) const;
    void openSelected();
    void sortRows(const std::function<bool(const UrlEntry &, const UrlEntry &)> &less);
    QList<QTreeWidgetItem *> selectedRows() const;
    void readStatus();
    PageStatus statusOf(const QString &url) const;
    void setRowShown(QTreeWidgetItem *row, const UrlEntry &e) const;
    // The page status's result as the Result column shows it.
    static QString resultText(const QString &result);
    void showStatus(QTreeWidgetItem *row) const;

    ListContext m_context;
    QTreeWidget *m_table = nullptr;
    QToolBar *m_topBar = nullptr;
    QToolBar *m_bottomBar = nullptr;
    QMenu *m_popup = nullptr;
    QList<QAction *> m_selectionActions;
    QString m_listName;
    bool m_quiet = false;
    bool m_keepTreeNode = false;
    bool m_closeAfterSave = false;
    bool m_modified = false;
    QHash<QString, PageStatus> m_status; // by URL; a URL not in it was never checked
};

} // namespace pw::client
