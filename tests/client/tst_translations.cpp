// The user interface in the system's language: the client started as its program starts
// it, under LANG=de_DE.UTF-8 (German texts) and LANG=C (the English source texts, as
// they have always been). CTest runs this program once for each.
#include "startedclient.h"

#include "client/app/setup/setupdialog.h"
#include "gui/translation.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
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
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
