#pragma once

#include "client/core/reportrows.h"
#include "client/core/updatetargets.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace pw::client {

class ClientSettings;
class PrintSetup;
class ReportsModel;
class ReportPreviewDialog;

// "Pagewarden Reports": the reports listed in "reports.dir", opened for
// display and printing, and deleted with their files. Created once and hidden when
// closed; while it shows, the server's new reports are added to it.
class ReportsWindow final : public QDialog, public ReportUpdateTarget
{
    Q_OBJECT

public:
    ReportsWindow(ClientSettings &settings, const PrintSetup &printSetup, QWidget *parent = nullptr);
    ~ReportsWindow() override;

    // Loads the index and shows the window with its last row in view.
    void showReports();

    // Reads and rewrites "reports.dir".
    void loadReports();
    bool saveReports();
    // The report file in a new print window; nothing when it cannot be read.
    ReportPreviewDialog *printReport(const QString &file, const QString &listName);
    void deleteReport();
    // "Open Report", and the double click on a row.
    void openReport();
    void openRow(int row);

    QTableView *view() const { return m_reportView; }
    const ReportRows &rows() const { return m_rows; }

    bool isShowing() const override;
    bool processReportUpdate(const link::ReportUpdate &update) override;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<int> selectedRows() const;
    bool deleteReportFile(const QString &path) const;

    ClientSettings &m_settings;
    const PrintSetup &m_printSetup;
    ReportRows m_rows;
    ReportsModel *m_model = nullptr;
    QTableView *m_reportView = nullptr;
    QLabel *m_offHint = nullptr;
};

} // namespace pw::client
