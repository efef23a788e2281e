#include "listnameprompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

ListNamePrompt::ListNamePrompt(QWidget *parent)
    : QDialog(parent)
    , m_name(new QLineEdit(this))
{
    setObjectName(u"listnameprompt"_s);
    setWindowTitle(tr("Save URL List"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_name->setObjectName(u"name"_s);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Please enter a name for this URL List:"), this));
    layout->addWidget(m_name);
    layout->addWidget(buttons);
}

QString ListNamePrompt::name() const
{
    return m_name->text();
}

void ListNamePrompt::showEvent(QShowEvent *event)
{
    // Shown again after a name was refused: the name stays, selected, to be typed over,
    // and the prompt takes the keyboard even where no window manager hands it over.
    m_name->selectAll();
    m_name->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
    activateWindow();
}

} // namespace pw::client
