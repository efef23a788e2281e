/*
 * Shows the log file's entries in a table and deletes them by selection or by age. The rows live
 * in m_rows, read by ActionLogModel; each load, save or removal runs inside m_model->change.
 * Deleting by age goes through one DeleteLogEntriesDialog child: deleteEntries opens it, and its
 * finished signal passes the chosen range text to applyRange, which removes old entries, writes
 * the file and reads it back.
 */
#include "actionlogwindow.h"

#include "client/app/common/windowstate.h"
#include "client/app/reports/deletelogentriesdialog.h"

#include "client/core/actionlogmodel.h"
#include "client/core/clientmessages.h"
#include "client/core/setuptexts.h"
#include "gui/helpwindow.h"
#include "gui/prompt.h"
#include "gui/waitcursor.h"
#include "store/clock.h"
#include "store/paths.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

constexpr int kHelpTopic = 1034;
const QString kGeometryKey = QStringLiteral("Log");

} // namespace

ActionLogWindow::ActionLogWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"actionlogwindow"_s);
    setWindowTitle(tr("Pagewarden Error Log"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);

    m_model = new ActionLogModel(m_rows, this);
    m_logView = new QTableView(this);
    m_logView->setObjectName(u"logview"_s);
    m_logView->setModel(m_model);
    m_logView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_logView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_logView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_logView->setShowGrid(true);
    m_logView->setWordWrap(false);
    m_logView->verticalHeader()->hide();
    // Rows are one text line plus 6 pixels high, since word wrap is off.
    m_logView->verticalHeader()->setDefaultSectionSize(m_logView->fontMetrics().height() + 6);
    m_logView->horizontalHeader()->setHighlightSections(false);
    // A click on a column title neither sorts nor selects the column's rows.
    m_logView->horizontalHeader()->setSectionsClickable(false);
    m_logView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_logView->setColumnWidth(0, 120);
    fitColumns(m_logView->horizontalHeader(), 1, {0});
    layout->addWidget(m_logView, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Every button has auto-default off, so none of them takes Enter when focused.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *deleteSelectedButton = button(tr("Delete Selected"), u"deleteselectedbtn"_s);
    QPushButton *deleteEntriesButton = button(tr("Delete Entries..."), u"deleteentriesbtn"_s);
    buttons->addStretch();
    QPushButton *close = button(tr("Close"), u"closebtn"_s);
    QPushButton *help = button(tr("Help"), u"helpbtn"_s);
    layout->addLayout(buttons);
    resize(640, 400);
    // Restoring after resize lets a saved geometry override the 640 by 400 default.
    restoreWindowGeometry(this, kGeometryKey);

    m_spec = new DeleteLogEntriesDialog(this);
    // The dialog is reused for each request; finished fires on Delete and on Close alike, and
    // range() gives "0" for Close, which applyRange ignores.
    connect(m_spec, &QDialog::finished, this, [this] { applyRange(m_spec->range()); });
    connect(deleteSelectedButton, &QPushButton::clicked, this, &ActionLogWindow::deleteSelected);
    connect(deleteEntriesButton, &QPushButton::clicked, this, &ActionLogWindow::deleteEntries);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        auto *window = new gui::HelpWindow(this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->showTopic(kHelpTopic);
    });
}

ActionLogWindow::~ActionLogWindow()
{
    // The model reads the rows, which go before the base class hides the window; hiding
    // a table with columns sized to their contents still asks the model for its texts.
    m_logView->setModel(nullptr);
}

ActionLogRows::Load ActionLogWindow::loadActionLog(QString *error)
{
    ActionLogRows::Load loaded = ActionLogRows::Load::Ok;
    // Failures are not shown to the user here; the caller gets the Load value and, when error is
    // given, its text.
    m_model->change([&] { loaded = m_rows.loadActionLog(paths::logFile(), error); });
    return loaded;
}

bool ActionLogWindow::saveActionLog()
{
    QString error;
    bool saved = false;
    m_model->change([&] { saved = m_rows.saveActionLog(paths::logFile(), &error); });
    if (!saved) {
        // The error text goes to the warning log and a message box is shown; the caller also gets
        // false.
        qWarning("pagewarden: the log cannot be written: %s", qPrintable(error));
        gui::Prompt::error(this, qs(text::kLogAccessError));
    }
    return saved;
}

int ActionLogWindow::entryCount() const
{
    return int(m_rows.rows().size());
}

void ActionLogWindow::showLog()
{
    m_logView->setFocus();
    open();
    // Scrolls to the last entry after opening, so the newest lines are in view.
    if (entryCount() > 0)
        m_logView->scrollTo(m_model->index(entryCount() - 1, 0));
}

void ActionLogWindow::done(int result)
{
    if (isVisible())
        saveWindowGeometry(this, kGeometryKey);
    QDialog::done(result);
}

void ActionLogWindow::deleteSelected()
{
    QList<int> selected;
    for (const QModelIndex &index : m_logView->selectionModel()->selectedRows())
        selected.append(index.row());
    if (selected.isEmpty()) {
        gui::Prompt::error(this, qs(text::kNoLogEntrySelected));
        return;
    }
    // Rows are removed from the bottom up so a removal does not shift rows still to be removed;
    // selected rows 2 and 5 go as 5, then 2.
    std::sort(selected.begin(), selected.end(), std::greater<>());
    m_model->change([&] {
        for (int row : std::as_const(selected))
            m_rows.rows().removeAt(row);
    });
    // A failed write shows a message, but the rows stay removed from m_rows and the table.
    saveActionLog();
}

void ActionLogWindow::deleteEntries()
{
    m_spec->ask();
}

void ActionLogWindow::applyRange(const QString &range)
{
    // Maps the dialog's range texts to a LogRange; any other text, including "0" after Close,
    // leaves the log untouched.
    LogRange which = LogRange::All;
    if (range == u"All"_s)
        which = LogRange::All;
    else if (range == u"Today"_s)
        which = LogRange::Today;
    else if (range == u"7"_s)
        which = LogRange::OlderThanWeek;
    else if (range == u"30"_s)
        which = LogRange::OlderThanMonth;
    else
        return;

    bool saved = false;
    {
        gui::WaitCursor wait;
        // The date is read once so every entry is judged against the same day.
        const QDate today = Clock::currentDateTime().date();
        m_model->change([&] { removeOldEntries(m_rows.rows(), which, today); });
        saved = saveActionLog();
        if (saved)
            loadActionLog();
    }
    if (!saved)
        return;
    if (entryCount() == 0 && isVisible())
        close();
    gui::Prompt::information(this, qs(text::kDeletionComplete));
}

} // namespace pw::client
