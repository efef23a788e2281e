/*
 * Dialog that lists the frame URLs of a page and emits the one the user picks, through OK or a
 * double click. It deletes itself when closed, so a caller only connects to chosen. The first row
 * is selected on opening so OK works at once.
 */
#include "framechooser.h"

#include "client/app/common/windowstate.h"

#include "gui/prompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

FrameChooser::FrameChooser(const QStringList &frameUrls, QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setObjectName(u"framechooser"_s);
    setWindowTitle(tr("Select a URL"));
    // Deleted on close, so the caller keeps no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *text = new QLabel(
        tr("The URL you entered contains frames. Please select one to monitor from the list and click 'OK.'"), this);
    text->setWordWrap(true);
    m_list->setObjectName(u"urllist"_s);
    m_list->addItems(frameUrls);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"okbtn"_s);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, &FrameChooser::chooseSelected);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click does what OK does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &FrameChooser::chooseSelected);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    selectFirstRow(m_list);
    m_list->setFocus();
}

void FrameChooser::chooseSelected()
{
    const QListWidgetItem *item = m_list->currentItem();
    // The current item can be unselected, for instance after a Ctrl-click, so both are checked.
    if (!item || !item->isSelected()) {
        gui::Prompt::error(this, tr("You must select a URL before continuing."));
        return;
    }
    // The choice is emitted before the dialog closes and deletes itself.
    Q_EMIT chosen(item->text());
    accept();
}

} // namespace pw::client
