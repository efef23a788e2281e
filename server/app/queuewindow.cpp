/*
 * A dialog that lists the engine's queued URLs with their URL List and description, stamped with
 * the time the list was filled. MainWindow calls fill before showing it, and Refresh calls fill
 * again in place. Close only rejects, and Help only emits helpRequested with topic 1066.
 */
#include "queuewindow.h"

#include "gui/prompt.h"

#include "store/clock.h"
#include "store/datetimetext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::server {

QueueWindow::QueueWindow(RunEngine &engine, QWidget *parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_timeQueued(new QLabel(tr("Idle"), this))
    , m_queueList(new QTreeWidget(this))
{
    setObjectName(u"queuewindow"_s);
    setWindowTitle(tr("URLs in Retrieval Queue"));
    // The main window waits while this one is shown.
    setWindowModality(Qt::ApplicationModal);
    m_timeQueued->setObjectName(u"timequeue"_s);
    m_queueList->setObjectName(u"queuelist"_s);
    m_queueList->setRootIsDecorated(false);
    m_queueList->setUniformRowHeights(true);
    m_queueList->setHeaderLabels({tr("URL List"), tr("URL"), tr("Description")});
    // Starting widths for the three columns; the header's last column also stretches by default.
    m_queueList->setColumnWidth(0, 101);
    m_queueList->setColumnWidth(1, 150);
    m_queueList->setColumnWidth(2, 150);
    m_queueList->setStyleSheet(
        u"QTreeView::item { border-bottom: 1px solid palette(mid); border-right: 1px solid palette(mid); }"_s);

    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(tr("URLs in queue as of:"), this));
    heading->addWidget(m_timeQueued, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *refresh = new QPushButton(tr("Refresh"), this);
    auto *close = new QPushButton(tr("Close"), this);
    auto *help = new QPushButton(tr("Help"), this);
    refresh->setObjectName(u"refreshbtn"_s);
    close->setObjectName(u"closebtn"_s);
    help->setObjectName(u"helpbtn"_s);
    for (QPushButton *b : {refresh, close, help}) {
        // With autoDefault off, no button becomes the dialog's default, so Enter presses none of
        // them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // Refresh ignores fill's result; on an empty queue the user is told and the rows already shown
    // stay.
    connect(refresh, &QPushButton::clicked, this, &QueueWindow::fill);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { Q_EMIT helpRequested(1066); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(m_queueList, 1);
    layout->addLayout(buttons);
    resize(440, 300);
}

bool QueueWindow::fill()
{
    const QList<QueueRow> rows = m_engine.queueRows();
    // Checked before clearing, so an empty queue leaves the last snapshot and its timestamp in
    // place.
    if (rows.isEmpty()) {
        gui::Prompt::information(this, tr("There are no items in the Queue to display."));
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_queueList->clear();
    // Items are collected in a list and added in one call rather than one at a time.
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QueueRow &row : rows)
        items.append(new QTreeWidgetItem({row.listName, row.url, row.description}));
    m_queueList->addTopLevelItems(items);
    // The heading shows when this snapshot was taken, not when the URLs were queued.
    m_timeQueued->setText(datetime::fullText(Clock::currentDateTime()));
    QApplication::restoreOverrideCursor();
    return true;
}

int QueueWindow::rowCount() const
{
    return m_queueList->topLevelItemCount();
}

} // namespace pw::server
