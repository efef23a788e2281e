/*
 * Shows the error log's rows in a read-only table and lets the user delete chosen rows, or a range
 * of entries picked in a Tdeletespecform, writing the result back to the log file. The rows live
 * in m_rows, and each change to them, including loading and saving, runs inside m_model->change so
 * the table follows. Deleting saves at once; a range deletion also reads the file again after a
 * successful save. The window's place and size are kept under the "Log" key.
 */
#include "actionlogform.h"

#include "deletespecform.h"
#include "windowstate.h"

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

// Topic the Help button opens.
constexpr int kHelpTopic = 1034;
const QString kGeometryKey = QStringLiteral("Log");

} // namespace

Tactionlogform::Tactionlogform(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"actionlogform"_s);
    setWindowTitle(u"Pagewarden Error Log"_s);
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);

    // The model works on m_rows, owned by this form, so the destructor detaches it from the view
    // before the rows go.
    m_model = new ActionLogModel(m_rows, this);
    m_logview = new QTableView(this);
    m_logview->setObjectName(u"logview"_s);
    m_logview->setModel(m_model);
    m_logview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_logview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_logview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_logview->setShowGrid(true);
    m_logview->setWordWrap(false);
    m_logview->verticalHeader()->hide();
    m_logview->verticalHeader()->setDefaultSectionSize(m_logview->fontMetrics().height() + 6);
    m_logview->horizontalHeader()->setHighlightSections(false);
    // A click on a column title neither sorts nor selects the column's rows.
    m_logview->horizontalHeader()->setSectionsClickable(false);
    m_logview->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // fitColumns then sizes column 0 to its texts and gives column 1 the room left, so the 120
    // pixels do not last.
    m_logview->setColumnWidth(0, 120);
    fitColumns(m_logview->horizontalHeader(), 1, {0});
    layout->addWidget(m_logview, 1);

    auto *buttons = new QHBoxLayout;
    // No button is auto-default, so Enter in the table presses none of them.
    const auto button = [&](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *deleteSelectedButton = button(u"Delete Selected"_s, u"deleteselectedbtn"_s);
    QPushButton *deleteEntriesButton = button(u"Delete Entries..."_s, u"deleteentriesbtn"_s);
    buttons->addStretch();
    QPushButton *close = button(u"Close"_s, u"closebtn"_s);
    QPushButton *help = button(u"Help"_s, u"helpbtn"_s);
    layout->addLayout(buttons);
    resize(640, 400);
    // Restored before the dialog is shown; done() saves it again.
    restoreWindowGeometry(this, kGeometryKey);

    m_spec = new Tdeletespecform(this);
    // Runs on every close of the range dialog; applyRange does nothing for a range text other than
    // the four it knows.
    connect(m_spec, &QDialog::finished, this, [this] { applyRange(m_spec->range()); });
    connect(deleteSelectedButton, &QPushButton::clicked, this, &Tactionlogform::deleteSelected);
    connect(deleteEntriesButton, &QPushButton::clicked, this, &Tactionlogform::deleteEntries);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        auto *window = new gui::HelpWindow(this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->showTopic(kHelpTopic);
    });
}

Tactionlogform::~Tactionlogform()
{
    // The model reads the rows, which go before the base class hides the window; hiding
    // a table with columns sized to their contents still asks the model for its texts.
    m_logview->setModel(nullptr);
}

ActionLogRows::Load Tactionlogform::loadactionlog(QString *error)
{
    ActionLogRows::Load loaded = ActionLogRows::Load::Ok;
    // The outcome and the error text are collected inside the change, so the view is told about
    // the new rows.
    m_model->change([&] { loaded = m_rows.loadactionlog(paths::logFile(), error); });
    return loaded;
}

bool Tactionlogform::saveactionlog()
{
    QString error;
    bool saved = false;
    m_model->change([&] { saved = m_rows.saveactionlog(paths::logFile(), &error); });
    // A failed write is both logged and shown to the user; callers need not report it again.
    if (!saved) {
        qWarning("pagewarden: the log cannot be written: %s", qPrintable(error));
        gui::Prompt::error(this, qs(text::kLogAccessError));
    }
    return saved;
}

int Tactionlogform::entryCount() const
{
    return int(m_rows.rows().size());
}

void Tactionlogform::showLog()
{
    m_logview->setFocus();
    // open() shows the dialog window-modal and returns at once; the table then scrolls to its last
    // row.
    open();
    if (entryCount() > 0)
        m_logview->scrollTo(m_model->index(entryCount() - 1, 0));
}

void Tactionlogform::done(int result)
{
    // Only a visible dialog saves its geometry, so a done() on a hidden one keeps the stored
    // place.
    if (isVisible())
        saveWindowGeometry(this, kGeometryKey);
    QDialog::done(result);
}

void Tactionlogform::deleteSelected()
{
    QList<int> selected;
    for (const QModelIndex &index : m_logview->selectionModel()->selectedRows())
        selected.append(index.row());
    if (selected.isEmpty()) {
        gui::Prompt::error(this, qs(text::kNoLogEntrySelected));
        return;
    }
    // Rows are removed from the highest down so earlier indices stay valid: with {2, 5}, row 5
    // goes, then row 2; in the other order the second removal would take what was row 6.
    std::sort(selected.begin(), selected.end(), std::greater<>());
    m_model->change([&] {
        for (int row : std::as_const(selected))
            m_rows.rows().removeAt(row);
    });
    // Failure is already reported inside saveactionlog.
    saveactionlog();
}

void Tactionlogform::deleteEntries()
{
    m_spec->ask();
}

void Tactionlogform::applyRange(const QString &range)
{
    LogRange which = LogRange::All;
    // "7" and "30" mean entries older than a week or a month; any other text leaves the log
    // untouched.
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
        // The age of entries is measured against the date from Clock.
        const QDate today = Clock::currentDateTime().date();
        m_model->change([&] { removeOldEntries(m_rows.rows(), which, today); });
        saved = saveactionlog();
        // Reading the file back makes the table show what was written.
        if (saved)
            loadactionlog();
    }
    // The wait cursor ends with the block above, before any message box.
    if (!saved)
        return;
    // An emptied log closes its window before the completion message.
    if (entryCount() == 0 && isVisible())
        close();
    gui::Prompt::information(this, qs(text::kDeletionComplete));
}

} // namespace pw::client
