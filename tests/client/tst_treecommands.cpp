// The tree's commands offscreen on real files and settings, with a (test-played)
// server on the link: new folder, rename, delete, reset, drag and drop.
#include "support/testhome.h"
#include "support/urlentries.h"

#include "startedclient.h"

#include "client/app/main/nameinputdialog.h"
#include "client/app/main/treecommands.h"
#include "client/app/main/urltree.h"
#include "gui/prompt.h"
#include "store/pagestatus.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/urllist.h"
#include "store/webbox.h"
#include "store/webboxeslist.h"

#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::gui::Prompt;

namespace {

// Lists "Prices", "PricesOld" and "All" in folders, each with a list file, a WebBox with
// one stored page and a stored copy; a schedule and report list naming them.
struct Fixture : pwtest::StartedClient
{
    Fixture()
    {
        // Weather lies in a second folder, Sky, so the tests have a list outside Shop and a folder
        // other than the one under test.
        const QStringList lists = {u"Prices"_s, u"PricesOld"_s, u"All"_s, u"Weather"_s};
        client.addLists(lists);
        const QString data = pw::paths::dataDir();
        for (const QString &name : lists) {
            QVERIFY(pw::writeUrlList(data, name, {pwtest::urlEntry(u"http://a.example/"_s, name)}));
            // The WebBox record names its page by a full path under the data directory, so
            // renameAUrlList can check that the path follows the list to its new folder.
            const QString page = data + name + u"/a.example_@1.htm"_s;
            client.home.writeFile(u"home/webdata/"_s + name + u"/a.example_@1.htm"_s, "<p>page</p>");
            QVERIFY(pw::appendWebBox(
                pw::paths::webBoxFile(data, name), name,
                {name, u"http://a.example/"_s, u"*"_s, u"11"_s, page, u"3/7/1999 9:05:12 PM"_s, false}));
            // This .tmp file is the stored copy: resetAList expects it gone while the .htm page
            // stays.
            client.home.writeFile(u"home/webdata/"_s + name + u"/a.example_.tmp"_s, "copy");
        }
        // One name per line with CRLF endings, and the number of tabs gives the depth: Shop and
        // Sky are folders at depth 1, Prices and PricesOld sit under Shop, All is a list at depth
        // 1, and Weather is under Sky.
        client.writeIndex("Pagewarden\r\n\tShop\r\n\t\tPrices\r\n\t\tPricesOld\r\n\tAll\r\n\tSky\r\n\t\tWeather\r\n");
        {
            // The braces end the store's life before start(), so the settings are written by the
            // time the client begins.
            auto store = pw::paths::openSettings();
            // The targets include lookalikes: "Prices 30 Minute Interval" is Prices' interval form
            // and is renamed and deleted with it, while "PricesOld" and the "All WebBoxes" rows
            // only share a prefix and must survive changes to Prices and All.
            pw::settings::writeSchedule(*store, {{u"3/8/1999 9:05 PM"_s, u"Prices"_s, u"*"_s},
                                                 {u"3/8/1999 9:10 PM"_s, u"Prices 30 Minute Interval"_s, u"*"_s},
                                                 {u"3/8/1999 9:15 PM"_s, u"PricesOld"_s, u"*"_s},
                                                 {u"3/8/1999 9:20 PM"_s, u"All WebBoxes"_s, u"*"_s},
                                                 {u"3/8/1999 9:25 PM"_s, u"All WebBoxes 5 Minute Interval"_s, u"*"_s},
                                                 {u"3/8/1999 9:30 PM"_s, u"All"_s, u"*"_s}});
            // Deleting Shop leaves only "All WebBoxes" here, and renaming Prices turns the first
            // entry into Costs but leaves "PricesOld" as it is.
            pw::settings::writeList(*store, u"Reports"_s, {u"Prices"_s, u"All WebBoxes"_s, u"PricesOld"_s});
        }
        // Waiting for the server to see the client means the later REFRESHLIST and REFRESHSETUP
        // messages are caught, and clearing prompts leaves each test only its own messages.
        start();
        QTRY_VERIFY(server.hasClient());
        Prompt::clearShown();
    }

    // Makes the first tree item whose text matches exactly the current item, which is the one
    // every tree command acts on.
    void select(const QString &text)
    {
        // MatchRecursive is needed because lists lie two levels below the root.
        const QList<QTreeWidgetItem *> found = window->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        // A failed QVERIFY2 here returns only from this helper and prints the missing text, and
        // the calling test still fails.
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        window->tree()->setCurrentItem(found.first());
    }
    // Gives nullptr once no name dialog is left, which is why tests wait on !f.dialog() to know it
    // closed.
    pw::client::NameInputDialog *dialog() const { return window->findChild<pw::client::NameInputDialog *>(); }
    // Types into the open name dialog and presses OK.
    void answer(const QString &text)
    {
        // An answer that is refused leaves the same dialog open with a prompt, so a test can
        // answer several times in a row, as newFolder does.
        pw::client::NameInputDialog *d = dialog();
        QVERIFY(d);
        d->field()->setText(text);
        d->acceptIfValid();
    }
    // Gives the webBox column of each schedule row, in the order the rows are stored.
    QStringList scheduleTargets() const
    {
        QStringList targets;
        auto store = pw::paths::openSettings();
        for (const pw::ScheduleRow &row : pw::settings::readSchedule(*store))
            targets.append(row.webBox);
        return targets;
    }
    QStringList reports() const
    {
        auto store = pw::paths::openSettings();
        return pw::settings::readList(*store, u"Reports"_s);
    }
    // The raw bytes of the tree index, so tests can compare tab depths and CRLF endings exactly.
    QByteArray index() const { return pwtest::readAll(pw::paths::treeIndexFile()); }
};

} // namespace

class TestTreeCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names are compared without regard to case against lists ("prices"), the root ("PAGEWARDEN")
    // and folders ("sky"), and then a blank answer is refused with its own message.
    void newFolder()
    {
        Fixture f;
        f.select(u"Shop"_s);
        f.window->treeCommands().newFolder();
        for (const QString &taken : {u"prices"_s, u"PAGEWARDEN"_s, u"sky"_s})
            f.answer(taken);
        f.answer(u"   "_s);
        // QStringList{3, text} holds three copies of the text, and << adds a fourth entry, for the
        // blank answer.
        QCOMPARE(Prompt::shown(), (QStringList{3, u"A folder or WebBox by that name already exists. Please re-enter."_s}
                                   << u"You must first enter a name to add."_s));
        // Leading and trailing spaces are trimmed, while the inner space and ampersand are kept in
        // a new folder's name; the folder goes last among Shop's children.
        f.answer(u"  Big & Small  "_s);
        QTRY_VERIFY(!f.dialog());
        QCOMPARE(f.index(),
                 QByteArray("Pagewarden\r\n\tShop\r\n\t\tPrices\r\n\t\tPricesOld\r\n\t\tBig & Small\r\n\tAll\r\n"
                            "\tSky\r\n\t\tWeather\r\n"));
        // Under a URL List the folder goes to the root.
        f.select(u"Weather"_s);
        // With a URL List selected, the new folder goes to the end of the root, not under the list
        // or its folder.
        f.window->treeCommands().newFolder();
        f.answer(u"Misc"_s);
        QVERIFY(f.index().endsWith("\tMisc\r\n"));
        // The short wait gives any message time to arrive before the test checks that none was
        // sent.
        QTest::qWait(20);
        QVERIFY(f.server.received.isEmpty()); // folders are the client's own
    }

    // Each row gives the node to rename, the typed name and the single prompt expected; the space
    // is refused in list and folder names alike, and a blank name is refused too.
    void renameChecks_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("another node in other letters")
            << u"Sky"_s << u"PRICES"_s << u"A URL List or folder by this name already exists. Please re-enter."_s;
        QTest::newRow("the root") << u"Weather"_s << u"pagewarden"_s
                                  << u"A URL List or folder by this name already exists. Please re-enter."_s;
        QTest::newRow("a blank") << u"Prices"_s << u"Price List"_s
                                 << u"Price List contains invalid characters. Please re-enter. Not allowed in a name: "
                                    "the space."_s;
        QTest::newRow("a folder with a blank")
            << u"Sky"_s << u"Blue Sky"_s
            << u"Blue Sky contains invalid characters. Please re-enter. Not allowed in a name: the space."_s;
        QTest::newRow("empty") << u"Prices"_s << u"  "_s << u"You must enter a name in this field."_s;
    }

    // After a refusal the dialog stays open with the whole name selected and the focus back in the
    // field, ready to be typed over.
    void renameChecks()
    {
        QFETCH(QString, node);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Fixture f;
        f.select(node);
        f.window->treeCommands().rename();
        f.answer(name);
        QCOMPARE(Prompt::shown(), QStringList{message});
        QVERIFY(f.dialog()->isVisible());
        // The name is there to be typed over.
        QCOMPARE(f.dialog()->field()->selectedText(), f.dialog()->field()->text());
        // QTRY_COMPARE is used because the focus arrives through the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), f.dialog()->field());
    }

    void renameAUrlList()
    {
        Fixture f;
        pw::UrlEntry entry = pwtest::urlEntry(u"http://a.example/"_s, u"Prices"_s);
        // Extension lines, including an unknown one, must come through the rename unchanged.
        entry.extensionLines = {u"ChangeDetection=Text"_s, u"IgnoreText=\\d+"_s, u"ETag=\"x\""_s, u"Unknown=1"_s};
        QVERIFY(pw::writeUrlList(pw::paths::dataDir(), u"Prices"_s, {entry}));
        const pw::PageStatus checked{u"http://a.example/"_s, QDateTime::currentDateTimeUtc(), u"Unchanged"_s, 0, {}};
        QVERIFY(pw::writePageStatus(pw::pageStatusFile(pw::paths::dataDir(), u"Prices"_s), {checked}));
        f.select(u"Prices"_s);
        f.window->treeCommands().rename();
        QCOMPARE(f.dialog()->field()->text(), u"Prices"_s);
        // " Costs " is trimmed to Costs before anything is renamed.
        f.answer(u" Costs "_s);
        QTRY_VERIFY(!f.dialog());
        QCOMPARE(Prompt::shown(), QStringList{u"The URL List was renamed successfully."_s});

        const QString data = pw::paths::dataDir();
        QVERIFY(!QFileInfo::exists(data + u"Prices"_s));
        QVERIFY(QFileInfo::exists(pw::paths::urlListFile(data, u"Costs"_s)));
        // The entries go with the list whole, extension lines and all.
        QCOMPARE(pw::readUrlList(pw::paths::urlListFile(data, u"Costs"_s), pw::ReaderSide::Client).entries,
                 QList<pw::UrlEntry>{entry});
        const QList<pw::WebBoxEntry> box =
            pw::readWebBox(pw::paths::webBoxFile(data, u"Costs"_s), pw::ReaderSide::Client).entries;
        QCOMPARE(box.size(), 1);
        // The record's stored path is rewritten from Prices/ to Costs/, and the page file really
        // lies there.
        QCOMPARE(box.first().fileLocation, data + u"Costs/a.example_@1.htm"_s);
        QVERIFY(QFileInfo::exists(box.first().fileLocation));
        const auto statuses = pw::readPageStatus(pw::pageStatusFile(data, u"Costs"_s));
        QCOMPARE(statuses.value(u"http://a.example/"_s).result, u"Unchanged"_s);
        // The renamed list keeps its place at the front of the catalog, and the saved WebBoxes
        // list matches the catalog.
        QCOMPARE(f.window->catalog().names(), (QStringList{u"Costs"_s, u"PricesOld"_s, u"All"_s, u"Weather"_s}));
        QCOMPARE(pw::loadWebBoxesList(*pw::paths::openSettings(), data).names, f.window->catalog().names());
        QVERIFY(f.index().contains("\t\tCosts\r\n\t\tPricesOld\r\n"));
        // "Prices" and "Prices 30 Minute Interval" become Costs forms, while PricesOld and the All
        // rows stay untouched.
        QCOMPARE(f.scheduleTargets(), (QStringList{u"Costs"_s, u"Costs 30 Minute Interval"_s, u"PricesOld"_s,
                                                   u"All WebBoxes"_s, u"All WebBoxes 5 Minute Interval"_s, u"All"_s}));
        QCOMPARE(f.reports(), (QStringList{u"Costs"_s, u"All WebBoxes"_s, u"PricesOld"_s}));
        // The server hears REFRESHLIST and then REFRESHSETUP, and since they arrive asynchronously
        // the test polls for them.
        QTRY_COMPARE(f.server.received, (QList<QByteArray>{"REFRESHLIST", "REFRESHSETUP"}));

        // Only its own letters: allowed.
        f.select(u"Costs"_s);
        f.window->treeCommands().rename();
        // A change of case only is not a clash with the list itself.
        f.answer(u"COSTS"_s);
        QTRY_VERIFY(QFileInfo::exists(pw::paths::urlListFile(data, u"COSTS"_s)));
    }

    void renameAListNamedAllSparesAllWebBoxes()
    {
        Fixture f;
        f.select(u"All"_s);
        f.window->treeCommands().rename();
        f.answer(u"Everything"_s);
        QTRY_VERIFY(!f.dialog());
        // mid(3) skips the three Prices rows, and only the exact "All" row becomes Everything,
        // while the "All WebBoxes" rows keep their names.
        QCOMPARE(f.scheduleTargets().mid(3),
                 (QStringList{u"All WebBoxes"_s, u"All WebBoxes 5 Minute Interval"_s, u"Everything"_s}));
    }

    void renameRefusals()
    {
        Fixture f;
        f.select(u"Prices"_s);
        // TRANSFERACTIVE TRUE from the server switches the dispatcher into its active state, and
        // all three commands are then refused with one prompt each and open no dialog.
        f.server.send({"TRANSFERACTIVE TRUE"});
        QTRY_VERIFY(f.window->dispatcher().transferActive());
        f.window->treeCommands().rename();
        f.window->treeCommands().resetUrlList();
        f.window->treeCommands().deleteUrlList();
        QCOMPARE(Prompt::shown(), (QStringList{u"You cannot rename URL Lists while Pagewarden Server is active."_s,
                                               u"You cannot reset URL Lists while Pagewarden Server is active."_s,
                                               u"You cannot delete URL Lists while Pagewarden Server is active."_s}));
        QVERIFY(!f.dialog());
        f.server.send({"TRANSFERACTIVE FALSE"});
        QTRY_VERIFY(!f.window->dispatcher().transferActive());

        Prompt::clearShown();
        // Once the transfer is over, an open WebBox on its own still blocks a rename.
        QVERIFY(f.window->showWebBox(u"Prices"_s) > 0);
        f.window->treeCommands().rename();
        QCOMPARE(Prompt::shown(), QStringList{u"You cannot rename an open WebBox. Please close and try again."_s});
        QVERIFY(!f.dialog());
    }

    void deleteAFolderWithTwoLists()
    {
        Fixture f;
        f.select(u"Shop"_s);
        // Sets the answer to the next question in advance, so the confirmation does not block the
        // test.
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        f.window->treeCommands().deleteUrlList();
        QCOMPARE(Prompt::shown(), QStringList{u"Are you sure you wish to delete \"Shop\" and all of its contents?"_s});
        const QString data = pw::paths::dataDir();
        QVERIFY(!QFileInfo::exists(data + u"Prices"_s));
        QVERIFY(!QFileInfo::exists(data + u"PricesOld"_s));
        QCOMPARE(f.window->catalog().names(), (QStringList{u"All"_s, u"Weather"_s}));
        QCOMPARE(pw::loadWebBoxesList(*pw::paths::openSettings(), data).names, f.window->catalog().names());
        QCOMPARE(f.index(), QByteArray("Pagewarden\r\n\tAll\r\n\tSky\r\n\t\tWeather\r\n"));
        // The order of messages is part of the check: two REFRESHSETUP messages come before the
        // REFRESHLIST.
        QTRY_COMPARE(f.server.received, (QList<QByteArray>{"REFRESHSETUP", "REFRESHSETUP", "REFRESHLIST"}));
        // All three Prices rows leave the schedule, and only "All WebBoxes" is left among the
        // reports.
        QCOMPARE(f.scheduleTargets(), (QStringList{u"All WebBoxes"_s, u"All WebBoxes 5 Minute Interval"_s, u"All"_s}));
        QCOMPARE(f.reports(), QStringList{u"All WebBoxes"_s});
    }

    void deleteAListKeepsLookalikes()
    {
        Fixture f;
        QVERIFY(f.window->showWebBox(u"Prices"_s) > 0);
        f.select(u"Prices"_s);
        // Answering No leaves the list's folder in place; only the later Yes deletes it.
        Prompt::setNextAnswer(Prompt::Answer::No);
        f.window->treeCommands().deleteUrlList();
        QVERIFY(QFileInfo::exists(pw::paths::dataDir() + u"Prices"_s));
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        f.window->treeCommands().deleteUrlList();
        QVERIFY(!QFileInfo::exists(pw::paths::dataDir() + u"Prices"_s));
        QVERIFY(!f.window->isWebBoxOpen(u"Prices"_s)); // its window closed with it
        // The delete takes Prices and its interval form, but PricesOld, which only shares the
        // prefix, remains.
        QCOMPARE(f.scheduleTargets(),
                 (QStringList{u"PricesOld"_s, u"All WebBoxes"_s, u"All WebBoxes 5 Minute Interval"_s, u"All"_s}));
        QCOMPARE(f.reports(), (QStringList{u"All WebBoxes"_s, u"PricesOld"_s}));

        // The root is refused, and so is nothing at all.
        Prompt::clearShown();
        // The messages differ: the root asks for a URL List, while no selection at all asks for a
        // URL List or folder.
        f.select(u"Pagewarden"_s);
        f.window->treeCommands().deleteUrlList();
        f.window->tree()->setCurrentItem(nullptr);
        f.window->treeCommands().deleteUrlList();
        QCOMPARE(Prompt::shown(), (QStringList{u"You must first select a URL List to delete."_s,
                                               u"You must first select a URL List or folder to delete."_s}));
    }

    void resetAList()
    {
        Fixture f;
        const QString data = pw::paths::dataDir();
        pw::UrlEntry seen = pwtest::urlEntry(u"http://a.example/"_s, u"Prices"_s);
        seen[pw::UrlEntry::LastModified] = u"Sun, 07 Mar 1999 21:05:12 GMT"_s;
        seen[pw::UrlEntry::Size] = u"11"_s;
        seen.extensionLines = {u"ChangeDetection=Text"_s, u"ETag=\"x\""_s, u"Unknown=kept"_s};
        QVERIFY(pw::writeUrlList(data, u"Prices"_s, {seen}));
        // The WebBox file is read before the reset so the test can prove the reset leaves it byte
        // for byte the same.
        const QByteArray box = pwtest::readAll(pw::paths::webBoxFile(data, u"Prices"_s));
        f.select(u"Prices"_s);
        f.window->treeCommands().resetUrlList();
        QCOMPARE(Prompt::shown(), QStringList{u"Are you sure you wish to reset \"Prices\" and all of its contents?"_s});
        const QList<pw::UrlEntry> entries =
            pw::readUrlList(pw::paths::urlListFile(data, u"Prices"_s), pw::ReaderSide::Server).entries;
        QCOMPARE(entries.size(), 1);
        // Reset turns the stored date and size back to "*", so the next check treats the page as
        // unseen.
        QCOMPARE(entries.first()[pw::UrlEntry::LastModified], u"*"_s);
        QCOMPARE(entries.first()[pw::UrlEntry::Size], u"*"_s);
        // The page's ETag goes with its date and size; the other lines stay.
        QCOMPARE(entries.first().extensionLines, (QStringList{u"ChangeDetection=Text"_s, u"Unknown=kept"_s}));
        // The stored .tmp copy is removed, but the page that the WebBox record names stays.
        QVERIFY(!QFileInfo::exists(data + u"Prices/a.example_.tmp"_s));
        QVERIFY(QFileInfo::exists(data + u"Prices/a.example_@1.htm"_s));
        QCOMPARE(pwtest::readAll(pw::paths::webBoxFile(data, u"Prices"_s)), box);
        // Afterwards the selection moves to Shop, the folder holding Prices, and the tree still
        // has just one Prices node.
        QCOMPARE(f.window->tree()->currentItem()->text(0), u"Shop"_s);
        QTRY_COMPARE(f.server.received, QList<QByteArray>{"REFRESHLIST"});
        QCOMPARE(f.window->tree()->findItems(u"Prices"_s, Qt::MatchRecursive).size(), 1);
    }

    void dragAndDrop()
    {
        Fixture f;
        // The window is shown and exposed, and the tree expanded, because visualItemRect needs
        // laid-out rows to give each item a real drop point.
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        pw::client::UrlTree *tree = f.window->tree();
        tree->expandAll();
        const auto drop = [&](const QString &dragged, const QString &onto) {
            f.select(dragged);
            QTreeWidgetItem *target = tree->findItems(onto, Qt::MatchExactly | Qt::MatchRecursive).first();
            // The mime data is built from the current item, and the events only borrow it, so the
            // lambda deletes it after the drop.
            QMimeData *mime = tree->model()->mimeData({tree->currentIndex()});
            const QPoint at = tree->visualItemRect(target).center();
            // A drop goes to the widget the drag entered, so the drag enters first.
            QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, {});
            QApplication::sendEvent(tree->viewport(), &enter);
            QDropEvent event(at, Qt::MoveAction, mime, Qt::LeftButton, {});
            QApplication::sendEvent(tree->viewport(), &event);
            delete mime;
        };
        // A folder and a URL List onto a folder come first among its children.
        drop(u"Sky"_s, u"Shop"_s);
        drop(u"All"_s, u"Shop"_s);
        const QByteArray moved = "Pagewarden\r\n\tShop\r\n\t\tAll\r\n\t\tSky\r\n\t\t\tWeather\r\n\t\tPrices\r\n"
                                 "\t\tPricesOld\r\n";
        QCOMPARE(f.index(), moved);
        // Onto its own child or itself: nothing moves, the index is written all the same.
        QFile::remove(pw::paths::treeIndexFile());
        drop(u"Shop"_s, u"Sky"_s);
        QCOMPARE(f.index(), moved);
        QFile::remove(pw::paths::treeIndexFile());
        drop(u"Sky"_s, u"Sky"_s);
        QCOMPARE(f.index(), moved);
        // Onto a URL List: nothing at all.
        QFile::remove(pw::paths::treeIndexFile());
        // A drop onto a URL List is ignored completely: no index is written and the server
        // receives no message.
        drop(u"Sky"_s, u"Prices"_s);
        QVERIFY(!QFileInfo::exists(pw::paths::treeIndexFile()));
        QTest::qWait(20);
        QVERIFY(f.server.received.isEmpty());
    }
};

QTEST_MAIN(TestTreeCommands)
#include "tst_treecommands.moc"
