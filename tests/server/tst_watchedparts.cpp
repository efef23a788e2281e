// Watching a part of a page, through real runs against a scripted HTTP server.
#include "enginefixture.h"

#include "server/engine/highlight/highlightmarkup.h"
#include "server/engine/highlight/highlightpage.h"
#include "store/pagestatus.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using Response = pwtest::ScriptedHttpServer::Response;

namespace {

// Builds a watched entry with highlighting on and text-based change detection. Include and exclude
// hold the selectors. As leftOutPartsAreQuiet shows, an empty include with some excludes watches
// the whole page minus the left-out parts.
pw::UrlEntry entry(const QString &url, const QStringList &include, const QStringList &exclude = {})
{
    pw::UrlEntry e = pwtest::urlEntry(url);
    e[pw::UrlEntry::Highlighting] = u"TRUE"_s;
    e.setExtension(pw::kChangeDetectionKey, pw::kDetectByText);
    e.setExtensionValues(pw::kIncludeSelectorKey, include);
    e.setExtensionValues(pw::kExcludeSelectorKey, exclude);
    return e;
}

struct Fixture : pwtest::EngineFixture
{
    // The HTTP handler reads this at each request, so a test changes the page between runs just by
    // editing it.
    QByteArray body;
    QString url;

    explicit Fixture(const QByteArray &firstBody)
        : body(firstBody)
    {
        // reportUnchanged gives unchanged pages a report line too, which retrieved() needs in
        // order to return " (No Change - Text)".
        settings.reportsEnabled = true;
        settings.reportUnchanged = true;
        settings.reportLists = {u"All WebBoxes"_s};
        applySettings();
        engine->setHighlighter(&pw::server::highlightPage);
        // The handler captures this and copies body at request time, so each run serves the page
        // as it stands then.
        http.setHandler([this](const pwtest::ScriptedHttpServer::Request &) {
            Response r;
            r.body = body;
            return r;
        });
        url = http.url(u"/p"_s);
    }
    // The report line of the list's only URL, without the URL.
    QString retrieved()
    {
        if (!retrieve(u"News"_s))
            return u"no run"_s;
        const QString line = reportLines(u"News"_s).value(0);
        // A line such as the url followed by " (New)" yields " (New)"; a line that starts with
        // another URL gives an empty string.
        return line.startsWith(url) ? line.mid(url.size()) : QString();
    }
    // Looks the page up by url in the News list's status file; value() gives a default-built
    // PageStatus when the URL has no entry.
    pw::PageStatus status() const { return pw::readPageStatus(pw::pageStatusFile(dataDir(), u"News"_s)).value(url); }
};

// The page has three parts, nav, article and footer; only article holds the paragraphs the
// selectors below aim at.
const QByteArray kPage = "<html><body><nav><ul><li>Home<li>Sale ends today</ul></nav>\r\n"
                         "<article><h1>Review</h1><p>Good</p><p>Price 2.45</p></article>\r\n"
                         "<footer>Visitors: 100</footer></body></html>";

} // namespace

class TestWatchedParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Outside the watched part nothing counts; inside, the change is judged and framed,
    // and nothing outside it is framed with it.
    void onlyTheWatchedPartCounts()
    {
        Fixture f(kPage);
        f.makeList(u"News"_s, {entry(f.url, {u"article"_s})});
        QCOMPARE(f.retrieved(), u" (New)"_s);

        // Only nav and footer change here, both outside article, so the run is quiet and no second
        // copy is stored.
        f.body.replace("Sale ends today", "Sale ends tomorrow").replace("100", "101");
        QCOMPARE(f.retrieved(), u" (No Change - Text)"_s);
        QCOMPARE(f.webBox(u"News"_s).size(), 1);

        // This time the article's price changes too, alongside nav and footer.
        f.body.replace("Sale ends tomorrow", "New sale").replace("2.45", "2.95").replace("101", "102");
        QCOMPARE(f.retrieved(), u" (Changed - Text)"_s);
        QCOMPARE(f.webBox(u"News"_s).size(), 2);
        const QByteArray marked = pwtest::readAll(f.webBox(u"News"_s).value(1).fileLocation);
        const QByteArray frame = pw::server::frameStart("#FFFF00");
        // There is exactly one frame: the article change is framed, while the new nav and footer
        // texts appear unframed.
        QCOMPARE(marked.count(frame), 1);
        QVERIFY2(marked.contains("<li>New sale</ul>"), marked.constData());
        QVERIFY2(marked.contains("Visitors: 102"), marked.constData());
        // The old price is struck through and greyed, and the new price follows it.
        QVERIFY2(marked.contains("<s><font color=\"#666666\">Price 2.45</font></s> Price 2.95"), marked.constData());
    }

    // Parts left out are not watched, wherever they are.
    void leftOutPartsAreQuiet()
    {
        Fixture f(kPage);
        // The two exclusions are spelled differently, a bare name and one starting with //, and
        // both leave their part out.
        f.makeList(u"News"_s, {entry(f.url, {}, {u"nav"_s, u"//footer"_s})});
        QCOMPARE(f.retrieved(), u" (New)"_s);
        f.body.replace("Sale ends today", "Sale ends tomorrow").replace("100", "101");
        QCOMPARE(f.retrieved(), u" (No Change - Text)"_s);
        // Good sits in the article, which is not excluded, so this change counts.
        f.body.replace("Good", "Bad");
        QCOMPARE(f.retrieved(), u" (Changed - Text)"_s);
    }

    // A part that is gone is an error, never a change; when it comes back as it was, the
    // page is quiet, as the stored copy was kept.
    void missingPartIsAnErrorUntilItComesBack()
    {
        Fixture f(kPage);
        // Matches the price paragraph, the article's last child.
        f.makeList(u"News"_s, {entry(f.url, {u"article p:last-child"_s})});
        QCOMPARE(f.retrieved(), u" (New)"_s);

        const QByteArray before = f.body;
        // The article's last child is now a div, so the selector matches nothing.
        f.body.replace("<p>Price 2.45</p>", "<div>Sold out</div>");
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.engine->counters().errors, 1);
        QCOMPARE(f.engine->counters().modified, 0);
        QCOMPARE(f.logMessages(), QStringList{u"News Selector matched nothing: article p:last-child"_s});
        QCOMPARE(f.status().result, u"Selector matched nothing: article p:last-child"_s);
        QCOMPARE(f.status().failuresInRow, 1);
        // The failed run stores no copy, so the first copy stays as the base for the next
        // comparison.
        QCOMPARE(f.webBox(u"News"_s).size(), 1);

        f.body = before;
        // Home is outside the watched part, so against the kept copy the run is quiet and the
        // failure streak resets to 0.
        f.body.replace("Home", "Start");
        QCOMPARE(f.retrieved(), u" (No Change - Text)"_s);
        QCOMPARE(f.status().failuresInRow, 0);
        QCOMPARE(f.webBox(u"News"_s).size(), 1);
    }

    // A selector that cannot be used fails the page at every run, the first included.
    void invalidSelectorFailsEveryRun()
    {
        Fixture f(kPage);
        f.makeList(u"News"_s, {entry(f.url, {u"article >"_s})});
        // The selector is nine characters long and ends with >, so character 10 is just past its
        // end, where another selector was expected.
        const QString message = u"News Selector is not valid: article > (a selector is missing at character 10)"_s;
        for (int run = 1; run <= 2; ++run) {
            QVERIFY(f.retrieve(u"News"_s));
            // errors stays at 1 on the second run, so it counts this run alone, while log messages
            // and failuresInRow build up.
            QCOMPARE(f.engine->counters().errors, 1);
            QCOMPARE(f.logMessages().count(message), run);
            QCOMPARE(f.status().failuresInRow, run);
        }
        // No copy is ever stored for an unusable selector.
        QVERIFY(f.webBox(u"News"_s).isEmpty());
    }
};

QTEST_MAIN(TestWatchedParts)
#include "tst_watchedparts.moc"
