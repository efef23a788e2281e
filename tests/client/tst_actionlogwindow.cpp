// The log window offscreen, opened with the main window's "Error &Log...", on a real
// "error.log" that the server's own append writes to meanwhile.
#include "startedclient.h"
#include "support/testhome.h"

#include "client/app/reports/actionlogwindow.h"
#include "client/app/reports/deletelogentriesdialog.h"
#include "client/core/clientmessages.h"
#include "client/core/setuptexts.h"
#include "gui/prompt.h"
#include "store/actionlog.h"
#include "store/paths.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::client::ActionLogWindow;
using pw::client::MainWindow;
using pw::client::qs;
using pw::gui::Prompt;

namespace {

// Today is 3/15/2026; the log holds an entry of last month, one of last week and two of
// today, in time order.
const QByteArray kLog = "2/1/2026 9:00:00 AM News old\r\n"
                        "3/5/2026 9:00:00 AM News week\r\n"
                        "3/15/2026 8:00:00 AM News today1\r\n"
                        "3/15/2026 9:30:00 AM News today2\r\n";

// Gives each test a started client whose clock is fixed at ten in the morning on the day of the
// last two kLog entries. The range deletions count today, one week and one month back from that
// moment, and the expected survivors in deleteEntriesByRange_data are worked out from it.
struct LogFixture : pwtest::StartedClient
{
    LogFixture()
        : clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)))
    {
    }

    // Starts the client and finds its window.
    bool open()
    {
        // open() returns false when the main window has no log window, so QVERIFY(f.open()) stops
        // a test before anything uses log.
        start();
        window->show();
        log = window->actionLogWindow();
        return log != nullptr;
    }

    // The relative path is the file that pw::paths::logFile() names inside the test home. The disk
    // checks (messagesOnDisk, readAll) read that same file.
    void writeLog(const QByteArray &content) const { client.home.writeFile(u"home/logdata/error.log"_s, content); }

    QAction *errorLogCommand() const
    {
        // Gives null unless the action exists, sits in the actions menu and carries exactly this
        // text, shortcut ampersand included. One non-null check in a test therefore covers all
        // three conditions.
        QAction *command = window->findChild<QAction *>(u"errorlogitem"_s);
        // The command stays in the Actions menu under its English text.
        if (command && !window->findChild<QMenu *>(u"actionsmenu"_s)->actions().contains(command))
            return nullptr;
        return command && command->text() == u"Error &Log..."_s ? command : nullptr;
    }

    // Triggers the command the way a user would. The result of errorLogCommand() is used without a
    // check, so call this only once that result is known to be non-null.
    void openLog() const { errorLogCommand()->trigger(); }

    // Reads the rows the window holds in memory, not its view model or the file. Comparing this
    // with messagesOnDisk() shows whether memory and disk agree.
    QStringList messages() const
    {
        QStringList texts;
        for (const pw::LogEntry &entry : log->rows().rows())
            texts << entry.message;
        return texts;
    }

    // Parses the file again on every call, so the result includes what the window saved and any
    // line another writer appended.
    QStringList messagesOnDisk() const
    {
        QStringList texts;
        for (const pw::LogEntry &entry : pw::loadLog(pw::paths::logFile()).entries)
            texts << entry.message;
        return texts;
    }

    // Drives the Delete Entries dialog. An empty radio clicks no radio, so the preselected range
    // stays in force. button is the object name of the delete or close button. A QVERIFY inside
    // this void helper returns only from the helper; the failure is still recorded and the caller
    // keeps running.
    void chooseRange(const QString &radio, const QString &button) const
    {
        log->findChild<QPushButton *>(u"deleteentriesbtn"_s)->click();
        auto *deleteDialog = log->findChild<pw::client::DeleteLogEntriesDialog *>();
        QVERIFY(deleteDialog && deleteDialog->isVisible());
        if (!radio.isEmpty())
            deleteDialog->findChild<QRadioButton *>(radio)->click();
        deleteDialog->findChild<QPushButton *>(button)->click();
        // The dialog must be hidden after either button.
        QVERIFY(!deleteDialog->isVisible());
    }

    pwtest::FixedClock clock;
    // Set by open(); stays null if open() fails.
    ActionLogWindow *log = nullptr;
};

} // namespace

// Each slot builds its own LogFixture, so every test starts with a fresh client and home.
class TestActionLogWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clears the recorded prompts, so Prompt::shown() lists only the messages of the current test.
    void init() { Prompt::clearShown(); }

    void errorLogCommand()
    {
        LogFixture f;
        QVERIFY(f.open());
        QVERIFY(f.errorLogCommand() && f.errorLogCommand()->isEnabled());
        // No log yet: an empty one is made, and the user is told.
        f.openLog();
        // With no file yet, opening creates the file, shows one prompt and leaves the window
        // hidden.
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kNoLogEntries)});
        QVERIFY(QFileInfo::exists(pw::paths::logFile()));
        QVERIFY(!f.log->isVisible());

        Prompt::clearShown();
        // Four well-formed lines plus one without the date-time marks. Only four rows appear, so
        // the unmarked line is dropped.
        f.writeLog(kLog + "a line without the marks\r\n");
        f.openLog();
        QVERIFY(Prompt::shown().isEmpty());
        QVERIFY(f.log->isVisible());
        QCOMPARE(f.log->windowTitle(), u"Pagewarden Error Log"_s);
        // Opening the log leaves the first status panel at the idle text.
        QCOMPARE(f.window->panelText(0), qs(pw::client::text::kIdle));
        const QAbstractItemModel *model = f.log->view()->model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"Date/Time"_s);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), u"Action"_s);
        // Row 3 is the last line written, so rows keep file order and the date-time is split off
        // into column 0.
        QCOMPARE(model->index(3, 0).data().toString(), u"3/15/2026 9:30:00 AM"_s);
        QCOMPARE(model->index(3, 1).data().toString(), u"News today2"_s);
    }

    void unreadableLog()
    {
        LogFixture f;
        QVERIFY(f.open());
        QVERIFY(QDir().mkpath(pw::paths::logFile()));
        // Must be registered before openLog(); an expected warning that never arrives fails the
        // test as well.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"the log cannot be read"_s));
        f.openLog();
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kLogAccessError)});
        QVERIFY(!f.log->isVisible());
    }

    // Measured from ten in the morning: "today" removes the two entries of that day. The "week"
    // entry is ten days back, so it goes with "older than one week" together with the month-old
    // one. The preset month range removes only the entry from the previous month.
    void deleteEntriesByRange_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("all") << u"deleteall"_s << QStringList();
        QTest::newRow("today") << u"deletetoday"_s << QStringList{u"News old"_s, u"News week"_s};
        QTest::newRow("older than one week") << u"deleteweek"_s << QStringList{u"News today1"_s, u"News today2"_s};
        // An empty radio name means chooseRange() clicks no radio, so this row checks the
        // preselected month range.
        QTest::newRow("older than one month (preset)")
            << QString() << QStringList{u"News week"_s, u"News today1"_s, u"News today2"_s};
    }

    void deleteEntriesByRange()
    {
        QFETCH(QString, radio);
        QFETCH(QStringList, left);
        LogFixture f;
        QVERIFY(f.open());
        f.writeLog(kLog);
        f.openLog();
        QVERIFY(f.log->isVisible());
        f.chooseRange(radio, u"deletebtn"_s);
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kDeletionComplete)});
        QCOMPARE(f.messages(), left);
        // The deletion must reach both the rows in memory and the file.
        QCOMPARE(f.messagesOnDisk(), left);
        // An emptied log closes the window.
        QCOMPARE(f.log->isVisible(), !left.isEmpty());
    }

    void nothingOldEnoughStillCompletes()
    {
        LogFixture f;
        QVERIFY(f.open());
        f.writeLog("3/15/2026 8:00:00 AM News today1\r\n");
        f.openLog();
        // Nothing is older than a week, yet completion is still reported and the window stays open
        // with its single entry.
        f.chooseRange(u"deleteweek"_s, u"deletebtn"_s);
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kDeletionComplete)});
        QCOMPARE(f.messagesOnDisk(), QStringList{u"News today1"_s});
        QVERIFY(f.log->isVisible());
    }

    void closeChangesNothing()
    {
        LogFixture f;
        QVERIFY(f.open());
        f.writeLog(kLog);
        f.openLog();
        f.chooseRange(u"deleteall"_s, u"closebtn"_s);
        QVERIFY(Prompt::shown().isEmpty());
        // Close after choosing "all" must leave the file byte for byte as written, with no prompt.
        QCOMPARE(pwtest::readAll(pw::paths::logFile()), kLog);
        QCOMPARE(f.messages().size(), 4);
        QVERIFY(f.log->isVisible());
    }

    void deleteSelected()
    {
        LogFixture f;
        QVERIFY(f.open());
        f.writeLog(kLog);
        f.openLog();
        // With no selection, the click shows a prompt and deletes nothing.
        f.log->findChild<QPushButton *>(u"deleteselectedbtn"_s)->click();
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kNoLogEntrySelected)});
        // A click on a column title selects nothing.
        QHeaderView *header = f.log->view()->horizontalHeader();
        // Clicks five pixels into the second column's title; sectionViewportPosition() gives that
        // title's left edge in viewport coordinates.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
        f.log->findChild<QPushButton *>(u"deleteselectedbtn"_s)->click();
        // A second prompt, identical to the first, shows the header click selected no rows.
        QCOMPARE(Prompt::shown().size(), 2);
        QCOMPARE(f.messages().size(), 4);
        f.log->view()->selectAll();
        f.log->findChild<QPushButton *>(u"deleteselectedbtn"_s)->click();
        // Still two: deleting a selection shows no completion prompt, unlike a range deletion.
        QCOMPARE(Prompt::shown().size(), 2);
        QVERIFY(f.messages().isEmpty());
        // The file ends up with zero bytes, not merely zero parsed rows.
        QCOMPARE(pwtest::readAll(pw::paths::logFile()), QByteArray());
        QVERIFY(f.log->isVisible()); // stays open on the empty list
    }

    // Both deletion paths remove the same oldest entry: selectRow(0) picks it, and the preset
    // month range covers only it.
    void serverAppendsWhileTheWindowDeletes_data()
    {
        QTest::addColumn<bool>("byRange");
        QTest::newRow("Delete Selected") << false;
        QTest::newRow("Delete Entries...") << true;
    }

    void serverAppendsWhileTheWindowDeletes()
    {
        QFETCH(bool, byRange);
        LogFixture f;
        QVERIFY(f.open());
        f.writeLog(kLog);
        f.openLog();
        // The append comes after the window loaded its rows, so the window's copy is stale. Both
        // paths must still keep the appended line, in the file and in memory.
        QVERIFY(pw::appendLogEntry(pw::paths::logFile(), {u"3/15/2026 9:59:00 AM"_s, u"News appended"_s}));
        if (byRange) {
            f.chooseRange(QString(), u"deletebtn"_s);
        } else {
            f.log->view()->selectRow(0);
            f.log->findChild<QPushButton *>(u"deleteselectedbtn"_s)->click();
        }
        const QStringList expected{u"News week"_s, u"News today1"_s, u"News today2"_s, u"News appended"_s};
        QCOMPARE(f.messagesOnDisk(), expected);
        QCOMPARE(f.messages(), expected);
    }
};

QTEST_MAIN(TestActionLogWindow)
#include "tst_actionlogwindow.moc"
