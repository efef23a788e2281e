// What the client shows of the server's work: the tree's unread counts and failing marks,
// the editor's "Last Checked" and "Result" columns and the run's progress in the status
// bar; offscreen, over real WebBox and status files, with a test-played server.
#include "support/testhome.h"
#include "support/urlentries.h"

#include "startedclient.h"

#include "client/app/editor/urllisteditor.h"
#include "client/app/main/listmarks.h"
#include "client/app/main/urltree.h"
#include "client/app/setup/setupdialog.h"
#include "client/app/webbox/webboxwindow.h"
#include "client/app/webbox/webboxwindows.h"
#include "gui/prompt.h"
#include "store/datetimetext.h"
#include "store/pagestatus.h"
#include "store/paths.h"
#include "store/webbox.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStyle>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::PageStatus;
using pw::UrlEntry;
using pw::client::UrlListEditor;
using pw::client::UrlTree;
using pw::gui::Prompt;

namespace {

QDateTime utc(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

bool sameIcon(const QIcon &a, QStyle::StandardPixmap pixmap)
{
    const QIcon b = QApplication::style()->standardIcon(pixmap);
    return !a.isNull() && a.pixmap(16).toImage() == b.pixmap(16).toImage();
}

// Two lists, "News" and "Prices", in a folder, with WebBox records and status files.
struct Fixture : pwtest::StartedClient
{
    Fixture()
    {
        client.addLists({u"News"_s, u"Prices"_s});
        client.writeIndex("Pagewarden\r\n\tFolder\r\n\t\tNews\r\n\tPrices\r\n");
    }

    pw::WebBoxEntry record(const QString &description, bool read = false)
    {
        const QString file = client.home.writeFile(u"home/webdata/News/p%1.htm"_s.arg(++pages), "<p>page</p>");
        return {description, u"http://%1.example/"_s.arg(pages),        u"*"_s, u"11"_s,
                file,        u"3/7/1999 9:0%1:12 PM"_s.arg(pages % 10), read};
    }
    static void writeBox(const QString &list, const QList<pw::WebBoxEntry> &records)
    {
        QByteArray out = pw::webBoxHeader(list);
        for (const pw::WebBoxEntry &e : records)
            out += pw::formatWebBoxRecord(e);
        QVERIFY(pw::writeLocked(pw::paths::webBoxFile(pw::paths::dataDir(), list), out));
    }
    static void writeStatus(const QString &list, const QList<PageStatus> &statuses)
    {
        QVERIFY(pw::writePageStatus(pw::pageStatusFile(pw::paths::dataDir(), list), statuses));
    }
    QTreeWidgetItem *node(const QString &name) const { return window->tree()->findListNode(name); }
    QString shown(const QString &name) const { return window->tree()->shownText(node(name)); }
    bool bold(const QString &name) const { return window->tree()->shownOption(node(name)).font.bold(); }
    bool warning(const QString &name) const
    {
        return sameIcon(window->tree()->shownOption(node(name)).icon, QStyle::SP_MessageBoxWarning);
    }
    void startConnected()
    {
        start();
        window->show();
        QTRY_VERIFY(server.hasClient());
    }
    // A marker line: once the client has handled it, it has handled every line before.
    void sync()
    {
        const int before = marks;
        server.send({"SCHEDUPDATE"});
        QTRY_VERIFY(marks > before);
    }
    void countMarks()
    {
        QObject::connect(&window->clientSettings(), &pw::client::ClientSettings::scheduleChanged, window.get(),
                         [this] { ++marks; });
    }

    int pages = 0;
    int marks = 0;
};

const PageStatus kFailing{u"http://bad.example/"_s, utc(2026, 12, 1), u"404 Not Found"_s, 3, {}};
const PageStatus kFailedOnce{u"http://flaky.example/"_s, utc(2026, 12, 1), u"Timeout was reached"_s, 1, {}};
const PageStatus kChecked{u"http://good.example/"_s, utc(2026, 12, 1), u"Unchanged"_s, 0, utc(2026, 11, 2)};

} // namespace

class TestListStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void treeShowsUnreadCountsAndKeepsPlainNames()
    {
        Fixture f;
        Fixture::writeBox(u"News"_s, {f.record(u"A"_s), f.record(u"B"_s, true), f.record(u"C"_s)});
        f.startConnected();
        QCOMPARE(f.shown(u"News"_s), u"News (2)"_s);
        QVERIFY(f.bold(u"News"_s));
        // The room for the text is measured in the bold font, so the count is not cut off.
        const QStyleOptionViewItem option = f.window->tree()->shownOption(f.node(u"News"_s));
        QCOMPARE(option.fontMetrics.horizontalAdvance(option.text),
                 QFontMetrics(option.font).horizontalAdvance(option.text));
        // No WebBox file, or nothing unread: the name alone, not bold.
        QCOMPARE(f.shown(u"Prices"_s), u"Prices"_s);
        QVERIFY(!f.bold(u"Prices"_s));
        QVERIFY(!f.bold(u"Folder"_s));

        // The name itself is untouched: the tree index, the menu and commands see it plain.
        QCOMPARE(f.node(u"News"_s)->text(0), u"News"_s);
        QVERIFY(f.window->saveTreeIndex());
        QCOMPARE(pwtest::readAll(pw::paths::treeIndexFile()),
                 QByteArray("Pagewarden\r\n\tFolder\r\n\t\tNews\r\n\tPrices\r\n"));
        Q_EMIT f.window->tree()->nodePressed(f.node(u"News"_s), Qt::LeftButton);
        QCOMPARE(f.window->selectedListName(), u"News"_s);
        f.window->retrieveSingle();
        QTRY_VERIFY(f.server.received.contains("RETR News"));
    }

    void countsFollowServerRecordsReadMarksAndDeletions()
    {
        Fixture f;
        Fixture::writeBox(u"News"_s, {f.record(u"A"_s), f.record(u"B"_s)});
        f.startConnected();
        f.countMarks();
        QCOMPARE(f.shown(u"News"_s), u"News (2)"_s);

        // A new record while the window is closed: the server wrote it, then sent the block.
        pw::WebBoxEntry added = f.record(u"C"_s);
        QVERIFY(pw::appendWebBox(pw::paths::webBoxFile(pw::paths::dataDir(), u"News"_s), u"News"_s, added));
        f.server.send({"BEGININBOXUPDATE", "News", "C", added.url.toUtf8(), added.dateTime.toUtf8(), "*", "11",
                       added.fileLocation.toUtf8(), "FALSE", "ENDINBOXUPDATE"});
        QTRY_COMPARE(f.shown(u"News"_s), u"News (3)"_s);

        // The window open: its caption carries the count too.
        pw::client::WebBoxWindow *box = f.window->webBoxes().window(f.window->showWebBox(u"News"_s));
        QVERIFY(box);
        auto *frame = qobject_cast<QMdiSubWindow *>(box->parentWidget());
        QCOMPARE(frame->windowTitle(), u"WebBox [News] (3)"_s);

        // A box ticked: the count drops at once, before the click is saved.
        box->inbox()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QCOMPARE(f.shown(u"News"_s), u"News (2)"_s);
        QCOMPARE(frame->windowTitle(), u"WebBox [News] (2)"_s);
        // Opening a page marks it read.
        QVERIFY(box->openInViewer(1));
        QCOMPARE(f.shown(u"News"_s), u"News (1)"_s);

        // A record arriving while the window is open.
        pw::WebBoxEntry later = f.record(u"D"_s);
        QVERIFY(pw::appendWebBox(pw::paths::webBoxFile(pw::paths::dataDir(), u"News"_s), u"News"_s, later));
        f.server.send({"BEGININBOXUPDATE", "NEWS", "D", later.url.toUtf8(), later.dateTime.toUtf8(), "*", "11",
                       later.fileLocation.toUtf8(), "FALSE", "ENDINBOXUPDATE"});
        QTRY_COMPARE(frame->windowTitle(), u"WebBox [News] (2)"_s);
        QCOMPARE(f.shown(u"News"_s), u"News (2)"_s);

        // Deleting the unread rows.
        box->inbox()->clearSelection();
        box->inbox()->topLevelItem(2)->setSelected(true);
        box->inbox()->topLevelItem(3)->setSelected(true);
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        box->deleteSelectedRecords();
        QCOMPARE(f.shown(u"News"_s), u"News"_s);
        QVERIFY(!f.bold(u"News"_s));
        // Nothing unread: the caption is the plain one again.
        QCOMPARE(frame->windowTitle(), u"WebBox [News]"_s);

        // After the close the count is what the saved file holds.
        frame->close();
        QTRY_VERIFY(!f.window->isWebBoxOpen(u"News"_s));
        QCOMPARE(pw::client::ListMarks::unreadInFile(u"News"_s), 0);
        QCOMPARE(f.shown(u"News"_s), u"News"_s);
    }

    void windowListRecordsPlainCaptions()
    {
        Fixture f;
        Fixture::writeBox(u"News"_s, {f.record(u"A"_s)});
        f.startConnected();
        QVERIFY(f.window->showWebBox(u"News"_s));
        f.window->recordOpenWindows();
        // "WebBox [News] (1)" would not reopen the window at the next start.
        QCOMPARE(pwtest::readAll(pw::paths::windowListFile()), QByteArray("WebBox [News]\r\n"));
    }

    void warningIconOnListsWithFailingPages()
    {
        Fixture f;
        Fixture::writeStatus(u"News"_s, {kChecked, kFailing});
        Fixture::writeStatus(u"Prices"_s, {kChecked, kFailedOnce});
        f.startConnected();
        f.countMarks();
        QVERIFY(f.warning(u"News"_s));
        QVERIFY(f.node(u"News"_s)->toolTip(0).contains(u"http://bad.example/ (404 Not Found)"_s));
        // Failed once is not failing yet: the list keeps its own image.
        QVERIFY(!f.warning(u"Prices"_s));
        QVERIFY(sameIcon(f.window->tree()->shownOption(f.node(u"Prices"_s)).icon, QStyle::SP_FileDialogDetailedView));

        // The server rewrote the status: the page recovered on News, failed again on Prices.
        PageStatus recovered = kFailing;
        recovered.failuresInRow = 0;
        recovered.result = u"Changed"_s;
        PageStatus third = kFailedOnce;
        third.failuresInRow = 3;
        Fixture::writeStatus(u"News"_s, {kChecked, recovered});
        Fixture::writeStatus(u"Prices"_s, {kChecked, third});
        f.server.send({"PAGESTATUS news", "PAGESTATUS Prices", "PAGESTATUS Unknown"});
        f.sync();
        QVERIFY(!f.warning(u"News"_s));
        QVERIFY(f.node(u"News"_s)->toolTip(0).isEmpty());
        QVERIFY(f.warning(u"Prices"_s));
    }

    // The failing tool tip names each page's address once.
    void failingToolTipSaysTheAddressOnce()
    {
        Fixture f;
        const QString url = u"http://shop.example/kettle.html"_s;
        Fixture::writeStatus(u"News"_s,
                             {{url, utc(2026, 12, 1), u"Error \"404: File not found.\" on "_s + url, 3, {}}});
        f.startConnected();
        QCOMPARE(f.node(u"News"_s)->toolTip(0),
                 u"1 page is failing:\n"_s + url + u" (Error \"404: File not found.\")"_s);
    }

    // What is drawn is also told to assistive technology; a closed folder shows the unread
    // pages and the failing mark of the lists inside it.
    void marksAreToldAndFoldersSumThem()
    {
        Fixture f;
        Fixture::writeBox(u"News"_s, {f.record(u"A"_s), f.record(u"B"_s), f.record(u"C"_s, true)});
        Fixture::writeStatus(u"News"_s, {kFailing});
        f.startConnected();
        UrlTree *tree = f.window->tree();
        QTreeWidgetItem *folder = tree->findItems(u"Folder"_s, Qt::MatchExactly | Qt::MatchRecursive).first();
        // The name the tree's accessible cell of `item` gives.
        const auto heard = [tree](const QTreeWidgetItem *item) -> QString {
            QAccessibleInterface *view = QAccessible::queryAccessibleInterface(tree);
            QStringList names;
            for (int i = 0; view && i < view->childCount(); ++i) {
                const QString name = view->child(i) ? view->child(i)->text(QAccessible::Name) : QString();
                if (name == item->text(0) || name.startsWith(item->text(0) + u',')
                    || name.startsWith(item->text(0) + u' '))
                    return name;
                names.append(name);
            }
            return u"not among: "_s + names.join(u" | "_s);
        };
        tree->expandItem(folder);
        QCOMPARE(heard(f.node(u"News"_s)), u"News, 2 unread, failing"_s);
        QCOMPARE(tree->shownText(folder), u"Folder"_s);
        QCOMPARE(heard(folder), u"Folder"_s);

        tree->collapseItem(folder);
        QCOMPARE(tree->shownText(folder), u"Folder (2)"_s);
        QVERIFY(tree->shownOption(folder).font.bold());
        QVERIFY(sameIcon(tree->shownOption(folder).icon, QStyle::SP_MessageBoxWarning));
        QCOMPARE(heard(folder), u"Folder, 2 unread, failing"_s);
    }

    void failingThresholdFromSetup()
    {
        Fixture f;
        Fixture::writeStatus(u"Prices"_s, {kFailedOnce});
        f.startConnected();
        QVERIFY(!f.warning(u"Prices"_s));

        pw::client::SetupDialog *setup = f.window->setupDialog();
        setup->showSetup();
        auto *field = setup->findChild<QLineEdit *>(u"failingafter"_s);
        QVERIFY(field);
        QCOMPARE(field->text(), u"3"_s);
        field->setText(u"1"_s);
        setup->accept();
        QTRY_VERIFY(!setup->isVisible());
        QCOMPARE(pw::paths::openSettings()->value(u"Defaults/Failing After Runs"_s).toString(), u"1"_s);
        // One failure is now enough.
        QVERIFY(f.warning(u"Prices"_s));
    }

    void badFailingThresholdIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("zero") << u"0"_s;
        QTest::newRow("over 100") << u"101"_s;
        QTest::newRow("negative") << u"-3"_s;
        QTest::newRow("not a number") << u"three"_s;
        QTest::newRow("a fraction") << u"2.5"_s;
    }

    void badFailingThresholdIsRefused()
    {
        QFETCH(QString, typed);
        Fixture f;
        f.startConnected();
        pw::client::SetupDialog *setup = f.window->setupDialog();
        setup->showSetup();
        setup->findChild<QLineEdit *>(u"failingafter"_s)->setText(typed);
        Prompt::clearShown();
        setup->accept();
        QCOMPARE(Prompt::shown(), QStringList{u"You must enter a valid number of failed runs in a row, between 1 and "
                                              "100, after which a page counts as failing."_s});
        QVERIFY(setup->isVisible());
        QCOMPARE(f.window->clientSettings().settings().failingAfterRuns, 3);
        // Corrected, it saves; a value with blanks around it is read as the number.
        setup->findChild<QLineEdit *>(u"failingafter"_s)->setText(u" 100 "_s);
        setup->accept();
        QTRY_VERIFY(!setup->isVisible());
        QCOMPARE(f.window->clientSettings().settings().failingAfterRuns, 100);
    }

    void progressInTheStatusBar()
    {
        Fixture f;
        f.startConnected();
        QProgressBar *bar = f.window->progressBar();
        QVERIFY(!bar->isVisible());
        f.server.send({"TRANSFERACTIVE TRUE", "PROGRESS 0 12 News", "PROGRESS 3 12 News"});
        QTRY_COMPARE(bar->text(), u"Retrieving News: 3 of 12 pages"_s);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->value(), 3);
        QCOMPARE(bar->maximum(), 12);
        QCOMPARE(f.window->panelText(0), u"Pagewarden Data Transfer Active."_s);
        // A second list queued: the total grows; a malformed line changes nothing.
        f.server.send({"TRANSFERACTIVE TRUE", "PROGRESS 4 20 Prices", "PROGRESS 9 2 Prices"});
        QTRY_COMPARE(bar->text(), u"Retrieving Prices: 4 of 20 pages"_s);
        f.server.send({"ABORTING TRUE", "TRANSFERINFO Last Retrieval: [Completed:20]", "TRANSFERACTIVE FALSE"});
        QTRY_VERIFY(!bar->isVisible());
        QCOMPARE(f.window->panelText(0), u"Pagewarden Idle."_s);

        // A lost link ends the display too.
        f.server.send({"PROGRESS 1 5 News"});
        QTRY_VERIFY(bar->isVisible());
        f.server.dropClient();
        QTRY_VERIFY(!bar->isVisible());
    }

    void editorShowsLastCheckedAndResult()
    {
        Fixture f;
        QVERIFY(pw::writeUrlList(pw::paths::dataDir(), u"News"_s,
                                 {pwtest::urlEntry(u"http://good.example/"_s, u"Good"_s),
                                  pwtest::urlEntry(u"http://bad.example/"_s, u"Bad"_s),
                                  pwtest::urlEntry(u"http://flaky.example/"_s, u"Flaky"_s),
                                  pwtest::urlEntry(u"http://new.example/"_s, u"New"_s)}));
        PageStatus later = kFailedOnce;
        later.lastChecked = utc(2026, 12, 10); // "12/10/2026" sorts before "12/2/2026" as text
        PageStatus earlier = kChecked;
        earlier.lastChecked = utc(2026, 12, 2);
        Fixture::writeStatus(u"News"_s, {earlier, kFailing, later});
        f.startConnected();
        f.countMarks();
        UrlListEditor *editor = f.window->openListEditor(u"News"_s);
        QTreeWidget *table = editor->table();
        QCOMPARE(table->headerItem()->text(4), u"Last Checked"_s);
        QCOMPARE(table->headerItem()->text(5), u"Result"_s);

        const auto row = [&](int i) { return table->topLevelItem(i); };
        QCOMPARE(row(0)->text(4), pw::datetime::fullText(earlier.lastChecked.toLocalTime()));
        QCOMPARE(row(0)->text(5), u"Unchanged"_s);
        QVERIFY(row(0)->icon(5).isNull() && row(0)->icon(0).isNull());
        // Failing: the error with its icon, the row marked and explained.
        QCOMPARE(row(1)->text(5), u"404 Not Found"_s);
        QVERIFY(sameIcon(row(1)->icon(5), QStyle::SP_MessageBoxCritical));
        QVERIFY(sameIcon(row(1)->icon(0), QStyle::SP_MessageBoxWarning));
        QVERIFY(editor->isFailingRow(row(1)));
        QCOMPARE(row(1)->toolTip(1), u"This page has failed 3 runs in a row: 404 Not Found"_s);
        // Failed once: the error and its icon, not (yet) failing.
        QCOMPARE(row(2)->text(5), u"Timeout was reached"_s);
        QVERIFY(sameIcon(row(2)->icon(5), QStyle::SP_MessageBoxCritical));
        QVERIFY(row(2)->icon(0).isNull());
        QVERIFY(!editor->isFailingRow(row(2)));
        // Never checked: empty.
        QVERIFY(row(3)->text(4).isEmpty() && row(3)->text(5).isEmpty());

        // Sorted by time, not by text; never checked first.
        const auto descriptions = [&] {
            QStringList texts;
            for (int i = 0; i < table->topLevelItemCount(); ++i)
                texts.append(row(i)->text(0));
            return texts;
        };
        table->header()->sectionClicked(4);
        QCOMPARE(descriptions(), (QStringList{u"New"_s, u"Bad"_s, u"Good"_s, u"Flaky"_s}));
        table->header()->sectionClicked(5);
        QCOMPARE(descriptions(), (QStringList{u"New"_s, u"Bad"_s, u"Flaky"_s, u"Good"_s}));
        // Sorting moves the status with its row.
        QCOMPARE(row(3)->text(5), u"Unchanged"_s);
        QVERIFY(!editor->isModified());

        // The server rewrote the status: the open editor follows; another list's line does not.
        PageStatus fixed = kFailing;
        fixed.failuresInRow = 0;
        fixed.result = u"Changed"_s;
        Fixture::writeStatus(u"News"_s, {earlier, fixed, later, kChecked});
        f.server.send({"PAGESTATUS Prices"});
        f.sync();
        QCOMPARE(row(1)->text(5), u"404 Not Found"_s);
        f.server.send({"PAGESTATUS NEWS"});
        f.sync();
        QCOMPARE(row(1)->text(0), u"Bad"_s);
        QCOMPARE(row(1)->text(5), u"Changed"_s);
        QVERIFY(row(1)->icon(5).isNull() && row(1)->icon(0).isNull());
        QVERIFY(row(1)->toolTip(1).isEmpty());
        QVERIFY(!editor->isModified());
        editor->close();
    }

    void damagedStatusFileShowsNothing()
    {
        Fixture f;
        QVERIFY(pw::writeUrlList(pw::paths::dataDir(), u"News"_s, {pwtest::urlEntry(u"http://good.example/"_s)}));
        f.client.home.writeFile(u"home/webdata/News/News.status"_s, QByteArrayLiteral("\x00\xff\t\t\t\n\x01garbage"));
        f.startConnected();
        QVERIFY(!f.warning(u"News"_s));
        UrlListEditor *editor = f.window->openListEditor(u"News"_s);
        QVERIFY(editor->table()->topLevelItem(0)->text(4).isEmpty());
        QVERIFY(editor->table()->topLevelItem(0)->text(5).isEmpty());
        editor->close();
    }
};

QTEST_MAIN(TestListStatus)
#include "tst_liststatus.moc"
