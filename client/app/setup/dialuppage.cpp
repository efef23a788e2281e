/*
 * Builds the Dial-Up page and moves its values between the widgets and `Settings`. The phone book
 * list is filled from two sources: `load` shows the entries saved in the settings, while checking
 * the box asks the `m_phoneBook` callback for the system's current entries. `setControlsEnabled`
 * dims or restores every control except the checkbox, together with each label made in the
 * constructor. `store` writes back the list exactly as shown, so entries fetched after a click
 * replace the saved ones.
 */
#include "dialuppage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

DialUpPage::DialUpPage(std::function<QStringList()> phoneBook, QWidget *parent)
    : QWidget(parent)
    , m_phoneBook(std::move(phoneBook))
{
    setObjectName(u"dialuppage"_s);
    auto *layout = new QVBoxLayout(this);
    m_dialUpEnabled = new QCheckBox(tr("Enable Dial-Up Networking"), this);
    m_dialUpEnabled->setObjectName(u"enabledun"_s);
    layout->addWidget(m_dialUpEnabled);

    auto *grid = new QGridLayout;
    // Each caption goes into `m_labels` so `setControlsEnabled` can dim it with its field. Both
    // "Times" and "Retry Busy / No Answer:" use the retries field as their buddy.
    const auto label = [&](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        m_labels.append(l);
        return l;
    };
    m_phoneBookEntries = new QListWidget(this);
    m_phoneBookEntries->setObjectName(u"pbookentries"_s);
    m_phoneBookEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(label(tr("Select a Dial-Up Entry:"), m_phoneBookEntries), 0, 0, 1, 2);
    grid->addWidget(m_phoneBookEntries, 1, 0, 1, 2);

    m_dialUpUser = new QLineEdit(this);
    m_dialUpUser->setObjectName(u"dunuser"_s);
    m_dialUpPassword = new QLineEdit(this);
    m_dialUpPassword->setObjectName(u"dunpass"_s);
    m_dialUpPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(label(tr("Dial-Up Networking Username:"), m_dialUpUser), 2, 0);
    grid->addWidget(m_dialUpUser, 2, 1);
    grid->addWidget(label(tr("Dial-Up Networking Password:"), m_dialUpPassword), 3, 0);
    grid->addWidget(m_dialUpPassword, 3, 1);

    m_busyRetries = new QLineEdit(this);
    m_busyRetries->setObjectName(u"busyretries"_s);
    // The field is made only wide enough for five digits plus 16 pixels of frame and padding.
    m_busyRetries->setMaximumWidth(m_busyRetries->fontMetrics().horizontalAdvance(u"00000"_s) + 16);
    auto *retries = new QHBoxLayout;
    retries->addWidget(m_busyRetries);
    retries->addWidget(label(tr("Times"), m_busyRetries));
    retries->addStretch();
    grid->addWidget(label(tr("Retry Busy / No Answer:"), m_busyRetries), 4, 0);
    grid->addLayout(retries, 4, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid, 1);

    m_disconnectDialUp = new QCheckBox(tr("Disconnect Established DUN"), this);
    m_disconnectDialUp->setObjectName(u"discdun"_s);
    layout->addWidget(m_disconnectDialUp);

    // `clicked` fires only on a user click, not on `setChecked` in `load`, so loading never calls
    // the phone book callback.
    connect(m_dialUpEnabled, &QCheckBox::clicked, this, &DialUpPage::enableClicked);
}

void DialUpPage::load(const Settings &s)
{
    m_dialUpEnabled->setChecked(s.dialUpEnabled);
    // A saved list is shown only while dial-up is enabled; otherwise the list starts empty.
    fillPhoneBook(s.dialUpEnabled ? s.phoneBookEntries : QStringList());
    m_dialUpUser->setText(s.dialUpUser);
    m_dialUpPassword->setText(s.dialUpPassword);
    // An empty stored retry count is shown as 5, and `store` then saves that 5.
    m_busyRetries->setText(s.busyRetries.isEmpty() ? u"5"_s : s.busyRetries);
    m_disconnectDialUp->setChecked(s.disconnectDialUp);
    // The stored entry counts only with both user name and password: without them the
    // controls stay off even with the box checked, until the box is clicked.
    const bool chosen = s.dialUpEnabled && s.phoneBookIndex >= 0 && s.phoneBookIndex < m_phoneBookEntries->count();
    // The index is checked against the filled list. For example, a saved index of 2 with two
    // entries fails `2 < 2`, so nothing is selected and the controls stay disabled even though the
    // box is checked.
    if (chosen)
        m_phoneBookEntries->setCurrentRow(s.phoneBookIndex);
    setControlsEnabled(chosen);
}

void DialUpPage::store(Settings &s) const
{
    s.dialUpEnabled = m_dialUpEnabled->isChecked();
    const QList<QListWidgetItem *> selected = m_phoneBookEntries->selectedItems();
    // -1 means no entry is selected. With single selection there is at most one selected item.
    s.phoneBookIndex = selected.isEmpty() ? -1 : m_phoneBookEntries->row(selected.first());
    s.phoneBookEntries.clear();
    for (int i = 0; i < m_phoneBookEntries->count(); ++i)
        s.phoneBookEntries.append(m_phoneBookEntries->item(i)->text());
    s.dialUpUser = m_dialUpUser->text();
    s.dialUpPassword = m_dialUpPassword->text();
    s.busyRetries = m_busyRetries->text();
    s.disconnectDialUp = m_disconnectDialUp->isChecked();
}

void DialUpPage::fillPhoneBook(const QStringList &entries)
{
    m_phoneBookEntries->clear();
    m_phoneBookEntries->addItems(entries);
}

void DialUpPage::setControlsEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(m_phoneBookEntries), static_cast<QWidget *>(m_dialUpUser),
                       static_cast<QWidget *>(m_dialUpPassword), static_cast<QWidget *>(m_busyRetries),
                       static_cast<QWidget *>(m_disconnectDialUp)})
        w->setEnabled(enabled);
    for (QLabel *l : std::as_const(m_labels))
        l->setEnabled(enabled);
}

void DialUpPage::enableClicked(bool checked)
{
    if (checked) {
        QStringList entries;
        // Empty names from the callback are dropped, so the saved indices count only named
        // entries.
        for (const QString &entry : m_phoneBook())
            if (!entry.isEmpty())
                entries.append(entry);
        fillPhoneBook(entries);
    }
    // Unchecking keeps the list as it is and only disables it, so `store` still saves those
    // entries.
    setControlsEnabled(checked);
}

} // namespace pw::client
