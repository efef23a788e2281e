/*
 * Shows the window-modal "Specify an Interval" prompt and reads back the minutes. `accept` checks
 * the text with `setuplists::checkInterval` and stays open, showing the error, until the input
 * passes. Only after that do `accepted`/`finished` fire and `minutes` become meaningful.
 */
#include "intervaldialog.h"

#include "client/core/setuplists.h"
#include "gui/prompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

IntervalDialog::IntervalDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"intervaldialog"_s);
    setWindowTitle(tr("Specify an Interval"));
    setWindowModality(Qt::WindowModal);

    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Please specify an interval up to 1000 minutes:"), this);
    layout->addWidget(label);
    m_interval = new QLineEdit(this);
    m_interval->setObjectName(u"interval"_s);
    label->setBuddy(m_interval);
    layout->addWidget(m_interval);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"intervalokbtn"_s);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"intervalcancelbtn"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &IntervalDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &IntervalDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void IntervalDialog::ask()
{
    m_interval->clear();
    m_interval->setFocus();
    open();
}

int IntervalDialog::minutes() const
{
    // `toInt` returns 0 on text that does not parse. Callers read this only after `accept` has
    // passed.
    return m_interval->text().trimmed().toInt();
}

void IntervalDialog::accept()
{
    if (const auto error = setuplists::checkInterval(m_interval->text())) {
        gui::Prompt::error(this, *error);
        // Returning without calling the base `accept` keeps the dialog open for correction.
        return;
    }
    QDialog::accept();
}

} // namespace pw::client
