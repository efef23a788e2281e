// The reports window and its print window offscreen: the index and report files on disk,
// report updates over a real TCP connection, and a printout to PDF read back.
#include "startedclient.h"

#include "client/core/clientmessages.h"
#include "support/pdftext.h"
#include "support/testhome.h"

#include "client/app/reports/printsetup.h"
#include "client/app/reports/reportpreviewdialog.h"
#include "client/app/reports/reportswindow.h"
#include "client/app/setup/setupdialog.h"
#include "client/core/setuptexts.h"
#include "gui/printing.h"
#include "gui/prompt.h"
#include "store/fileio.h"
#include "store/paths.h"
#include "store/reports.h"

#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::ReportRecord;
using pw::client::MainWindow;
using pw::client::qs;
using pw::client::ReportPreviewDialog;
using pw::client::ReportsWindow;
using pw::gui::Prompt;

namespace {

// Builds count distinct change lines in the shape of a report's body; three is writeReport's
// default, and 150 lines in printWindowPagesAndPdf are enough to force more than one printed page.
QStringList linesOf(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << u"https://example.org/page%1.html (Changed - Size Difference)"_s.arg(i);
    return lines;
}

// A client started against a test-played server, with its reports window.
struct ReportsFixture : pwtest::StartedClient
{
    // Starts the client and finds its window.
    bool open()
    {
        // start() brings up the client against the test server; open() returns false when the main
        // window has no reports window, so QVERIFY(f.open()) stops the test before anything uses a
        // null pointer.
        start();
        window->show();
        reports = window->reportsWindow();
        return reports != nullptr;
    }

    // A report file and its record in the index, as the server writes them.
    ReportRecord writeReport(const QString &list, const QString &when, const QStringList &lines = linesOf(3)) const
    {
        // The report file is written first and the index record is appended only if that write
        // gave a path; on failure a default-constructed record comes back, so later comparisons on
        // it fail instead of pointing at nothing.
        const auto path = pw::writeReportFile(pw::paths::reportsDir(), list, when, lines);
        if (!path)
            return {};
        const ReportRecord record{when, list, *path};
        pw::appendReportRecord(pw::paths::reportsIndexFile(), record);
        return record;
    }

    // Goes through the main window's "reportsbtn" action, the same path as the user, so whatever
    // the window does on showing (such as rereading the index) runs here too.
    void show() const { window->findChild<QAction *>(u"reportsbtn"_s)->trigger(); }

    QStringList shownRows() const
    {
        QStringList rows;
        // Reads the model the view displays, not the window's ReportRows, so it checks what the
        // user sees: column 0 then column 1, e.g. "3/7/2026 9:05:12 PM | News".
        const QAbstractItemModel *model = reports->view()->model();
        for (int i = 0; i < model->rowCount(); ++i)
            rows << model->index(i, 0).data().toString() + u" | "_s + model->index(i, 1).data().toString();
        return rows;
    }

    void select(int row) const
    {
        // Select without Clear adds to the current selection, so select(0) followed by select(2)
        // leaves two whole rows selected.
        reports->view()->selectionModel()->select(reports->view()->model()->index(row, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Buttons are found by object name; a name with no matching button gives a null pointer and
    // crashes the test rather than failing it.
    void click(const QString &button) const { reports->findChild<QPushButton *>(button)->click(); }

    // Rereads the index file itself, independently of the window's copy, to check what a rewrite
    // actually left on disk.
    QList<ReportRecord> indexOnDisk() const { return pw::readReportsIndex(pw::paths::reportsIndexFile()).records; }

    // Null until a report has been opened, and again once the preview has been freed.
    ReportPreviewDialog *printWindow() const { return reports->findChild<ReportPreviewDialog *>(); }

    ReportsWindow *reports = nullptr;
};

} // namespace

class TestReportsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test slot, so Prompt::shown() in each test lists only the messages that
    // test raised.
    void init() { Prompt::clearShown(); }

    void indexWithACutShortLastEntry()
    {
        ReportsFixture f;
        QVERIFY(f.open());
        const ReportRecord first = f.writeReport(u"News"_s, u"3/7/2026 9:05:12 PM"_s);
        const ReportRecord second = f.writeReport(u"Weather"_s, u"3/7/2026 9:06:12 PM"_s);
        // An entry with no FileLocation line and no final line break, as from an interrupted
        // write; the window must skip it silently, showing two rows and raising no prompt.
        QVERIFY(
            pw::appendLocked(pw::paths::reportsIndexFile(), "[ENTRY]\r\nDateTime=3/8/2026 1:00:00 AM\r\nURLList=Cut"));
        f.show();
        QVERIFY(f.reports->isVisible());
        QCOMPARE(f.reports->windowTitle(), u"Pagewarden Reports"_s);
        QCOMPARE(f.shownRows(), (QStringList{u"3/7/2026 9:05:12 PM | News"_s, u"3/7/2026 9:06:12 PM | Weather"_s}));
        const QAbstractItemModel *model = f.reports->view()->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"Date/Time"_s);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), u"URL List"_s);
        QCOMPARE(model->columnCount(), 2);
        // The second row still carries the path of the second report file, so the record read
        // before the cut entry is whole.
        QCOMPARE(f.reports->rows().rows().at(1).fileLocation, second.fileLocation);
        QVERIFY(Prompt::shown().isEmpty());
        Q_UNUSED(first);
    }

    // With reports off the window says so and where to turn them on; with them on it
    // says nothing.
    void reportsOffAreExplained()
    {
        ReportsFixture f;
        QVERIFY(f.open());
        // Changed in memory only; the hint is decided each time the window shows, which is why it
        // is closed and shown again after the setting is turned back on.
        f.window->clientSettings().settings().reportsEnabled = false;
        f.show();
        auto *hint = f.reports->findChild<QLabel *>(u"reportsoffhint"_s);
        QVERIFY(hint && hint->isVisible());
        QCOMPARE(hint->text(), u"Reports are off, so retrievals make no new reports. Turn them on with \"Enable "
                               "Reports\" on the Reports page of Actions > Setup."_s);
        f.reports->close();
        f.window->clientSettings().settings().reportsEnabled = true;
        f.show();
        QVERIFY(!hint->isVisible());
    }

    void deletingAReportWhoseFileIsGone()
    {
        ReportsFixture f;
        QVERIFY(f.open());
        const ReportRecord gone = f.writeReport(u"News"_s, u"3/7/2026 9:05:12 PM"_s);
        const ReportRecord kept = f.writeReport(u"Weather"_s, u"3/7/2026 9:06:12 PM"_s);
        const ReportRecord removed = f.writeReport(u"Sport"_s, u"3/7/2026 9:07:12 PM"_s);
        // This report's file is gone before the window opens; deleting its row must still succeed
        // and rewrite the index.
        QVERIFY(QFile::remove(gone.fileLocation));
        f.show();
        // With nothing selected, Delete only raises kNoReportToDelete and changes nothing.
        f.reports->view()->clearSelection();
        f.click(u"deletebtn"_s);
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kNoReportToDelete)});
        Prompt::clearShown();
        // Rows 0 and 2 are the report with the missing file and the "Sport" report, so only
        // "Weather" should remain.
        f.select(0);
        f.select(2);
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        f.click(u"deletebtn"_s);
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kDeleteReports)});
        QCOMPARE(f.shownRows(), QStringList{u"3/7/2026 9:06:12 PM | Weather"_s});
        // The index keeps only the unselected record, and the one existing file among the deleted
        // rows is removed from disk.
        QCOMPARE(f.indexOnDisk(), QList<ReportRecord>{kept});
        QVERIFY(!QFileInfo::exists(removed.fileLocation));
        QVERIFY(QFileInfo::exists(kept.fileLocation));
    }

    void noStillRewritesTheIndex()
    {
        ReportsFixture f;
        QVERIFY(f.open());
        const ReportRecord kept = f.writeReport(u"News"_s, u"3/7/2026 9:05:12 PM"_s);
        // A record with an empty value is not shown, and goes at the next rewrite.
        QVERIFY(pw::appendLocked(pw::paths::reportsIndexFile(),
                                 "[ENTRY]\r\nDateTime=3/7/2026 9:06:12 PM\r\nURLList=\r\nFileLocation=/x\r\n"));
        f.show();
        QCOMPARE(f.shownRows().size(), 1);
        f.select(0);
        Prompt::setNextAnswer(Prompt::Answer::No);
        f.reports->view()->setFocus();
        // The Delete key reaches the same confirmation as the button.
        QTest::keyClick(f.reports->view(), Qt::Key_Delete);
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kDeleteReports)});
        QCOMPARE(f.shownRows().size(), 1);
        // Even after "No" the index is rewritten: byte for byte it is now the kept record alone,
        // without the hidden entry.
        QCOMPARE(pwtest::readAll(pw::paths::reportsIndexFile()), pw::formatReportRecord(kept));
        QVERIFY(QFileInfo::exists(kept.fileLocation));
    }

    void deleteKeepsWhatTheServerAddedMeanwhile()
    {
        ReportsFixture f;
        QVERIFY(f.open());
        const ReportRecord old = f.writeReport(u"News"_s, u"3/7/2026 9:05:12 PM"_s);
        f.show();
        QCOMPARE(f.shownRows().size(), 1);
        // The server writes a report while the window is open; its announcement is lost.
        const ReportRecord fresh = f.writeReport(u"Weather"_s, u"3/7/2026 9:10:00 PM"_s);
        f.select(0);
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        f.click(u"deletebtn"_s);
        // The delete keeps the record the server added meanwhile, and the view then shows it in
        // place of the deleted one.
        QCOMPARE(f.indexOnDisk(), QList<ReportRecord>{fresh});
        QCOMPARE(f.shownRows(), QStringList{u"3/7/2026 9:10:00 PM | Weather"_s});
        QVERIFY(!QFileInfo::exists(old.fileLocation));
    }

    void onlyReportFilesAreDeleted()
    {
        ReportsFixture f;
        QVERIFY(f.open());
        // A file outside the reports folder, recorded in the index as if it were a report.
        const QString outside = f.client.home.writeFile(u"elsewhere/notes.txt"_s, "mine");
        QVERIFY(pw::appendReportRecord(pw::paths::reportsIndexFile(), {u"3/7/2026 9:05:12 PM"_s, u"News"_s, outside}));
        f.show();
        f.select(0);
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        // The delete logs a warning naming the file and leaves it alone, yet removes its record
        // from the index and from the view.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"not deleting .*notes.txt"_s));
        f.click(u"deletebtn"_s);
        QVERIFY(f.shownRows().isEmpty());
        QVERIFY(f.indexOnDisk().isEmpty());
        QCOMPARE(pwtest::readAll(outside), QByteArray("mine"));
    }

    void reportUpdatesWhileShown()
    {
        ReportsFixture f;
        QVERIFY(f.open());
        // Waits until the client has connected to the test server; a block sent earlier would
        // reach nobody.
        QTRY_VERIFY(f.server.hasClient());
        f.writeReport(u"News"_s, u"3/7/2026 9:05:12 PM"_s);
        f.show();
        QCOMPARE(f.shownRows().size(), 1);

        // The fields go out with a leading space on the date and trailing spaces on the list name;
        // the row still reads "3/7/2026 9:10:00 PM | Weather", so the window trims what it
        // receives.
        const auto announce = [&](const ReportRecord &record) {
            QList<QByteArray> lines;
            for (const QString &line : pw::link::reportUpdateBlock(
                     {u" "_s + record.dateTime, record.listName + u"  "_s, record.fileLocation}))
                lines << line.toUtf8();
            f.server.send(lines);
        };
        // As the server does, the report is in the file and index before it is announced.
        const ReportRecord second = f.writeReport(u"Weather"_s, u"3/7/2026 9:10:00 PM"_s);
        announce(second);
        QTRY_COMPARE(f.shownRows().size(), 2);
        QCOMPARE(f.shownRows().last(), u"3/7/2026 9:10:00 PM | Weather"_s);
        QCOMPARE(f.reports->rows().rows().last().fileLocation, second.fileLocation);

        // Hidden, the window drops the announcement; it reads the report from the index
        // when it shows again. A later block is applied, so the first was handled.
        f.click(u"closebtn"_s);
        QVERIFY(!f.reports->isVisible());
        const ReportRecord third = f.writeReport(u"Sport"_s, u"3/7/2026 9:20:00 PM"_s);
        announce(third);
        // Blocks are handled in the order sent, so once panel 1 shows "done at " the earlier
        // report announcement has been handled too.
        f.server.send({"TRANSFERINFO done"});
        QTRY_VERIFY(f.window->panelText(1).startsWith(u"done at "_s));
        QCOMPARE(f.shownRows().size(), 2);
        f.show();
        // Showing again rereads the index, which brings in the report whose announcement was
        // dropped while hidden.
        QCOMPARE(f.shownRows().size(), 3);
        QCOMPARE(f.shownRows().last(), u"3/7/2026 9:20:00 PM | Sport"_s);

        // A delete after announcements writes each report once.
        f.select(0);
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        f.click(u"deletebtn"_s);
        // Three rows less one deleted leaves two on disk: the announced records that were already
        // in the index are not written twice.
        QCOMPARE(f.indexOnDisk().size(), 2);
    }

    // The row with the focus frame is the one "Open Report" opens: the first, selected.
    void firstRowSelectedWhenShown()
    {
        ReportsFixture f;
        QVERIFY(f.open());
        QTRY_VERIFY(f.server.hasClient());
        f.show();
        QVERIFY(f.shownRows().isEmpty());
        QVERIFY(!f.reports->view()->selectionModel()->hasSelection());

        // The first report to come into the empty list is selected; a block from the
        // server ends any hourglass.
        const ReportRecord first = f.writeReport(u"News"_s, u"3/7/2026 9:05:12 PM"_s);
        // A wait cursor is set so the test can check that the arriving block clears it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        f.server.send(
            {"BEGINREPORTUPDATE", first.dateTime.toUtf8(), "News", first.fileLocation.toUtf8(), "ENDREPORTUPDATE"});
        QTRY_COMPARE(f.shownRows().size(), 1);
        QVERIFY(!QApplication::overrideCursor());
        // The first report to reach an empty list becomes the selected row.
        QCOMPARE(f.reports->view()->selectionModel()->selectedRows().value(0).row(), 0);

        // Only in the index, not announced; closing and showing again rereads it, giving two rows
        // with row 0 both selected and current.
        f.writeReport(u"Weather"_s, u"3/7/2026 9:06:12 PM"_s);
        f.click(u"closebtn"_s);
        f.show();
        QCOMPARE(f.shownRows().size(), 2);
        const QModelIndexList selected = f.reports->view()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 0);
        QCOMPARE(f.reports->view()->currentIndex().row(), 0);
        f.click(u"openbtn"_s);
        // Open with row 0 selected raises no prompt and creates the print window.
        QVERIFY(Prompt::shown().isEmpty());
        QVERIFY(f.printWindow());
    }

    void openingMessages()
    {
        ReportsFixture f;
        QVERIFY(f.open());
        const ReportRecord record = f.writeReport(u"News"_s, u"3/7/2026 9:05:12 PM"_s);
        f.show();
        f.reports->view()->clearSelection();
        // With no row selected, Open raises kNoReportToOpen.
        f.click(u"openbtn"_s);
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kNoReportToOpen)});
        QVERIFY(QFile::remove(record.fileLocation));
        f.select(0);
        f.click(u"openbtn"_s);
        // With the report file removed, Open gives kReportsIndexError as the second prompt.
        QCOMPARE(Prompt::shown().value(1), qs(pw::client::text::kReportsIndexError));
        const QRect cell = f.reports->view()->visualRect(f.reports->view()->model()->index(0, 1));
        // An item view takes a double click as the second click of two.
        QTest::mouseClick(f.reports->view()->viewport(), Qt::LeftButton, {}, cell.center());
        // A double click on the row gives kReportsIndexCorrupted here, not the message Open gave
        // for the same missing file.
        QTest::mouseDClick(f.reports->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(Prompt::shown().value(2), qs(pw::client::text::kReportsIndexCorrupted));
        // A report that cannot be read: a folder where the file should be.
        QVERIFY(QDir().mkpath(record.fileLocation));
        // The path now names a folder, so the report cannot be read: kReportBuildError, and no
        // print window is created.
        f.click(u"openbtn"_s);
        QCOMPARE(Prompt::shown().value(3), qs(pw::client::text::kReportBuildError));
        QVERIFY(!f.printWindow());
    }

    void printWindowPagesAndPdf()
    {
        // Pins the clock so each page header's print date is 3/7/2026.
        pwtest::FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(21, 30)));
        ReportsFixture f;
        QVERIFY(f.open());
        const ReportRecord record = f.writeReport(u"News"_s, u"3/7/2026 9:05:12 PM"_s, linesOf(150));
        f.show();
        f.select(0);
        f.click(u"openbtn"_s);
        ReportPreviewDialog *print = f.printWindow();
        QVERIFY(print && print->isVisible());
        QCOMPARE(print->windowTitle(), u"Display/Print"_s);
        QVERIFY(print->pageCount() >= 2);
        const QString last = QString::number(print->pageCount());
        QCOMPARE(print->pageLabel(), u"1 of "_s + last);
        QCOMPARE(print->findChild<QLabel *>(u"pageinfo"_s)->text(), u"1 of "_s + last);
        QCOMPARE(print->zoomText(), u"100%"_s);

        // On the first page, Previous raises kNoMorePages and the page stays at 1.
        print->findChild<QToolButton *>(u"prevbtn"_s)->click();
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kNoMorePages)});
        QCOMPARE(print->currentPage(), 1);
        for (int page = 2; page <= print->pageCount(); ++page) {
            print->findChild<QToolButton *>(u"nextbtn"_s)->click();
            QCOMPARE(print->currentPage(), page);
        }
        QCOMPARE(print->findChild<QLabel *>(u"pageinfo"_s)->text(), last + u" of "_s + last);
        // On the last page, Next raises kNoMorePages a second time and the page stays last.
        print->findChild<QToolButton *>(u"nextbtn"_s)->click();
        QCOMPARE(Prompt::shown().size(), 2);
        QCOMPARE(Prompt::shown().value(1), qs(pw::client::text::kNoMorePages));
        QCOMPARE(print->currentPage(), print->pageCount());

        // The printout says what the report file says, under its title and the page header.
        const QString pdf = f.client.home.path(u"report.pdf"_s);
        // Sends the print job to this PDF instead of a printer; the empty value afterwards turns
        // that off.
        pw::gui::Printing::setPdfOutput(pdf);
        print->findChild<QPushButton *>(u"printbtn"_s)->click();
        auto *dialog = print->findChild<QPrintDialog *>(u"printdialog"_s);
        QVERIFY(dialog && dialog->isVisible());
        dialog->accept();
        pw::gui::Printing::setPdfOutput({});
        // Still two prompts, so printing raised no message.
        QCOMPARE(Prompt::shown().size(), 2);
        const pwtest::PdfText text(pwtest::readAll(pdf));
        QCOMPARE(text.pageCount(), print->pageCount());
        // The expected body is the report title followed by the file's lines, compared below with
        // blanks removed since wrapping and spacing differ in the PDF.
        QString expected = qs(pw::client::text::kReportTitle);
        bool ok = false;
        for (const QByteArray &line : pw::readLines(record.fileLocation, &ok))
            expected += QString::fromUtf8(line);
        QVERIFY(ok);
        QString body;
        for (int page = 0; page < text.pageCount(); ++page) {
            // Each page's header first: the URL List's name and the day it was printed.
            const QStringList runs = text.runs(page);
            QCOMPARE(runs.value(0), u"News"_s);
            QCOMPARE(runs.value(1), u"3/7/2026"_s);
            body += runs.mid(2).join(QString());
        }
        QCOMPARE(pwtest::PdfText::withoutBlanks(body), pwtest::PdfText::withoutBlanks(expected));
    }

    void printedWithoutHeader()
    {
        ReportsFixture f;
        QVERIFY(f.open());
        // Turning both header items off in the settings file and reloading means the printout
        // holds only title and report text.
        pw::paths::openSettings()->setValue(u"Defaults/DispDate"_s, u"Off"_s);
        pw::paths::openSettings()->setValue(u"Defaults/DispName"_s, u"Off"_s);
        f.window->clientSettings().load();
        const ReportRecord record = f.writeReport(u"News"_s, u"3/7/2026 9:05:12 PM"_s);
        // The page chosen with "Print Setup..." is the printout's.
        pw::client::PrintSetup &page = f.window->setupDialog()->printSetup();
        // Landscape Letter from Print Setup must reach the PDF: 11 by 8.5 inches is 792 by 612
        // points.
        page.setLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, page.layout().margins(),
                                   page.layout().units()));
        f.show();
        // Called directly with the record's path and list name, without going through the Open
        // button.
        ReportPreviewDialog *print = f.reports->printReport(record.fileLocation, record.listName);
        QVERIFY(print);
        QCOMPARE(print->pageCount(), 1);
        const QString pdf = f.client.home.path(u"plain.pdf"_s);
        pw::gui::Printing::setPdfOutput(pdf);
        print->sendToPrinter();
        print->findChild<QPrintDialog *>(u"printdialog"_s)->accept();
        pw::gui::Printing::setPdfOutput({});
        QString expected = qs(pw::client::text::kReportTitle);
        for (const QByteArray &line : pw::readLines(record.fileLocation))
            expected += QString::fromUtf8(line);
        const pwtest::PdfText text(pwtest::readAll(pdf));
        QCOMPARE(pwtest::PdfText::withoutBlanks(text.text()), pwtest::PdfText::withoutBlanks(expected));
        // Checks the first page's paper size, proving the Print Setup layout was used.
        QCOMPARE(text.paperSize(0).toSize(), QSize(792, 612));
    }

    void printingCanceledAndZoom()
    {
        ReportsFixture f;
        QVERIFY(f.open());
        const ReportRecord record = f.writeReport(u"News"_s, u"3/7/2026 9:05:12 PM"_s);
        f.show();
        f.select(0);
        const QRect cell = f.reports->view()->visualRect(f.reports->view()->model()->index(0, 0));
        // An item view takes a double click as the second click of two.
        QTest::mouseClick(f.reports->view()->viewport(), Qt::LeftButton, {}, cell.center());
        // A double click on column 0 of an existing report opens the print window.
        QTest::mouseDClick(f.reports->view()->viewport(), Qt::LeftButton, {}, cell.center());
        ReportPreviewDialog *print = f.printWindow();
        QVERIFY(print);

        print->findChild<QPushButton *>(u"printbtn"_s)->click();
        // Rejecting the print dialog raises kPrintingCanceled.
        print->findChild<QPrintDialog *>(u"printdialog"_s)->reject();
        QCOMPARE(Prompt::shown(), QStringList{qs(pw::client::text::kPrintingCanceled)});

        auto *zoom = print->findChild<QComboBox *>(u"zoomlist"_s);
        QStringList entries;
        for (int i = 0; i < zoom->count(); ++i)
            entries << zoom->itemText(i);
        QCOMPARE(entries, (QStringList{u"200%"_s, u"175%"_s, u"150%"_s, u"125%"_s, u"100%"_s, u"50%"_s,
                                       u"Fit To Width"_s, u"Fit To Height"_s, u"Whole Page"_s}));
        // Activates entries by index: 0 is 200% and 5 is 50%.
        Q_EMIT zoom->activated(0);
        QCOMPARE(print->zoomText(), u"200%"_s);
        Q_EMIT zoom->activated(5);
        QCOMPARE(print->zoomText(), u"50%"_s);
        const QRegularExpression percent(u"^\\d+%$"_s);
        // The fit entries 6 to 8 still leave a plain percentage as the zoom text, worked out from
        // the page and window size.
        for (int fit : {6, 7, 8}) {
            Q_EMIT zoom->activated(fit);
            QVERIFY2(percent.match(print->zoomText()).hasMatch(), qPrintable(print->zoomText()));
        }

        // Closing frees the window; the reports window stays.
        QPointer<ReportPreviewDialog> closing(print);
        print->findChild<QPushButton *>(u"closebtn"_s)->click();
        QTRY_VERIFY(closing.isNull());
        QVERIFY(f.reports->isVisible());
    }
};

// QTEST_MAIN, unlike the GUI-less test above, since windows and dialogs need a QApplication.
QTEST_MAIN(TestReportsWindow)
#include "tst_reportswindow.moc"
