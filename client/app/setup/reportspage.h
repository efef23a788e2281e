/*
 * Declares `ReportsPage`, the widget that edits the report flags, the report e-mail settings and
 * the report list. The owning dialog gives it the list names through `setListNames`, fills it with
 * `load`, and collects its values with `store` when saving.
 */
#pragma once

#include "store/settings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pw::client {

// The Setup dialog's "Reports" page: reports on or off, their e-mail, and the report list
// `reportLists` with its "All WebBoxes" rules.
class ReportsPage final : public QWidget
{
    Q_OBJECT

public:
    explicit ReportsPage(QWidget *parent = nullptr);

    void setListNames(const QStringList &names);
    void load(const Settings &s);
    void store(Settings &s) const;

    // The list's entries in display order, which is what `store` writes as `reportLists`.
    QStringList reportList() const;
    void addReport();
    void removeReportList();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyCouplings();

    QCheckBox *m_reportsEnabled = nullptr;
    QCheckBox *m_reportUnchanged = nullptr;
    QGroupBox *m_mailGroup = nullptr;
    QCheckBox *m_mailReports = nullptr;
    QCheckBox *m_mailEmptyReports = nullptr;
    QLineEdit *m_smtpServer = nullptr;
    QLineEdit *m_senderAddress = nullptr;
    QLineEdit *m_recipientAddress = nullptr;
    QList<QLabel *> m_mailLabels;
    QGroupBox *m_listGroup = nullptr;
    QComboBox *m_reportListBox = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QListWidget *m_reportLists = nullptr;
};

} // namespace pw::client
