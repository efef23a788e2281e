// Selectors on the tree a browser builds, and the text of the parts they watch.
#include "page/htmltree.h"
#include "page/watchedparts.h"
#include "server/engine/judge/comparisontext.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using pw::page::HtmlTree;

namespace {

// An element's text as the tree holds it: its texts in order.
QString textOf(const HtmlTree &tree, HtmlTree::NodeId id)
{
    // A text node gives its own bytes, decoded as UTF-8, and an element gives its children's texts
    // joined with nothing between them, so the nav's ul yields "HomeNewsAbout" in the "only child"
    // row.
    if (tree.node(id).kind == HtmlTree::Kind::Text)
        return QString::fromUtf8(tree.text(id));
    QString text;
    for (HtmlTree::NodeId c = tree.node(id).firstChild; c != HtmlTree::kNone; c = tree.node(c).next) {
        // Comment children add nothing, so "<span><!-- c --></span>" has empty text, just like
        // "<span></span>".
        if (tree.node(c).kind != HtmlTree::Kind::Comment)
            text += textOf(tree, c);
    }
    return text;
}

// The source has no tbody and leaves td and tr open, so the rows below depend on the parser
// closing the cells and adding tbody. The three rows hold EUR 1.00, USD 1.08 and GBP 0.86.
const QByteArray kRates = "<table id=rates><tr><td>EUR<td>1.00<tr><td>USD<td>1.08<tr><td>GBP<td>0.86</table>";

// The li and p end tags are left out, so the parser must close them. The div's attributes each
// back one row: an id that starts with a digit, a class holding a colon, an empty data-x, a title
// with spaces and a rel with two words. The upper-case type backs the case rows.
const QByteArray kArticle = "<!DOCTYPE html><html lang=en-GB><head><title>T</title></head><body>"
                            "<nav><ul><li class=\"item first\">Home<li class=item>News<li class=\"item last\">About"
                            "</ul></nav>"
                            "<article><h2>Title</h2><p>One<p>Two<h2>Next</h2><p>Three</article>"
                            "<div id=\"123\" class=\"a:b\" data-x=\"\" title=\"Slice of pie\" rel=\"next nofollow\">d"
                            "</div><span></span><span><!-- c --></span>"
                            "<a href=\"https://example.org/doc.pdf\" type=\"TEXT\">pdf</a></body></html>";

} // namespace

// QtTest runs each slot once per row that its _data slot adds, and QFETCH reads that row's
// columns.
class TestPageSelectors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a selector matches: each matched node's text, in document order, "|" apart.
    void matches_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("found");

        // As a browser's developer tools copy them: tbody is in the tree, not in the page.
        QTest::newRow("copied selector") << kRates << u"#rates > tbody > tr:nth-child(3) > td:nth-child(2)"_s
                                         << u"0.86"_s;
        // tr[3] is the GBP row, and td[2] is its second cell.
        QTest::newRow("copied XPath") << kRates << u"//*[@id=\"rates\"]/tbody/tr[3]/td[2]"_s << u"0.86"_s;
        // The "xpath:" prefix is accepted, and the predicate compares the first cell's text with
        // "USD".
        QTest::newRow("XPath with a prefix and a text predicate")
            << kRates << u"xpath: //tr[td[1]=\"USD\"]/td[2]"_s << u"1.08"_s;
        // The parentheses make last() count across every td in the page rather than within each
        // row, so one cell is found instead of three.
        QTest::newRow("XPath in parentheses") << kRates << u"(//td)[last()]"_s << u"0.86"_s;
        // text() selects the text node itself, which textOf returns directly.
        QTest::newRow("XPath from the root") << kRates << u"/html/body/table/tbody/tr[1]/td[1]/text()"_s << u"EUR"_s;
        // Selecting an attribute gives back its element, so the text is the div's "d" and not the
        // title value.
        QTest::newRow("XPath attribute: its element") << kArticle << u"//div/@title"_s << u"d"_s;
        // A block closes a paragraph, so the div is no child of it.
        QTest::newRow("p closed by a div") << QByteArray("<p>intro<div>box</div>") << u"p"_s << u"intro"_s;
        // The p is closed, so the div is its next sibling.
        QTest::newRow("div after the closed p") << QByteArray("<p>intro<div>box</div>") << u"p + div"_s << u"box"_s;
        // Text in a table that belongs in no cell is put before the table.
        QTest::newRow("foster parenting")
            << QByteArray("<table><tr><td>cell</td></tr>stray</table>") << u"table"_s << u"cell"_s;
        // Type names are matched without regard to case, so H2 finds both h2 elements.
        QTest::newRow("type, any case") << kArticle << u"H2"_s << u"Title|Next"_s;
        QTest::newRow("universal") << QByteArray("<p><b>x</b><i>y</i></p>") << u"p > *"_s << u"x|y"_s;
        QTest::newRow("class") << kArticle << u".item"_s << u"Home|News|About"_s;
        QTest::newRow("two classes") << kArticle << u"li.item.last"_s << u"About"_s;
        // "\31 " is the CSS hex escape for the digit 1, and the space ends the escape, so this
        // selects the id "123".
        QTest::newRow("escaped id") << kArticle << u"#\\31 23"_s << u"d"_s;
        // The backslash keeps the colon inside the class name, so it is not read as the start of a
        // pseudo-class.
        QTest::newRow("escaped class") << kArticle << u".a\\:b"_s << u"d"_s;
        QTest::newRow("attribute present") << kArticle << u"[data-x]"_s << u"d"_s;
        QTest::newRow("attribute name, any case") << kArticle << u"[DATA-X]"_s << u"d"_s;
        QTest::newRow("attribute equals") << kArticle << u"[class=\"item last\"]"_s << u"About"_s;
        QTest::newRow("attribute word") << kArticle << u"[rel~=nofollow]"_s << u"d"_s;
        // "|=" matches a value that equals "en" or begins "en-", so "english" is left out.
        QTest::newRow("attribute dash") << QByteArray("<p lang=en-GB>a<p lang=en>b<p lang=english>c") << u"[lang|=en]"_s
                                        << u"a|b"_s;
        QTest::newRow("attribute prefix") << kArticle << u"a[href^=\"https:\"]"_s << u"pdf"_s;
        QTest::newRow("attribute suffix") << kArticle << u"a[href$='.pdf']"_s << u"pdf"_s;
        QTest::newRow("attribute substring") << kArticle << u"[title*=\"of p\"]"_s << u"d"_s;
        // The "i" flag compares "TEXT" with "text" without case; the next row, without the flag,
        // finds nothing and so gives the empty string.
        QTest::newRow("attribute without case") << kArticle << u"[type=text i]"_s << u"pdf"_s;
        QTest::newRow("attribute with case") << kArticle << u"[type=text]"_s << u""_s;
        QTest::newRow("descendant") << kArticle << u"nav li"_s << u"Home|News|About"_s;
        // Only a p that comes right after an h2 matches; "Two" follows a p.
        QTest::newRow("next sibling") << kArticle << u"h2 + p"_s << u"One|Three"_s;
        // "One" and "Two" follow the first h2 and "Three" follows the second, and each p is listed
        // once.
        QTest::newRow("later siblings") << kArticle << u"h2 ~ p"_s << u"One|Two|Three"_s;
        // :root is the html element, and the parser adds the body around the bare p.
        QTest::newRow("root") << QByteArray("<p>x") << u":root > body"_s << u"x"_s;
        // Both spans match because a comment does not count as content. Two empty texts joined
        // give "|".
        QTest::newRow("empty") << kArticle << u"span:empty"_s << u"|"_s;
        QTest::newRow("first child") << kArticle << u"li:first-child"_s << u"Home"_s;
        QTest::newRow("last child") << kArticle << u"article > :last-child"_s << u"Three"_s;
        QTest::newRow("only child") << kArticle << u"ul:only-child"_s << u"HomeNewsAbout"_s;
        QTest::newRow("nth child odd") << kArticle << u"li:nth-child(odd)"_s << u"Home|About"_s;
        // -n+2 covers positions 2 (n=0) and 1 (n=1); no n gives a position above 2.
        QTest::newRow("nth child -n+2") << kArticle << u"li:nth-child(-n+2)"_s << u"Home|News"_s;
        // The article's children are h2, p, p, h2, p, so 2n+2 picks positions 2 and 4, which are
        // "One" and "Next".
        QTest::newRow("nth child 2n + 2") << kArticle << u"article > :nth-child(2n + 2)"_s << u"One|Next"_s;
        QTest::newRow("nth last child") << kArticle << u"li:nth-last-child(1)"_s << u"About"_s;
        QTest::newRow("first of type") << kArticle << u"article p:first-of-type"_s << u"One"_s;
        QTest::newRow("last of type") << kArticle << u"article h2:last-of-type"_s << u"Next"_s;
        QTest::newRow("nth of type") << kArticle << u"article p:nth-of-type(2)"_s << u"Two"_s;
        // Of the three p elements, the third from the last is the first one.
        QTest::newRow("nth last of type") << kArticle << u"article p:nth-last-of-type(3)"_s << u"One"_s;
        QTest::newRow("only of type") << kArticle << u"body > nav:only-of-type"_s << u"HomeNewsAbout"_s;
        QTest::newRow("not with a list") << kArticle << u"li:not(.first, .last)"_s << u"News"_s;
        // This matches both h2 elements and only the first p.
        QTest::newRow("is") << kArticle << u"article :is(h2, p:first-of-type)"_s << u"Title|One|Next"_s;
        // Matches come in page order, not selector order: "Title" comes before "One" even though p
        // is listed first.
        QTest::newRow("group in document order") << kArticle << u"p, h2"_s << u"Title|One|Two|Next|Three"_s;
        // A selector that matches nothing is not an error: the text list is empty and the error
        // stays empty.
        QTest::newRow("nothing") << kArticle << u"#missing"_s << u""_s;
    }
    void matches()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, selector);
        QFETCH(QString, found);
        // The selector is parsed once here, and isValid and error report any parse failure before
        // matching.
        const pw::page::PartSelector part(selector);
        QVERIFY2(part.isValid(), qPrintable(part.error()));
        const HtmlTree tree = HtmlTree::parse(page);
        QString error;
        QStringList texts;
        // matchAll reports trouble through the error argument, so the row also checks that a valid
        // selector leaves it empty.
        for (const HtmlTree::NodeId id : part.matchAll(tree, &error))
            texts.append(textOf(tree, id));
        QCOMPARE(error, QString());
        // Joining with '|' keeps empty texts visible as separators.
        QCOMPARE(texts.join(u'|'), found);
    }

    void invalid_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("reason");
        // The reported character counts from 1. For "div >" (5 characters) it is 6, just past the
        // end; for "p,,a" it is 3, the second comma.
        QTest::newRow("dangling combinator") << u"div >"_s << u"a selector is missing at character 6"_s;
        QTest::newRow("empty group") << u"p,,a"_s << u"a selector is missing at character 3"_s;
        QTest::newRow("open attribute") << u"a[href"_s << u"\"]\" is missing at character 7"_s;
        QTest::newRow("open string") << u"a[title=\"x]"_s << u"a string is not closed at character 12"_s;
        QTest::newRow("state pseudo-class")
            << u"a:hover"_s
            << u"\":hover\" is not a pseudo-class that a page's text can be selected by at character 8"_s;
        QTest::newRow("pseudo-element") << u"p::before"_s << u"pseudo-elements select no element at character 3"_s;
        QTest::newRow("bad nth") << u"li:nth-child(2x)"_s << u"\"2x\" is not of the form an+b at character 17"_s;
        QTest::newRow("namespace") << u"svg|rect"_s << u"namespaces are not supported at character 4"_s;
        QTest::newRow("bad XPath") << u"//div[@id="_s << u"the expression is not valid at character 11"_s;
        QTest::newRow("unclosed XPath literal") << u"//p[.=\"x]"_s << u"a string is not closed at character 10"_s;
        QTest::newRow("empty XPath") << u"xpath:"_s << u"the expression is not valid at character 1"_s;
    }
    void invalid()
    {
        QFETCH(QString, selector);
        QFETCH(QString, reason);
        const pw::page::PartSelector part(selector);
        // An invalid selector gives the same reason from matchAll and matches nothing, so a caller
        // that never calls isValid still gets the error.
        QVERIFY(!part.isValid());
        QCOMPARE(part.error(), reason);
        QString error;
        QVERIFY(part.matchAll(HtmlTree::parse("<p>x"), &error).empty());
        QCOMPARE(error, reason);
    }

    // The watched text: matched parts once each, in page order, less the excluded ones,
    // then the ignore patterns.
    void watchedText_data()
    {
        QTest::addColumn<QStringList>("include");
        QTest::addColumn<QStringList>("exclude");
        QTest::addColumn<QStringList>("ignore");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("failure");

        const QStringList none;
        // Without rules the whole page counts, including the head's title "T". The parts are
        // separated by single spaces.
        QTest::newRow("whole page") << none << none << none << u"T Home News About Title One Two Next Three d pdf"_s
                                    << QString();
        QTest::newRow("one part") << QStringList{u"article"_s} << none << none << u"Title One Two Next Three"_s
                                  << QString();
        // "article p" and "p" match inside the article, yet every text appears once.
        QTest::newRow("nested and twice, once each") << QStringList{u"article p"_s, u"article"_s, u"p"_s} << none
                                                     << none << u"Title One Two Next Three"_s << QString();
        // The includes are listed as a, then nav, but the text follows page order.
        QTest::newRow("parts in page order")
            << QStringList{u"a"_s, u"nav"_s} << none << none << u"Home News About pdf"_s << QString();
        QTest::newRow("include and exclude")
            << QStringList{u"article"_s} << QStringList{u"h2"_s} << none << u"One Two Three"_s << QString();
        // Excluding head removes "T", and an XPath exclude can sit alongside CSS ones.
        QTest::newRow("exclude only") << none << QStringList{u"nav"_s, u"head"_s, u"//article/p"_s} << none
                                      << u"Title Next d pdf"_s << QString();
        QTest::newRow("exclude that matches nothing")
            << QStringList{u"h2"_s} << QStringList{u".gone"_s} << none << u"Title Next"_s << QString();
        // T\w+ removes "Title", "Two" and "Three", which leaves "One Next".
        QTest::newRow("with ignore patterns")
            << QStringList{u"article"_s} << none << QStringList{u"T\\w+"_s} << u"One Next"_s << QString();
        // One include that matches nothing fails the whole result and names that selector, even
        // though article matches.
        QTest::newRow("include that matches nothing") << QStringList{u"article"_s, u"#price"_s} << none << none
                                                      << QString() << u"Selector matched nothing: #price"_s;
        QTest::newRow("invalid include") << QStringList{u"p >"_s} << none << none << QString()
                                         << u"Selector is not valid: p > (a selector is missing at character 4)"_s;
        QTest::newRow("invalid exclude")
            << none << QStringList{u"::marker"_s} << none << QString()
            << u"Selector is not valid: ::marker (pseudo-elements select no element at character 2)"_s;
        // Functions are looked up as the expression is evaluated.
        QTest::newRow("unknown XPath function")
            << QStringList{u"//p[nope()]"_s} << none << none << QString()
            << u"Selector is not valid: //p[nope()] (an unknown function is called)"_s;
        // count() gives a number, not parts of the page, so it is rejected as an include.
        QTest::newRow("XPath giving a number")
            << QStringList{u"xpath:count(//p)"_s} << none << none << QString()
            << u"Selector is not valid: xpath:count(//p) (the expression gives a value, not parts of the page)"_s;
    }
    void watchedText()
    {
        QFETCH(QStringList, include);
        QFETCH(QStringList, exclude);
        QFETCH(QStringList, ignore);
        QFETCH(QString, text);
        QFETCH(QString, failure);
        // Include and exclude lists are made into one set of rules and run against kArticle.
        const pw::page::WatchedParts parts =
            pw::page::findWatchedParts(kArticle, pw::page::PartRules::from(include, exclude));
        QCOMPARE(parts.failure, failure);
        if (failure.isEmpty()) {
            // This is checked only on success. The ranges are made into text with the ignore
            // patterns applied, and there is one match entry per include and per exclude, even for
            // an exclude that matched nothing.
            QCOMPARE(pw::server::comparisonText(kArticle, parts.ranges, pw::server::IgnoreRules::from(ignore)), text);
            QCOMPARE(parts.includeMatches.size(), include.size());
            QCOMPARE(parts.excludeMatches.size(), exclude.size());
        }
    }

    // Any bytes make a tree, and every selector keeps within it.
    void anyPageMakesATree()
    {
        // The pages are: empty; a NUL, two high bytes and a lone '<', with the length of 4 given
        // so the NUL does not end the data; long runs of '<'; large texts each after an open div;
        // nested tables; and deep div, dl/dt and formatting-tag nesting.
        const QList<QByteArray> pages{QByteArray(), QByteArray("\0\xff\xfe<", 4), QByteArray(100000, '<'),
                                      QByteArray(20000, 'x').prepend("<div>").repeated(50),
                                      QByteArray("<table><td><table><td>").repeated(3000),
                                      // Nested as no page is: read as far as pages nest.
                                      QByteArray("<div>").repeated(400000), QByteArray("<dl><dt>").repeated(100000),
                                      QByteArray("<b><i><u><s>").repeated(50000)};
        // The rules mix CSS, XPath and :root includes with a descendant exclude, so every page
        // goes through both selector kinds and exclusion.
        const pw::page::PartRules rules = pw::page::PartRules::from({u"div"_s, u"//td"_s, u":root"_s}, {u"td td"_s});
        for (const QByteArray &page : pages) {
            const pw::page::WatchedParts parts = pw::page::findWatchedParts(page, rules);
            // Every range must be non-empty and lie within the page's bytes.
            for (const pw::page::ByteRange &r : parts.ranges)
                QVERIFY(r.begin < r.end && r.end <= page.size());
        }
        // What lies deeper than pages nest is left out; what comes before it is found.
        const HtmlTree deep =
            HtmlTree::parse(QByteArray("<p id=a>x</p>" + QByteArray("<div>").repeated(5000) + "<p id=b>y"));
        QString error;
        // The same error string is reused and is not checked here; only the match counts matter.
        QCOMPARE(pw::page::PartSelector(u"#a"_s).matchAll(deep, &error).size(), size_t(1));
        QCOMPARE(pw::page::PartSelector(u"#b"_s).matchAll(deep, &error).size(), size_t(0));
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application, and the moc include supplies the
// meta-object for the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestPageSelectors)
#include "tst_pageselectors.moc"
