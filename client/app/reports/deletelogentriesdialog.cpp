/*
 * Asks which log entries to delete, with four radio buttons, the month choice on at first, and
 * Delete and Close buttons. It is opened without blocking; the owner reads range() when finished
 * fires, and range() turns the result and the checked button into a text.
 */
#include "deletelogentriesdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

DeleteLogEntriesDialog::DeleteLogEntriesDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"deletelogentriesdialog"_s);
    setWindowTitle(tr("Delete Log Entries"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Please specify the range of log entries you would like to delete:"), this));
    const auto radio = [&](const QString &caption, const QString &name) {
        auto *button = new QRadioButton(caption, this);
        button->setObjectName(name);
        layout->addWidget(button);
        return button;
    };
    m_all = radio(tr("Delete All Entries"), u"deleteall"_s);
    m_today = radio(tr("Today's Entries"), u"deletetoday"_s);
    m_week = radio(tr("Older Than One Week "), u"deleteweek"_s);
    m_month = radio(tr("Older Than One Month"), u"deletemonth"_s);
    // The radios share one parent, so Qt's auto-exclusivity keeps one of them on.
    m_month->setChecked(true);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *remove = buttons->addButton(tr("Delete"), QDialogButtonBox::AcceptRole);
    remove->setObjectName(u"deletebtn"_s);
    remove->setDefault(true);
    QPushButton *close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(u"closebtn"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void DeleteLogEntriesDialog::ask()
{
    // Focus goes to the choice left on from the last use, so arrow keys move from there.
    for (QRadioButton *button : {m_all, m_today, m_week, m_month}) {
        if (button->isChecked())
            button->setFocus();
    }
    open();
}

QString DeleteLogEntriesDialog::range() const
{
    // Close, Escape or any other rejection gives "0".
    if (result() != QDialog::Accepted)
        return u"0"_s;
    if (m_all->isChecked())
        return u"All"_s;
    if (m_today->isChecked())
        return u"Today"_s;
    if (m_week->isChecked())
        return u"7"_s;
    // The month text is the fallback when none of the first three buttons is on.
    return u"30"_s;
}

} // namespace pw::client
