// WebBox windows and the graphic-free browser offscreen, over real WebBox files and
// stored pages, with a (test-played) server on the link.
#include "support/testhome.h"

#include "startedclient.h"

#include "client/app/common/htmlview.h"
#include "client/app/common/windowstate.h"
#include "client/app/main/urltree.h"
#include "client/app/webbox/informationwindow.h"
#include "client/app/webbox/pageviewer.h"
#include "client/app/webbox/webboxwindow.h"
#include "client/app/webbox/webboxwindows.h"
#include "client/core/clientmessages.h"
#include "gui/printing.h"
#include "gui/prompt.h"
#include "gui/urlopener.h"
#include "store/pagestatus.h"
#include "store/paths.h"
#include "store/webbox.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::gui::Prompt;

namespace {

// A WebBox "News" whose rows have stored pages on disk.
struct Fixture : pwtest::StartedClient
{
    Fixture()
    {
        client.addLists({u"News"_s});
        client.writeIndex("Pagewarden\r\n\tNews\r\n");
    }

    pw::WebBoxEntry row(const QString &description, const QString &url, const QString &dateTime,
                        const QByteArray &page = "<p>page</p>")
    {
        const QString file = u"home/webdata/News/p%1.htm"_s.arg(++pages);
        return {description, url,  u"*"_s, QString::number(page.size()), client.home.writeFile(file, page),
                dateTime,    false};
    }
    void writeBox(const QList<pw::WebBoxEntry> &rows) const
    {
        QByteArray out = pw::webBoxHeader(u"News"_s);
        for (const pw::WebBoxEntry &e : rows)
            out += pw::formatWebBoxRecord(e);
        QVERIFY(pw::writeLocked(pw::paths::webBoxFile(pw::paths::dataDir(), u"News"_s), out));
    }
    QList<pw::WebBoxEntry> onDisk() const
    {
        return pw::readWebBox(pw::paths::webBoxFile(pw::paths::dataDir(), u"News"_s), pw::ReaderSide::Client).entries;
    }
    pw::client::WebBoxWindow *open()
    {
        if (!window) {
            start();
            window->show();
        }
        const int slot = window->showWebBox(u"News"_s);
        return window->webBoxes().window(slot);
    }
    static QStringList column(pw::client::WebBoxWindow *box, int column)
    {
        QStringList texts;
        for (int i = 0; i < box->inbox()->topLevelItemCount(); ++i)
            texts.append(box->inbox()->topLevelItem(i)->text(column));
        return texts;
    }
    // An entry of a menu's "&Sort By" submenu.
    static QAction *sortEntry(const QMenu *menu, const QString &text)
    {
        for (const QAction *action : menu->actions()) {
            if (!action->menu() || action->text() != u"&Sort By"_s)
                continue;
            for (QAction *entry : action->menu()->actions()) {
                if (entry->text() == text)
                    return entry;
            }
        }
        return nullptr;
    }
    static void select(pw::client::WebBoxWindow *box, const QList<int> &rows)
    {
        box->inbox()->clearSelection();
        for (int r : rows)
            box->inbox()->topLevelItem(r)->setSelected(true);
    }

    int pages = 0;
};

} // namespace

class TestWebBoxWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneWindowPerList()
    {
        Fixture f;
        f.writeBox({f.row(u"A"_s, u"http://a.example/"_s, u"3/7/1999 9:05:12 PM"_s)});
        pw::client::WebBoxWindow *box = f.open();
        QVERIFY(box);
        auto *frame = qobject_cast<QMdiSubWindow *>(box->parentWidget());
        // The title carries the unread count; the name alone is what "window.lst" records.
        QCOMPARE(frame->windowTitle(), u"WebBox [News] (1)"_s);
        QCOMPARE(box->plainCaption(), u"WebBox [News]"_s);
        QCOMPARE(box->selectedRow(), 0); // where the focus frame is
        frame->showMaximized();
        QCOMPARE(f.open(), box);
        QVERIFY(!frame->isMaximized() && !frame->isMinimized());
        frame->showMinimized();
        QCOMPARE(f.open(), box);
        QVERIFY(!frame->isMinimized());
        QCOMPARE(f.window->mdiArea()->subWindowList().size(), 1);
        QVERIFY(f.window->isWebBoxOpen(u"News"_s));
        QVERIFY(!f.window->isWebBoxOpen(u"news"_s));

        // Closed and opened again: a window again, in a free slot.
        frame->close();
        QTRY_VERIFY(!f.window->isWebBoxOpen(u"News"_s));
        QVERIFY(f.open());
        QVERIFY(f.window->findChild<QMenu *>(u"activewebboxmenu"_s)->isEnabled());

        // A list without its folder cannot be opened.
        Prompt::clearShown();
        QCOMPARE(f.window->showWebBox(u"Gone"_s), 0);
        QCOMPARE(Prompt::shown(), QStringList{u"The selected WebBox cannot be found. You will need to delete this "
                                              "WebBox from your system."_s});
    }

    void openedOnRequestFromOutside()
    {
        // The server's notice of new pages: the window comes forward with the list's WebBox.
        Fixture f;
        f.writeBox({f.row(u"A"_s, u"http://a.example/"_s, u"3/7/1999 9:05:12 PM"_s)});
        f.window = std::make_unique<pw::client::MainWindow>();
        QVERIFY(f.window->startUp());
        f.window->show();
        f.window->showMinimized();
        Prompt::clearShown();
        f.window->showWebBoxOnRequest(u"NEWS"_s); // spelled as the server may send it
        QVERIFY(!f.window->isMinimized());
        QVERIFY(f.window->isWebBoxOpen(u"News"_s));
        QCOMPARE(f.window->mdiArea()->subWindowList().size(), 1);
        // A list that is not known only brings the window forward, with no message.
        f.window->showWebBoxOnRequest(u"Gone"_s);
        QCOMPARE(f.window->mdiArea()->subWindowList().size(), 1);
        QVERIFY(Prompt::shown().isEmpty());
    }

    void damagedFilesLoadWhatIsReadable()
    {
        Fixture f;
        QByteArray text = pw::webBoxHeader(u"News"_s);
        text += pw::formatWebBoxRecord(f.row(u"A"_s, u"http://a.example/"_s, u"3/7/1999 9:05:12 PM"_s));
        pw::WebBoxEntry dead = f.row(u"Dead"_s, u"*"_s, u"3/7/1999 9:06:12 PM"_s);
        text += pw::formatWebBoxRecord(dead) + pw::formatWebBoxRecord(dead);
        text += pw::formatWebBoxRecord(f.row(u"B"_s, u"http://b.example/"_s, u"3/7/1999 9:07:12 PM"_s));
        text += "[URL]\r\nDescription=Cut\r\nURL=http://c.example/\r\n";
        f.client.home.writeFile(u"home/webdata/News/News.wbx"_s, text);
        pw::client::WebBoxWindow *box = f.open();
        QCOMPARE(Fixture::column(box, 0), (QStringList{u"A"_s, u"B"_s}));
        // One message for the damaged records, none for the cut-short one.
        QCOMPARE(Prompt::shown(), QStringList{u"There was an error while trying to read one of your WebBoxes."_s});
    }

    void sortsAndReadMarks()
    {
        Fixture f;
        f.writeBox({f.row(u"beta"_s, u"http://b.example/"_s, u"1/10/2000 9:05:12 AM"_s),
                    f.row(u"Alpha"_s, u"http://C.example/"_s, u"1/2/2000 9:05:12 PM"_s),
                    f.row(u"gamma"_s, u"http://a.example/"_s, u"12/31/1999 11:59:59 PM"_s)});
        pw::client::WebBoxWindow *box = f.open();
        box->sortByDate();
        QCOMPARE(Fixture::column(box, 0), (QStringList{u"gamma"_s, u"Alpha"_s, u"beta"_s}));
        box->sortByDescription();
        QCOMPARE(Fixture::column(box, 0), (QStringList{u"Alpha"_s, u"beta"_s, u"gamma"_s}));
        // A header click sorts by its column.
        box->inbox()->header()->sectionClicked(1);
        QCOMPARE(Fixture::column(box, 1),
                 (QStringList{u"http://a.example/"_s, u"http://b.example/"_s, u"http://C.example/"_s}));

        // Ticking a box is saved at once, in the list's present order.
        QTreeWidgetItem *second = box->inbox()->topLevelItem(1);
        const QRect rect = box->inbox()->visualItemRect(second);
        second->setCheckState(0, Qt::Checked);
        QTest::mouseClick(box->inbox()->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(f.onDisk().at(1).read);
        QCOMPARE(f.onDisk().at(0).url, u"http://a.example/"_s);
        box->sortByRead();
        QCOMPARE(Fixture::column(box, 1).first(), u"http://b.example/"_s);
    }

    void sortIsRememberedAndCanShowTheNewestFirst()
    {
        Fixture f;
        f.writeBox({f.row(u"beta"_s, u"http://b.example/"_s, u"1/10/2000 9:05:12 AM"_s),
                    f.row(u"Alpha"_s, u"http://C.example/"_s, u"1/2/2000 9:05:12 PM"_s),
                    f.row(u"gamma"_s, u"http://a.example/"_s, u"12/31/1999 11:59:59 PM"_s)});
        pw::client::WebBoxWindow *box = f.open();
        // Nothing remembered yet: the file's order.
        QCOMPARE(Fixture::column(box, 0), (QStringList{u"beta"_s, u"Alpha"_s, u"gamma"_s}));

        // "Newest First" from the window's popup, as a user picks it.
        QAction *newest = Fixture::sortEntry(box->findChild<QMenu *>(u"inboxpopup"_s), u"&Newest First"_s);
        QVERIFY(newest);
        newest->trigger();
        QCOMPARE(Fixture::column(box, 0), (QStringList{u"beta"_s, u"Alpha"_s, u"gamma"_s}));
        QCOMPARE(box->inbox()->header()->sortIndicatorSection(), 2);
        QCOMPARE(box->inbox()->header()->sortIndicatorOrder(), Qt::DescendingOrder);

        // A new record from the server goes to the top while the newest are shown first;
        // the same block twice still adds one row.
        const pw::WebBoxEntry later = f.row(u"delta"_s, u"http://d.example/"_s, u"2/1/2000 9:05:12 AM"_s);
        QVERIFY(pw::appendWebBox(pw::paths::webBoxFile(pw::paths::dataDir(), u"News"_s), u"News"_s, later));
        const pw::link::InboxUpdate update{u"News"_s,          later.description, later.url,          later.dateTime,
                                           later.lastModified, later.size,        later.fileLocation, false};
        f.window->webBoxes().processInboxUpdate(update);
        f.window->webBoxes().processInboxUpdate(update);
        QCOMPARE(Fixture::column(box, 0), (QStringList{u"delta"_s, u"beta"_s, u"Alpha"_s, u"gamma"_s}));

        // Closed and opened again, the sort comes back.
        auto *frame = qobject_cast<QMdiSubWindow *>(box->parentWidget());
        frame->close();
        QTRY_VERIFY(!f.window->isWebBoxOpen(u"News"_s));
        box = f.open();
        QCOMPARE(box->sortKey(), pw::client::WebBoxWindow::SortKey::DateTime);
        QCOMPARE(Fixture::column(box, 0), (QStringList{u"delta"_s, u"beta"_s, u"Alpha"_s, u"gamma"_s}));

        // The main menu's "Active Web&Box" offers it too.
        box->sortByUrl();
        QCOMPARE(box->sortKey(), pw::client::WebBoxWindow::SortKey::Url);
        f.window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(box->parentWidget()));
        QAction *mainNewest =
            Fixture::sortEntry(f.window->findChild<QMenu *>(u"activewebboxmenu"_s), u"&Newest First"_s);
        QVERIFY(mainNewest);
        mainNewest->trigger();
        QCOMPARE(box->sortKey(), pw::client::WebBoxWindow::SortKey::DateTime);
        QCOMPARE(box->sortOrder(), Qt::DescendingOrder);

        // Any other sort is remembered too, also from a header click.
        box->inbox()->header()->sectionClicked(0);
        QCOMPARE(Fixture::column(box, 0), (QStringList{u"Alpha"_s, u"beta"_s, u"delta"_s, u"gamma"_s}));
        qobject_cast<QMdiSubWindow *>(box->parentWidget())->close();
        QTRY_VERIFY(!f.window->isWebBoxOpen(u"News"_s));
        QCOMPARE(pw::paths::openSettings()->value(u"Windows/WebBox Sort"_s).toString(), u"Description"_s);
        QCOMPARE(pw::paths::openSettings()->value(u"Windows/WebBox Sort Order"_s).toString(), u"Ascending"_s);

        // A value the program does not know: the file's order, no complaint.
        pw::paths::openSettings()->setValue(u"Windows/WebBox Sort"_s, u"Colour"_s);
        f.writeBox({f.row(u"b"_s, u"http://b.example/"_s, u"1/10/2000 9:05:12 AM"_s),
                    f.row(u"a"_s, u"http://a.example/"_s, u"1/2/2000 9:05:12 PM"_s)});
        Prompt::clearShown();
        box = f.open();
        QCOMPARE(Fixture::column(box, 0), (QStringList{u"b"_s, u"a"_s}));
        QCOMPARE(box->sortKey(), pw::client::WebBoxWindow::SortKey::None);
        QVERIFY(Prompt::shown().isEmpty());
    }

    void deleteAndKeepOne()
    {
        Fixture f;
        const pw::WebBoxEntry twin = f.row(u"Twin"_s, u"http://t.example/"_s, u"3/7/1999 9:05:12 PM"_s);
        f.writeBox({twin, twin, f.row(u"Other"_s, u"http://o.example/"_s, u"3/7/1999 9:05:12 PM"_s)});
        pw::client::WebBoxWindow *box = f.open();
        Fixture::select(box, {0, 1});
        Prompt::setNextAnswer(Prompt::Answer::No);
        box->deleteSelectedRecords();
        QCOMPARE(box->inbox()->topLevelItemCount(), 3);
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        box->deleteSelectedRecords();
        QCOMPARE(Fixture::column(box, 0), QStringList{u"Other"_s});
        QVERIFY(!QFileInfo::exists(twin.fileLocation));
        QCOMPARE(f.onDisk().size(), 1);

        // Three copies of one page arrive; the server says to keep only the latest.
        QTRY_VERIFY(f.server.hasClient());
        QStringList files;
        for (int i = 1; i <= 3; ++i) {
            const pw::WebBoxEntry e = f.row(u"Keep"_s, u"http://k.example/"_s, u"3/7/1999 9:0%1:00 PM"_s.arg(i));
            files.append(e.fileLocation);
            QVERIFY(pw::appendWebBox(pw::paths::webBoxFile(pw::paths::dataDir(), u"News"_s), u"News"_s, e));
            f.server.send({"BEGININBOXUPDATE", "News", "Keep", "http://k.example/", e.dateTime.toUtf8(), "*",
                           e.size.toUtf8(), e.fileLocation.toUtf8(), "TRUE", "ENDINBOXUPDATE"});
        }
        // The same block twice adds one row.
        f.server.send({"BEGININBOXUPDATE", "News", "Keep", "http://k.example/", "3/7/1999 9:03:00 PM", "*", "11",
                       files.last().toUtf8(), "TRUE", "ENDINBOXUPDATE"});
        f.server.send({"SCHEDUPDATE"});
        QSignalSpy marker(&f.window->clientSettings(), &pw::client::ClientSettings::scheduleChanged);
        QTRY_COMPARE(marker.size(), 1);
        QCOMPARE(box->inbox()->topLevelItemCount(), 4);
        qobject_cast<QMdiSubWindow *>(box->parentWidget())->close();
        const QList<pw::WebBoxEntry> left = f.onDisk();
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.last().dateTime, u"3/7/1999 9:03:00 PM"_s);
        QVERIFY(!QFileInfo::exists(files[0]));
        QVERIFY(!QFileInfo::exists(files[1]));
        QVERIFY(QFileInfo::exists(files[2]));
    }

    void browserWindows()
    {
        Fixture f;
        // A picture on disk that the page names: the browser must not show it.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString pictureFile = f.client.home.path(u"picture.png"_s);
        QVERIFY(picture.save(pictureFile));
        const QUrl pictureUrl = QUrl::fromLocalFile(pictureFile);
        const QByteArray page = "<html><body><p>Changed <a href=\"../x.htm\">up</a> <a href=\"mailto:a@b\">mail</a>"
                                "<img src=\""
                                + pictureUrl.toEncoded() + "\"></p><pre>iii WWW</pre></body></html>";
        f.writeBox({f.row(u"A"_s, u"http://h.example/a/b/c/index.html"_s, u"3/7/1999 9:05:12 PM"_s, page),
                    f.row(u"B"_s, u"http://h.example/"_s, u"3/7/1999 9:06:12 PM"_s)});
        pw::client::WebBoxWindow *box = f.open();
        pw::client::PageViewer *viewer = box->openInViewer(0);
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), u"Graphic-Free (News) [A ... 3/7/1999 9:05:12 PM]"_s);
        QVERIFY(viewer->view()->toPlainText().contains(u"Changed up mail"_s));
        QVERIFY(viewer->view()->document()->resource(QTextDocument::ImageResource, pictureUrl).value<QImage>().width()
                < 40);
        QCOMPARE(box->inbox()->topLevelItem(0)->checkState(0), Qt::Checked);
        QVERIFY(f.window->findChild<QMenu *>(u"webpagemenu"_s)->isEnabled());
        // Preformatted text: "Courier New" first, then a fixed-pitch face this machine has.
        QTextCursor pre = viewer->view()->document()->find(u"iii"_s);
        QVERIFY(!pre.isNull());
        const QTextCharFormat preFormat = pre.charFormat();
        QCOMPARE(preFormat.fontFamilies().toStringList().value(0), u"Courier New"_s);
        const QFontMetrics preMetrics(preFormat.font().resolve(viewer->view()->document()->defaultFont()));
        QCOMPARE(preMetrics.horizontalAdvance(u"iii"_s), preMetrics.horizontalAdvance(u"WWW"_s));

        // Again: the same browser comes forward and the read box is ticked again.
        box->inbox()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(box->openInViewer(0), viewer);
        QCOMPARE(box->inbox()->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(box->browserCount(), 1);
        pw::client::PageViewer *second = box->openInViewer(1);
        QVERIFY(second != viewer);
        QCOMPARE(box->browserCount(), 2);
        QCOMPARE(f.window->mdiArea()->subWindowList().size(), 3);
        // Its toolbar's "Close" closes the child window, not only the page inside it.
        second->findChild<QAction *>(u"closebtn"_s)->trigger();
        QTRY_COMPARE(f.window->mdiArea()->subWindowList().size(), 2);
        QCOMPARE(box->browserCount(), 1);
        for (const QMdiSubWindow *child : f.window->mdiArea()->subWindowList())
            QVERIFY(child->widget());

        // Links go to the system's browser, resolved against where the page came from.
        pw::gui::UrlOpener::setRecording(true);
        pw::gui::UrlOpener::clearOpened();
        viewer->showLinkTarget(u"../../x.htm"_s);
        QCOMPARE(viewer->statusText(), u"http://h.example/a/x.htm"_s);
        viewer->openLink(u"../../x.htm"_s);
        viewer->openLink(u"mailto:a@b"_s);
        viewer->openInNewViewer();
        pw::gui::UrlOpener::setRecording(false);
        QCOMPARE(pw::gui::UrlOpener::opened(),
                 (QList<QUrl>{QUrl(u"http://h.example/a/b/../x.htm"_s), QUrl(u"http://h.example/a/b/c/index.html"_s)}));
        QCOMPARE(Prompt::shown(), QStringList{u"Link not supported in Graphic-Free Browser."_s});

        // Printing asks first; Cancel prints nothing.
        const QString pdf = f.client.home.path(u"page.pdf"_s);
        pw::gui::Printing::setPdfOutput(pdf);
        Prompt::setNextAnswer(Prompt::Answer::Cancel);
        viewer->printFromToolbar();
        QVERIFY(!QFileInfo::exists(pdf));
        viewer->printFromToolbar();
        pw::gui::Printing::setPdfOutput({});
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(Prompt::shown().last(), u"Now printing \"http://h.example/a/b/c/\""_s);

        // The browsers close with their WebBox window.
        qobject_cast<QMdiSubWindow *>(box->parentWidget())->close();
        QTRY_COMPARE(f.window->mdiArea()->subWindowList().size(), 0);
    }

    // A row says whether its page was new to the list or had changed, from the page status
    // the server writes; it follows a rewrite of the status the server tells.
    void newAndChangedPages()
    {
        Fixture f;
        const pw::WebBoxEntry first = f.row(u"A"_s, u"http://a.example/"_s, u"3/7/1999 9:05:12 PM"_s);
        const pw::WebBoxEntry change = f.row(u"A"_s, u"http://a.example/"_s, u"3/8/1999 9:05:12 PM"_s);
        const pw::WebBoxEntry other = f.row(u"B"_s, u"http://b.example/"_s, u"3/8/1999 9:05:13 PM"_s);
        f.writeBox({first, change, other});
        const QString statusFile = pw::pageStatusFile(pw::paths::dataDir(), u"News"_s);
        QVERIFY(pw::writePageStatus(statusFile, {{first.url, {}, u"Changed"_s, 0, {}, first.fileLocation},
                                                 {other.url, {}, u"New"_s, 0, {}, QString()}}));
        pw::client::WebBoxWindow *box = f.open();
        QTRY_VERIFY(f.server.hasClient());
        // Nothing is guessed for a page whose new record the status does not name.
        QCOMPARE(Fixture::column(box, 3), (QStringList{u"New"_s, u"Changed"_s, QString()}));
        QCOMPARE(box->inbox()->headerItem()->text(3), u"Found"_s);

        QVERIFY(pw::writePageStatus(statusFile, {{first.url, {}, u"Changed"_s, 0, {}, first.fileLocation},
                                                 {other.url, {}, u"New"_s, 0, {}, other.fileLocation}}));
        f.server.send({"PAGESTATUS News"});
        QTRY_COMPARE(Fixture::column(box, 3), (QStringList{u"New"_s, u"Changed"_s, u"New"_s}));
    }

    // The whole date and time shows at the right edge, and the URL takes the room there is.
    void datesAndAddressesFit()
    {
        Fixture f;
        f.writeBox({f.row(u"A page with a long description"_s, u"http://h.example/"_s + QString(120, u'x'),
                          u"12/28/2026 10:59:59 PM"_s),
                    f.row(u"B"_s, u"http://b.example/"_s, u"1/1/2026 1:00:00 AM"_s)});
        pw::client::WebBoxWindow *box = f.open();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTreeWidget *inbox = box->inbox();
        QHeaderView *header = inbox->header();
        // The width the view itself needs for every text of the column.
        const int needed = static_cast<QAbstractItemView *>(inbox)->sizeHintForColumn(2);
        QTRY_VERIFY(header->sectionSize(2) >= needed);
        QVERIFY(header->sectionSize(2) >= QFontMetrics(inbox->font()).horizontalAdvance(u"12/28/2026 10:59:59 PM"_s));
        // The last column, whether the page was new or changed, ends at the right edge.
        QCOMPARE(header->sectionViewportPosition(3) + header->sectionSize(3), inbox->viewport()->width());

        auto *frame = qobject_cast<QMdiSubWindow *>(box->parentWidget());
        const int url = header->sectionSize(1);
        frame->resize(frame->width() + 80, frame->height());
        QTRY_COMPARE(header->sectionSize(1), url + 80);
        QCOMPARE(header->sectionViewportPosition(3) + header->sectionSize(3), inbox->viewport()->width());
    }

    // The keyboard alone: Enter on a list in the tree opens its WebBox, Enter on a row its
    // page; Shift+F10 opens a context menu as the Menu key does; the page zooms with Ctrl
    // and plus, minus and 0; Ctrl+Q is Exit.
    void keyboardAlone()
    {
        Fixture f;
        f.writeBox({f.row(u"A"_s, u"http://h.example/a.htm"_s, u"3/7/1999 9:05:12 PM"_s, "<p>Some text</p>")});
        f.start();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        pw::client::UrlTree *tree = f.window->tree();
        tree->setCurrentItem(tree->findListNode(u"News"_s));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
        pw::client::WebBoxWindow *box = f.window->webBoxes().find(u"News"_s);
        QVERIFY(box);

        QTreeWidget *inbox = box->inbox();
        inbox->setCurrentItem(inbox->topLevelItem(0));
        inbox->topLevelItem(0)->setSelected(true);
        inbox->setFocus();
        QSignalSpy menu(inbox, &QWidget::customContextMenuRequested);
        QTest::keyClick(inbox, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(menu.size(), 1);
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QTest::keyClick(inbox, Qt::Key_Return);
        QTRY_COMPARE(box->browserCount(), 1);

        pw::client::PageViewer *viewer = box->browsers().first();
        QWidget *view = viewer->view();
        view->setFocus();
        const qreal size = view->font().pointSizeF();
        QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
        QTRY_VERIFY(view->font().pointSizeF() > size);
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(view->font().pointSizeF() < size);
        QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view->font().pointSizeF(), size);

        QCOMPARE(f.window->findChild<QAction *>(u"exititem"_s)->shortcut(), QKeySequence(QKeySequence::Quit));
    }

    // Opened after a restart at the smaller size the user gave it, on a large main window,
    // and when the window is made smaller: all four columns show, no scroll bar.
    void columnsFitTheWindow()
    {
        Fixture f;
        f.writeBox({f.row(u"A page"_s, u"http://h.example/a.htm"_s, u"12/28/2026 10:59:59 PM"_s)});
        pw::client::rememberSize(pw::client::kWebBoxSizeKey, QSize(520, 300));
        f.start();
        f.window->resize(1600, 1000);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        pw::client::WebBoxWindow *box = f.open();
        QTreeWidget *inbox = box->inbox();
        QHeaderView *header = inbox->header();
        const auto fits = [&] {
            return header->length() <= inbox->viewport()->width() && header->sectionSize(1) >= 100
                   && header->sectionViewportPosition(3) >= 0;
        };
        const auto widths = [&] {
            return u"%1 + %2 + %3 + %4 in %5"_s.arg(header->sectionSize(0))
                .arg(header->sectionSize(1))
                .arg(header->sectionSize(2))
                .arg(header->sectionSize(3))
                .arg(inbox->viewport()->width());
        };
        QTRY_VERIFY2(fits(), qPrintable(widths()));
        auto *frame = qobject_cast<QMdiSubWindow *>(box->parentWidget());
        frame->resize(380, 300);
        QTRY_VERIFY2(fits(), qPrintable(widths()));
    }

    // An opener that starts and then fails (xdg-open without a browser that starts) is told
    // as one that never started, naming the address.
    void openerThatFailsLaterIsTold()
    {
        Fixture f;
        const QString url = u"http://h.example/a/page.htm"_s;
        f.writeBox({f.row(u"A"_s, url, u"3/7/1999 9:05:12 PM"_s)});
        pw::client::WebBoxWindow *box = f.open();
        QTemporaryDir bin;
        QFile opener(bin.filePath(u"xdg-open"_s));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nexit 3\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        Prompt::clearShown();
        box->inbox()->setCurrentItem(box->inbox()->topLevelItem(0));
        box->inbox()->topLevelItem(0)->setSelected(true);
        box->openSelectedInBrowser();
        qputenv("PATH", path);
        QTRY_COMPARE(Prompt::shown(), QStringList{pw::client::text::noBrowser(url)});
    }

    // What failed and what to do, on screen, where there was only a line on standard error.
    void failuresWithoutBrowserOrPrinterAreShown_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        const QString noBrowser = u"No web browser could be started to open \"%1\". Set a default web browser in "
                                  "your desktop's settings, or copy the address into a browser."_s;
        QTest::newRow("link") << u"link"_s << noBrowser.arg(u"http://h.example/a/x.htm"_s);
        QTest::newRow("New Browser") << u"newbrowserbtn"_s << noBrowser.arg(u"http://h.example/a/page.htm"_s);
        QTest::newRow("Web") << u"webbtn"_s << noBrowser.arg(u"https://example.org/"_s);
        QTest::newRow("Print") << u"printbtn"_s
                               << u"No printer is set up, so nothing was printed. Add a printer in your desktop's "
                                  "printer settings, then print again."_s;
    }
    void failuresWithoutBrowserOrPrinterAreShown()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        Fixture f;
        f.writeBox({f.row(u"A"_s, u"http://h.example/a/page.htm"_s, u"3/7/1999 9:05:12 PM"_s)});
        pw::client::PageViewer *viewer = f.open()->openInViewer(0);
        QVERIFY(viewer);
        Prompt::clearShown();
        pw::gui::UrlOpener::setFailing(true);
        pw::gui::Printing::setNoPrinter(true);
        if (command == u"link"_s)
            viewer->openLink(u"x.htm"_s);
        else if (command == u"webbtn"_s)
            f.window->findChild<QAction *>(command)->trigger();
        else
            viewer->findChild<QAction *>(command)->trigger();
        pw::gui::UrlOpener::setFailing(false);
        pw::gui::Printing::setNoPrinter(false);
        // Told once, and printing does not ask "Now printing" first.
        QCOMPARE(Prompt::shown(), QStringList{message});
    }

    void windowListRestoresWindows()
    {
        Fixture f;
        f.writeBox({f.row(u"A"_s, u"http://h.example/a.htm"_s, u"3/7/1999 9:05:12 PM"_s),
                    f.row(u"B"_s, u"http://h.example/b.htm"_s, u"3/7/1999 9:06:12 PM"_s)});
        f.client.home.writeFile(u"home/webdata/window.lst"_s, "WebBox [Gone]\r\nWebBox [News]\r\n"
                                                              "Graphic-Free (News) [B ... 3/7/1999 9:06:12 PM]\r\n"
                                                              "Graphic-Free (Gone) [A ... 3/7/1999 9:05:12 PM]\r\n");
        pw::client::WebBoxWindow *box = f.open();
        QTRY_COMPARE(f.window->mdiArea()->subWindowList().size(), 2);
        QCOMPARE(box->browserCount(), 1);
        QCOMPARE(box->browsers().first()->windowTitle(), u"Graphic-Free (News) [B ... 3/7/1999 9:06:12 PM]"_s);
        QVERIFY(Prompt::shown().isEmpty());

        // Closing the client records them again.
        f.window->close();
        const QByteArray list = pwtest::readAll(pw::paths::windowListFile());
        QVERIFY(list.contains("WebBox [News]\r\n"));
        QVERIFY(list.contains("Graphic-Free (News) [B ... 3/7/1999 9:06:12 PM]\r\n"));
    }

    void fittedDetails()
    {
        const QFontMetrics metrics(QApplication::font());
        const QString longText = QString(400, u'w');
        const QString fitted = pw::client::fitText(longText, metrics);
        QVERIFY(fitted.endsWith(u"..."_s));
        QVERIFY(metrics.horizontalAdvance(fitted.chopped(3)) <= 267);
        QVERIFY(metrics.horizontalAdvance(fitted.chopped(3) + u'w') > 267);
        QCOMPARE(pw::client::fitText(u"short"_s, metrics), u"short"_s);
    }
};

QTEST_MAIN(TestWebBoxWindow)
#include "tst_webboxwindow.moc"
