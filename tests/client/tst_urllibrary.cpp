// The URL library files, the URL Library wizard, the Quick Start and the Getting Started
// window, on a library folder written by each test.

#include "startedclient.h"

#include "client/app/editor/urllisteditor.h"
#include "client/app/main/urltree.h"
#include "client/app/wizards/gettingstarteddialog.h"
#include "client/app/wizards/quickstartdialog.h"
#include "client/app/wizards/urllibrarywizard.h"
#include "client/core/newentry.h"
#include "client/core/quickstartname.h"
#include "client/core/urllibrary.h"
#include "gui/prompt.h"
#include "store/paths.h"
#include "store/urllist.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::gui::Prompt;

namespace {

// Builds a library file in memory with CRLF line endings. A null name leaves out the whole
// [Category] section, and a negative count writes a Count value that is not a number. URL keys are
// numbered from 0, and each key gets a matching Description line. For example, libraryFile("X", 2,
// {a, b, c}) writes Value=2 but three URL lines, so a caller can check that the parser stops at
// Count.
QByteArray libraryFile(const QByteArray &name, int count, const QList<QByteArray> &urls)
{
    QByteArray out;
    // isNull rather than isEmpty: passing {} gives a null array and drops the section, which the
    // parser must report as "Unknown"; an empty but non-null name would still write the section.
    if (!name.isNull())
        out += "[Category]\r\nName=" + name + "\r\n";
    out += "[Count]\r\nValue=" + (count < 0 ? QByteArray("many") : QByteArray::number(count)) + "\r\n[URL]\r\n";
    for (int i = 0; i < urls.size(); ++i)
        out += QByteArray::number(i) + "=" + urls.at(i) + "\r\n";
    out += "[Description]\r\n";
    for (int i = 0; i < urls.size(); ++i)
        out += QByteArray::number(i) + "=Title " + QByteArray::number(i) + ", with a comma\r\n";
    return out;
}

// A started client over the test home. The lists and the tree index are written before start(), so
// the client starts with them already in place.
struct Fixture : pwtest::StartedClient
{
    explicit Fixture(const QStringList &lists = {}, const QByteArray &index = {})
    {
        if (!lists.isEmpty())
            client.addLists(lists);
        if (!index.isEmpty())
            client.writeIndex(index);
        start();
    }
    void writeLibrary(const QString &file, const QByteArray &content) const
    {
        // Library files go under install/wizdata/ of the test home. The tests write them after
        // start() and before opening a wizard, so the folder must be read when a wizard or Quick
        // Start opens.
        client.home.writeFile(u"install/wizdata/"_s + file, content);
    }
    QTreeWidgetItem *node(const QString &text) const
    {
        // With Qt::MatchFixedString and no Qt::MatchCaseSensitive, findItems ignores case, and
        // MatchRecursive searches below the top level. Returns the first match, or nullptr when
        // there is none.
        const auto found = window->tree()->findItems(text, Qt::MatchFixedString | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

} // namespace

class TestUrlLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void libraryFiles()
    {
        using namespace pw::client::urllibrary;
        // A file with no [Category] section still gets a name: "Unknown".
        QCOMPARE(parseCategoryName(libraryFile({}, 1, {"https://a.example/"})), u"Unknown"_s);
        // The comma in a category name is kept, not taken as a separator.
        QCOMPARE(parseCategoryName(libraryFile("Weather, Europe", 1, {"https://a.example/"})), u"Weather, Europe"_s);
        // A Count that is not a number yields no entries at all, even though a URL line is
        // present.
        QVERIFY(parseEntries(libraryFile("X", -1, {"https://a.example/"})).isEmpty());
        // A file with no [Count] section (and LF-only endings) also yields nothing.
        QVERIFY(parseEntries("[URL]\n0=https://a.example/\n").isEmpty());
        // Count 2 with three URL lines: only keys 0 and 1 are read, and each title is paired with
        // the URL of the same key.
        const QList<pw::client::LibraryEntry> two =
            parseEntries(libraryFile("X", 2, {"https://a/", "https://b/", "https://c/"}));
        QCOMPARE(two, (QList<pw::client::LibraryEntry>{{u"Title 0, with a comma"_s, u"https://a/"_s},
                                                       {u"Title 1, with a comma"_s, u"https://b/"_s}}));
        // A Count far beyond what the file holds costs nothing.
        QCOMPARE(parseEntries(libraryFile("X", 2000000000, {"https://a/"})).size(), 1);
    }

    void quickStartNames_data()
    {
        // Each row gives a category, names already in use, and the list name that quickStartName
        // should derive from them.
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"News"_s << QStringList{} << u"News"_s;
        // The accelerator "&" is dropped and the blank becomes "_".
        QTest::newRow("accelerator and blanks") << u"&Software Releases"_s << QStringList{} << u"Software_Releases"_s;
        // Traced: "Prices" + ":"→"_" + " "→"_" + "Fuel" + "/"→"_" + "Energy" gives
        // "Prices__Fuel_Energy".
        QTest::newRow("filtered characters") << u"Prices: Fuel/Energy"_s << QStringList{} << u"Prices__Fuel_Energy"_s;
        // Apostrophe, hyphen, comma and underscore pass through; only the blank after the comma
        // becomes "_".
        QTest::newRow("kept characters") << u"Rock'n-roll, live_"_s << QStringList{} << u"Rock'n-roll,_live_"_s;
        // Taken names are compared without case: "NEWS" rules out News and "news1" rules out
        // News1, so the first free suffix is 2.
        QTest::newRow("taken in other letters") << u"News"_s << QStringList{u"NEWS"_s, u"news1"_s} << u"News2"_s;
    }
    void quickStartNames()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, taken);
        QFETCH(QString, name);
        // Fails if the derived name differs from the row's expected name.
        QCOMPARE(pw::client::quickStartName(category, taken), name);
    }

    // The wizard on the list editor: categories read from the library folder, titles for the
    // chosen categories, and duplicates against the editor's own entries.
    void libraryWizardOnTheEditor()
    {
        Fixture f;
        // The files are written in the order b, a, c. The list below expects a, b, c, so
        // categories follow file names, not the order written or the category names.
        f.writeLibrary(u"b.dta"_s, libraryFile({}, 2, {"https://b0.example/", "https://b1.example/"}));
        f.writeLibrary(u"a.dta"_s, libraryFile("Alpha", 1, {"https://a0.example/"}));
        f.writeLibrary(u"c.dta"_s, libraryFile("No count", -1, {"https://c0.example/"}));
        // Not a .dta file, so it must not appear among the three categories.
        f.writeLibrary(u"readme.txt"_s, "not a library file");
        pw::client::UrlListEditor *editor = f.window->openListEditor({});
        // The existing URL differs from b1's only in case. It must still be caught as a duplicate,
        // and the prompt must name the library's spelling.
        editor->appendEntry(pw::client::newEntry({}, u"https://B1.example/"_s, u"Known"_s));
        editor->openUrlLibrary();
        auto *wizard = editor->findChild<pw::client::UrlLibraryWizard *>();
        QVERIFY(wizard && wizard->isVisible());
        auto *categories = wizard->findChild<QListWidget *>(u"displaycategories"_s);
        QCOMPARE(categories->count(), 3);
        QCOMPARE(categories->item(0)->text(), u"Alpha"_s);
        QCOMPARE(categories->item(1)->text(), u"Unknown"_s);
        // The row with the focus frame is selected: "Next" goes on with it.
        QCOMPARE(categories->selectedItems(), QList<QListWidgetItem *>{categories->item(0)});
        QCOMPARE(categories->currentRow(), 0);

        // With nothing selected, Next must refuse with a prompt and stay on the categories page.
        categories->clearSelection();
        wizard->nextFromCategories();
        QCOMPARE(Prompt::shown(), QStringList{u"You must select at least one category before continuing."_s});
        // Row 2 is the file whose Count is not a number. It reaches the titles page but lists no
        // titles.
        categories->item(2)->setSelected(true);
        wizard->nextFromCategories();
        auto *titles = wizard->findChild<QListWidget *>(u"urllist"_s);
        QCOMPARE(wizard->page(), 2);
        QCOMPARE(titles->count(), 0);
        // Back, then the "Unknown" category from b.dta, whose two URLs become two titles. The
        // first title is selected and its URL fills the info field.
        wizard->back();
        categories->item(2)->setSelected(false);
        categories->item(1)->setSelected(true);
        wizard->nextFromCategories();
        QCOMPARE(titles->count(), 2);
        QCOMPARE(titles->selectedItems(), QList<QListWidgetItem *>{titles->item(0)});
        QCOMPARE(wizard->findChild<QLineEdit *>(u"info"_s)->text(), u"https://b0.example/"_s);
        titles->selectAll();
        wizard->nextFromTitles();
        QCOMPARE(wizard->page(), 3);
        // Clears earlier messages so that only the duplicate question is compared.
        Prompt::clearShown();
        // No to "Ignore and continue?" keeps b1 out: only b0's entry is appended after "Known",
        // and the QPointer shows the wizard survives the answer.
        Prompt::setNextAnswer(Prompt::Answer::No);
        QPointer<pw::client::UrlLibraryWizard> alive(wizard);
        wizard->save();
        QCOMPARE(Prompt::shown(), QStringList{u"URL \"https://b1.example/\" already exists in the current URL "
                                              "List. Ignore and continue?"_s});
        QVERIFY(alive);
        QCOMPARE(editor->entries().size(), 2);
        QCOMPARE(editor->entries().at(1)[pw::UrlEntry::Description], u"Title 0, with a comma"_s);
        // Judged the way the settings choose for new entries (the page text at first).
        QVERIFY(editor->entries().at(1).textMode());
        // setModified(false) before close, so the editor's save question is not raised at the end
        // of the test.
        wizard->reject();
        editor->setModified(false);
        editor->close();
    }

    // No library folder is written. Both ways into the library must report it, each with its own
    // message.
    void missingLibrary()
    {
        Fixture f;
        pw::client::UrlListEditor *editor = f.window->openListEditor({});
        editor->openUrlLibrary();
        QCOMPARE(Prompt::shown(), QStringList{u"URL Data Directory could not be found. Please re-install."_s});
        // The editor opens no wizard when the folder is missing.
        QVERIFY(!editor->findChild<pw::client::UrlLibraryWizard *>());
        Prompt::clearShown();
        // Parented to the main window; it is rejected at the end so it does not outlive the test.
        auto *start = new pw::client::GettingStartedDialog(f.window->listContext(), f.window.get());
        start->openQuickStart();
        QCOMPARE(Prompt::shown(),
                 QStringList{u"Pagewarden could not find the URL Library directory. Please re-install."_s});
        start->reject();
        editor->close();
    }

    void quickStartMakesLists_data()
    {
        // The index each row starts from, how many categories are ticked, and the count message
        // expected.
        QTest::addColumn<QByteArray>("existingIndex");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("message");
        QTest::newRow("new folder, one list")
            << QByteArray("Pagewarden\r\n\tNews\r\n") << 1 << u"1 URL List has been successfully created."_s;
        // The existing folder "quickSTART" differs only in case. It must be reused, which the
        // single-folder check below enforces.
        QTest::newRow("existing folder in other letters, three lists")
            << QByteArray("Pagewarden\r\n\tNews\r\n\tquickSTART\r\n") << 3
            << u"3 URL Lists have been successfully created."_s;
    }
    void quickStartMakesLists()
    {
        QFETCH(QByteArray, existingIndex);
        QFETCH(int, ticked);
        QFETCH(QString, message);
        // The existing "News" list makes "&News" come out as News1.
        Fixture f({u"News"_s}, existingIndex);
        f.writeLibrary(u"1.dta"_s, libraryFile("Space Weather", 2, {"https://s0.example/", "https://s1.example/"}));
        // "Space/Weather" derives to Space_Weather, which the first file already takes, so it
        // becomes Space_Weather1.
        f.writeLibrary(u"2.dta"_s, libraryFile("Space/Weather", 1, {"https://t0.example/"}));
        f.writeLibrary(u"3.dta"_s, libraryFile("&News", 1, {"https://n0.example/"}));

        auto *start = new pw::client::GettingStartedDialog(f.window->listContext(), f.window.get());
        start->open();
        start->openQuickStart();
        auto *quick = start->findChild<pw::client::QuickStartDialog *>();
        QVERIFY(quick);
        auto *rows = quick->findChild<QTreeWidget *>(u"weblist"_s);
        QCOMPARE(rows->topLevelItemCount(), 3);
        // With nothing ticked, adding must refuse with a prompt.
        quick->addChosenPages();
        QCOMPARE(Prompt::shown(), QStringList{u"You must first select a category to add."_s});
        Prompt::clearShown();
        for (int i = 0; i < ticked; ++i)
            rows->topLevelItem(i)->setCheckState(0, Qt::Checked);
        // The QPointer clears when the dialog is destroyed. QTRY_VERIFY keeps the event loop
        // turning until that happens.
        QPointer<pw::client::QuickStartDialog> alive(quick);
        quick->addChosenPages();
        QCOMPARE(Prompt::shown(), QStringList{message});
        QTRY_VERIFY(!alive);

        // Keeps the first `ticked` names, in row order.
        const QStringList expected = QStringList{u"Space_Weather"_s, u"Space_Weather1"_s, u"News1"_s}.mid(0, ticked);
        QTreeWidgetItem *folder = nullptr;
        // Walks the whole tree, matching the folder name without case, and fails on a second
        // match.
        for (QTreeWidgetItemIterator it(f.window->tree()); *it; ++it) {
            if ((*it)->text(0).compare(u"QuickStart"_s, Qt::CaseInsensitive) == 0) {
                QVERIFY2(!folder, "a second QuickStart folder");
                folder = *it;
            }
        }
        QVERIFY(folder);
        QVERIFY(folder->isExpanded());
        QStringList children;
        for (int i = 0; i < folder->childCount(); ++i)
            children.append(folder->child(i)->text(0));
        QCOMPARE(children, expected);
        for (const QString &name : expected)
            QVERIFY2(f.window->catalog().names().contains(name), qPrintable(name));
        // The first list (from 1.dta) must hold both URLs, with the descriptions from the library
        // file.
        const pw::UrlListRead read =
            pw::readUrlList(pw::paths::urlListFile(pw::paths::dataDir(), expected.first()), pw::ReaderSide::Client);
        QCOMPARE(read.entries.size(), 2);
        QCOMPARE(read.entries.at(1)[pw::UrlEntry::Url], u"https://s1.example/"_s);
        QCOMPARE(read.entries.at(1)[pw::UrlEntry::Description], u"Title 1, with a comma"_s);
        start->reject();
    }

    // A list whose folder cannot be made must not count toward the "created" message or reach the
    // catalog.
    void aListThatCannotBeWrittenIsNotCounted()
    {
        Fixture f;
        f.writeLibrary(u"1.dta"_s, libraryFile("Blocked", 1, {"https://b.example/"}));
        f.writeLibrary(u"2.dta"_s, libraryFile("Fine", 1, {"https://f.example/"}));
        // A file where the list's folder would go.
        f.client.home.writeFile(u"home/webdata/Blocked"_s, "in the way");
        auto *start = new pw::client::GettingStartedDialog(f.window->listContext(), f.window.get());
        start->openQuickStart();
        auto *quick = start->findChild<pw::client::QuickStartDialog *>();
        // Ticks both categories.
        quick->selectAll();
        quick->addChosenPages();
        QCOMPARE(Prompt::shown(), QStringList{u"1 URL List has been successfully created."_s});
        QVERIFY(f.window->catalog().names().contains(u"Fine"_s));
        QVERIFY(!f.window->catalog().names().contains(u"Blocked"_s));
        start->reject();
    }

    // The "show again" box on Getting Started is stored on reject, through
    // clientSettings().showFirst(), in both directions.
    void gettingStartedStoresShowFirst()
    {
        Fixture f;
        QVERIFY(!f.window->clientSettings().showFirst());
        f.window->showGettingStarted();
        auto *start = f.window->findChild<pw::client::GettingStartedDialog *>();
        QVERIFY(start && start->isVisible());
        QCOMPARE(start->windowTitle(), u"Getting Started with Pagewarden"_s);
        QVERIFY(!start->showAgain()->isChecked());
        start->showAgain()->setChecked(true);
        start->reject();
        QVERIFY(f.window->clientSettings().showFirst());
        // Waits until the first dialog is gone, so findChild below cannot return the rejected one.
        QTRY_VERIFY(!f.window->findChild<pw::client::GettingStartedDialog *>());
        f.window->showGettingStarted();
        start = f.window->findChild<pw::client::GettingStartedDialog *>();
        QVERIFY(start->showAgain()->isChecked());
        start->showAgain()->setChecked(false);
        start->reject();
        QVERIFY(!f.window->clientSettings().showFirst());
    }

    // With showFirst() false, as the fixture leaves it, showing the main window opens Getting
    // Started on its own.
    void firstShowOpensGettingStarted()
    {
        Fixture f;
        f.window->show();
        QTRY_VERIFY(f.window->findChild<pw::client::GettingStartedDialog *>());
        f.window->findChild<pw::client::GettingStartedDialog *>()->reject();
    }

    // With showFirst() set, showing the window opens no Getting Started dialog, and the pending
    // new-retrievals notice is still shown.
    void showFirstOnKeepsItClosed()
    {
        Fixture f;
        f.window->clientSettings().setShowFirst(true);
        {
            auto store = pw::paths::openSettings();
            store->setValue(u"Defaults/NewRetrieve"_s, u"TRUE"_s);
        }
        f.window->clientSettings().load();
        // Defaults/NewRetrieve=TRUE makes load() leave a notice pending, which the window shows
        // when it appears.
        QVERIFY(f.window->clientSettings().takeNewRetrievalsNotice());
        f.window->show();
        // The notice follows the Getting Started decision in the same step.
        QTRY_COMPARE(Prompt::shown(),
                     QStringList{u"New URLs have been retrieved since your last Pagewarden session."_s});
        QVERIFY(!f.window->findChild<pw::client::GettingStartedDialog *>());
    }
};

QTEST_MAIN(TestUrlLibrary)
#include "tst_urllibrary.moc"
