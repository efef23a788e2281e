// The user interface in the system's language: the client started as its program starts
// it, under LANG=de_DE.UTF-8 (German texts) and LANG=C (the English source texts, as
// they have always been). CTest runs this program once for each.
#include "startedclient.h"
#include "support/shownlanguage.h"

#include "client/app/editor/urlentrydialog.h"
#include "client/app/editor/urllisteditor.h"
#include "client/app/setup/setupdialog.h"
#include "client/app/webbox/pageviewer.h"
#include "client/app/webbox/webboxwindow.h"
#include "client/app/webbox/webboxwindows.h"
#include "gui/prompt.h"
#include "gui/translation.h"
#include "page/alertrules.h"
#include "store/paths.h"
#include "store/webbox.h"
#include "support/testhome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

bool german()
{
    return qEnvironmentVariable("LANG").startsWith(u"de"_s);
}

QStringList menuTitles(const QMainWindow &window)
{
    QStringList titles;
    for (const QAction *menu : window.menuBar()->actions())
        titles.append(menu->text());
    return titles;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // As the program does, before any window; the built translations lie beside the
        // programs.
        qputenv("PAGEWARDEN_INSTALL", QByteArray(PW_PROGRAM_DIR));
        QCOMPARE(pw::gui::installTranslations(u"System"_s), german() ? u"de"_s : u"en"_s);
    }

    void menusAndToolbar()
    {
        pwtest::StartedClient f;
        f.start();
        if (german()) {
            QCOMPARE(menuTitles(*f.window), (QStringList{u"&Aktionen"_s, u"WebBo&xen"_s, u"Aktive Web&Box"_s,
                                                         u"Web&seite"_s, u"&Fenster"_s, u"&Hilfe"_s}));
            QCOMPARE(f.window->findChild<QAction *>(u"setupitem"_s)->text(), u"&Einrichtung..."_s);
        } else {
            QCOMPARE(menuTitles(*f.window), (QStringList{u"&Actions"_s, u"WebBo&xes"_s, u"Active Web&Box"_s,
                                                         u"Web &Page"_s, u"&Window"_s, u"&Help"_s}));
            QCOMPARE(f.window->findChild<QAction *>(u"setupitem"_s)->text(), u"&Setup..."_s);
        }
        // Commands work whatever their texts say.
        f.window->findChild<QAction *>(u"setupitem"_s)->trigger();
        QTRY_VERIFY(f.window->setupDialog()->isVisible());
        auto *language = f.window->setupDialog()->findChild<QComboBox *>(u"language"_s);
        QCOMPARE(language->currentData().toString(), u"System"_s);
        QCOMPARE(language->itemText(0), german() ? u"Systemsprache"_s : u"System"_s);
        // The names of the languages are their own.
        QCOMPARE(language->itemText(2), u"Deutsch"_s);
        // Qt's own texts come from Qt's translation.
        auto *buttons = f.window->setupDialog()->findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        const QAbstractButton *cancel = buttons->button(QDialogButtonBox::Cancel);
        QVERIFY(cancel);
        QCOMPARE(cancel->text().remove(u'&'), german() ? u"Abbrechen"_s : u"Cancel"_s);
    }

    void dialogAndMessage()
    {
        pwtest::StartedClient f;
        f.start();
        pw::client::UrlListEditor *editor = f.window->openListEditor({});
        QVERIFY(editor);
        editor->addUrl();
        auto *dialog = editor->findChild<pw::client::UrlEntryDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), german() ? u"URL hinzufügen/bearbeiten"_s : u"Add/Edit URL"_s);
        // A message the program shows, here for an entry without a description.
        pw::gui::Prompt::clearShown();
        dialog->findChild<QPushButton *>(u"okbtn"_s)->click();
        QVERIFY(!pw::gui::Prompt::shown().isEmpty());
        QCOMPARE(pw::gui::Prompt::shown().constLast(),
                 german() ? u"Bitte geben Sie eine URL und eine Beschreibung ein."_s
                          : u"You must enter a URL and a description before continuing."_s);
        dialog->findChild<QPushButton *>(u"cancelbtn"_s)->click();
        editor->setModified(false);
        editor->close();
    }

    // Why a change would alert, as the entry dialog's "Try" tells it; the words the log
    // keeps stay English.
    void alertWords()
    {
        const pw::page::AlertRules rules = pw::page::AlertRules::compile({u"sold out"_s}, {}, {}, u"< 30"_s);
        const auto translated = [](const char *english) {
            return QCoreApplication::translate("pw::page::AlertRules", english);
        };
        const QStringList english{u"text matching \"sold out\" appears (\"sold out\")"_s,
                                  u"the number 25 is below 30"_s};
        QCOMPARE(rules.decide(u"Price 35"_s, u"Price 25, sold out"_s, translated).held,
                 german() ? QStringList(
                     {u"Text, der auf „sold out“ passt, erscheint („sold out“)"_s, u"die Zahl 25 liegt unter 30"_s})
                          : english);
        QCOMPARE(rules.decide(u"Price 35"_s, u"Price 25, sold out"_s).held, english);
    }

    // A page's window has a caption in the user's language, and its line in the list of
    // open windows stays English, as the next start reads it.
    void windowListStaysEnglish()
    {
        pwtest::StartedClient f;
        f.client.addLists({u"News"_s});
        f.client.writeIndex("Pagewarden\r\n\tNews\r\n");
        const pw::WebBoxEntry record{u"A"_s,
                                     u"http://a.example/"_s,
                                     u"*"_s,
                                     u"11"_s,
                                     f.client.home.writeFile(u"home/webdata/News/p1.htm"_s, "<p>page</p>"),
                                     u"3/7/1999 9:05:12 PM"_s,
                                     false};
        QVERIFY(pw::writeLocked(pw::paths::webBoxFile(pw::paths::dataDir(), u"News"_s),
                                pw::webBoxHeader(u"News"_s) + pw::formatWebBoxRecord(record)));
        f.start();
        f.window->show();
        pw::client::WebBoxWindow *box = f.window->webBoxes().window(f.window->showWebBox(u"News"_s));
        QVERIFY(box);
        pw::client::PageViewer *viewer = box->openInViewer(0);
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), german() ? u"Grafikfrei (News) [A ... 3/7/1999 9:05:12 PM]"_s
                                                 : u"Graphic-Free (News) [A ... 3/7/1999 9:05:12 PM]"_s);
        f.window->recordOpenWindows();
        QFile list(pw::paths::windowListFile());
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("WebBox [News]\r\nGraphic-Free (News) [A ... 3/7/1999 9:05:12 PM]\r\n"));
    }

    // Each window the client makes, shown or not yet, with the editor and its entry dialog
    // open: no English text is left in the German interface.
    void noEnglishLeft()
    {
        if (!german())
            QSKIP("the English texts are the source texts");
        pwtest::StartedClient f;
        f.start();
        pw::client::UrlListEditor *editor = f.window->openListEditor({});
        editor->addUrl();
        const QStringList left = pwtest::englishTexts(QApplication::allWidgets());
        if (!left.isEmpty())
            qWarning().noquote() << u"English left:\n"_s + left.join(u'\n');
        QVERIFY(left.isEmpty());
        editor->setModified(false);
        editor->close();
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
