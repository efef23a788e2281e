/*
 * Builds the Reports page of the setup dialog and moves its values between its controls and a
 * `Settings` record. `load` fills every control and then calls `applyCouplings`, which enables or
 * disables the e-mail and list controls from the two governing check boxes; `store` reads the
 * controls back, taking the list through `reportList` in display order. Adding a name goes through
 * `setuplists::checkReportAdd` and `setuplists::addClearsReportList`, which decide whether the
 * name is refused or replaces the whole list after a confirmation. Deleting is reached both from
 * the Delete button and from the Delete key, through an event filter on the list.
 */
#include "reportspage.h"

#include "client/core/clientmessages.h"

#include "client/core/setuplists.h"
#include "client/core/setuptexts.h"
#include "gui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

ReportsPage::ReportsPage(QWidget *parent)
    : QWidget(parent)
{
    // `SetupDialog::showPage` finds pages by object name, so changing this name breaks opening
    // this page by name.
    setObjectName(u"reportspage"_s);
    auto *layout = new QVBoxLayout(this);

    auto *flags = new QHBoxLayout;
    m_reportsEnabled = new QCheckBox(tr("Enable Reports"), this);
    m_reportsEnabled->setObjectName(u"reportscapability"_s);
    m_reportUnchanged = new QCheckBox(tr("Report Unchanged"), this);
    m_reportUnchanged->setObjectName(u"reportunchanged"_s);
    flags->addWidget(m_reportsEnabled);
    flags->addWidget(m_reportUnchanged);
    flags->addStretch();
    layout->addLayout(flags);

    m_mailGroup = new QGroupBox(tr("E-mail Reports"), this);
    auto *mail = new QGridLayout(m_mailGroup);
    m_mailReports = new QCheckBox(tr("E-mail Reports "), m_mailGroup);
    m_mailReports->setObjectName(u"emailreports"_s);
    m_mailEmptyReports = new QCheckBox(tr("E-mail Blank Reports (No Changes)"), m_mailGroup);
    m_mailEmptyReports->setObjectName(u"emailblank"_s);
    mail->addWidget(m_mailReports, 0, 0);
    mail->addWidget(m_mailEmptyReports, 0, 1);
    // Makes one line edit with a buddy caption in the given grid row, below the two check boxes in
    // row 0. It keeps the caption in `m_mailLabels` and returns the edit so the caller can store
    // it in its member.
    const auto field = [&](const QString &label, const QString &name, int row) {
        auto *edit = new QLineEdit(m_mailGroup);
        edit->setObjectName(name);
        auto *caption = new QLabel(label, m_mailGroup);
        caption->setBuddy(edit);
        m_mailLabels.append(caption);
        mail->addWidget(caption, row, 0);
        mail->addWidget(edit, row, 1);
        return edit;
    };
    m_smtpServer = field(tr("SMTP (outgoing) server:"), u"smtpserver"_s, 1);
    m_senderAddress = field(tr("Originating Mail Address:"), u"origmail"_s, 2);
    m_recipientAddress = field(tr("Receipt Address:"), u"sendmail"_s, 3);
    layout->addWidget(m_mailGroup);

    m_listGroup = new QGroupBox(tr("Specify URL Lists"), this);
    auto *lists = new QGridLayout(m_listGroup);
    m_reportListBox = new QComboBox(m_listGroup);
    m_reportListBox->setObjectName(u"reportbox"_s);
    m_add = new QPushButton(tr("Add "), m_listGroup);
    m_add->setObjectName(u"addreportbtn"_s);
    // Not auto-default, so a focused button does not take the Enter key from the dialog's default
    // button.
    m_add->setAutoDefault(false);
    m_delete = new QPushButton(tr("Delete"), m_listGroup);
    m_delete->setObjectName(u"deletereportbtn"_s);
    m_delete->setAutoDefault(false);
    m_reportLists = new QListWidget(m_listGroup);
    m_reportLists->setObjectName(u"reportlist"_s);
    m_reportLists->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets `eventFilter` turn the Delete key on the list into `removeReportList`.
    m_reportLists->installEventFilter(this);
    lists->addWidget(m_reportListBox, 0, 0);
    lists->addWidget(m_add, 1, 0);
    lists->addWidget(m_delete, 2, 0);
    lists->setRowStretch(3, 1);
    // The list spans rows 0 to 3 of column 1. The stretch on the empty row 3 keeps the combo box
    // and both buttons packed at the top beside it.
    lists->addWidget(m_reportLists, 0, 1, 4, 1);
    lists->setColumnStretch(1, 1);
    layout->addWidget(m_listGroup, 1);

    connect(m_add, &QPushButton::clicked, this, &ReportsPage::addReport);
    connect(m_delete, &QPushButton::clicked, this, &ReportsPage::removeReportList);
    // `clicked` fires only on user clicks, not on `setChecked`, so `load` has to call
    // `applyCouplings` itself.
    connect(m_reportsEnabled, &QCheckBox::clicked, this, &ReportsPage::applyCouplings);
    connect(m_mailReports, &QCheckBox::clicked, this, [this] {
        // Blank reports go out only with the others.
        if (!m_mailReports->isChecked())
            m_mailEmptyReports->setChecked(false);
        applyCouplings();
    });
}

// The first entry is always the "All WebBoxes" name, followed by the given names. Index -1 leaves
// nothing chosen, so `currentText` is empty until the user picks an entry.
void ReportsPage::setListNames(const QStringList &names)
{
    m_reportListBox->clear();
    m_reportListBox->addItem(QString::fromLatin1(kAllWebBoxes));
    m_reportListBox->addItems(names);
    m_reportListBox->setCurrentIndex(-1);
}

void ReportsPage::load(const Settings &s)
{
    m_reportsEnabled->setChecked(s.reportsEnabled);
    m_reportUnchanged->setChecked(s.reportUnchanged);
    m_mailReports->setChecked(s.mailReports);
    m_mailEmptyReports->setChecked(s.mailEmptyReports);
    m_smtpServer->setText(s.smtpServer);
    m_senderAddress->setText(s.senderAddress);
    m_recipientAddress->setText(s.recipientAddress);
    // Cleared first so that loading again replaces the entries instead of appending to them.
    m_reportLists->clear();
    m_reportLists->addItems(s.reportLists);
    // Needed because the `setChecked` calls above do not emit `clicked`.
    applyCouplings();
}

void ReportsPage::store(Settings &s) const
{
    s.reportsEnabled = m_reportsEnabled->isChecked();
    s.reportUnchanged = m_reportUnchanged->isChecked();
    s.mailReports = m_mailReports->isChecked();
    s.mailEmptyReports = m_mailEmptyReports->isChecked();
    s.smtpServer = m_smtpServer->text();
    s.senderAddress = m_senderAddress->text();
    s.recipientAddress = m_recipientAddress->text();
    s.reportLists = reportList();
}

// Item texts in display order, top to bottom; an empty list gives an empty `QStringList`.
QStringList ReportsPage::reportList() const
{
    QStringList names;
    for (int i = 0; i < m_reportLists->count(); ++i)
        names.append(m_reportLists->item(i)->text());
    return names;
}

// Two levels of coupling: the reports flag governs the whole e-mail group, "Report Unchanged" and
// the list group, while the mail flag governs the blank-report box and the three address fields.
// Disabling a group box also disables its children, so with reports off and mail on the fields are
// still greyed out.
void ReportsPage::applyCouplings()
{
    const bool reports = m_reportsEnabled->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_mailGroup), static_cast<QWidget *>(m_reportUnchanged),
                       static_cast<QWidget *>(m_listGroup)})
        w->setEnabled(reports);
    const bool mail = m_mailReports->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_mailEmptyReports), static_cast<QWidget *>(m_smtpServer),
                       static_cast<QWidget *>(m_senderAddress), static_cast<QWidget *>(m_recipientAddress)})
        w->setEnabled(mail);
}

void ReportsPage::addReport()
{
    // The current list is passed to the checks before anything changes. A returned message means
    // the name is refused and the list stays as it is.
    const QStringList list = reportList();
    const QString name = m_reportListBox->currentText().trimmed();
    if (const auto refusal = setuplists::checkReportAdd(list, name)) {
        gui::Prompt::error(this, *refusal);
        return;
    }
    // When adding this name clears the list, the user confirms first. Cancel leaves the list
    // untouched; OK empties the list so that the name becomes its only entry.
    if (setuplists::addClearsReportList(list, name)) {
        if (gui::Prompt::confirm(this, qs(text::kClearForAll), gui::Prompt::Buttons::OkCancel)
            != gui::Prompt::Answer::Ok)
            return;
        m_reportLists->clear();
    }
    m_reportLists->addItem(name);
}

void ReportsPage::removeReportList()
{
    const QList<QListWidgetItem *> selected = m_reportLists->selectedItems();
    if (selected.isEmpty()) {
        gui::Prompt::error(this, qs(text::kNoReportItemSelected));
        return;
    }
    // Deleting a `QListWidgetItem` also removes it from its list widget, so no separate take call
    // is needed.
    qDeleteAll(selected);
}

// Only Delete key presses on the report list are handled here. Returning true consumes the key;
// every other event goes on to the base class.
bool ReportsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_reportLists && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        removeReportList();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pw::client
