/*
 * Shows the reports index in a table and lets the user open, delete or receive reports. The rows
 * live in m_rows, which ReportsModel is given; in this file each load, save or edit of them runs
 * inside m_model->change. Opening reads the report file's lines, builds a ReportDocument with the
 * fonts and header choices from the client settings, and hands it to a Tprintdlg child window.
 * Deleting finds rows by a date-and-name key, removes their files when they lie in the reports
 * folder, and rewrites the index.
 */
#include "reportform.h"

#include "client/core/clientmessages.h"

#include "printdlg.h"
#include "reportdocument.h"
#include "windowstate.h"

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
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

constexpr int kHelpTopic = 1029;
// Key under which the window's size and position are saved and restored.
const QString kGeometryKey = QStringLiteral("Reports");

QString reportKey(const ReportRecord &record)
{
    // The date-time text followed by the list name, e.g. "T1" and "News" give "T1News"; records
    // with the same pair share a key.
    return record.dateTime + record.listName;
}

} // namespace

Treportform::Treportform(ClientSettings &settings, const PrintSetup &printSetup, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_printSetup(printSetup)
{
    setObjectName(u"reportform"_s);
    setWindowTitle(u"Pagewarden Reports"_s);
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);

    // The model is handed m_rows, which this window owns and which outlives the model's use of it
    // until the destructor detaches the view.
    m_model = new ReportsModel(m_rows, this);
    m_reportview = new QTableView(this);
    m_reportview->setObjectName(u"reportview"_s);
    m_reportview->setModel(m_model);
    m_reportview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_reportview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_reportview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_reportview->setShowGrid(true);
    m_reportview->setWordWrap(false);
    m_reportview->verticalHeader()->hide();
    // Rows are one text line plus 6 pixels high, since word wrap is off.
    m_reportview->verticalHeader()->setDefaultSectionSize(m_reportview->fontMetrics().height() + 6);
    m_reportview->horizontalHeader()->setHighlightSections(false);
    // A click on a column title neither sorts nor selects the column's rows.
    m_reportview->horizontalHeader()->setSectionsClickable(false);
    m_reportview->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_reportview->setColumnWidth(0, 120);
    fitColumns(m_reportview->horizontalHeader(), 1, {0});
    // Lets eventFilter turn the Delete key in the table into deletereport.
    m_reportview->installEventFilter(this);
    layout->addWidget(m_reportview, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *open = button(u"Open Report"_s, u"openbtn"_s);
    // Open Report is the default button, so Enter opens the selection; the other buttons have
    // auto-default off so focus on them does not take Enter over.
    open->setDefault(true);
    QPushButton *remove = button(u"Delete Report"_s, u"deletebtn"_s);
    buttons->addStretch();
    QPushButton *close = button(u"Close"_s, u"closebtn"_s);
    QPushButton *help = button(u"Help"_s, u"helpbtn"_s);
    for (QPushButton *b : {remove, close, help})
        b->setAutoDefault(false);
    layout->addLayout(buttons);
    resize(480, 360);
    // Restoring after resize lets a saved geometry override the 480 by 360 default.
    restoreWindowGeometry(this, kGeometryKey);

    connect(open, &QPushButton::clicked, this, &Treportform::openReport);
    connect(remove, &QPushButton::clicked, this, &Treportform::deletereport);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        auto *window = new gui::HelpWindow(this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->showTopic(kHelpTopic);
    });
    // A double-click opens the clicked row alone, whatever else is selected.
    connect(m_reportview, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            openRow(index.row());
    });
}

Treportform::~Treportform()
{
    // The model reads the rows, which go before the base class hides the window; hiding
    // a table with columns sized to their contents still asks the model for its texts.
    m_reportview->setModel(nullptr);
}

void Treportform::showReports()
{
    {
        // The wait cursor is scoped to the load, so it is gone before the window opens.
        gui::WaitCursor wait;
        loadreports();
    }
    selectFirstRow(m_reportview);
    m_reportview->setFocus();
    // open() shows the dialog window-modal without blocking, so showReports returns at once.
    open();
    if (m_model->rowCount() > 0)
        m_reportview->scrollTo(m_model->index(m_model->rowCount() - 1, 0));
}

void Treportform::loadreports()
{
    QString error;
    ReportRows::Load loaded = ReportRows::Load::Ok;
    // The result is captured inside the change call; only Failed counts as an error, so any other
    // Load value still shows the rows.
    m_model->change([&] { loaded = m_rows.loadreports(paths::reportsIndexFile(), &error); });
    if (loaded == ReportRows::Load::Failed) {
        qWarning("pagewarden: the reports index cannot be read: %s", qPrintable(error));
        gui::Prompt::error(this, qs(text::kReportsIndexError));
        return;
    }
    if (m_model->rowCount() > 0)
        m_reportview->scrollTo(m_model->index(m_model->rowCount() - 1, 0));
}

bool Treportform::savereports()
{
    QString error;
    bool saved = false;
    m_model->change([&] { saved = m_rows.savereports(paths::reportsIndexFile(), &error); });
    if (!saved) {
        qWarning("pagewarden: the reports index cannot be written: %s", qPrintable(error));
        gui::Prompt::error(this, qs(text::kReportsIndexWriteError));
    }
    return saved;
}

QList<int> Treportform::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_reportview->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model gives rows in selection order; sorting makes first() the topmost
    // selected row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Treportform::openReport()
{
    const QList<int> selected = selectedRows();
    if (selected.isEmpty()) {
        gui::Prompt::error(this, qs(text::kNoReportToOpen));
        return;
    }
    // Only the topmost selected report is opened, even with several selected.
    const ReportRecord &record = m_rows.rows().at(selected.first());
    if (!QFileInfo::exists(record.fileLocation)) {
        gui::Prompt::error(this, qs(text::kReportsIndexError));
        return;
    }
    printreport(record.fileLocation, record.listName);
}

void Treportform::openRow(int row)
{
    // A row out of range is ignored without a message.
    if (row < 0 || row >= m_rows.rows().size())
        return;
    const ReportRecord &record = m_rows.rows().at(row);
    if (!QFileInfo::exists(record.fileLocation)) {
        gui::Prompt::error(this, qs(text::kReportsIndexCorrupted));
        return;
    }
    printreport(record.fileLocation, record.listName);
}

Tprintdlg *Treportform::printreport(const QString &file, const QString &listName)
{
    // The file is checked here as well, so any caller gets the error and a null result for a
    // missing file.
    if (!QFileInfo::exists(file)) {
        gui::Prompt::error(this, qs(text::kReportsIndexError));
        return nullptr;
    }
    std::unique_ptr<ReportDocument> document;
    {
        gui::WaitCursor wait;
        bool ok = false;
        // On a read failure document stays empty and the build error below is shown; otherwise
        // each line is decoded as UTF-8.
        const QList<QByteArray> lines = readlines(file, &ok);
        if (ok) {
            QStringList text;
            text.reserve(lines.size());
            for (const QByteArray &line : lines)
                text.append(QString::fromUtf8(line));
            const Settings &s = m_settings.settings();
            document = std::make_unique<ReportDocument>(text, ReportDocument::Fonts{parseFont(s.titledetails),
                                                                                    parseFont(s.subtitledetails),
                                                                                    parseFont(s.bodydetails)});
            // Left end of the header is the list name and right end today's date as month/day/year
            // in the C locale, each only when its setting is on; with both off the pages have no
            // header.
            document->setHeader(s.dispname ? listName : QString(),
                                s.dispdate ? QLocale::c().toString(Clock::currentDateTime().date(), u"M/d/yyyy"_s)
                                           : QString());
        }
    }
    if (!document) {
        gui::Prompt::error(this, qs(text::kReportBuildError));
        return nullptr;
    }
    // Ownership of the document moves to the print window, which is a child of this dialog.
    auto *window = new Tprintdlg(std::move(document), m_printSetup, this);
    window->show();
    return window;
}

bool Treportform::deleteReportFile(const QString &path) const
{
    // The index is a text file anyone can edit: only a file in the reports folder is a
    // report this window may delete.
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    const QString folder = QDir(paths::reportsDir()).canonicalPath();
    // canonicalPath resolves links and "..", so the comparison uses the folder the file really
    // lies in; an empty folder path means the reports folder does not exist, and nothing is
    // deleted.
    if (folder.isEmpty() || file.canonicalPath() != folder) {
        qWarning("pagewarden: not deleting %s: it is not in the reports folder", qPrintable(path));
        return false;
    }
    return QFile::remove(file.absoluteFilePath());
}

void Treportform::deletereport()
{
    const QList<int> selected = selectedRows();
    if (selected.isEmpty()) {
        gui::Prompt::error(this, qs(text::kNoReportToDelete));
        return;
    }
    // Asked before the wait cursor is set, so the question shows the normal cursor.
    const bool yes =
        gui::Prompt::confirm(this, qs(text::kDeleteReports), gui::Prompt::Buttons::YesNo) == gui::Prompt::Answer::Yes;
    gui::WaitCursor wait;
    if (yes) {
        QStringList keys;
        // Keys are taken before any row is erased, because erasing shifts the row numbers the
        // selection refers to.
        for (int row : selected)
            keys.append(reportKey(m_rows.rows().at(row)));
        m_model->change([&] {
            QList<ReportRecord> &rows = m_rows.rows();
            for (const QString &key : std::as_const(keys)) {
                // Each key erases the first matching record only; two selected rows with the same
                // key give two keys and so remove two matches in turn.
                const auto it = std::find_if(rows.begin(), rows.end(),
                                             [&](const ReportRecord &record) { return reportKey(record) == key; });
                if (it == rows.end())
                    continue;
                deleteReportFile(it->fileLocation);
                rows.erase(it);
            }
        });
    }
    // Table painting is paused while the index is written.
    m_reportview->setUpdatesEnabled(false);
    savereports();
    m_reportview->setUpdatesEnabled(true);
}

void Treportform::done(int result)
{
    // Geometry is saved only while visible, so done() on a hidden window keeps the last saved
    // geometry.
    if (isVisible())
        saveWindowGeometry(this, kGeometryKey);
    QDialog::done(result);
}

bool Treportform::isShowing() const
{
    return isVisible();
}

bool Treportform::processreport(const link::ReportUpdate &update)
{
    // The three fields are trimmed before the row is appended; the function returns true in every
    // case.
    m_model->appendUpdate({update.dateTime.trimmed(), update.listName.trimmed(), update.fileLocation.trimmed()});
    selectFirstRow(m_reportview); // the first row of a list that was empty
    m_reportview->scrollToBottom();
    // A report block ends what the server was doing for this window.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    return true;
}

bool Treportform::eventFilter(QObject *watched, QEvent *event)
{
    // Only Delete pressed in the table is consumed; every other event goes on to QDialog.
    if (watched == m_reportview && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        deletereport();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pw::client
