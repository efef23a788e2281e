// The server's windows and messages in German, started as the program starts them under
// LANG=de_DE.UTF-8; the English texts are what every other server test reads.
#include "support/shownlanguage.h"
#include "support/testhome.h"

#include "gui/translation.h"
#include "server/app/closeprompt.h"
#include "server/app/mainwindow.h"
#include "server/engine/runnotifier.h"
#include "server/engine/servercore.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestServerTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("PAGEWARDEN_INSTALL", QByteArray(PW_PROGRAM_DIR));
        QCOMPARE(pw::gui::installTranslations(u"System"_s), u"de"_s);
    }

    void windowsSpeakGerman()
    {
        pwtest::TestHome home;
        pw::server::ServerCore core;
        core.start(0);
        pw::server::MainWindow window(core);
        pw::server::ClosePrompt prompt(
            true, [] { return false; }, &window);
        QCOMPARE(window.findChild<QLabel *>(u"slot1"_s)->text(), u"Bereit"_s);
        QCOMPARE(window.findChild<QLabel *>(u"statusPanel0"_s)->text(), u"Pagewarden ist bereit."_s);
        const QStringList left = pwtest::englishTexts(QApplication::allWidgets());
        if (!left.isEmpty())
            qWarning().noquote() << u"English left:\n"_s + left.join(u'\n');
        QVERIFY(left.isEmpty());
    }

    // The notice at the end of a run, on the desktop and to the services.
    void notices()
    {
        const QList<pw::server::ListNews> lists{{u"News"_s, 2, {}}, {u"Preise"_s, 1, {}}};
        QCOMPARE(pw::server::RunNotifier::summary(3, lists), u"3 neue oder geänderte Seiten in News, Preise"_s);
        QCOMPARE(pw::server::RunNotifier::summary(1, {}), u"1 neue oder geänderte Seite"_s);
        QCOMPARE(pw::server::RunNotifier::newsBody(lists.first(1)),
                 u"Klicken Sie, um die WebBox von News zu öffnen."_s);
    }
};

QTEST_MAIN(TestServerTranslations)
#include "tst_servertranslations.moc"
