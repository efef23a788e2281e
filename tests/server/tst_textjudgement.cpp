// Judging a page by its text, ETags, and the list lines that carry both.
#include "enginefixture.h"
#include "textchangesreference.h"

#include "server/engine/highlight/highlightchanges.h"
#include "server/engine/highlight/highlightjoin.h"
#include "server/engine/highlight/highlightmarkup.h"
#include "server/engine/highlight/highlightpage.h"
#include "server/engine/judge/comparisontext.h"
#include "server/engine/listfiles.h"
#include "store/fileio.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::server::Counters;
using Response = pwtest::ScriptedHttpServer::Response;

Q_DECLARE_METATYPE(Response)

namespace {

// How a removed text is shown.
const QString kStruck = u"<s><font color=\"#666666\">%1</font></s>"_s;

Response page(const QByteArray &body, const QByteArray &lastModified = {}, const QByteArray &etag = {})
{
    Response r;
    r.body = body;
    if (!lastModified.isEmpty())
        r.headers.append({"Last-Modified", lastModified});
    if (!etag.isEmpty())
        r.headers.append({"ETag", etag});
    return r;
}

pw::UrlEntry entry(const QString &url, bool textMode, const QStringList &ignore = {}, bool highlighting = false)
{
    pw::UrlEntry e = pwtest::urlEntry(url);
    e[pw::UrlEntry::Highlighting] = highlighting ? u"TRUE"_s : u"FALSE"_s;
    e.setExtension(pw::kChangeDetectionKey, textMode ? pw::kDetectByText : pw::kDetectClassic);
    e.setExtensionValues(pw::kIgnoreTextKey, ignore);
    return e;
}

struct Fixture : pwtest::EngineFixture
{
    Fixture()
    {
        settings.reportsEnabled = true;
        settings.reportUnchanged = true;
        settings.reportLists = {u"All WebBoxes"_s};
        applySettings();
        engine->setHighlighter(&pw::server::highlightPage);
    }
    // The report line of the list's only URL, without the URL.
    QString reportSuffix(const QString &url) const
    {
        const QString line = reportLines(u"News"_s).value(0);
        return line.startsWith(url) ? line.mid(url.size()) : line;
    }
};

} // namespace

class TestTextJudgement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comparisonText_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("ignore");
        QTest::addColumn<QString>("text");

        QTest::newRow("tags, scripts, styles, comments")
            << u"<html><head><title>T</title><style>p{}</style></head><body><script type=x>if (a<b) x='</p>';</script>"
               "<!-- c <p> --><p class=\"a>b\">One<br/>two</p></body></html>"_s
            << QStringList() << u"T One two"_s;
        QTest::newRow("inline tags join, block tags separate")
            << u"<td>a</td><td>b</td><b>c</b>d<span>e</span>"_s << QStringList() << u"a b cde"_s;
        QTest::newRow("references") << u"&lt;b&gt; &amp;amp; &#65;&#x42;&eacute;&nbsp;&euro;&#128512;"_s
                                    << QStringList() << u"<b> &amp; AB\u00e9 \u20ac\U0001F600"_s;
        QTest::newRow("references that are none")
            << u"AT&T &bogus; &#; &#x; &#12 &amp"_s << QStringList() << u"AT&T &bogus; &#; &#x; &#12 &amp"_s;
        QTest::newRow("bad code points") << u"a&#0;b&#xD800;c&#99999999999;d"_s << QStringList()
                                         << u"a\uFFFDb\uFFFDc\uFFFDd"_s;
        QTest::newRow("a lone < is text") << u"1 < 2 and 3 <4"_s << QStringList() << u"1 < 2 and 3 <4"_s;
        QTest::newRow("unclosed script hides the rest") << u"a<script>b c"_s << QStringList() << u"a"_s;
        QTest::newRow("white space") << u"  a \t\r\n b\u00a0\u00a0c  "_s << QStringList() << u"a b c"_s;
        QTest::newRow("ignored, white space collapsed again")
            << u"<p>Updated 10:01 today</p><p>Visitors: 12</p>"_s << QStringList{u"\\d+:\\d+"_s, u"Visitors: \\d+"_s}
            << u"Updated today"_s;
        // Only ASCII white space and the no-break space are white space, in text and bytes.
        QTest::newRow("beyond ASCII") << u"<p>Gr\u00fc\u00dfe,\u3000\u4e16\u754c</p><p>\u20ac&#x1F600;5 \u00a0 x</p>"_s
                                      << QStringList{u"\u4e16+"_s}
                                      << u"Gr\u00fc\u00dfe,\u3000\u754c \u20ac\U0001F6005 x"_s;
        QTest::newRow("a pattern that matches nothing") << u"abc"_s << QStringList{u"x*"_s} << u"abc"_s;
    }
    void comparisonText()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, ignore);
        QFETCH(QString, text);
        const pw::server::IgnoreRules rules = pw::server::IgnoreRules::from(ignore);
        QCOMPARE(pw::server::comparisonText(page, rules), text);
        // Straight from the UTF-8 bytes, as pages are judged.
        QCOMPARE(pw::server::comparisonText(QByteArrayView(page.toUtf8()), rules), text);
    }

    // A first and a second retrieval of one page; the second one's judgement, through a
    // run: the entry's mode and patterns reach the judgement, and its verdict the counters,
    // the WebBox and the stored copy. The judgement itself is tested case by case in
    // tst_pagejudgement.
    void judgement_data()
    {
        QTest::addColumn<bool>("textMode");
        QTest::addColumn<QStringList>("ignore");
        QTest::addColumn<Response>("first");
        QTest::addColumn<Response>("second");
        QTest::addColumn<QString>("report");

        const QByteArray price = "<html><body><p>Apples 2.45 per kilo</p></body></html>";
        QByteArray dearer = price;
        dearer.replace("2.45", "2.95");
        for (const bool text : {true, false}) {
            const QString mode = text ? u"text: "_s : u"classic: "_s;
            auto row = [&](const QString &name) -> QTestData & {
                return QTest::newRow(qPrintable(mode + name)) << text;
            };
            row(u"same-size change without a date"_s) << QStringList() << page(price) << page(dearer)
                                                      << (text ? u" (Changed - Text)"_s : u" (No Change - Size)"_s);
            row(u"same text, new date every time"_s)
                << QStringList() << page(price, "Mon, 01 Jun 2026 10:00:00 GMT")
                << page(price, "Tue, 02 Jun 2026 10:00:00 GMT")
                << (text ? u" (No Change - Text)"_s : u" (Changed - Last Modified)"_s);
        }
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name) << true; };
        const QStringList time{u"\\d{1,2}:\\d{2}"_s};
        row("text: ignored time stamp alone") << time << page("<p>Updated 10:01</p><p>Story</p>")
                                              << page("<p>Updated 10:02</p><p>Story</p>") << u" (No Change - Text)"_s;
        row("text: a bad pattern takes no part")
            << QStringList{u"([unclosed"_s, u"\\d+"_s} << page("<p>Visitors 100</p>") << page("<p>Visitors 101</p>")
            << u" (No Change - Text)"_s;
    }
    void judgement()
    {
        QFETCH(bool, textMode);
        QFETCH(QStringList, ignore);
        QFETCH(Response, first);
        QFETCH(Response, second);
        QFETCH(QString, report);

        // Text mode keeps its stored copy whether or not the changes are marked.
        for (const bool highlighting : {false, true}) {
            if (!textMode && highlighting)
                continue;
            Fixture f;
            f.http.setResponse("/p", first);
            const QString url = f.http.url(u"/p"_s);
            f.makeList(u"News"_s, {entry(url, textMode, ignore, highlighting)});
            QVERIFY(f.retrieve(u"News"_s));
            QCOMPARE(f.reportSuffix(url), u" (New)"_s);
            QCOMPARE(f.webBox(u"News"_s).size(), 1);

            f.http.setResponse("/p", second);
            QVERIFY(f.retrieve(u"News"_s));
            QCOMPARE(f.reportSuffix(url), report);
            const bool changed = report.startsWith(u" (Changed"_s);
            QCOMPARE(f.webBox(u"News"_s).size(), changed ? 2 : 1);
            const Counters c = f.engine->counters();
            QCOMPARE(c.modified, changed ? 1 : 0);
            QCOMPARE(c.unchanged, changed ? 0 : 1);
            QCOMPARE(c.errors, 0);
            const QString folder = pw::paths::urlListFolder(f.dataDir(), u"News"_s);
            if (textMode) {
                // An unchanged page leaves the stored copy as the last accepted page.
                const QByteArray stored = pwtest::readAll(folder + pw::urlKey(url) + u".tmp"_s);
                const QString storedText = pw::server::visibleText(QString::fromUtf8(stored));
                const QString expected = pw::server::visibleText(QString::fromUtf8((changed ? second : first).body));
                QCOMPARE(storedText, expected);
            }
        }
    }

    // An empty stored copy is no page to compare with: replaced by the new one, not marked
    // against (which would log a corruption and keep it empty, so the page would be new
    // at every retrieval).
    void emptyStoredCopyIsReplaced()
    {
        Fixture f;
        f.http.setResponse("/p", page("<p>Same</p>"));
        const QString url = f.http.url(u"/p"_s);
        f.makeList(u"News"_s, {entry(url, true, {}, true)});
        const QString folder = pw::paths::urlListFolder(f.dataDir(), u"News"_s);
        QVERIFY(pw::writeFileAtomic(folder + pw::urlKey(url) + u".tmp"_s, QByteArray()));
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.reportSuffix(url), u" (New)"_s);
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.reportSuffix(url), u" (No Change - Text)"_s);
        QCOMPARE(f.logMessages(), QStringList());
    }

    // A time stamp that is ignored is not framed either; the changed story is.
    void framesAgreeWithTheJudgement()
    {
        Fixture f;
        QByteArray body = "<html><body><p>Updated 10:01</p>\r\n<p>Old story</p>\r\n<p>Footer</p></body></html>";
        f.http.setHandler([&body](const pwtest::ScriptedHttpServer::Request &) { return page(body); });
        const QString url = f.http.url(u"/p"_s);
        f.makeList(u"News"_s, {entry(url, true, {u"\\d{1,2}:\\d{2}"_s}, true)});
        QVERIFY(f.retrieve(u"News"_s));
        body.replace("10:01", "10:02").replace("Old story", "New story");
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.reportSuffix(url), u" (Changed - Text)"_s);
        const QByteArray marked = pwtest::readAll(f.webBox(u"News"_s).value(1).fileLocation);
        const QByteArray frame = pw::server::frameStart("#FFFF00");
        // The story it replaced stands struck through before it, in the same frame.
        QVERIFY2(marked.contains(
                     QByteArray("<p>" + frame + kStruck.arg(u"Old story"_s).toUtf8() + " New story</td></table></p>")),
                 marked.constData());
        QVERIFY2(marked.contains("<p>Updated 10:02</p>"), marked.constData());
        QCOMPARE(marked.count(frame), 1);
    }

    // Where the text a page lost is shown, by the marking alone.
    void removedText_data()
    {
        QTest::addColumn<QByteArray>("oldPage");
        QTest::addColumn<QByteArray>("newPage");
        QTest::addColumn<QByteArray>("marked"); // %F frame start, %E frame end, %S1.. struck texts

        QTest::newRow("replaced") << QByteArray("<p>A<p>Price 2.45<p>C") << QByteArray("<p>A<p>Price 2.95<p>C")
                                  << QByteArray("<p>A<p>%F%S{Price 2.45} Price 2.95%E<p>C");
        QTest::newRow("vanished in the middle")
            << QByteArray("<p>A<p>Gone<p>C") << QByteArray("<p>A<p>C") << QByteArray("<p>A<p>%F%S{Gone} %EC");
        QTest::newRow("vanished at the end")
            << QByteArray("<p>A<p>B<p>Gone") << QByteArray("<p>A<p>B<p>") << QByteArray("<p>A<p>B<p>%F%S{Gone} %E");
        QTest::newRow("two replaced by one") << QByteArray("<p>A<p>X<p>Y<p>C") << QByteArray("<p>A<p>Z<p>C")
                                             << QByteArray("<p>A<p>%F%S{X} %S{Y} Z%E<p>C");
        QTest::newRow("moved, not removed")
            << QByteArray("<p>A<p>B<p>C") << QByteArray("<p>C<p>A<p>B") << QByteArray("<p>C<p>A<p>B");
        QTest::newRow("markup in the old text is shown as text")
            << QByteArray("<p>A<p>x &lt; y<p>C") << QByteArray("<p>A<p>x > y<p>C")
            << QByteArray("<p>A<p>%F%S{x &lt; y} x > y%E<p>C");
        QTest::newRow("ignored text alone differs")
            << QByteArray("<p>A<p>at 10:01<p>C") << QByteArray("<p>A<p>at 10:02<p>C")
            << QByteArray("<p>A<p>at 10:02<p>C");
    }
    void removedText()
    {
        QFETCH(QByteArray, oldPage);
        QFETCH(QByteArray, newPage);
        QFETCH(QByteArray, marked);
        const pw::server::IgnoreRules rules = pw::server::IgnoreRules::from({u"\\d\\d:\\d\\d"_s});
        const QByteArray newText = newPage + pw::server::kEndMarker.toByteArray();
        const pw::server::TextChanges changes = pw::server::markTextChanges(oldPage, newText, rules);
        QByteArray expected = marked + pw::server::kEndMarker.toByteArray();
        expected.replace("%F", pw::server::frameStart("#FFFF00")).replace("%E", pw::server::kFrameEnd.toByteArray());
        for (qsizetype at = expected.indexOf("%S{"); at >= 0; at = expected.indexOf("%S{")) {
            const qsizetype close = expected.indexOf('}', at);
            expected.replace(at, close + 1 - at,
                             kStruck.arg(QString::fromUtf8(expected.mid(at + 3, close - at - 3))).toUtf8());
        }
        QCOMPARE(pw::server::wrapChanges(newText, changes.flags, "#FFFF00", nullptr, &changes.removed), expected);
    }

    // A one-word change frames one block, whatever else changed that a reader does not
    // see: scripts and styles that hold block tags, comments, attributes.
    void oneChangeFramesOneBlock_data()
    {
        QTest::addColumn<QByteArray>("page"); // %N: noise that differs between the two pages, %W: the word

        QTest::newRow("plain") << QByteArray("<p>A</p><p>The %W story</p><p>C</p>");
        QTest::newRow("script writing block tags")
            << QByteArray("<p>A</p><script>var t = '<div class=\"x\">' + %N + '</div><p>';</script>"
                          "<p>The %W story</p><script>document.write('<li>%N</li>')</script><p>C</p>");
        QTest::newRow("style with a block tag in a comment")
            << QByteArray("<style>/* <div> %N */ p { color: red }</style><p>The %W story</p><p>C</p>");
        QTest::newRow("comment holding block tags")
            << QByteArray("<p>A</p><!-- <div>%N</div> --><p>The %W story</p><p>C</p>");
        QTest::newRow("attribute holding a block tag")
            << QByteArray("<p>A</p><div data-html=\"<p>%N</p>\">x</div><p>The %W story</p><p>C</p>");
        QTest::newRow("script in a noscript's neighbour")
            << QByteArray("<noscript><p>B</p></noscript><script>x = '<p>%N';</script><p>The %W story</p>");
    }
    void oneChangeFramesOneBlock()
    {
        QFETCH(QByteArray, page);
        QByteArray oldPage = page, newPage = page;
        oldPage.replace("%N", "1234").replace("%W", "old");
        newPage.replace("%N", "5678").replace("%W", "new");
        const QByteArray newText = newPage + pw::server::kEndMarker.toByteArray();
        const pw::server::TextChanges changes = pw::server::markTextChanges(oldPage, newText, {});
        const QByteArray marked = pw::server::wrapChanges(newText, changes.flags, "#FFFF00", nullptr, &changes.removed);
        QVERIFY2(marked.count(pw::server::frameStart("#FFFF00")) == 1, marked.constData());
        QVERIFY2(marked.contains("The new story"), marked.constData());
    }

    // The flags and removed texts are those of the plain form, on pages where blocks repeat,
    // move, vanish and change only in what is ignored.
    void textChangesMatchThePlainForm()
    {
        const QList<QByteArray> pieces = {"<p>",   "<li>",     "<br>",      "<div class=x>", "<!-- c -->", "<!--",
                                          "-->",   "<b>",      "</b>",      "<h1>",          "</p>",       "Alpha ",
                                          "Beta ", "at 10:01", "at 10:02",  "x &lt; y ",     "&nbsp;",     " ",
                                          "\r\n",  "<script>", "</script>", "Gamma",         "<",          ">"};
        const pw::server::IgnoreRules rules = pw::server::IgnoreRules::from({u"\\d\\d:\\d\\d"_s});
        QRandomGenerator random(20240603);
        int removedRounds = 0;
        for (int round = 0; round < 300; ++round) {
            QByteArray oldPage;
            for (int i = 0; i < 40; ++i)
                oldPage += pieces[random.bounded(int(pieces.size()))];
            // The new page: the old one with some pieces dropped, replaced or moved.
            QByteArray newPage;
            for (qsizetype at = 0; at < oldPage.size();) {
                const qsizetype step = 1 + random.bounded(12);
                switch (random.bounded(6)) {
                case 0:
                    break; // dropped
                case 1:
                    newPage += pieces[random.bounded(int(pieces.size()))];
                    break;
                default:
                    newPage += oldPage.mid(at, step);
                }
                at += step;
            }
            const QByteArray newText = newPage + pw::server::kEndMarker.toByteArray();
            for (const bool ignoring : {false, true}) {
                const pw::server::IgnoreRules used = ignoring ? rules : pw::server::IgnoreRules{};
                const pw::server::TextChanges changes = pw::server::markTextChanges(oldPage, newText, used);
                const pw::server::TextChanges expected = reference::markTextChanges(oldPage, newText, used);
                QCOMPARE(changes.flags, expected.flags);
                QCOMPARE(changes.removed, expected.removed);
                removedRounds += !changes.removed.isEmpty();
            }
        }
        QVERIFY2(removedRounds > 100, qPrintable(QString::number(removedRounds)));
    }

    // Classic entries keep the specified markup: nothing struck through.
    void classicEntriesShowNoRemovedText()
    {
        Fixture f;
        QByteArray body = "<p>A</p>\r\n<p>Price 2.45</p>";
        f.http.setHandler([&body](const pwtest::ScriptedHttpServer::Request &) { return page(body); });
        pw::UrlEntry e = entry(f.http.url(u"/p"_s), false, {}, true);
        e[pw::UrlEntry::SizeThreshold] = u"0"_s;
        f.makeList(u"News"_s, {e});
        QVERIFY(f.retrieve(u"News"_s));
        body = "<p>A</p>\r\n<p>Price 12.95 and more</p>";
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.webBox(u"News"_s).size(), 2);
        const QByteArray marked = pwtest::readAll(f.webBox(u"News"_s).value(1).fileLocation);
        QVERIFY2(marked.contains(QByteArray(pw::server::frameStart("#FFFF00") + "Price 12.95 and more")),
                 marked.constData());
        QVERIFY(!marked.contains("<s>"));
    }

    // The tag the server sent is kept in the list and sent back; a 304 is unchanged.
    void etags_data()
    {
        QTest::addColumn<bool>("textMode");
        QTest::newRow("text") << true;
        QTest::newRow("classic") << false;
    }
    void etags()
    {
        QFETCH(bool, textMode);
        Fixture f;
        QByteArray tag = "\"v1\"";
        QByteArray body = "<p>First</p>";
        QByteArray date = "Tue, 02 Jun 2026 10:00:00 GMT";
        f.http.setHandler([&](const pwtest::ScriptedHttpServer::Request &r) {
            if (r.headers.value("if-none-match") == tag) {
                Response notModified;
                notModified.status = 304;
                notModified.reason = "Not Modified";
                notModified.headers.append({"ETag", tag});
                return notModified;
            }
            return page(body, date, tag);
        });
        const QString url = f.http.url(u"/p"_s);
        pw::UrlEntry e = entry(url, textMode);
        e.extensionLines.prepend(u"X-Unknown=kept"_s);
        e.extensionLines.append(u"Zeta=last"_s);
        f.makeList(u"News"_s, {e});
        QVERIFY(f.retrieve(u"News"_s));
        pw::UrlEntry saved = f.listFile(u"News"_s).value(0);
        QCOMPARE(saved.extension(pw::kEtagKey), u"\"v1\""_s);
        QCOMPARE(saved.extensionLines.mid(0, 3),
                 (QStringList{u"X-Unknown=kept"_s, e.extensionLines[1], u"Zeta=last"_s}));

        // Sent back with the date; the answer 304 is unchanged and leaves the list as it is.
        f.http.clearRequests();
        const QByteArray listBefore = pwtest::readAll(pw::paths::urlListFile(f.dataDir(), u"News"_s));
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.http.requests().size(), 1);
        QCOMPARE(f.http.requests()[0].headers.value("if-none-match"), QByteArray("\"v1\""));
        QCOMPARE(f.http.requests()[0].headers.value("if-modified-since"), date);
        QCOMPARE(f.reportSuffix(url), textMode ? u" (No Change - Text)"_s : u" (No Change - Last Modified)"_s);
        QCOMPARE(f.engine->counters().unchanged, 1);
        QCOMPARE(f.webBox(u"News"_s).size(), 1);
        QCOMPARE(pwtest::readAll(pw::paths::urlListFile(f.dataDir(), u"News"_s)), listBefore);

        // A new tag with a new page: changed, and the new tag replaces the old one in place.
        tag = "W/\"v2\"";
        body = "<p>Second</p>";
        date = "Wed, 03 Jun 2026 10:00:00 GMT";
        QVERIFY(f.retrieve(u"News"_s));
        QVERIFY(f.reportSuffix(url).startsWith(u" (Changed - "_s));
        saved = f.listFile(u"News"_s).value(0);
        QCOMPARE(saved.extensionLines,
                 (QStringList{u"X-Unknown=kept"_s, e.extensionLines[1], u"Zeta=last"_s, u"ETag=W/\"v2\""_s}));

        // The page comes back the same with another tag: unchanged, and only the tag moves.
        if (textMode) {
            tag = "\"v3\"";
            date = "Thu, 04 Jun 2026 10:00:00 GMT";
            QVERIFY(f.retrieve(u"News"_s));
            QCOMPARE(f.reportSuffix(url), u" (No Change - Text)"_s);
            const pw::UrlEntry after = f.listFile(u"News"_s).value(0);
            QCOMPARE(after.extension(pw::kEtagKey), u"\"v3\""_s);
            QCOMPARE(after[pw::UrlEntry::LastModified], saved[pw::UrlEntry::LastModified]);
            QCOMPARE(after[pw::UrlEntry::Size], saved[pw::UrlEntry::Size]);
        }

        // A server that stops sending tags: the old one is not sent again.
        tag.clear();
        body = "<p>Third</p>";
        date = "Fri, 05 Jun 2026 10:00:00 GMT";
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.listFile(u"News"_s).value(0).extension(pw::kEtagKey), QString());
        QVERIFY(f.listFile(u"News"_s).value(0).extensionLines.contains(u"X-Unknown=kept"_s));
    }

    void badPatternIsLoggedOncePerRun()
    {
        Fixture f;
        f.http.setHandler([](const pwtest::ScriptedHttpServer::Request &) { return page("<p>x</p>"); });
        f.makeList(u"News"_s,
                   {entry(f.http.url(u"/a"_s), true, {u"(["_s, u"ok"_s}), entry(f.http.url(u"/b"_s), true, {u"(["_s}),
                    entry(f.http.url(u"/c"_s), true, {u"*bad"_s})});
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.logMessages(),
                 (QStringList{u"News Ignore pattern is not valid: (["_s, u"News Ignore pattern is not valid: *bad"_s}));
        QCOMPARE(f.engine->counters().modified, 3); // the entries are fetched all the same
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.logMessages().count(u"News Ignore pattern is not valid: (["_s), 2);
        // The lines stay in the file as they were.
        QCOMPARE(f.listFile(u"News"_s).value(0).extensionValues(pw::kIgnoreTextKey), (QStringList{u"(["_s, u"ok"_s}));
    }

    // The server's in-place rewrite of a list file.
    void listRewriteKeepsExtensionLines_data()
    {
        QTest::addColumn<QByteArray>("extensions"); // of the first record
        QTest::addColumn<std::optional<QString>>("etag");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("added after the others") << QByteArray("A=1\r\nIgnoreText=x\r\n") << std::optional(u"\"t\""_s)
                                                << QByteArray("A=1\r\nIgnoreText=x\r\nETag=\"t\"\r\n");
        QTest::newRow("added to none") << QByteArray() << std::optional(u"\"t\""_s) << QByteArray("ETag=\"t\"\r\n");
        QTest::newRow("replaced in place") << QByteArray("A=1\r\nETag=old\r\nB=2\r\n") << std::optional(u"new"_s)
                                           << QByteArray("A=1\r\nETag=new\r\nB=2\r\n");
        QTest::newRow("removed") << QByteArray("A=1\r\nETag=old\r\nB=2\r\n") << std::optional(QString())
                                 << QByteArray("A=1\r\nB=2\r\n");
        QTest::newRow("left alone") << QByteArray("A=1\r\nETag=old\r\n") << std::optional<QString>()
                                    << QByteArray("A=1\r\nETag=old\r\n");
        QTest::newRow("a line break in a tag")
            << QByteArray() << std::optional(u"a\r\nb"_s) << QByteArray("ETag=a  b\r\n");
    }
    void listRewriteKeepsExtensionLines()
    {
        QFETCH(QByteArray, extensions);
        QFETCH(std::optional<QString>, etag);
        QFETCH(QByteArray, expected);
        const QString a = u"http://a/"_s;
        const QByteArray recordA = pw::formatUrlList(u"News"_s, {pwtest::urlEntry(a)});
        const QByteArray recordB =
            pw::formatUrlList(u"News"_s, {pwtest::urlEntry(u"http://b/"_s)}).mid(recordA.indexOf("[ENTRY]"));
        const QByteArray tail = "X=after b\r\n";
        const QByteArray content = recordA + extensions + recordB + tail;
        bool changed = false;
        const QByteArray updated = pw::server::applyListUpdates(content, {{a, u"Tue"_s, u"12"_s, etag}}, &changed);
        QVERIFY(changed);
        QByteArray wantedA = recordA;
        wantedA.replace("Last Modified=*", "Last Modified=Tue").replace("Size=*", "Size=12");
        QCOMPARE(updated, wantedA + expected + recordB + tail);
        // Read back, the records are as the reader sees them.
        const QList<pw::UrlEntry> read = pw::parseUrlList(updated, pw::ReaderSide::Server).entries;
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[1].extensionLines, QStringList{u"X=after b"_s});
    }

    // Only the tag: the values the page was accepted with stay.
    void listRewriteOfTheTagAlone()
    {
        const QByteArray content = pw::formatUrlList(u"News"_s, {pwtest::urlEntry(u"http://a/"_s)});
        bool changed = false;
        const QByteArray updated =
            pw::server::applyListUpdates(content, {{u"HTTP://A/"_s, std::nullopt, std::nullopt, u"\"t\""_s}}, &changed);
        QVERIFY(changed);
        QCOMPARE(updated, content + "ETag=\"t\"\r\n");
    }
};

QTEST_MAIN(TestTextJudgement)
#include "tst_textjudgement.moc"
