/*
 * A three-page wizard: choose bookmark sources, tick bookmarks, then review and save them into the
 * URL list editor. The pages sit in a stack at indexes 0, 1 and 2. Each Next handler checks its
 * page, fills the next page's list and only then switches the index, so a failed check leaves the
 * user where they were. The bookmarks are read when Next is pressed on the first page, using the
 * home and config roots given by setProfileRoots, so those roots only count if they are set before
 * that. save() appends one new editor entry per row on the last page and asks about each URL the
 * editor already has.
 */
#include "bookmarkimportwizard.h"

#include "client/app/common/windowstate.h"
#include "client/app/editor/urllisteditor.h"

#include "client/core/bookmarksources.h"
#include "client/core/newentry.h"
#include "gui/helpwindow.h"
#include "gui/prompt.h"
#include "gui/waitcursor.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// A flat two-column list (description, URL) whose columns size to their contents. Both the
// bookmark list and the selected list are built with it.
QTreeWidget *bookmarkList(const QString &name, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels({BookmarkImportWizard::tr("Description"), BookmarkImportWizard::tr("URL")});
    list->setRootIsDecorated(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

// A page: its group box with the content, and the buttons below.
QWidget *wizardPage(const QString &caption, QLayout *content, const QList<QPushButton *> &buttons, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *group = new QGroupBox(caption, page);
    group->setLayout(content);
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons) {
        // The buttons are made without a parent and are reparented to the page here.
        b->setParent(page);
        row->addWidget(b);
    }
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group, 1);
    layout->addLayout(row);
    return page;
}

} // namespace

BookmarkImportWizard::BookmarkImportWizard(UrlListEditor &editor, const Settings &settings)
    : StackedWizard(&editor, u"bookmarks"_s, tr("Import Bookmark Wizard"), {540, 400})
    , m_editor(editor)
    , m_settings(settings)
{
    addPage(browsersPage());
    addPage(bookmarksPage());
    addPage(selectedPage());
    // Each page starts with its first field, not the button that led to it.
    connect(pages(), &QStackedWidget::currentChanged, this, [this] { focusFirstInput(pages()->currentWidget()); });
    focusFirstInput(pages()->currentWidget());
}

BookmarkImportWizard::~BookmarkImportWizard() = default;

void BookmarkImportWizard::setProfileRoots(const QString &homeDir, const QString &configDir)
{
    m_homeDir = homeDir;
    m_configDir = configDir;
}

QWidget *BookmarkImportWizard::browsersPage()
{
    m_chromium = new QCheckBox(tr("Chromium-based browsers"));
    m_chromium->setObjectName(u"chromium"_s);
    m_chromium->setToolTip(tr("Chromium, Google Chrome, Microsoft Edge and Brave: every profile."));
    m_firefox = new QCheckBox(tr("Mozilla Firefox"));
    m_firefox->setObjectName(u"firefox"_s);
    m_bookmarkFile = new QCheckBox(tr("Bookmark file..."));
    m_bookmarkFile->setObjectName(u"bookmarkfile"_s);
    m_bookmarkFile->setToolTip(tr("A bookmark file exported from any web browser (HTML)."));
    m_filePath = new QLineEdit;
    m_filePath->setObjectName(u"bookmarkpath"_s);
    // The path field and Browse start disabled. They then follow the bookmark-file box through its
    // toggled signal.
    m_filePath->setEnabled(false);
    QPushButton *browse = button(tr("Browse..."), u"browsebtn"_s, nullptr);
    browse->setEnabled(false);
    connect(m_bookmarkFile, &QCheckBox::toggled, m_filePath, &QWidget::setEnabled);
    connect(m_bookmarkFile, &QCheckBox::toggled, browse, &QWidget::setEnabled);
    connect(browse, &QPushButton::clicked, this, &BookmarkImportWizard::browseFile);

    auto *fileRow = new QHBoxLayout;
    fileRow->addSpacing(20);
    fileRow->addWidget(m_filePath, 1);
    fileRow->addWidget(browse);
    auto *content = new QVBoxLayout;
    content->addWidget(note(tr("The Import Bookmark Wizard will automatically retrieve all bookmarks from web "
                               "browsers on this computer. You will be able to specify which of those bookmarks you "
                               "would like to monitor on the following page."),
                            nullptr));
    content->addWidget(
        note(tr("Please select the web browsers from which you would like to retrieve bookmarks:"), nullptr));
    content->addWidget(m_chromium);
    content->addWidget(m_firefox);
    content->addWidget(m_bookmarkFile);
    content->addLayout(fileRow);
    content->addStretch();

    // The first page has no Back button, so back is unpacked but never shown.
    const auto [back, cancel, help] = pageButtons(1, nullptr);
    QPushButton *next = button(tr("Next"), u"next1btn"_s, nullptr, true);
    connect(next, &QPushButton::clicked, this, &BookmarkImportWizard::nextFromBrowsers);
    return wizardPage(tr("Choose Browsers"), content, {next, cancel, help}, this);
}

QWidget *BookmarkImportWizard::bookmarksPage()
{
    m_bookmarkTree = bookmarkList(u"bookview"_s, nullptr);
    auto *content = new QVBoxLayout;
    content->addWidget(m_bookmarkTree, 1);
    content->addWidget(
        note(tr("Please select the URL(s) you wish to import by clicking the appropriate checkboxes."), nullptr));
    QPushButton *all = button(tr("Select All"), u"selectallbtn"_s, nullptr);
    const auto [back, cancel, help] = pageButtons(2, nullptr);
    QPushButton *next = button(tr("Next"), u"next2btn"_s, nullptr, true);
    connect(all, &QPushButton::clicked, this, &BookmarkImportWizard::selectAll);
    connect(next, &QPushButton::clicked, this, &BookmarkImportWizard::nextFromBookmarks);
    return wizardPage(tr("Available URL(s) to Import"), content, {all, back, next, cancel, help}, this);
}

QWidget *BookmarkImportWizard::selectedPage()
{
    m_selectedTree = bookmarkList(u"urlselected"_s, nullptr);
    auto *content = new QVBoxLayout;
    content->addWidget(m_selectedTree, 1);
    content->addWidget(
        note(tr("If you wish to remove a URL from this list, return to the previous page and deselect it."), nullptr));
    const auto [back, cancel, help] = pageButtons(3, nullptr);
    QPushButton *saveButton = button(tr("Save"), u"savebtn"_s, nullptr, true);
    connect(saveButton, &QPushButton::clicked, this, &BookmarkImportWizard::save);
    return wizardPage(tr("Selected URL(s)"), content, {back, saveButton, cancel, help}, this);
}

void BookmarkImportWizard::browseFile()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Bookmark File"), m_filePath->text(),
                                                      tr("Bookmark files (*.html *.htm);;All files (*)"));
    if (!file.isEmpty())
        m_filePath->setText(file);
}

void BookmarkImportWizard::nextFromBrowsers()
{
    if (!m_chromium->isChecked() && !m_firefox->isChecked() && !m_bookmarkFile->isChecked()) {
        gui::Prompt::error(this, tr("You must select at least one web browser to continue."));
        return;
    }
    QList<Bookmark> rows;
    {
        // The wait cursor sits in its own block so it is restored before an error prompt can
        // appear.
        gui::WaitCursor wait;
        // The list is cleared on every Next, so going Back and then Next again does not add the
        // rows twice.
        m_bookmarkTree->clear();
        BookmarkSources sources;
        sources.chromium = m_chromium->isChecked();
        sources.firefox = m_firefox->isChecked();
        // A file path is passed only while its box is ticked, with surrounding spaces trimmed.
        // Otherwise bookmarkFile keeps its default.
        if (m_bookmarkFile->isChecked())
            sources.bookmarkFile = m_filePath->text().trimmed();
        sources.homeDir = m_homeDir;
        sources.configDir = m_configDir;
        rows = collectBookmarks(sources);
        for (const Bookmark &row : std::as_const(rows)) {
            auto *item = new QTreeWidgetItem(m_bookmarkTree, {row.title, row.url});
            // A separator shows where the browser had one, but is nothing to watch.
            if (row.separator) {
                // Separator rows are only enabled, not checkable. selectAll and nextFromBookmarks
                // test ItemIsUserCheckable, so they skip these rows.
                item->setFlags(Qt::ItemIsEnabled);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(0, Qt::Unchecked);
            }
        }
    }
    // When nothing is found the wizard stays on the first page, and the bookmark list has already
    // been emptied.
    if (rows.isEmpty()) {
        gui::Prompt::error(this, tr("No bookmarks could be retrieved from the selected browsers."));
        return;
    }
    pages()->setCurrentIndex(1);
}

void BookmarkImportWizard::selectAll()
{
    for (int i = 0; i < m_bookmarkTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_bookmarkTree->topLevelItem(i);
        // Only checkable rows get ticked, so separators stay without a check box.
        if (item->flags() & Qt::ItemIsUserCheckable)
            item->setCheckState(0, Qt::Checked);
    }
}

void BookmarkImportWizard::nextFromBookmarks()
{
    QList<QTreeWidgetItem *> ticked;
    for (int i = 0; i < m_bookmarkTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_bookmarkTree->topLevelItem(i);
        // A row counts only if it is checkable and fully checked.
        if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState(0) == Qt::Checked)
            ticked.append(item);
    }
    if (ticked.isEmpty()) {
        gui::Prompt::error(this, tr("You must select at least one URL to continue."));
        return;
    }
    // The review list is rebuilt from the current ticks each time, so rows unticked after going
    // Back drop out of it.
    m_selectedTree->clear();
    for (const QTreeWidgetItem *item : std::as_const(ticked))
        new QTreeWidgetItem(m_selectedTree, {item->text(0), item->text(1)});
    pages()->setCurrentIndex(2);
}

void BookmarkImportWizard::save()
{
    {
        gui::WaitCursor wait;
        for (int i = 0; i < m_selectedTree->topLevelItemCount(); ++i) {
            const QString title = m_selectedTree->topLevelItem(i)->text(0);
            const QString url = m_selectedTree->topLevelItem(i)->text(1);
            // A duplicate URL asks the user. Yes skips that row and goes on; No ends the save with
            // the wizard still open. Rows appended before it stay in the editor: with three rows
            // where the second exists, No keeps the first and never adds the third.
            if (m_editor.urlExists(url)) {
                const auto answer = gui::Prompt::confirm(
                    this, tr("URL \"%1\" already exists in the current URL List. Ignore and continue?").arg(url),
                    gui::Prompt::Buttons::YesNo);
                if (answer == gui::Prompt::Answer::Yes)
                    continue;
                return;
            }
            m_editor.appendEntry(newEntry(m_settings, url, title));
        }
    }
    // The wizard closes as accepted only after every row has been handled.
    accept();
}

void BookmarkImportWizard::showHelp()
{
    auto *window = new gui::HelpWindow(this);
    // The help window is parented to the wizard and deletes itself when closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showTopic(1040);
}

} // namespace pw::client
