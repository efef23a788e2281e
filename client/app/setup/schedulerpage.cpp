/*
 * Builds the Scheduler page: a form that picks an hour, a minute, AM or PM and a target, and a
 * tree of scheduled rows with their time, WebBox and last run. The tree is the working copy of the
 * schedule. `rows` reads it back, and deleting or sorting edits that `ScheduleRow` list through
 * `setuplists` and then rebuilds the tree with `setRows`. Adding a daily time hands the form's
 * texts, the clock's current time and the existing rows to `setuplists::addTime`, which returns
 * either a row or an error message. Interval entries go through `IntervalDialog` and are added
 * only when it is accepted.
 */
#include "schedulerpage.h"

#include "client/core/clientmessages.h"

#include "client/app/setup/intervaldialog.h"

#include "client/core/setuplists.h"
#include "client/core/setuptexts.h"
#include "gui/prompt.h"
#include "store/clock.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

SchedulerPage::SchedulerPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"schedulerpage"_s);
    auto *layout = new QVBoxLayout(this);

    auto *newTime = new QGroupBox(tr("New Scheduled Time"), this);
    auto *grid = new QGridLayout(newTime);
    m_hour = new QComboBox(newTime);
    m_hour->setObjectName(u"hour"_s);
    // Hours run from 1 to 12, because AM and PM are chosen separately. Index -1 leaves the hour
    // blank until one is picked.
    for (int hour = 1; hour <= 12; ++hour)
        m_hour->addItem(QString::number(hour));
    m_hour->setCurrentIndex(-1);
    m_hour->setMinimumContentsLength(3);
    m_hour->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_minute = new QComboBox(newTime);
    m_minute->setObjectName(u"minute"_s);
    // The list offers 00 to 55 in steps of 5, zero-padded to two digits (5 gives "05"). The box is
    // editable so any minute can be typed, and `NoInsert` keeps typed values out of the list; they
    // are only read through `currentText`.
    m_minute->setEditable(true);
    for (int minute = 0; minute < 60; minute += 5)
        m_minute->addItem(u"%1"_s.arg(minute, 2, 10, QLatin1Char('0')));
    m_minute->setCurrentIndex(-1);
    m_minute->setInsertPolicy(QComboBox::NoInsert);
    m_minute->setMinimumContentsLength(3);
    m_minute->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_am = new QRadioButton(tr("AM"), newTime);
    m_am->setObjectName(u"am"_s);
    // AM starts checked, so one of the two is always set; `addTime` reads only the PM button.
    m_am->setChecked(true);
    m_pm = new QRadioButton(tr("PM"), newTime);
    m_pm->setObjectName(u"pm"_s);
    m_availableTargets = new QComboBox(newTime);
    m_availableTargets->setObjectName(u"availboxes"_s);
    m_availableTargets->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_availableTargets->setMinimumContentsLength(14);

    auto *hourLabel = new QLabel(tr("Hour"), newTime);
    hourLabel->setBuddy(m_hour);
    auto *minuteLabel = new QLabel(tr("Minute"), newTime);
    minuteLabel->setBuddy(m_minute);
    auto *boxLabel = new QLabel(tr("WebBox to retrieve:"), newTime);
    boxLabel->setBuddy(m_availableTargets);
    grid->addWidget(hourLabel, 0, 0);
    grid->addWidget(minuteLabel, 0, 1);
    grid->addWidget(boxLabel, 0, 3);
    grid->addWidget(m_hour, 1, 0);
    grid->addWidget(m_minute, 1, 1);
    auto *amPm = new QHBoxLayout;
    amPm->addWidget(m_am);
    amPm->addWidget(m_pm);
    grid->addLayout(amPm, 1, 2);
    grid->addWidget(m_availableTargets, 1, 3);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    // Each button is made, connected to the given member function and placed in the button row. It
    // is not auto-default, so it does not take the Enter key from the dialog.
    const auto button = [&](const QString &caption, const QString &name, void (SchedulerPage::*slot)()) {
        auto *b = new QPushButton(caption, newTime);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(tr("Add New Time"), u"addtimebtn"_s, &SchedulerPage::addTime);
    button(tr("Add New Time X Minutes"), u"addintervalbtn"_s, &SchedulerPage::addInterval);
    button(tr("Delete Selected Time"), u"deletetimebtn"_s, &SchedulerPage::deleteScheduleRow);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 4);
    layout->addWidget(newTime);

    auto *listLabel = new QLabel(tr("Currently Scheduled Times:"), this);
    layout->addWidget(listLabel);
    m_scheduleRows = new QTreeWidget(this);
    m_scheduleRows->setObjectName(u"schedview"_s);
    listLabel->setBuddy(m_scheduleRows);
    m_scheduleRows->setHeaderLabels({tr("Date/Time"), tr("WebBox"), tr("Last Run")});
    m_scheduleRows->setRootIsDecorated(false);
    m_scheduleRows->setUniformRowHeights(true);
    m_scheduleRows->setAllColumnsShowFocus(true);
    m_scheduleRows->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_scheduleRows->setColumnWidth(0, 140);
    m_scheduleRows->setColumnWidth(1, 240);
    // Header clicks go to `sortByColumn`, which reorders the rows through `setuplists`. Sorting is
    // not enabled on the tree itself, and no sort arrow is shown.
    m_scheduleRows->header()->setSectionsClickable(true);
    m_scheduleRows->header()->setSortIndicatorShown(false);
    connect(m_scheduleRows->header(), &QHeaderView::sectionClicked, this, &SchedulerPage::sortByColumn);
    m_scheduleRows->installEventFilter(this);
    layout->addWidget(m_scheduleRows, 1);

    // Made once and reused for every interval entry. Only its acceptance adds a row, through
    // `intervalChosen`.
    m_intervalForm = new IntervalDialog(this);
    connect(m_intervalForm, &QDialog::accepted, this, &SchedulerPage::intervalChosen);
}

void SchedulerPage::setListNames(const QStringList &names)
{
    m_availableTargets->clear();
    m_availableTargets->addItem(QString::fromLatin1(kAllWebBoxes));
    m_availableTargets->addItems(names);
    m_availableTargets->setCurrentIndex(-1);
}

void SchedulerPage::setRows(const QList<ScheduleRow> &rows)
{
    // Cleared first, so the given rows replace the tree's contents instead of being added to them.
    m_scheduleRows->clear();
    for (const ScheduleRow &row : rows)
        appendRow(row);
}

QList<ScheduleRow> SchedulerPage::rows() const
{
    QList<ScheduleRow> rows;
    for (int i = 0; i < m_scheduleRows->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_scheduleRows->topLevelItem(i);
        // The column order 0, 1, 2 must match the order in which `appendRow` writes time, WebBox
        // and last run.
        rows.append({item->text(0), item->text(1), item->text(2)});
    }
    return rows;
}

void SchedulerPage::appendRow(const ScheduleRow &row)
{
    // Constructing the item with the tree as its parent appends it as the last top-level row, and
    // the tree owns it.
    new QTreeWidgetItem(m_scheduleRows, {row.time, row.webBox, row.lastRun});
}

void SchedulerPage::addTime()
{
    const QString amPm = m_pm->isChecked() ? u"PM"_s : u"AM"_s;
    // The current rows go in so that `addTime` can judge the new time against the existing
    // schedule. A result without a row carries the error text to show.
    const auto added = setuplists::addTime(m_hour->currentText(), m_minute->currentText(), amPm,
                                           m_availableTargets->currentText(), Clock::currentDateTime(), rows());
    if (!added.row) {
        gui::Prompt::error(this, added.error);
        return;
    }
    appendRow(*added.row);
}

void SchedulerPage::addInterval()
{
    // A blank or whitespace-only target is refused before the interval dialog opens.
    if (m_availableTargets->currentText().trimmed().isEmpty()) {
        gui::Prompt::error(this, qs(text::kNoWebBoxToSchedule));
        return;
    }
    // The target is remembered now, and `intervalChosen` uses this copy rather than whatever the
    // picker shows when the dialog is accepted.
    m_intervalTarget = m_availableTargets->currentText();
    m_intervalForm->ask();
}

void SchedulerPage::intervalChosen()
{
    // The first due time is the interval from now.
    appendRow(setuplists::addInterval(m_intervalForm->minutes(), m_intervalTarget, Clock::currentDateTime()));
}

void SchedulerPage::deleteScheduleRow()
{
    const QList<QTreeWidgetItem *> selected = m_scheduleRows->selectedItems();
    if (selected.isEmpty()) {
        gui::Prompt::error(this, qs(text::kNoScheduleSelected));
        return;
    }
    // The selected rows are turned into keys and removed from a fresh copy of all rows, and the
    // tree is then rebuilt. Rows are therefore matched by key, not by tree item.
    QStringList keys;
    for (const QTreeWidgetItem *item : selected)
        keys.append(setuplists::scheduleKey({item->text(0), item->text(1), item->text(2)}));
    QList<ScheduleRow> remaining = rows();
    setuplists::removeScheduleKeys(remaining, keys);
    setRows(remaining);
}

void SchedulerPage::sortByColumn(int column)
{
    QList<ScheduleRow> sorted = rows();
    // The clamp keeps the cast within the three columns; for example, a column of 5 would sort by
    // column 2.
    setuplists::sortSchedule(sorted, static_cast<setuplists::ScheduleColumn>(std::clamp(column, 0, 2)));
    setRows(sorted);
}

bool SchedulerPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only Delete key presses on the schedule tree are handled here; returning true consumes the
    // key.
    if (watched == m_scheduleRows && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        deleteScheduleRow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pw::client
