#pragma once

#include "client/core/actionlogrows.h"

#include <QDialog>

class QTableView;

namespace pw::client {

class ActionLogModel;
class DeleteLogEntriesDialog;

// "Pagewarden Error Log": the entries of "error.log", deleted one by one
// or by age. Created once and hidden when closed.
class ActionLogWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit ActionLogWindow(QWidget *parent = nullptr);
    ~ActionLogWindow() override;

    // Reads and rewrites "error.log".
    ActionLogRows::Load loadActionLog(QString *error = nullptr);
    bool saveActionLog();

    int entryCount() const;
    // Shows the window with its last entry in view.
    void showLog();
    void done(int result) override;

    // "Delete Selected".
    void deleteSelected();
    // "Delete Entries...": asks for the range, then applyRange().
    void deleteEntries();
    // "All", "Today", "7", "30", or "0" for nothing.
    void applyRange(const QString &range);

    QTableView *view() const { return m_logView; }
    const ActionLogRows &rows() const { return m_rows; }

private:
    ActionLogRows m_rows;
    ActionLogModel *m_model = nullptr;
    QTableView *m_logView = nullptr;
    DeleteLogEntriesDialog *m_spec = nullptr;
};

} // namespace pw::client
