/*
 * Lists the reports in the reports index in a table and lets the user open, print or delete them.
 * showReports fills the shared ReportRows through loadReports, and ReportsModel shows those rows
 * in the table. Opening a row goes through printReport, which reads the report file and hands a
 * ReportDocument to a new ReportPreviewDialog. Deleting a report removes its rows and files and
 * then rewrites the index. While the window is visible, processReportUpdate appends each new
 * report that the server sends.
 */
#include "reportswindow.h"

#include "client/core/clientmessages.h"

#include "client/app/common/windowstate.h"
#include "client/app/reports/reportdocument.h"
#include "client/app/reports/reportpreviewdialog.h"

#include "client/core/clientsettings.h"
#include "client/core/reportsmodel.h"
#include "client/core/setuptexts.h"
#include "gui/helpwindow.h"
#include "gui/prompt.h"
#include "gui/waitcursor.h"
#include "store/clock.h"
#include "store/fileio.h"
#include "store/paths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

constexpr int kHelpTopic = 1029;
const QString kGeometryKey = QStringLiteral("Reports");

// Row positions shift as rows are erased, so deleteReport identifies each selected record by its
// date text followed by its list name.
QString reportKey(const ReportRecord &record)
{
    return record.dateTime + record.listName;
}

} // namespace

ReportsWindow::ReportsWindow(ClientSettings &settings, const PrintSetup &printSetup, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_printSetup(printSetup)
{
    // The object names set here give each widget a stable name that can be looked up later.
    setObjectName(u"reportswindow"_s);
    setWindowTitle(tr("Pagewarden Reports"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    // With reports off the list only ever holds old reports: say why and where to change it.
    m_offHint = new QLabel(tr("Reports are off, so retrievals make no new reports. Turn them on with \"Enable "
                              "Reports\" on the Reports page of Actions > Setup."),
                           this);
    m_offHint->setObjectName(u"reportsoffhint"_s);
    m_offHint->setWordWrap(true);
    layout->addWidget(m_offHint);

    // The model reads m_rows directly, so m_rows must stay alive for as long as the view holds the
    // model; the destructor relies on this.
    m_model = new ReportsModel(m_rows, this);
    m_reportView = new QTableView(this);
    m_reportView->setObjectName(u"reportview"_s);
    m_reportView->setModel(m_model);
    m_reportView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_reportView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_reportView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_reportView->setShowGrid(true);
    m_reportView->setWordWrap(false);
    m_reportView->verticalHeader()->hide();
    // Each row is one text line tall plus 6 pixels.
    m_reportView->verticalHeader()->setDefaultSectionSize(m_reportView->fontMetrics().height() + 6);
    m_reportView->horizontalHeader()->setHighlightSections(false);
    // A click on a column title neither sorts nor selects the column's rows.
    m_reportView->horizontalHeader()->setSectionsClickable(false);
    m_reportView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The first column starts at 120 pixels; fitColumns then sizes the remaining columns, with
    // column 0 passed in its list.
    m_reportView->setColumnWidth(0, 120);
    fitColumns(m_reportView->horizontalHeader(), 1, {0});
    // The filter lets the Delete key on the table trigger deleteReport; see eventFilter.
    m_reportView->installEventFilter(this);
    layout->addWidget(m_reportView, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *open = button(tr("Open Report"), u"openbtn"_s);
    // Open Report is the default button, so Enter in the table opens the selection. The other
    // buttons turn off auto-default so that focusing them does not take Enter away.
    open->setDefault(true);
    QPushButton *remove = button(tr("Delete Report"), u"deletebtn"_s);
    buttons->addStretch();
    QPushButton *close = button(tr("Close"), u"closebtn"_s);
    QPushButton *help = button(tr("Help"), u"helpbtn"_s);
    for (QPushButton *b : {remove, close, help})
        b->setAutoDefault(false);
    layout->addLayout(buttons);
    resize(480, 360);
    // The fixed size is only a fallback until a saved geometry is restored; done saves the
    // geometry again.
    restoreWindowGeometry(this, kGeometryKey);

    connect(open, &QPushButton::clicked, this, &ReportsWindow::openReport);
    connect(remove, &QPushButton::clicked, this, &ReportsWindow::deleteReport);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Every click creates a new help window, and each window deletes itself when it is closed.
    connect(help, &QPushButton::clicked, this, [this] {
        auto *window = new gui::HelpWindow(this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->showTopic(kHelpTopic);
    });
    connect(m_reportView, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            openRow(index.row());
    });
}

ReportsWindow::~ReportsWindow()
{
    // The model reads the rows, which go before the base class hides the window; hiding
    // a table with columns sized to their contents still asks the model for its texts.
    m_reportView->setModel(nullptr);
}

void ReportsWindow::showReports()
{
    // The hint is shown only while the settings have reports turned off.
    m_offHint->setVisible(!m_settings.settings().reportsEnabled);
    {
        // The wait cursor is limited to this block, so it is gone before the dialog opens.
        gui::WaitCursor wait;
        loadReports();
    }
    selectFirstRow(m_reportView);
    m_reportView->setFocus();
    // QDialog::open shows the window-modal dialog and returns at once, without waiting for it to
    // close.
    open();
    if (m_model->rowCount() > 0)
        m_reportView->scrollTo(m_model->index(m_model->rowCount() - 1, 0));
}

void ReportsWindow::loadReports()
{
    QString error;
    ReportRows::Load loaded = ReportRows::Load::Ok;
    // Every edit of m_rows in this file except appendUpdate runs inside m_model->change, and so
    // does this load. If the index cannot be read, an error is shown and the table keeps whatever
    // the load left in it.
    m_model->change([&] { loaded = m_rows.loadReports(paths::reportsIndexFile(), &error); });
    if (loaded == ReportRows::Load::Failed) {
        qWarning("pagewarden: the reports index cannot be read: %s", qPrintable(error));
        gui::Prompt::error(this, qs(text::kReportsIndexError));
        return;
    }
    if (m_model->rowCount() > 0)
        m_reportView->scrollTo(m_model->index(m_model->rowCount() - 1, 0));
}

bool ReportsWindow::saveReports()
{
    QString error;
    bool saved = false;
    // The save also runs inside m_model->change. A failed write is logged and reported, and false
    // is returned to the caller.
    m_model->change([&] { saved = m_rows.saveReports(paths::reportsIndexFile(), &error); });
    if (!saved) {
        qWarning("pagewarden: the reports index cannot be written: %s", qPrintable(error));
        gui::Prompt::error(this, qs(text::kReportsIndexWriteError));
    }
    return saved;
}

QList<int> ReportsWindow::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_reportView->selectionModel()->selectedRows())
        rows.append(index.row());
    // The rows come back sorted ascending because the selection model returns them in selection
    // order. For example, picking rows 7 then 2 gives [2, 7], so openReport opens row 2.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ReportsWindow::openReport()
{
    const QList<int> selected = selectedRows();
    if (selected.isEmpty()) {
        gui::Prompt::error(this, qs(text::kNoReportToOpen));
        return;
    }
    const ReportRecord &record = m_rows.rows().at(selected.first());
    // The index can name a file that no longer exists, so the file is checked before any preview
    // is built.
    if (!QFileInfo::exists(record.fileLocation)) {
        gui::Prompt::error(this, qs(text::kReportsIndexError));
        return;
    }
    printReport(record.fileLocation, record.listName);
}

void ReportsWindow::openRow(int row)
{
    // Out-of-range rows are ignored without a message.
    if (row < 0 || row >= m_rows.rows().size())
        return;
    const ReportRecord &record = m_rows.rows().at(row);
    if (!QFileInfo::exists(record.fileLocation)) {
        gui::Prompt::error(this, qs(text::kReportsIndexCorrupted));
        return;
    }
    printReport(record.fileLocation, record.listName);
}

ReportPreviewDialog *ReportsWindow::printReport(const QString &file, const QString &listName)
{
    if (!QFileInfo::exists(file)) {
        gui::Prompt::error(this, qs(text::kReportsIndexError));
        return nullptr;
    }
    std::unique_ptr<ReportDocument> document;
    {
        gui::WaitCursor wait;
        bool ok = false;
        // Each line is decoded as UTF-8. If the file cannot be read, no document is built, and the
        // error below is shown.
        const QList<QByteArray> lines = readLines(file, &ok);
        if (ok) {
            QStringList text;
            text.reserve(lines.size());
            for (const QByteArray &line : lines)
                text.append(QString::fromUtf8(line));
            const Settings &s = m_settings.settings();
            document = std::make_unique<ReportDocument>(
                text, ReportDocument::Fonts{parseFont(s.titleFont), parseFont(s.subtitleFont), parseFont(s.bodyFont)});
            // Either header part is left empty when its setting is off. The date uses the C locale
            // with no leading zeros, so March 5 prints as 3/5 followed by the four-digit year.
            document->setHeader(s.printListName ? listName : QString(),
                                s.printDate ? QLocale::c().toString(Clock::currentDateTime().date(), u"M/d/yyyy"_s)
                                            : QString());
        }
    }
    if (!document) {
        gui::Prompt::error(this, qs(text::kReportBuildError));
        return nullptr;
    }
    // The preview is a child of this window and is shown without blocking. The pointer is returned
    // to the caller, and nullptr is returned on any failure above.
    auto *window = new ReportPreviewDialog(std::move(document), m_printSetup, this);
    window->show();
    return window;
}

bool ReportsWindow::deleteReportFile(const QString &path) const
{
    // The index is a text file anyone can edit: only a file in the reports folder is a
    // report this window may delete.
    const QFileInfo file(path);
    // Only an existing regular file qualifies. Directories and missing paths return false.
    if (!file.isFile())
        return false;
    const QString folder = QDir(paths::reportsDir()).canonicalPath();
    // Both sides are canonical paths, so symbolic links and ".." segments are resolved before the
    // comparison. A file in a subfolder fails the check. If the reports folder does not exist, its
    // canonical path is empty and nothing is deleted.
    if (folder.isEmpty() || file.canonicalPath() != folder) {
        qWarning("pagewarden: not deleting %s: it is not in the reports folder", qPrintable(path));
        return false;
    }
    return QFile::remove(file.absoluteFilePath());
}

void ReportsWindow::deleteReport()
{
    const QList<int> selected = selectedRows();
    if (selected.isEmpty()) {
        gui::Prompt::error(this, qs(text::kNoReportToDelete));
        return;
    }
    const bool yes =
        gui::Prompt::confirm(this, qs(text::kDeleteReports), gui::Prompt::Buttons::YesNo) == gui::Prompt::Answer::Yes;
    gui::WaitCursor wait;
    if (yes) {
        QStringList keys;
        // The keys are collected before anything is erased, because erasing shifts the row numbers
        // that selected refers to.
        for (int row : selected)
            keys.append(reportKey(m_rows.rows().at(row)));
        m_model->change([&] {
            QList<ReportRecord> &rows = m_rows.rows();
            for (const QString &key : std::as_const(keys)) {
                // Only the first record with the key is erased. If two rows share a key and both
                // are selected, their two keys each remove one of them.
                const auto it = std::find_if(rows.begin(), rows.end(),
                                             [&](const ReportRecord &record) { return reportKey(record) == key; });
                if (it == rows.end())
                    continue;
                // The row is removed whether or not the file deletion succeeds.
                deleteReportFile(it->fileLocation);
                rows.erase(it);
            }
        });
    }
    // Repaints of the table are held off while the index is rewritten inside the model's change
    // call.
    m_reportView->setUpdatesEnabled(false);
    saveReports();
    m_reportView->setUpdatesEnabled(true);
}

void ReportsWindow::done(int result)
{
    // The geometry is saved only while the window is still visible; QDialog::done then hides it.
    if (isVisible())
        saveWindowGeometry(this, kGeometryKey);
    QDialog::done(result);
}

bool ReportsWindow::isShowing() const
{
    return isVisible();
}

bool ReportsWindow::processReportUpdate(const link::ReportUpdate &update)
{
    // All three fields are trimmed before the row is appended.
    m_model->appendUpdate({update.dateTime.trimmed(), update.listName.trimmed(), update.fileLocation.trimmed()});
    // This has an effect only when the list was empty before the append.
    selectFirstRow(m_reportView); // the first row of a list that was empty
    m_reportView->scrollToBottom();
    // A report block ends what the server was doing for this window.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    return true;
}

bool ReportsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_reportView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // The key press is consumed, so the table never sees the Delete key.
        deleteReport();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pw::client
