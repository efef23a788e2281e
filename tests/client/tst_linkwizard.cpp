// The Link Wizard on the URL List editor against a scripted web server on loopback.
#include "support/httpserver.h"

#include "startedclient.h"

#include "client/app/editor/urllisteditor.h"
#include "client/app/wizards/linkwizard.h"
#include "client/core/newentry.h"
#include "gui/prompt.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::client::LinkWizard;
using pw::gui::Prompt;

namespace {

// Wraps an HTML body in a response whose only header is Content-Type text/html; the status and
// every other field keep the Response defaults.
pwtest::ScriptedHttpServer::Response page(const QByteArray &body)
{
    pwtest::ScriptedHttpServer::Response r;
    r.headers = {{"Content-Type", "text/html"}};
    r.body = body;
    return r;
}

// The start page links /a.html twice and b.html relatively, so the first test can check that the
// wizard lists /a.html once and resolves b.html against the page's address; /a.html in turn links
// only /deep.html, which the drill-down checks.
struct Fixture : pwtest::StartedClient
{
    Fixture()
    {
        web.setResponse("/start.html", page("<html><body><a href=\"/a.html\">A</a> <a href=\"b.html\">B</a>\n"
                                            "<a href=\"/a.html\">A again</a></body></html>\n"));
        web.setResponse("/a.html", page("<html><body><a href=\"/deep.html\">Deep</a></body></html>\n"));
        start();
        editor = window->openListEditor({});
        editor->openLinkWizard();
        // The wizard and its two widgets are found by type and object name once, after
        // openLinkWizard, and the tests use these cached pointers.
        wizard = editor->findChild<LinkWizard *>();
        list = wizard->findChild<QListWidget *>(u"displayurls"_s);
        url = wizard->findChild<QLineEdit *>(u"urltoget"_s);
    }
    // Clears the modified flag before closing, so links the tests appended or the changed mark the
    // wizard set are not left as unsaved work when the editor closes.
    ~Fixture()
    {
        if (pw::client::UrlListEditor *e = window->listEditor()) {
            e->setModified(false);
            e->close();
        }
    }
    // Reads the wizard's list rows top to bottom, so comparisons also check the order in which
    // links were found.
    QStringList links() const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }

    pwtest::ScriptedHttpServer web;
    pw::client::UrlListEditor *editor = nullptr;
    // A QPointer, because a test waits for the wizard to close: once the object is deleted this
    // reads null.
    QPointer<LinkWizard> wizard;
    QListWidget *list = nullptr;
    QLineEdit *url = nullptr;
};

} // namespace

class TestLinkWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void getDrillDownAndFirst()
    {
        Fixture f;
        QVERIFY(f.wizard && f.wizard->isVisible());
        QCOMPARE(f.wizard->windowTitle(), u"Link Wizard"_s);
        QCOMPARE(f.wizard->findChild<QLineEdit *>(u"password"_s)->echoMode(), QLineEdit::Password);

        // With the URL field empty, nothing is fetched and a single prompt is shown; the stored
        // first URL is still empty, so the next call prompts too.
        f.wizard->fetchTypedUrl();
        QCOMPARE(Prompt::shown(), QStringList{u"You must first enter a URL in the URL field."_s});
        f.wizard->fetchFirstUrl();
        QCOMPARE(Prompt::shown().last(),
                 u"No previous URL is stored in memory. Please enter a URL and click the GET button."_s);
        Prompt::clearShown();

        // Typed without "http://": fetched with it, the field keeps what was typed.
        const QString typed = f.web.url(u"/start.html"_s).mid(7);
        f.url->setText(typed);
        f.wizard->fetchTypedUrl();
        // Three anchors give two rows: the repeated /a.html is listed once, and the relative
        // b.html becomes an absolute /b.html.
        QCOMPARE(f.links(), (QStringList{f.web.url(u"/a.html"_s), f.web.url(u"/b.html"_s)}));
        QCOMPARE(f.url->text(), typed);
        QCOMPARE(f.wizard->firstUrl(), typed);

        f.wizard->drillDown();
        QCOMPARE(Prompt::shown(), QStringList{u"You must first select a URL to drill down."_s});
        f.list->setCurrentRow(0);
        // Drilling down loads the selected row into the URL field and replaces the list with that
        // page's links, but leaves the stored first URL as typed.
        f.wizard->drillDown();
        QCOMPARE(f.url->text(), f.web.url(u"/a.html"_s));
        QCOMPARE(f.links(), QStringList{f.web.url(u"/deep.html"_s)});
        QCOMPARE(f.wizard->firstUrl(), typed);

        // Going back refetches the stored first address, so the server sees a second request for
        // start.html and the list holds its two links again.
        f.wizard->fetchFirstUrl();
        QCOMPARE(f.url->text(), typed);
        QCOMPARE(f.web.requestCount("/start.html"), 2);
        QCOMPARE(f.links().size(), 2);
    }

    // A fetch that fails with the server's 404 still becomes the first URL; the empty list then
    // gives separate prompts for Select All and for OK.
    void failedFetchIsRememberedToo()
    {
        Fixture f;
        f.url->setText(f.web.url(u"/missing.html"_s));
        f.wizard->fetchTypedUrl();
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY(Prompt::shown().first().startsWith(u"Transfer was not completed. \"404"_s));
        QCOMPARE(f.list->count(), 0);
        QCOMPARE(f.wizard->firstUrl(), f.web.url(u"/missing.html"_s));
        f.wizard->selectAllLinks();
        QCOMPARE(Prompt::shown().last(), u"There are no items to select."_s);
        f.wizard->addLinksToList();
        QCOMPARE(Prompt::shown().last(), u"No URLs have been selected to save."_s);
    }

    // OK with nothing ticked adds no entry, yet it closes the wizard and marks the editor
    // modified.
    void okWithNoneTickedClosesAndMarksChanged()
    {
        Fixture f;
        f.url->setText(f.web.url(u"/start.html"_s));
        f.wizard->fetchTypedUrl();
        QCOMPARE(f.list->count(), 2);
        QVERIFY(!f.editor->isModified());
        f.wizard->addLinksToList();
        // Spins the event loop until the QPointer reads null, that is until the wizard object has
        // been deleted.
        QTRY_VERIFY(!f.wizard);
        QVERIFY(f.editor->isModified());
        QVERIFY(f.editor->entries().isEmpty());
    }

    // The known entry is stored in upper case, so the question for b.html shows that duplicates
    // are matched without regard to case. Answering No leaves the wizard open with /a.html already
    // appended after it and b.html left out, using the defaults checked below.
    void okAppendsAndAsksForDuplicates()
    {
        Fixture f;
        f.editor->appendEntry(pw::client::newEntry({}, f.web.url(u"/B.HTML"_s).toUpper(), u"Known"_s));
        f.editor->setModified(false);
        f.url->setText(f.web.url(u"/start.html"_s));
        f.wizard->fetchTypedUrl();
        f.wizard->selectAllLinks();
        Prompt::setNextAnswer(Prompt::Answer::No);
        f.wizard->addLinksToList();
        QCOMPARE(Prompt::shown(), QStringList{u"URL \""_s + f.web.url(u"/b.html"_s)
                                              + u"\" which you are attempting to add already exists in the current "
                                                "URL List. Ignore and continue?"_s});
        QVERIFY(f.wizard);
        QCOMPARE(f.editor->entries().size(), 2);
        const pw::UrlEntry added = f.editor->entries().at(1);
        QCOMPARE(added[pw::UrlEntry::Description], u"No Description"_s);
        QCOMPARE(added[pw::UrlEntry::Url], f.web.url(u"/a.html"_s));
        QCOMPARE(added[pw::UrlEntry::HighlightColor], u"clYellow"_s);
    }

    void fetchAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fetched");
        QTest::newRow("no scheme") << u"example.org/x"_s << u"http://example.org/x"_s;
        QTest::newRow("http") << u"HTTP://example.org/"_s << u"HTTP://example.org/"_s;
        // Not "http://https://...": a secure address stays secure.
        QTest::newRow("https") << u"https://example.org/"_s << u"https://example.org/"_s;
    }
    void fetchAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fetched);
        QCOMPARE(pw::client::linkWizardAddress(typed), fetched);
    }
};

QTEST_MAIN(TestLinkWizard)
#include "tst_linkwizard.moc"
