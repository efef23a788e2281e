// The URL List editor, the URL entry dialog and the name prompt offscreen, on real
// files, with a (test-played) server on the link.
#include "support/httpserver.h"
#include "support/testhome.h"
#include "support/urlentries.h"

#include "startedclient.h"

#include "client/app/editor/framechooser.h"
#include "client/app/editor/listnameprompt.h"
#include "client/app/editor/urlentrydialog.h"
#include "client/app/editor/urllisteditor.h"
#include "client/app/main/urltree.h"
#include "client/app/wizards/gettingstarteddialog.h"
#include "client/core/newentry.h"
#include "gui/colourpicker.h"
#include "gui/prompt.h"
#include "store/fileio.h"
#include "store/pagestatus.h"
#include "store/passwordcipher.h"
#include "store/paths.h"
#include "store/urllist.h"
#include "store/webboxeslist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <deque>
#include <optional>

using namespace Qt::StringLiterals;
using pw::UrlEntry;
using pw::client::UrlEntryDialog;
using pw::client::UrlListEditor;
using pw::gui::Prompt;

namespace {

// The client started against a test-played server, with some URL Lists.
struct Fixture : pwtest::StartedClient
{
    // Every test starts with a "Prices" list, and an index where "Folder" and "Prices" sit one tab
    // under the root node.
    Fixture()
    {
        client.addLists({u"Prices"_s});
        client.writeIndex("Pagewarden\r\n\tFolder\r\n\tPrices\r\n");
        start();
    }
    // Clears the modified flag first, because closing a modified editor asks whether to save and
    // no answer would be queued.
    ~Fixture()
    {
        if (UrlListEditor *editor = window->listEditor()) {
            editor->setModified(false);
            editor->close();
        }
    }
};

// Answers the name prompt whenever it shows: a name, or nothing for Cancel.
class NamePromptDriver : public QObject
{
public:
    // Polls every 5 ms for a visible ListNamePrompt as the active modal widget, and answers it
    // with the next queued value. A value sets the name and accepts; nullopt rejects, as Cancel
    // would. For each prompt it records the selected text it found and whether the name field had
    // the keyboard. The driver must exist before the call that raises the prompt, because the
    // prompt is modal and only the timer can reach it.
    explicit NamePromptDriver(std::deque<std::optional<QString>> answers)
        : m_answers(std::move(answers))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *prompt = qobject_cast<pw::client::ListNamePrompt *>(QApplication::activeModalWidget());
            // Does nothing when no prompt is showing or the queue is empty, so an unexpected extra
            // prompt stays open.
            if (!prompt || !prompt->isVisible() || m_answers.empty())
                return;
            // What the user meets: the name to type over, and the keyboard on it (given a
            // moment to arrive, as window activation comes through the event loop).
            const bool hasKeyboard = QApplication::focusWidget() == prompt->nameField();
            // Waits for focus for up to 99 ticks (about half a second). On the 100th tick it
            // answers anyway and records false, so a missing focus fails the check instead of
            // hanging.
            if (!hasKeyboard && ++m_waited < 100)
                return;
            // Resets the wait so each prompt gets its own allowance.
            m_waited = 0;
            const std::optional<QString> answer = m_answers.front();
            m_answers.pop_front();
            ++shown;
            // Read before setText, so it records what the prompt offered, not the answer.
            selections.append(prompt->nameField()->selectedText());
            focused.append(hasKeyboard);
            if (!answer) {
                prompt->reject();
                return;
            }
            prompt->nameField()->setText(*answer);
            prompt->accept();
        });
        m_timer.start();
    }
    // Number of prompts answered. selections and focused hold one element per answered prompt, in
    // order.
    int shown = 0;
    QStringList selections;
    QList<bool> focused;

private:
    std::deque<std::optional<QString>> m_answers;
    QTimer m_timer;
    int m_waited = 0;
};

UrlEntryDialog *entryDialog(UrlListEditor *editor)
{
    // nullptr once the dialog has closed, which the tests poll for with QTRY_VERIFY.
    return editor->findChild<UrlEntryDialog *>();
}

// Looks a control up by object name. A missing name stops the run with that name, rather than
// crashing on a null pointer later.
template <typename T> T *control(QWidget *dialog, const QString &name)
{
    T *found = dialog->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Types an entry into the dialog and presses OK.
void typeEntry(UrlEntryDialog *dialog, const QString &description, const QString &url)
{
    // Fills only the description and the URL and presses OK. Every other field keeps whatever the
    // dialog or the test put there.
    control<QLineEdit>(dialog, u"description"_s)->setText(description);
    control<QLineEdit>(dialog, u"urltoadd"_s)->setText(url);
    dialog->saveEntry();
}

void selectRows(UrlListEditor *editor, const QList<int> &rows)
{
    // Replaces the selection. Each row must exist, because topLevelItem returns nullptr out of
    // range.
    editor->table()->clearSelection();
    for (int row : rows)
        editor->table()->topLevelItem(row)->setSelected(true);
}

QStringList column(UrlListEditor *editor, int column)
{
    // The texts of one column for every top-level row, in display order.
    QStringList texts;
    for (int i = 0; i < editor->table()->topLevelItemCount(); ++i)
        texts.append(editor->table()->topLevelItem(i)->text(column));
    return texts;
}

} // namespace

class TestUrlListEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addEditAndRefuseDuplicates()
    {
        Fixture f;
        {
            // The braces close the settings store before load() reads it; the 90 then shows up as
            // the dialog's delay and the entry's TimeLimit.
            auto store = pw::paths::openSettings();
            store->setValue(u"Defaults/HTTPTimeout"_s, u"90"_s);
        }
        f.window->clientSettings().load();
        UrlListEditor *editor = f.window->openListEditor({});
        QCOMPARE(editor->windowTitle(), u"Add URL List: [Untitled]"_s);
        QVERIFY(f.window->editorOpen());

        editor->addUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        QVERIFY(dialog && dialog->isVisible());
        // A new entry's URL field starts with the scheme filled in.
        QCOMPARE(control<QLineEdit>(dialog, u"urltoadd"_s)->text(), u"http://"_s);
        QCOMPARE(control<QLineEdit>(dialog, u"delayvalue"_s)->text(), u"90"_s);
        control<QLineEdit>(dialog, u"password"_s)->setText(u" secret "_s);
        // Blanks around the password, description and URL are trimmed on save: the entry holds
        // "Daily", the bare URL, and a password that deciphers to "secret".
        typeEntry(dialog, u" Daily "_s, u" http://a.example/news.html "_s);
        QTRY_VERIFY(!entryDialog(editor));
        QVERIFY(editor->isModified());
        const UrlEntry added = editor->entries().first();
        UrlEntry expected = pwtest::urlEntry(u"http://a.example/news.html"_s, u"Daily"_s);
        expected[UrlEntry::Highlighting] = u"TRUE"_s;
        expected[UrlEntry::TimeLimit] = u"90"_s;
        expected[UrlEntry::SlowTimeout] = u"120"_s;
        // The enciphered text is copied from the result, because only its deciphered value is
        // checked, on the next lines.
        expected[UrlEntry::Password] = added[UrlEntry::Password];
        expected.setExtension(pw::kChangeDetectionKey, pw::kDetectByText); // the default for new entries
        QCOMPARE(added, expected);
        QCOMPARE(pw::PasswordCipher::decipher(added[UrlEntry::Password]), std::optional<QString>(u"secret"_s));

        // The same URL in other letters is a duplicate when adding.
        editor->addUrl();
        dialog = entryDialog(editor);
        // Duplicates are judged without case when adding. The dialog stays open, so the same
        // dialog takes the next, valid entry.
        typeEntry(dialog, u"Again"_s, u"HTTP://A.EXAMPLE/NEWS.HTML"_s);
        QCOMPARE(Prompt::shown(), QStringList{u"This URL already exists in the current URL List."_s});
        QVERIFY(dialog->isVisible());
        typeEntry(dialog, u"Other"_s, u"http://b.example/"_s);
        QTRY_COMPARE(editor->entries().size(), 2);
    }

    void editUpdatesAndEditKeepServerValues()
    {
        Fixture f;
        QList<UrlEntry> stored = {pwtest::urlEntry(u"http://a.example/"_s, u"A"_s),
                                  pwtest::urlEntry(u"http://b.example/"_s, u"B"_s)};
        QVERIFY(pw::writeUrlList(pw::paths::dataDir(), u"Prices"_s, stored));
        // The name is given in lower case; the editor resolves it to the stored "Prices".
        UrlListEditor *editor = f.window->openListEditor(u"prices"_s);
        QCOMPARE(editor->listName(), u"Prices"_s);
        QCOMPARE(editor->windowTitle(), u"Edit URL List: [Prices]"_s);
        QCOMPARE(editor->entries(), stored);

        QTRY_VERIFY(f.server.hasClient());
        // The update names the list and the URL in upper case and still reaches entry 1. It sets
        // Size and LastModified without marking the editor modified.
        f.server.send({"BEGINEDITUPDATE", "PRICES", "HTTP://B.EXAMPLE/", "Sun, 07 Mar 1999 21:05:12 GMT", "1234",
                       "ENDEDITUPDATE"});
        QTRY_COMPARE(editor->entries().at(1)[UrlEntry::Size], u"1234"_s);
        QCOMPARE(editor->entries().at(1)[UrlEntry::LastModified], u"Sun, 07 Mar 1999 21:05:12 GMT"_s);
        QVERIFY(!editor->isModified());
        // Another list's update changes nothing.
        f.server.send({"BEGINEDITUPDATE", "Other", "http://a.example/", "x", "9", "ENDEDITUPDATE"});

        selectRows(editor, {1});
        editor->editUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        QCOMPARE(control<QLineEdit>(dialog, u"description"_s)->text(), u"B"_s);
        // Only adding refuses duplicates; an edit may take a URL another entry already has.
        typeEntry(dialog, u"B renamed"_s, u"http://a.example/"_s); // another entry's URL: allowed
        QTRY_VERIFY(!entryDialog(editor));
        const UrlEntry edited = editor->entries().at(1);
        QCOMPARE(edited[UrlEntry::Url], u"http://a.example/"_s);
        // An edit keeps the Size and LastModified the server supplied.
        QCOMPARE(edited[UrlEntry::Size], u"1234"_s);
        QCOMPARE(edited[UrlEntry::LastModified], u"Sun, 07 Mar 1999 21:05:12 GMT"_s);
        QCOMPARE(editor->entries().at(0)[UrlEntry::Size], u"*"_s);
    }

    void dialogChecks_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<QString>("message");
        // A value every numeric field accepts.
        const QString ok = u"5"_s;
        QTest::newRow("no description") << u"  "_s << u"http://a/"_s << ok << ok << ok
                                        << u"You must enter a URL and a description before continuing."_s;
        QTest::newRow("no URL") << u"A"_s << u" "_s << ok << ok << ok
                                << u"You must enter a URL and a description before continuing."_s;
        // The timeout "x" is also invalid, but the delay is named, so the delay is checked before
        // the timeout.
        QTest::newRow("negative delay")
            << u"A"_s << u"http://a/"_s << u"-1"_s << u"x"_s << ok
            << u"You have specified an invalid value in the delay field. Please re-enter."_s;
        // The threshold 1.5 is also invalid, but the timeout is named, so the timeout is checked
        // before the threshold.
        QTest::newRow("timeout not a number")
            << u"A"_s << u"http://a/"_s << ok << u"ten"_s << u"1.5"_s
            << u"You have specified an invalid value in the timeout field. Please re-enter."_s;
        // A timeout of 0 passes, and the threshold is refused for not being a whole number.
        QTest::newRow("threshold not whole")
            << u"A"_s << u"http://a/"_s << ok << u"0"_s << u"1.5"_s
            << u"You have specified an invalid value in the size threshold field. Please re-enter."_s;
    }

    // Each row must be refused with its message, leaving the dialog open, no entry added and the
    // editor unmodified.
    void dialogChecks()
    {
        QFETCH(QString, description);
        QFETCH(QString, url);
        QFETCH(QString, delay);
        QFETCH(QString, timeout);
        QFETCH(QString, threshold);
        QFETCH(QString, message);
        Fixture f;
        UrlListEditor *editor = f.window->openListEditor({});
        editor->addUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        control<QLineEdit>(dialog, u"delayvalue"_s)->setText(delay);
        control<QLineEdit>(dialog, u"timeoutvalue"_s)->setText(timeout);
        control<QLineEdit>(dialog, u"sizethreshold"_s)->setText(threshold);
        typeEntry(dialog, description, url);
        QCOMPARE(Prompt::shown(), QStringList{message});
        QVERIFY(dialog->isVisible());
        QVERIFY(editor->entries().isEmpty());
        QVERIFY(!editor->isModified());
    }

    void dialogFillsFromAnEntry()
    {
        Fixture f;
        UrlEntry stored = pwtest::urlEntry(u"http://a.example/"_s, u"A"_s);
        // The delay field then shows the setting's value, 180, and saving writes that value back.
        stored[UrlEntry::TimeLimit] = u"soon"_s; // no number: the setting stands in
        // A colour that cannot be read leaves the change colour at yellow (FF FF 00), while
        // "clBlue" reads as pure blue.
        stored[UrlEntry::HighlightColor] = u"no colour"_s;
        stored[UrlEntry::KeywordColor] = u"clBlue"_s;
        stored[UrlEntry::Keywording] = u"TRUE"_s;
        stored[UrlEntry::KeywordsToHighlight] = u"price \"new model\""_s;
        stored[UrlEntry::Password] = pw::PasswordCipher::encipher(u"pw"_s);
        QVERIFY(pw::writeUrlList(pw::paths::dataDir(), u"Prices"_s, {stored}));
        UrlListEditor *editor = f.window->openListEditor(u"Prices"_s);
        selectRows(editor, {0});
        editor->editUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        QCOMPARE(control<QLineEdit>(dialog, u"delayvalue"_s)->text(), u"180"_s);
        // The stored password is deciphered into the field, and masking hides it until the mask
        // box is cleared.
        QCOMPARE(control<QLineEdit>(dialog, u"password"_s)->text(), u"pw"_s);
        QCOMPARE(control<QLineEdit>(dialog, u"password"_s)->echoMode(), QLineEdit::Password);
        control<QCheckBox>(dialog, u"maskpassword"_s)->setChecked(false);
        QCOMPARE(control<QLineEdit>(dialog, u"password"_s)->echoMode(), QLineEdit::Normal);
        QCOMPARE(dialog->changeColour(), (pw::Rgb{0xFF, 0xFF, 0x00}));
        QCOMPARE(dialog->keywordColour(), (pw::Rgb{0x00, 0x00, 0xFF}));
        // Enabled because Keywording is TRUE in the stored entry.
        QVERIFY(control<QLineEdit>(dialog, u"keylist"_s)->isEnabled());

        // Keyword options follow their switch; the change colour follows highlighting.
        control<QCheckBox>(dialog, u"enablekey"_s)->setChecked(false);
        QVERIFY(!control<QLineEdit>(dialog, u"keylist"_s)->isEnabled());
        QVERIFY(!control<QCheckBox>(dialog, u"word"_s)->isEnabled());
        QVERIFY(!control<QPushButton>(dialog, u"keycolorbtn"_s)->isEnabled());
        control<QCheckBox>(dialog, u"highlighter"_s)->setChecked(true);
        QVERIFY(control<QPushButton>(dialog, u"changecolorbtn"_s)->isEnabled());
        // The next picker result is a colour; nullopt below stands for a cancelled picker, which
        // keeps the earlier pick.
        pw::gui::ColourPicker::setNextAnswer(QColor(0x12, 0x34, 0x56));
        control<QPushButton>(dialog, u"changecolorbtn"_s)->click();
        pw::gui::ColourPicker::setNextAnswer(std::nullopt); // cancelled: stays
        control<QPushButton>(dialog, u"changecolorbtn"_s)->click();

        dialog->saveEntry();
        QTRY_VERIFY(!entryDialog(editor));
        const UrlEntry e = editor->entries().first();
        QCOMPARE(e[UrlEntry::TimeLimit], u"180"_s);
        // The picked colour is written as "$00" followed by blue, green and red. Traced for R12
        // G34 B56, that gives 56 34 12.
        QCOMPARE(e[UrlEntry::HighlightColor], u"$00563412"_s);
        QCOMPARE(e[UrlEntry::KeywordColor], u"clBlue"_s);
        // Turning keywords off writes FALSE but keeps the keyword list and its colour.
        QCOMPARE(e[UrlEntry::Keywording], u"FALSE"_s);
        QCOMPARE(e[UrlEntry::KeywordsToHighlight], u"price \"new model\""_s);
        QCOMPARE(pw::PasswordCipher::decipher(e[UrlEntry::Password]), std::optional<QString>(u"pw"_s));
    }

    // "Detect changes by": the page text or the server's date and size, with the size
    // controls belonging to the latter and the ignored text to the former.
    void detectChangesBy()
    {
        Fixture f;
        UrlListEditor *editor = f.window->openListEditor({});
        editor->addUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        auto *byText = control<QRadioButton>(dialog, u"detectbytext"_s);
        auto *byDate = control<QRadioButton>(dialog, u"detectbydate"_s);
        auto *ignore = control<QPlainTextEdit>(dialog, u"ignoretext"_s);
        auto *status = control<QLabel>(dialog, u"ignorestatus"_s);
        // A new entry starts in text mode, with the size controls off and the ignore box on.
        QVERIFY(byText->isChecked()); // the default of the settings
        QVERIFY(!control<QLineEdit>(dialog, u"sizethreshold"_s)->isEnabled());
        QVERIFY(!control<QCheckBox>(dialog, u"sizepriority"_s)->isEnabled());
        QVERIFY(ignore->isEnabled());

        // Said at once, line by line, and OK refuses it.
        ignore->setPlainText(u"Updated \\d+:\\d+\n\n(unclosed"_s);
        QVERIFY(status->text().startsWith(u"Line 3 is not a valid regular expression: "_s));
        typeEntry(dialog, u"A"_s, u"http://a.example/"_s);
        // OK repeats the status text as a prompt, with a full stop added, and leaves the dialog
        // open.
        QCOMPARE(Prompt::shown(), QStringList{status->text() + u"."_s});
        QVERIFY(dialog->isVisible());
        ignore->setPlainText(u"Updated \\d+:\\d+\n\nVisitors: \\d+"_s);
        QCOMPARE(status->text(), QString());
        typeEntry(dialog, u"A"_s, u"http://a.example/"_s);
        QTRY_VERIFY(!entryDialog(editor));
        UrlEntry e = editor->entries().first();
        QVERIFY(e.textMode());
        // The blank line is dropped when stored: two patterns, not three.
        QCOMPARE(e.extensionValues(pw::kIgnoreTextKey), (QStringList{u"Updated \\d+:\\d+"_s, u"Visitors: \\d+"_s}));
        // Column 6 names the detection mode.
        QCOMPARE(column(editor, 6), QStringList{u"Page text"_s});

        // The classic rule: the size controls come back; the patterns stay in the entry.
        selectRows(editor, {0});
        editor->editUrl();
        dialog = entryDialog(editor);
        QVERIFY(control<QRadioButton>(dialog, u"detectbytext"_s)->isChecked());
        QCOMPARE(control<QPlainTextEdit>(dialog, u"ignoretext"_s)->toPlainText(),
                 u"Updated \\d+:\\d+\nVisitors: \\d+"_s);
        control<QRadioButton>(dialog, u"detectbydate"_s)->setChecked(true);
        QVERIFY(control<QLineEdit>(dialog, u"sizethreshold"_s)->isEnabled());
        QVERIFY(!control<QPlainTextEdit>(dialog, u"ignoretext"_s)->isEnabled());
        dialog->saveEntry();
        QTRY_VERIFY(!entryDialog(editor));
        e = editor->entries().first();
        QVERIFY(!e.textMode());
        QCOMPARE(e.extension(pw::kChangeDetectionKey), u"Classic"_s);
        // Date-and-size mode still keeps the two patterns in the entry.
        QCOMPARE(e.extensionValues(pw::kIgnoreTextKey).size(), 2);
        QCOMPARE(column(editor, 6), QStringList{u"Date and size"_s});
        Q_UNUSED(byDate);
    }

    // The parts of a page to watch: checked at once, previewed on the fetched page
    // exactly as the judgement reads it, kept in the entry and shown in the editor.
    void watchOnlyParts()
    {
        Fixture f;
        pwtest::ScriptedHttpServer web;
        // The article holds an h2 and two paragraphs. Only the paragraph text should survive the
        // rules below.
        web.setResponse("/a.html", {200, "OK", {}, "<nav>Menu</nav><article><h2>Title</h2><p>One<p>Two</article>"});
        UrlListEditor *editor = f.window->openListEditor({});
        editor->addUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        auto *include = control<QPlainTextEdit>(dialog, u"includeselectors"_s);
        auto *exclude = control<QPlainTextEdit>(dialog, u"excludeselectors"_s);
        auto *status = control<QLabel>(dialog, u"selectorstatus"_s);
        QVERIFY(include->isEnabled() && exclude->isEnabled());

        include->setPlainText(u"\narticle >"_s);
        QCOMPARE(status->text(), u"Line 2 of \"Watch only these parts\" is not a valid selector: "
                                 "a selector is missing at character 10"_s);
        typeEntry(dialog, u"A"_s, web.url(u"/a.html"_s));
        QCOMPARE(Prompt::shown(), QStringList{status->text() + u"."_s});
        QVERIFY(dialog->isVisible());

        include->setPlainText(u"article"_s);
        // An XPath-style rule in the leave-out box.
        exclude->setPlainText(u"//h2"_s);
        QCOMPARE(status->text(), QString());
        control<QLineEdit>(dialog, u"urltoadd"_s)->setText(web.url(u"/a.html"_s));
        dialog->previewWatchedText();
        auto *preview = dialog->findChild<QDialog *>(u"previewdialog"_s);
        QVERIFY(preview && preview->isVisible());
        // The preview counts matches per rule. The article minus its h2 leaves the paragraph text,
        // "One Two", joined by a space.
        QCOMPARE(control<QLabel>(preview, u"previewsummary"_s)->text(),
                 u"Watch only article: 1 element\nLeave out //h2: 1 element"_s);
        QCOMPARE(control<QPlainTextEdit>(preview, u"previewtext"_s)->toPlainText(), u"One Two"_s);
        preview->close();

        typeEntry(dialog, u"A"_s, web.url(u"/a.html"_s));
        QTRY_VERIFY(!entryDialog(editor));
        const UrlEntry e = editor->entries().first();
        QCOMPARE(e.extensionValues(pw::kIncludeSelectorKey), QStringList{u"article"_s});
        QCOMPARE(e.extensionValues(pw::kExcludeSelectorKey), QStringList{u"//h2"_s});
        // Column 7 sums up the include and exclude rules.
        QCOMPARE(column(editor, 7), QStringList{u"article (leaving out //h2)"_s});
    }

    // The welcome window's "Watch a Page" step: the editor on a new list with the entry
    // dialog open and the keyboard in its first field; once the list is saved under its
    // name, the server is asked to retrieve it.
    void welcomeStepOpensTheEntryDialog()
    {
        Fixture f;
        f.window->showGettingStarted();
        auto *welcome = f.window->findChild<pw::client::GettingStartedDialog *>();
        QVERIFY(welcome);
        // The welcome dialog hides once the step starts. The editor opens on an unnamed list with
        // the entry dialog already showing.
        welcome->findChild<QPushButton *>(u"watchpagebtn"_s)->click();
        QTRY_VERIFY(!welcome->isVisible());
        UrlListEditor *editor = f.window->listEditor();
        QVERIFY(editor);
        QCOMPARE(editor->listName(), QString());
        UrlEntryDialog *dialog = entryDialog(editor);
        QVERIFY(dialog && dialog->isVisible());

        typeEntry(dialog, u"Kettle"_s, u"http://shop.example/kettle.html"_s);
        QTRY_VERIFY(!entryDialog(editor));
        // The driver must be live before saveListAll, which raises the name prompt as a modal
        // dialog.
        NamePromptDriver names({u"Shop"_s});
        QVERIFY(editor->saveListAll());
        QCOMPARE(editor->listName(), u"Shop"_s);
        // Saving under a new name makes the client send RETR with that name; QTRY waits for it to
        // arrive.
        QTRY_VERIFY(f.server.received.contains("RETR Shop"));
    }

    // At the editor's first size the description and the URL keep room, no column runs
    // past the window, and a result cut short is whole in its tool tip.
    void columnsShareTheWidth()
    {
        Fixture f;
        const QString url = u"http://shop.example/kettles/electric/stainless.html"_s;
        QVERIFY(pw::writeUrlList(pw::paths::dataDir(), u"Prices"_s, {pwtest::urlEntry(url, u"Kettle"_s)}));
        const QString result = u"Error \"404: Not Found.\" on "_s + url;
        // Gives the entry a long error result for column 5, whose text is expected to be cut and
        // shown whole in the tool tip.
        QVERIFY(pw::writePageStatus(pw::pageStatusFile(pw::paths::dataDir(), u"Prices"_s),
                                    {{url, QDateTime::currentDateTimeUtc(), result, 1, {}}}));
        UrlListEditor *editor = f.window->openListEditor(u"Prices"_s);
        editor->show();
        QCOMPARE(editor->width(), 910);
        auto *table = editor->findChild<QTreeWidget *>(u"urlviewer"_s);
        QHeaderView *header = table->header();
        // Builds the section widths and the viewport width into the failure message.
        const auto widths = [&]() -> QString {
            QStringList w;
            for (int i = 0; i < header->count(); ++i)
                w.append(QString::number(header->sectionSize(i)));
            return w.join(u" + "_s) + u" in "_s + QString::number(table->viewport()->width());
        };
        // QTRY because the columns are sized after show(), once the layout settles.
        QTRY_VERIFY2(header->sectionSize(1) >= 120 && header->sectionSize(0) >= 120, qPrintable(widths()));
        // The sum of all sections must fit in the viewport: no horizontal overflow.
        QVERIFY2(header->length() <= table->viewport()->width(), qPrintable(widths()));
        QCOMPARE(table->topLevelItem(0)->toolTip(5), result);
    }

    // The Alert Me page: filled from the record, checked at once, tried against the stored
    // copy and the page as it is now, and written back as extension lines.
    void alertRules()
    {
        Fixture f;
        pwtest::ScriptedHttpServer web;
        web.setResponse("/kettle", {200, "OK", {}, "<h1>Kettle</h1><p>In stock, 28,50 &euro;</p>"});
        const QString url = web.url(u"/kettle"_s);
        UrlEntry e = pwtest::urlEntry(url, u"Kettle"_s);
        // The stored list holds text mode, a "disappears" pattern and a number rule of at most 30.
        e.extensionLines = {u"ChangeDetection=Text"_s, u"AlertWhenRemoved=sold out"_s, u"AlertWhenNumber=<= 30"_s};
        QVERIFY(pw::writeUrlList(pw::paths::dataDir(), u"Prices"_s, {e}));
        // The stored copy reads "Sold out" at 35,00; the live page reads "In stock" at 28,50.
        // Trying the rules compares the two.
        QVERIFY(pw::writeFileAtomic(pw::paths::storedCopyFile(pw::paths::dataDir(), u"Prices"_s, url),
                                    "<h1>Kettle</h1><p>Sold out, 35,00 &euro;</p>"));
        UrlListEditor *editor = f.window->openListEditor(u"Prices"_s);
        // Column 8 joins the rules with "or"; "<=" is shown as written.
        QCOMPARE(column(editor, 8), QStringList{u"disappears: sold out or <= 30"_s});

        selectRows(editor, {0});
        editor->editUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        QVERIFY(control<QRadioButton>(dialog, u"alertonly"_s)->isChecked());
        QVERIFY(control<QCheckBox>(dialog, u"alertremovedon"_s)->isChecked());
        QCOMPARE(control<QPlainTextEdit>(dialog, u"alertremoved"_s)->toPlainText(), u"sold out"_s);
        QVERIFY(!control<QCheckBox>(dialog, u"alertaddedon"_s)->isChecked());
        QVERIFY(!control<QPlainTextEdit>(dialog, u"alertadded"_s)->isEnabled());
        // "<=" in the file appears as "at most" in the operator box.
        QCOMPARE(control<QComboBox>(dialog, u"alertnumberop"_s)->currentText(), u"at most"_s);
        QCOMPARE(control<QLineEdit>(dialog, u"alertnumbervalue"_s)->text(), u"30"_s);

        // A pattern that is not valid is named at once and keeps the dialog open.
        auto *status = control<QLabel>(dialog, u"alertstatus"_s);
        control<QCheckBox>(dialog, u"alertaddedon"_s)->setChecked(true);
        control<QPlainTextEdit>(dialog, u"alertadded"_s)->setPlainText(u"back soon\nin (stock"_s);
        // The status names the box ("appears") and the line. Saving turns it into a prompt, keeps
        // the dialog open and shows tab 2, the alert page.
        QCOMPARE(status->text(),
                 u"Line 2 of \"appears\" is not a valid regular expression: missing closing parenthesis"_s);
        dialog->saveEntry();
        QCOMPARE(Prompt::shown().value(0), status->text() + u"."_s);
        QVERIFY(dialog->isVisible());
        QCOMPARE(control<QTabWidget>(dialog, u"pages"_s)->currentIndex(), 2);
        // Unticking the "appears" rule takes its invalid pattern out of the check, and the status
        // clears.
        control<QCheckBox>(dialog, u"alertaddedon"_s)->setChecked(false);
        QCOMPARE(status->text(), QString());

        auto *result = control<QLabel>(dialog, u"tryresult"_s);
        dialog->tryAlertRules();
        // "sold out" matches the stored "Sold out" regardless of case. The price 28,50 is read
        // with a decimal comma as 28.5, which is at most 30, so both rules fire.
        QCOMPARE(result->text(), u"This change would alert: text matching \"sold out\" disappears (\"Sold out\"); "
                                 "the number 28.5 is at most 30."_s);

        control<QCheckBox>(dialog, u"alertremovedon"_s)->setChecked(false);
        control<QComboBox>(dialog, u"alertnumberop"_s)->setCurrentText(u"above"_s);
        // "1.000" is read as 1000, with the dot grouping thousands. 28.5 is not above 1000, and
        // with the removed rule off nothing fires.
        control<QLineEdit>(dialog, u"alertnumbervalue"_s)->setText(u"1.000"_s);
        dialog->tryAlertRules();
        QCOMPARE(result->text(), u"This change would not alert: the number 28.5 is not above 1000. "
                                 "It would be taken in quietly."_s);
        // A value that is not a number is named at once.
        control<QLineEdit>(dialog, u"alertnumbervalue"_s)->setText(u"cheap"_s);
        QCOMPARE(status->text(), u"The number rule is not valid: \"cheap\" is not a number"_s);
        control<QLineEdit>(dialog, u"alertnumbervalue"_s)->setText(u"1.000"_s);

        dialog->saveEntry();
        QTRY_VERIFY(!entryDialog(editor));
        const UrlEntry saved = editor->entries().first();
        // The value is saved as typed, "1.000", with the operator written as ">". The unticked
        // removed rule leaves no line.
        QCOMPARE(saved.extensionValues(pw::kAlertWhenNumberKey), QStringList{u"> 1.000"_s});
        QVERIFY(saved.extensionValues(pw::kAlertWhenRemovedKey).isEmpty());
        QCOMPARE(column(editor, 8), QStringList{u"> 1.000"_s});

        // "On any change" takes every rule out.
        editor->editUrl();
        dialog = entryDialog(editor);
        control<QRadioButton>(dialog, u"alertany"_s)->setChecked(true);
        dialog->saveEntry();
        QTRY_VERIFY(!entryDialog(editor));
        // "Any change" drops every alert line and keeps only the detection mode.
        QCOMPARE(editor->entries().first().extensionLines, QStringList{u"ChangeDetection=Text"_s});
        QCOMPARE(column(editor, 8), QStringList{u"Any change"_s});
    }

    // On a screen too short for the tallest page the dialog keeps to the screen, and that
    // page scrolls, OK and Cancel in sight.
    void entryDialogFitsAShortScreen()
    {
        Fixture f;
        UrlListEditor *editor = f.window->openListEditor({});
        editor->addUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        // The dialog's height should be 9/10 of the screen's available height; for example, 1000
        // pixels of room gives 900.
        const QRect room = dialog->screen()->availableGeometry();
        // The tall pages are taller than this screen: the dialog takes the room it may,
        // not the first page's height.
        QCOMPARE(dialog->height(), room.height() * 9 / 10);
        auto *pages = control<QTabWidget>(dialog, u"pages"_s);
        // Tab 1 sits inside a QScrollArea, so its fields stay reachable when the dialog is cut to
        // the screen.
        pages->setCurrentIndex(1);
        auto *scroller = qobject_cast<QScrollArea *>(pages->currentWidget());
        QVERIFY(scroller);
        // Taller than the room there is: it scrolls, and the last field can be reached.
        if (scroller->widget()->sizeHint().height() > scroller->viewport()->height()) {
            QVERIFY(scroller->verticalScrollBar()->maximum() > 0);
            auto *caseBox = control<QCheckBox>(dialog, u"casesensitive"_s);
            scroller->ensureWidgetVisible(caseBox);
            QVERIFY(
                scroller->viewport()->rect().contains(caseBox->mapTo(scroller->viewport(), caseBox->rect().center())));
        }
        // OK sits inside the dialog, so it stays in sight whatever the page's height.
        QVERIFY(control<QPushButton>(dialog, u"okbtn"_s)->geometry().bottom() < dialog->height());
    }

    // A page written by its scripts: Validate says so and offers the browser; Preview then
    // shows what the scripts wrote, and the entry keeps Fetch=Browser and its WaitFor.
    void renderScriptPages()
    {
        Fixture f;
        pwtest::ScriptedHttpServer web;
        // The body holds only an empty paragraph, which the script fills. Without running scripts
        // the page has no text.
        web.setResponse("/app", {200,
                                 "OK",
                                 {{"Content-Type", "text/html"}},
                                 "<html><body><p id=p></p><script>document.getElementById('p').textContent = "
                                 "'Kettle, price 19.99';</script></body></html>"});
        UrlListEditor *editor = f.window->openListEditor({});
        editor->addUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        auto *render = control<QCheckBox>(dialog, u"renderbrowser"_s);
        auto *waitFor = control<QLineEdit>(dialog, u"waitfor"_s);
        // Rendering starts off, and the wait-for field is enabled only while rendering is on.
        QVERIFY(!render->isChecked() && !waitFor->isEnabled());
        control<QLineEdit>(dialog, u"urltoadd"_s)->setText(web.url(u"/app"_s));

        Prompt::clearShown();
        // Yes to the browser question must tick rendering and enable the wait-for field.
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        dialog->validateUrl();
        QCOMPARE(Prompt::shown(), QStringList{u"URL has been validated, but the page has no text without JavaScript. "
                                              "Render the page with a browser?"_s});
        QVERIFY(render->isChecked() && waitFor->isEnabled());

        waitFor->setText(u"#p"_s);
        dialog->previewWatchedText();
        auto *preview = dialog->findChild<QDialog *>(u"previewdialog"_s);
        QVERIFY(preview);
        // The preview shows the text the script wrote, after waiting for "#p".
        QCOMPARE(control<QPlainTextEdit>(preview, u"previewtext"_s)->toPlainText(), u"Kettle, price 19.99"_s);
        preview->close();

        typeEntry(dialog, u"App"_s, web.url(u"/app"_s));
        QTRY_VERIFY(!entryDialog(editor));
        const UrlEntry e = editor->entries().first();
        QCOMPARE(e.extension(pw::kFetchKey), u"Browser"_s);
        QCOMPARE(e.extension(pw::kWaitForKey), u"#p"_s);
    }

    // Lines the editor does not know go back into the file in order through every change
    // the editor makes; the ETag goes with a reset and with a new URL.
    void extensionLinesSurviveTheEditor()
    {
        Fixture f;
        UrlEntry a = pwtest::urlEntry(u"http://a.example/"_s, u"A"_s);
        // Known lines (ChangeDetection, IgnoreText, ETag) are mixed with unknown ones, to check
        // that order survives.
        a.extensionLines = {u"X-First=1"_s, u"ChangeDetection=Text"_s, u"IgnoreText=\\d+"_s, u"ETag=\"a1\""_s,
                            u"X-Last=2"_s};
        UrlEntry b = pwtest::urlEntry(u"http://b.example/"_s, u"B"_s);
        b.extensionLines = {u"ETag=\"b1\""_s, u"Future=yes"_s};
        UrlEntry c = pwtest::urlEntry(u"http://c.example/"_s, u"C"_s);
        c.extensionLines = {u"ETag=\"c1\""_s, u"Other=z"_s};
        QVERIFY(pw::writeUrlList(pw::paths::dataDir(), u"Prices"_s, {a, b, c}));
        UrlListEditor *editor = f.window->openListEditor(u"Prices"_s);
        QCOMPARE(editor->entries(), (QList<UrlEntry>{a, b, c}));

        // Edit keeping the URL: everything stays, in order.
        selectRows(editor, {0});
        editor->editUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        control<QLineEdit>(dialog, u"description"_s)->setText(u"A again"_s);
        dialog->saveEntry();
        QTRY_VERIFY(!entryDialog(editor));
        // Edit to another URL: the old page's tag goes.
        selectRows(editor, {1});
        editor->editUrl();
        typeEntry(entryDialog(editor), u"B"_s, u"http://b2.example/"_s);
        QTRY_VERIFY(!entryDialog(editor));
        // Reset: the tag goes with the date and size.
        selectRows(editor, {2});
        editor->resetUrl();
        // Sorting by URL puts a, b2 and c in that order, so saved indices 0, 1 and 2 match a, b
        // and c below.
        editor->sortByUrl();
        QVERIFY(editor->saveListAll());

        const QList<UrlEntry> saved =
            pw::readUrlList(pw::paths::urlListFile(pw::paths::dataDir(), u"Prices"_s), pw::ReaderSide::Client).entries;
        QCOMPARE(saved.size(), 3);
        // A description-only edit keeps all five lines in their order, ETag included.
        QCOMPARE(saved[0].extensionLines, a.extensionLines);
        // The edit to a new URL drops the ETag, keeps "Future=yes" and appends the mode the dialog
        // wrote.
        QCOMPARE(saved[1].extensionLines, (QStringList{u"Future=yes"_s, u"ChangeDetection=Classic"_s}));
        // The reset drops the ETag, adds no mode line and keeps the unknown line.
        QCOMPARE(saved[2].extensionLines, QStringList{u"Other=z"_s});
    }

    // What the import wizards and Quick Start append.
    void newEntriesTakeTheDefaultMode()
    {
        pw::Settings settings;
        // The settings' text-mode switch alone decides which ChangeDetection line a new entry
        // gets.
        settings.textChangeDetection = false;
        QCOMPARE(pw::client::newEntry(settings, u"http://a/"_s).extensionLines,
                 QStringList{u"ChangeDetection=Classic"_s});
        settings.textChangeDetection = true;
        QCOMPARE(pw::client::newEntry(settings, u"http://a/"_s).extensionLines, QStringList{u"ChangeDetection=Text"_s});
    }

    void namePrompt_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("saved");
        // Per row: the answers typed in order, the messages expected for the refused ones, and the
        // name finally saved.
        const QString invalid = u" contains invalid characters. Please re-enter."_s;
        // Blanks around the first answer are trimmed without a message.
        QTest::newRow("trimmed at the first prompt")
            << QStringList{u"  Daily.News  "_s} << QStringList{} << u"Daily.News"_s;
        QTest::newRow("apostrophe, comma, hyphen, underscore")
            << QStringList{u"it's,a-b_c"_s} << QStringList{} << u"it's,a-b_c"_s;
        const QString space = u" Not allowed in a name: the space."_s;
        // " News" is refused at the second prompt for its leading blank, unlike the first prompt,
        // which trims.
        QTest::newRow("space refused, blanks at a repeated prompt refused")
            << QStringList{u"My News"_s, u" News"_s, u"News"_s}
            << QStringList{u"My News"_s + invalid + space, u" News"_s + invalid + space} << u"News"_s;
        // The refused characters are named in the order they appear: "/", ":", the space, "?".
        QTest::newRow("characters named")
            << QStringList{u"A/B: C?"_s, u"ABC"_s}
            << QStringList{u"A/B: C?"_s + invalid + u" Not allowed in a name: \"/\", \":\", the space, \"?\"."_s}
            << u"ABC"_s;
        // "FOLDER" matches the existing "Folder" node without regard to case.
        QTest::newRow("empty, existing node in other letters, only dots, data file")
            << QStringList{u"  "_s, u"FOLDER"_s, u".."_s, u"index.ctl"_s, u"Fresh"_s}
            << QStringList{u"You must enter a name in this field."_s,
                           u"A WebBox or folder by that name already exists."_s,
                           u".."_s + invalid + u" A name cannot be only dots."_s,
                           u"index.ctl"_s + invalid + u" The program's own files have that name."_s}
            << u"Fresh"_s;
    }

    void namePrompt()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, messages);
        QFETCH(QString, saved);
        Fixture f;
        // Makes "Folder" current, so the new list's node goes under it, as the index check at the
        // end shows.
        f.window->tree()->setCurrentItem(f.window->tree()->findItems(u"Folder"_s, Qt::MatchRecursive).first());
        UrlListEditor *editor = f.window->openListEditor({});
        editor->appendEntry(pwtest::urlEntry(u"http://a.example/"_s));
        std::deque<std::optional<QString>> queue(answers.begin(), answers.end());
        NamePromptDriver driver(queue);
        // Waits for the server link, so the REFRESHLIST sent on save is received.
        QTRY_VERIFY(f.server.hasClient());
        QVERIFY(editor->saveListAll());
        QCOMPARE(driver.shown, answers.size());
        QCOMPARE(Prompt::shown(), messages);
        // A refused name comes back selected, with the keyboard on it.
        for (qsizetype i = 1; i < answers.size(); ++i) {
            QCOMPARE(driver.selections[i], answers[i - 1]);
            QVERIFY2(driver.focused[i], qPrintable(u"prompt %1"_s.arg(i + 1)));
        }
        QCOMPARE(editor->listName(), saved);
        QCOMPARE(editor->windowTitle(), u"Edit URL List: ["_s + saved + u"]"_s);
        QVERIFY(!editor->isModified());

        // The file reads back the same; the name is known, the server told, the node added.
        const pw::UrlListRead read =
            pw::readUrlList(pw::paths::urlListFile(pw::paths::dataDir(), saved), pw::ReaderSide::Server);
        QCOMPARE(read.entries, editor->entries());
        QVERIFY(f.window->catalog().names().contains(saved));
        QCOMPARE(pw::loadWebBoxesList(*pw::paths::openSettings(), pw::paths::dataDir()).names,
                 (QStringList{u"Prices"_s, saved}));
        // QTRY_COMPARE with exactly one message: the save sends REFRESHLIST and nothing else on
        // the link.
        QTRY_COMPARE(f.server.received, QList<QByteArray>{"REFRESHLIST"});
        // The new node sits two tabs deep under "Folder", before "Prices".
        QCOMPARE(pwtest::readAll(pw::paths::treeIndexFile()),
                 "Pagewarden\r\n\tFolder\r\n\t\t" + saved.toUtf8() + "\r\n\tPrices\r\n");
    }

    void cancelledNameKeepsChanges()
    {
        Fixture f;
        UrlListEditor *editor = f.window->openListEditor({});
        editor->appendEntry(pwtest::urlEntry(u"http://a.example/"_s));
        // Two cancels: one for the save below, one for the prompt the close question leads to.
        NamePromptDriver driver({std::nullopt, std::nullopt});
        // A cancelled name leaves the save false, the editor modified and the name empty.
        QVERIFY(!editor->saveListAll());
        QVERIFY(editor->isModified());
        QVERIFY(editor->listName().isEmpty());

        // Closing asks again; Yes leads to the prompt, whose Cancel keeps the editor open.
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        // Yes raises the name prompt, whose cancel makes close() return false with the editor
        // still shown.
        QVERIFY(!editor->close());
        QCOMPARE(driver.shown, 2);
        QCOMPARE(Prompt::shown(), QStringList{u"Do you wish to save changes to this URL List?"_s});
        QVERIFY(editor->isVisible());
        QVERIFY(!editor->closesAfterSave());
        // No closes without writing.
        Prompt::setNextAnswer(Prompt::Answer::No);
        QVERIFY(editor->close());
        QTRY_VERIFY(!f.window->listEditor());
        QVERIFY(!f.window->editorOpen());
        // Only the fixture's "Prices" folder exists, so nothing was written for the unnamed list.
        QCOMPARE(QDir(pw::paths::dataDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"Prices"_s});
    }

    void closePromptYesSavesAndCloses()
    {
        Fixture f;
        QVERIFY(pw::writeUrlList(pw::paths::dataDir(), u"Prices"_s, {pwtest::urlEntry(u"http://a.example/"_s)}));
        UrlListEditor *editor = f.window->openListEditor(u"Prices"_s);
        editor->appendEntry(pwtest::urlEntry(u"http://b.example/"_s));
        // Cancel to the save question keeps the editor open; Yes saves both entries and closes.
        Prompt::setNextAnswer(Prompt::Answer::Cancel);
        QVERIFY(!editor->close());
        QVERIFY(editor->isVisible());
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        editor->close();
        QTRY_VERIFY(!f.window->listEditor());
        QCOMPARE(pw::readUrlList(pw::paths::urlListFile(pw::paths::dataDir(), u"Prices"_s), pw::ReaderSide::Server)
                     .entries.size(),
                 2);
        // A saved list of the tree gets no second node.
        QCOMPARE(f.window->tree()->findItems(u"Prices"_s, Qt::MatchRecursive).size(), 1);
    }

    void loadSkipsDeadAndShortRecords()
    {
        Fixture f;
        // A record with URL "*" and a record holding only a description and a URL are both skipped
        // on load, and saving writes neither back.
        QByteArray text = pw::formatUrlList(
            u"Prices"_s, {pwtest::urlEntry(u"*"_s, u"Dead"_s), pwtest::urlEntry(u"http://a.example/"_s, u"Live"_s)});
        text += "[ENTRY]\r\nDescription=Short\r\nURL=http://short.example/\r\n";
        // The file is written straight to the list path, bypassing writeUrlList, so the short
        // record reaches the reader.
        f.client.home.writeFile(u"home/webdata/Prices/Prices.lst"_s, text);
        UrlListEditor *editor = f.window->openListEditor(u"Prices"_s);
        QCOMPARE(column(editor, 0), QStringList{u"Live"_s});
        QVERIFY(editor->saveListAll());
        const QByteArray saved = pwtest::readAll(pw::paths::urlListFile(pw::paths::dataDir(), u"Prices"_s));
        QVERIFY(!saved.contains("Dead"));
        QVERIFY(!saved.contains("Short"));
        QVERIFY(saved.contains("Live"));
    }

    // The index names "Prices" but no list file was written: loading must report it and leave the
    // editor empty.
    void missingListFile()
    {
        Fixture f;
        UrlListEditor *editor = f.window->openListEditor(u"Prices"_s);
        QCOMPARE(Prompt::shown(), QStringList{u"There was an error while loading Prices."_s});
        QVERIFY(editor->entries().isEmpty());
    }

    void resetAndDeleteSelectedRows()
    {
        Fixture f;
        const QStringList urls = {u"http://a.example/x?y=1"_s, u"https://b.example/"_s, u"http://c.example/"_s};
        QList<UrlEntry> stored;
        const QString folder = pw::paths::urlListFolder(pw::paths::dataDir(), u"Prices"_s);
        for (const QString &url : urls) {
            UrlEntry e = pwtest::urlEntry(url, url.mid(7, 1));
            e[UrlEntry::LastModified] = u"Sun, 07 Mar 1999 21:05:12 GMT"_s;
            e[UrlEntry::Size] = u"10"_s;
            stored.append(e);
            // Each entry gets a copy file named by urlKey of its URL, so the checks below can see
            // which copies reset and delete remove.
            QVERIFY(
                !f.client.home.writeFile(u"home/webdata/Prices/"_s + pw::urlKey(url) + u".tmp"_s, "copy").isEmpty());
        }
        QVERIFY(pw::writeUrlList(pw::paths::dataDir(), u"Prices"_s, stored));
        UrlListEditor *editor = f.window->openListEditor(u"Prices"_s);

        // With nothing selected, reset refuses with a prompt.
        editor->resetUrl();
        QCOMPARE(Prompt::shown(), QStringList{u"You must first select an entry to reset."_s});
        selectRows(editor, {1});
        // Resetting row 1 sets its date and size to "*" and removes only that entry's copy file.
        editor->resetUrl();
        QCOMPARE(column(editor, 2),
                 (QStringList{stored[0][UrlEntry::LastModified], u"*"_s, stored[2][UrlEntry::LastModified]}));
        QCOMPARE(column(editor, 3), (QStringList{u"10"_s, u"*"_s, u"10"_s}));
        QVERIFY(!QFileInfo::exists(folder + pw::urlKey(urls[1]) + u".tmp"_s));
        QVERIFY(QFileInfo::exists(folder + pw::urlKey(urls[0]) + u".tmp"_s));
        QVERIFY(editor->isModified());

        selectRows(editor, {0, 2});
        Prompt::clearShown();
        Prompt::setNextAnswer(Prompt::Answer::No);
        // No keeps all three entries; Yes deletes rows 0 and 2 along with their copy files.
        editor->deleteUrl();
        QCOMPARE(Prompt::shown(), QStringList{u"Are you sure you want to delete the selected URL(s) ?"_s});
        QCOMPARE(editor->entries().size(), 3);
        Prompt::setNextAnswer(Prompt::Answer::Yes);
        editor->deleteUrl();
        QCOMPARE(column(editor, 1), QStringList{urls[1]});
        QVERIFY(!QFileInfo::exists(folder + pw::urlKey(urls[0]) + u".tmp"_s));
        QVERIFY(!QFileInfo::exists(folder + pw::urlKey(urls[2]) + u".tmp"_s));
    }

    void sorting()
    {
        Fixture f;
        UrlListEditor *editor = f.window->openListEditor({});
        const QList<std::pair<QString, QString>> rows = {
            {u"20"_s, u"http://B/"_s}, {u"3"_s, u"http://a/"_s}, {u"100"_s, u"http://c/"_s}, {u"*"_s, u"http://D/"_s}};
        for (const auto &[size, url] : rows) {
            UrlEntry e = pwtest::urlEntry(url, u"n"_s + size);
            e[UrlEntry::Size] = size;
            editor->appendEntry(e);
        }
        editor->sortBySize();
        // The expected size order is "*", 100, 20, 3.
        QCOMPARE(column(editor, 3), (QStringList{u"*"_s, u"100"_s, u"20"_s, u"3"_s}));
        editor->sortByUrl();
        // URLs sort without regard to case. Plain character order would have put "B" and "D"
        // before "a" and "c".
        QCOMPARE(column(editor, 1), (QStringList{u"http://a/"_s, u"http://B/"_s, u"http://c/"_s, u"http://D/"_s}));
        editor->sortByDescription();
        QCOMPARE(column(editor, 0), (QStringList{u"n*"_s, u"n100"_s, u"n20"_s, u"n3"_s}));
    }

    void validateAndFrames()
    {
        Fixture f;
        pwtest::ScriptedHttpServer web;
        web.setResponse("/page.html", {200, "OK", {}, "<html><body><p>Hello</p></body></html>"});
        web.setResponse("/framed.html", {200,
                                         "OK",
                                         {},
                                         "<html><frameset><frame src=\"left.html\"><frame SRC='right.html'>"
                                         "</frameset><iframe src=\"/ad/box.html\"></iframe>"
                                         "<a href=\"other.html\">x</a></html>"});
        web.setResponse("/gone.html", {404, "Not Found", {}, "no"});
        UrlListEditor *editor = f.window->openListEditor({});
        editor->addUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        QLineEdit *url = control<QLineEdit>(dialog, u"urltoadd"_s);

        // An empty URL field must be refused with a prompt before any fetch.
        dialog->validateUrl();
        QCOMPARE(Prompt::shown().last(), u"You must first enter a URL to validate."_s);
        // Typed without a scheme: "http://" goes in front before the fetch.
        url->setText(web.url(u"/page.html"_s).mid(7));
        dialog->validateUrl();
        QCOMPARE(url->text(), web.url(u"/page.html"_s));
        QCOMPARE(Prompt::shown().last(), u"URL has been validated. You may now save."_s);
        url->setText(web.url(u"/gone.html"_s));
        dialog->validateUrl();
        // The server's status is quoted in the failure message.
        QCOMPARE(Prompt::shown().last(),
                 u"URL could not be validated. Please re-enter and try again: \"404: Not Found.\""_s);
        // After the fetch ends, Validate is enabled again and Abort is not.
        QVERIFY(control<QPushButton>(dialog, u"validatebtn"_s)->isEnabled());
        QVERIFY(!control<QPushButton>(dialog, u"abortbtn"_s)->isEnabled());

        // Frames of a frame set and an inline frame, in order; ordinary links are not frames.
        url->setText(web.url(u"/framed.html"_s));
        dialog->chooseFrame();
        QCOMPARE(Prompt::shown().last(),
                 u"Now retrieving referenced URL(s) for \""_s + web.url(u"/framed.html"_s) + u"\""_s);
        auto *chooser = dialog->findChild<pw::client::FrameChooser *>();
        QVERIFY(chooser && chooser->isVisible());
        QStringList frames;
        for (int i = 0; i < chooser->list()->count(); ++i)
            frames.append(chooser->list()->item(i)->text());
        QCOMPARE(frames,
                 (QStringList{web.url(u"/left.html"_s), web.url(u"/right.html"_s), web.url(u"/ad/box.html"_s)}));
        // The first is selected, as its focus frame says.
        QCOMPARE(chooser->list()->selectedItems(), QList<QListWidgetItem *>{chooser->list()->item(0)});
        // With no selection, choosing must be refused; row 1 then puts right.html into the URL
        // field.
        chooser->list()->clearSelection();
        chooser->chooseSelected();
        QCOMPARE(Prompt::shown().last(), u"You must select a URL before continuing."_s);
        chooser->list()->setCurrentRow(1);
        chooser->chooseSelected();
        QCOMPARE(url->text(), web.url(u"/right.html"_s));

        url->setText(web.url(u"/page.html"_s));
        dialog->chooseFrame();
        QCOMPARE(Prompt::shown().last(), u"No frames were found within the specified URL."_s);
        // The status bar holds no message once frame retrieval ends.
        QCOMPARE(dialog->findChild<QStatusBar *>()->currentMessage(), QString());
        // Validation is advice only: the entry is stored as typed.
        typeEntry(dialog, u"Page"_s, url->text());
        QTRY_COMPARE(editor->entries().size(), 1);
    }

    void abortAStalledValidation()
    {
        Fixture f;
        pwtest::ScriptedHttpServer web;
        // The response stalls, so validation keeps waiting until it is aborted.
        pwtest::ScriptedHttpServer::Response stalled{200, "OK", {}, QByteArray(4000, 'x')};
        stalled.stall = true;
        web.setResponse("/slow.html", stalled);
        UrlListEditor *editor = f.window->openListEditor({});
        editor->addUrl();
        UrlEntryDialog *dialog = entryDialog(editor);
        control<QLineEdit>(dialog, u"urltoadd"_s)->setText(web.url(u"/slow.html"_s));
        QPushButton *abort = control<QPushButton>(dialog, u"abortbtn"_s);
        // Fires while validateUrl is still running, which shows validateUrl keeps the event loop
        // turning. A QVERIFY failure here only leaves the lambda.
        QTimer::singleShot(300, abort, [abort] {
            QVERIFY(abort->isEnabled());
            abort->click();
        });
        dialog->validateUrl();
        // An abort is reported as a failure with "404: Connection aborted.".
        QCOMPARE(Prompt::shown().last(),
                 u"URL could not be validated. Please re-enter and try again: \"404: Connection aborted.\""_s);
        // After the abort, Abort is disabled again and OK is usable.
        QVERIFY(!abort->isEnabled());
        QVERIFY(control<QPushButton>(dialog, u"okbtn"_s)->isEnabled());
    }

    void editCommandNeedsAUrlList()
    {
        Fixture f;
        // Neither no selection nor a folder counts as a URL List: each attempt gives the same
        // message, and no editor opens.
        f.window->tree()->setCurrentItem(nullptr);
        f.window->editSelectedList();
        f.window->tree()->setCurrentItem(f.window->tree()->findItems(u"Folder"_s, Qt::MatchRecursive).first());
        f.window->editSelectedList();
        QCOMPARE(Prompt::shown(), (QStringList{u"You must first select a URL List to edit."_s,
                                               u"You must first select a URL List to edit."_s}));
        QVERIFY(!f.window->listEditor());
    }
};

QTEST_MAIN(TestUrlListEditor)
#include "tst_urllisteditor.moc"
