/*
 * Runs the URL Library wizard: three stacked pages that turn the library folder's categories into
 * titles, then into chosen addresses, which are appended to the URL List editor. readLibrary()
 * fills page 1. nextFromCategories() and nextFromTitles() rebuild the next page from the current
 * selection and switch to it by index, and save() appends the results. m_urls and m_chosenUrls run
 * row for row beside the lists of pages 2 and 3. addCategory() drives the same steps without a
 * user, for a quiet wizard.
 */
#include "urllibrarywizard.h"

#include "client/app/common/windowstate.h"
#include "client/app/editor/urllisteditor.h"

#include "client/core/newentry.h"
#include "gui/helpwindow.h"
#include "gui/prompt.h"
#include "gui/waitcursor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// The title above each page: the label's own font, bold and two points larger.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    label->setFont(font);
    return label;
}

} // namespace

// The pages are added in this order so their stack indexes are 0, 1 and 2, which
// nextFromCategories(), nextFromTitles(), back() and addCategory() switch to by number.
UrlLibraryWizard::UrlLibraryWizard(UrlListEditor &editor, const Settings &settings, bool quiet)
    : StackedWizard(&editor, u"urlwizard"_s, tr("URL Library"), {460, 380})
    , m_editor(editor)
    , m_settings(settings)
    , m_quiet(quiet)
{
    addPage(categoriesPage());
    addPage(titlesPage());
    addPage(chosenPage());
}

UrlLibraryWizard::~UrlLibraryWizard() = default;

// Extended selection lets several categories be picked with Shift or Ctrl. The Back button is not
// laid out, because the first page gets none from pageButtons(). Next is the default button, so
// Enter moves on.
QWidget *UrlLibraryWizard::categoriesPage()
{
    auto *page = new QWidget(this);
    m_categoryList = new QListWidget(page);
    m_categoryList->setObjectName(u"displaycategories"_s);
    m_categoryList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const auto [back, cancel, help] = pageButtons(1, page);
    QPushButton *next = button(tr("Next"), u"next1btn"_s, page, true);
    connect(next, &QPushButton::clicked, this, &UrlLibraryWizard::nextFromCategories);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {next, cancel, help})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading(tr("URL Library: Categories"), page));
    layout->addWidget(m_categoryList, 1);
    layout->addWidget(note(tr("Please select the categories you would like to access. You may select multiple "
                              "categories; however, it is suggested that you view one category at a time. You may "
                              "access the URL Library as many times as you like, for each URL List."),
                           page));
    layout->addLayout(buttons);
    return page;
}

// With multi selection each click toggles a title, so no modifier key is needed. A clicked row's
// address comes from the same row of m_urls; a row outside m_urls shows an empty field.
QWidget *UrlLibraryWizard::titlesPage()
{
    auto *page = new QWidget(this);
    m_urlList = new QListWidget(page);
    m_urlList->setObjectName(u"urllist"_s);
    m_urlList->setSelectionMode(QAbstractItemView::MultiSelection);
    m_info = new QLineEdit(page);
    m_info->setObjectName(u"info"_s);
    m_info->setReadOnly(true);
    connect(m_urlList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = m_urlList->row(item);
        m_info->setText(row >= 0 && row < m_urls.size() ? m_urls.at(row) : QString());
    });
    QPushButton *all = button(tr("Select All"), u"selectallbtn"_s, page);
    QPushButton *none = button(tr("Deselect"), u"deselectbtn"_s, page);
    const auto [back, cancel, help] = pageButtons(2, page);
    QPushButton *next = button(tr("Next"), u"next2btn"_s, page, true);
    connect(all, &QPushButton::clicked, m_urlList, &QListWidget::selectAll);
    connect(none, &QPushButton::clicked, m_urlList, &QListWidget::clearSelection);
    connect(next, &QPushButton::clicked, this, &UrlLibraryWizard::nextFromTitles);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {all, none})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {back, next, cancel, help})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading(tr("URL Library: Available Titles"), page));
    layout->addWidget(note(tr("Please select the titles you would like to add to the current URL List. Click a "
                              "title to see its address."),
                           page));
    layout->addWidget(m_urlList, 1);
    auto *info = new QHBoxLayout;
    info->addWidget(new QLabel(tr("Corresponding URL:"), page));
    info->addWidget(m_info, 1);
    layout->addLayout(info);
    layout->addLayout(buttons);
    return page;
}

// A display of what save() will add; its row i is the title for m_chosenUrls[i].
QWidget *UrlLibraryWizard::chosenPage()
{
    auto *page = new QWidget(this);
    m_urlsToAdd = new QListWidget(page);
    m_urlsToAdd->setObjectName(u"urlstoadd"_s);
    const auto [back, cancel, help] = pageButtons(3, page);
    QPushButton *saveButton = button(tr("Save"), u"savebtn"_s, page, true);
    connect(saveButton, &QPushButton::clicked, this, &UrlLibraryWizard::save);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {back, saveButton, cancel, help})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading(tr("URL Library: URL(s) to Add"), page));
    layout->addWidget(m_urlsToAdd, 1);
    layout->addWidget(note(tr("Click 'Save' to add these URL(s) to the current URL List."), page));
    layout->addLayout(buttons);
    return page;
}

// The category list is cleared first, so reading again does not add its rows twice. Row i of the
// list is m_categories[i], the pairing nextFromCategories() depends on. When the folder is
// missing, the list stays empty.
bool UrlLibraryWizard::readLibrary()
{
    m_categoryList->clear();
    bool exists = false;
    {
        // Every library file is opened for its category name: a slow disk takes a while.
        gui::WaitCursor wait;
        m_categories = urllibrary::categories(urllibrary::libraryDir(), &exists);
    }
    if (!exists) {
        gui::Prompt::error(this, tr("URL Data Directory could not be found. Please re-install."));
        return false;
    }
    for (const LibraryCategory &category : std::as_const(m_categories))
        m_categoryList->addItem(category.name);
    selectFirstRow(m_categoryList);
    m_categoryList->setFocus();
    return true;
}

// Focus follows the page the base class lands on: the category list on page 1, otherwise the
// titles list.
void UrlLibraryWizard::back()
{
    StackedWizard::back();
    (pages()->currentIndex() == 0 ? m_categoryList : m_urlList)->setFocus();
}

// The titles are rebuilt from scratch each time, so going Back and Next again gives no duplicates.
// For example, with categories 0 (two entries) and 2 (one entry) selected, rows 0–1 come from
// category 0 and row 2 from category 2, and m_urls follows the same order. Page 2 is shown even
// when the chosen categories hold no titles.
void UrlLibraryWizard::nextFromCategories()
{
    if (m_categoryList->selectedItems().isEmpty()) {
        gui::Prompt::error(this, tr("You must select at least one category before continuing."));
        return;
    }
    m_urlList->clear();
    m_urls.clear();
    m_info->clear();
    gui::WaitCursor wait;
    for (int i = 0; i < m_categoryList->count() && i < m_categories.size(); ++i) {
        if (!m_categoryList->item(i)->isSelected())
            continue;
        for (const LibraryEntry &entry : urllibrary::entries(m_categories.at(i).file)) {
            m_urlList->addItem(entry.title);
            m_urls.append(entry.url);
        }
    }
    if (m_urlList->count() > 0) {
        selectFirstRow(m_urlList);
        m_info->setText(m_urls.value(0));
    }
    pages()->setCurrentIndex(1);
    m_urlList->setFocus();
}

// Selected titles are copied in row order, and each one's URL is taken from the same row of
// m_urls. This keeps m_urlsToAdd and m_chosenUrls paired, as save() requires.
void UrlLibraryWizard::nextFromTitles()
{
    if (m_urlList->selectedItems().isEmpty()) {
        gui::Prompt::error(this, tr("You must first select at least one URL before continuing."));
        return;
    }
    m_urlsToAdd->clear();
    m_chosenUrls.clear();
    for (int i = 0; i < m_urlList->count(); ++i) {
        if (!m_urlList->item(i)->isSelected())
            continue;
        m_urlsToAdd->addItem(m_urlList->item(i)->text());
        m_chosenUrls.append(m_urls.value(i));
    }
    pages()->setCurrentIndex(2);
    m_urlsToAdd->setFocus();
}

// A URL the editor lacks is appended with the title from the same row of page 3. For a URL already
// present, a quiet wizard skips it silently; otherwise the user is asked. Answering No stops
// there, with the dialog still open: for chosen a, b, c with b present, a stays appended and c is
// not added.
void UrlLibraryWizard::save()
{
    for (int i = 0; i < m_chosenUrls.size(); ++i) {
        const QString &url = m_chosenUrls.at(i);
        if (!m_editor.urlExists(url)) {
            m_editor.appendEntry(newEntry(m_settings, url, m_urlsToAdd->item(i)->text()));
            continue;
        }
        if (m_quiet)
            continue;
        const auto answer = gui::Prompt::confirm(
            this, tr("URL \"%1\" already exists in the current URL List. Ignore and continue?").arg(url),
            gui::Prompt::Buttons::YesNo);
        if (answer != gui::Prompt::Answer::Yes)
            return;
    }
    // A quiet wizard stays open, so addCategory() can be called on it again.
    if (!m_quiet)
        accept();
}

// Goes through the pages as a user would. The one category is selected before nextFromCategories()
// so that its "select a category" error never appears. An out-of-range index only clears the
// selection and shows page 1.
void UrlLibraryWizard::addCategory(int index)
{
    pages()->setCurrentIndex(0);
    m_categoryList->clearSelection();
    if (index < 0 || index >= m_categoryList->count())
        return;
    m_categoryList->item(index)->setSelected(true);
    nextFromCategories();
    m_urlList->selectAll();
    // A category without titles makes an empty list; there is nobody to tell in a batch.
    if (m_urlList->count() > 0) {
        nextFromTitles();
        save();
    }
    // Deselected and back on page 1, so the next call starts from a clean state.
    m_categoryList->item(index)->setSelected(false);
    pages()->setCurrentIndex(0);
}

void UrlLibraryWizard::showHelp()
{
    // A new window is made on each call and deleted when it is closed.
    auto *window = new gui::HelpWindow(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showTopic(1042);
}

} // namespace pw::client
