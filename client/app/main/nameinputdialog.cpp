/*
 * Asks for a single name in a window-modal dialog that deletes itself once closed. OK is routed
 * through acceptIfValid, where a check the caller may set decides whether the dialog closes; when
 * the check refuses, the dialog stays open with the name selected for retyping.
 */
#include "nameinputdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

NameInputDialog::NameInputDialog(const QString &caption, const QString &label, QWidget *parent)
    : QDialog(parent)
    , m_field(new QLineEdit(this))
{
    setObjectName(u"nameinputdialog"_s);
    setWindowTitle(caption);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    m_field->setObjectName(u"name"_s);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"okbtn"_s);
    ok->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // OK is wired to acceptIfValid and not to the box's accepted signal, so only a passing check
    // can close the dialog with acceptance.
    connect(ok, &QPushButton::clicked, this, &NameInputDialog::acceptIfValid);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(label, this));
    layout->addWidget(m_field);
    layout->addWidget(buttons);
    m_field->setFocus();
}

void NameInputDialog::acceptIfValid()
{
    // With no check set, OK accepts at once.
    if (!m_check || m_check(*this)) {
        accept();
        return;
    }
    // The name goes back to be typed over, whatever had the focus while the message showed.
    activateWindow();
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->selectAll();
}

} // namespace pw::client
