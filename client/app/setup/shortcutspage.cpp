/*
 * Edits the web-shortcut settings: a checkbox turns the shortcuts on and enables or disables every
 * other control, and a two-column tree holds the list of description and URL pairs. load fills the
 * widgets from Settings and store writes them back; between those two calls the tree itself is the
 * working copy. Add, Modify and Up/Down read the tree into a list, have setuplists check or move
 * it, and rebuild the tree with the changed row current, while Delete removes the item directly.
 * Clicking a row copies its texts into the two edit fields, which Add and Modify then read.
 */
#include "shortcutspage.h"

#include "client/core/clientmessages.h"

#include "client/core/setuplists.h"
#include "client/core/setuptexts.h"
#include "gui/prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

ShortcutsPage::ShortcutsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"shortcutspage"_s);
    auto *layout = new QVBoxLayout(this);
    m_shortcutsShown = new QCheckBox(tr("Enable Shortcuts"), this);
    m_shortcutsShown->setObjectName(u"shortcutenabled"_s);
    layout->addWidget(m_shortcutsShown);

    // Everything below the checkbox lives in this container so applyCouplings can enable or
    // disable it with one call.
    m_controls = new QWidget(this);
    auto *grid = new QGridLayout(m_controls);
    grid->setContentsMargins(0, 0, 0, 0);
    m_addUrl = new QLineEdit(m_controls);
    m_addUrl->setObjectName(u"addurl"_s);
    m_descriptionToAdd = new QLineEdit(m_controls);
    m_descriptionToAdd->setObjectName(u"desctoadd"_s);
    auto *urlLabel = new QLabel(tr("URL:"), m_controls);
    urlLabel->setBuddy(m_addUrl);
    auto *descLabel = new QLabel(tr("Description:"), m_controls);
    descLabel->setBuddy(m_descriptionToAdd);
    grid->addWidget(urlLabel, 0, 0);
    grid->addWidget(m_addUrl, 0, 1);
    grid->addWidget(descLabel, 1, 0);
    grid->addWidget(m_descriptionToAdd, 1, 1);

    m_urlShortcuts = new QTreeWidget(m_controls);
    m_urlShortcuts->setObjectName(u"urlshortcuts"_s);
    m_urlShortcuts->setHeaderLabels({tr("Description"), tr("URL")});
    m_urlShortcuts->setRootIsDecorated(false);
    m_urlShortcuts->setUniformRowHeights(true);
    m_urlShortcuts->setAllColumnsShowFocus(true);
    m_urlShortcuts->setSelectionMode(QAbstractItemView::SingleSelection);
    m_urlShortcuts->setColumnWidth(0, 150);
    // The list spans both the label and the edit column of grid row 2.
    grid->addWidget(m_urlShortcuts, 2, 0, 1, 2);

    auto *buttons = new QVBoxLayout;
    // Makes one button in the button column; slot may be a member function or a lambda, as connect
    // takes either.
    const auto button = [&](const QString &caption, const QString &name, auto slot) {
        auto *b = new QPushButton(caption, m_controls);
        b->setObjectName(name);
        // Not an auto-default button, so in a dialog Return typed in an edit field does not press
        // it.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(tr("Add"), u"addshortcutbtn"_s, &ShortcutsPage::addShortcut);
    button(tr("Modify"), u"modifyshortcutbtn"_s, &ShortcutsPage::modifyShortcut);
    button(tr("Delete"), u"deleteshortcutbtn"_s, &ShortcutsPage::deleteShortcut);
    buttons->addSpacing(12);
    button(tr("Up"), u"upbtn"_s, [this] { moveShortcut(true); });
    button(tr("Down"), u"downbtn"_s, [this] { moveShortcut(false); });
    buttons->addStretch();
    // The button column sits to the right of all three grid rows.
    grid->addLayout(buttons, 0, 2, 3, 1);
    layout->addWidget(m_controls, 1);

    // Picking a row loads its description and URL into the edit fields, ready for Modify or for
    // adding a similar entry.
    connect(m_urlShortcuts, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        m_descriptionToAdd->setText(item->text(0));
        m_addUrl->setText(item->text(1));
    });
    connect(m_shortcutsShown, &QCheckBox::clicked, this, &ShortcutsPage::applyCouplings);
}

void ShortcutsPage::load(const Settings &s)
{
    // setChecked does not emit clicked, so applyCouplings is called by hand below to match the
    // enabled state to the loaded value.
    m_shortcutsShown->setChecked(s.shortcutsShown);
    m_addUrl->clear();
    m_descriptionToAdd->clear();
    // No row is made current, as setShortcuts defaults to -1.
    setShortcuts(s.urlShortcuts);
    applyCouplings();
}

void ShortcutsPage::store(Settings &s) const
{
    s.shortcutsShown = m_shortcutsShown->isChecked();
    s.urlShortcuts = shortcuts();
}

// Reads the list back from the tree in display order: column 0 is the description, column 1 the
// URL.
QList<UrlShortcut> ShortcutsPage::shortcuts() const
{
    QList<UrlShortcut> list;
    for (int i = 0; i < m_urlShortcuts->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_urlShortcuts->topLevelItem(i);
        list.append({item->text(0), item->text(1)});
    }
    return list;
}

// Rebuilds the tree from list; selected names the row to make current, and -1 or any index past
// the end leaves no current row.
void ShortcutsPage::setShortcuts(const QList<UrlShortcut> &list, int selected)
{
    m_urlShortcuts->clear();
    for (const UrlShortcut &shortcut : list)
        new QTreeWidgetItem(m_urlShortcuts, {shortcut.description, shortcut.url});
    if (selected >= 0 && selected < m_urlShortcuts->topLevelItemCount())
        m_urlShortcuts->setCurrentItem(m_urlShortcuts->topLevelItem(selected));
}

int ShortcutsPage::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_urlShortcuts->selectedItems();
    // The tree allows only a single selection, so the first selected item is the selected row; -1
    // when nothing is selected.
    return selected.isEmpty() ? -1 : m_urlShortcuts->indexOfTopLevelItem(selected.first());
}

void ShortcutsPage::applyCouplings()
{
    m_controls->setEnabled(m_shortcutsShown->isChecked());
}

void ShortcutsPage::addShortcut()
{
    QList<UrlShortcut> list = shortcuts();
    const auto check =
        setuplists::checkShortcut(list, m_addUrl->text(), m_descriptionToAdd->text(), setuplists::ShortcutEdit::Add);
    if (check.error) {
        gui::Prompt::error(this, *check.error);
        return;
    }
    // The new entry goes last, with the URL as checkShortcut returned it, and becomes the current
    // row: with three entries before, index 3.
    list.append({m_descriptionToAdd->text(), check.url});
    setShortcuts(list, int(list.size()) - 1);
}

void ShortcutsPage::modifyShortcut()
{
    // Modify needs a selected row; without one an error is shown and nothing changes.
    const int row = selectedRow();
    if (row < 0) {
        gui::Prompt::error(this, qs(text::kShortcutNoneToModify));
        return;
    }
    QList<UrlShortcut> list = shortcuts();
    // The row goes to the check along with the Modify kind; on success that entry is replaced in
    // place and stays current.
    const auto check = setuplists::checkShortcut(list, m_addUrl->text(), m_descriptionToAdd->text(),
                                                 setuplists::ShortcutEdit::Modify, row);
    if (check.error) {
        gui::Prompt::error(this, *check.error);
        return;
    }
    list[row] = {m_descriptionToAdd->text(), check.url};
    setShortcuts(list, row);
}

void ShortcutsPage::deleteShortcut()
{
    const int row = selectedRow();
    if (row < 0) {
        gui::Prompt::error(this, qs(text::kShortcutNoneToDelete));
        return;
    }
    // takeTopLevelItem detaches the item and delete frees it; unlike the other edits, no rebuild
    // of the tree is needed.
    delete m_urlShortcuts->takeTopLevelItem(row);
}

void ShortcutsPage::moveShortcut(bool up)
{
    QList<UrlShortcut> list = shortcuts();
    // selectedRow gives -1 with no selection; on error the tree is left as it was, otherwise it is
    // rebuilt from the list as moveShortcut left it, with moved.row current.
    const auto moved = setuplists::moveShortcut(list, selectedRow(), up);
    if (moved.error) {
        gui::Prompt::error(this, *moved.error);
        return;
    }
    setShortcuts(list, moved.row);
}

} // namespace pw::client
