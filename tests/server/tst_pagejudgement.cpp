// The judgement of a fetched page as a pure function: by the server's date and size, and
// by the page's text. The wiring into a run is tested over HTTP in tst_runengine (outcomes)
// and tst_textjudgement.
#include "server/engine/highlight/highlightjoin.h"
#include "server/engine/judge/pagejudgement.h"
#include "store/reports.h"
#include "store/textlines.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using pw::server::FetchResult;
using pw::server::JudgementBasis;
using pw::server::Verdict;

namespace {

// Rows only compare these dates for equality; kOtherDate plays the date stored by an earlier
// fetch, kDate the one the server sends now.
const QString kDate = u"Mon, 01 Jun 2026 10:00:00 GMT"_s;
const QString kOtherDate = u"Tue, 02 Jun 2026 10:00:00 GMT"_s;

// bytesReceived is set to the body length, so size judgement sees exactly the body's size;
// lastModified stays unset unless given, which stands for a server that sends no date.
FetchResult answer(const QByteArray &body, const QString &lastModified = {})
{
    FetchResult r;
    r.outcome = FetchResult::Outcome::Page;
    r.status = 200;
    r.body = body;
    r.bytesReceived = body.size();
    if (!lastModified.isEmpty())
        r.lastModified = lastModified;
    return r;
}

// A 304 carries no body; the optional date lets a row show that the 304 decides no matter what
// date comes with it.
FetchResult notModified(const QString &lastModified = {})
{
    FetchResult r;
    r.outcome = FetchResult::Outcome::NotModified;
    r.status = 304;
    if (!lastModified.isEmpty())
        r.lastModified = lastModified;
    return r;
}

// The report suffix of a verdict, or the failure's name.
QString outcome(const Verdict &v)
{
    // Non-failed verdicts give their suffix with its leading space, as " (New)", so rows state it
    // that way; failures become one fixed string each, except a selector failure, which keeps its
    // own text.
    if (v.kind != Verdict::Kind::Failed)
        return QString::fromLatin1(v.reportSuffix());
    if (v.failure == Verdict::Failure::Selector)
        return v.failureText;
    return v.failure == Verdict::Failure::SizeProtection ? u"size protection"_s : u"empty page"_s;
}

} // namespace

// Lets FetchResult be a QTest data column.
Q_DECLARE_METATYPE(FetchResult)

class TestPageJudgement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Judged by the server's date and size.
    void byDateAndSize_data()
    {
        // Stored date and size are strings as kept in the store; rows with "*" for both expect
        // (New).
        QTest::addColumn<FetchResult>("response");
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("storedSize");
        QTest::addColumn<bool>("sizePriority");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("protection");
        QTest::addColumn<QString>("outcome");

        // The 1000-byte body equals the stored size "1000" in the date rows, so only the date can
        // differ there.
        const QByteArray body(1000, 'x');
        QTest::newRow("new") << answer(body) << u"*"_s << u"*"_s << false << 500 << 50 << u" (New)"_s;
        QTest::newRow("changed by date") << answer(body, kDate) << kOtherDate << u"1000"_s << false << 500 << 50
                                         << u" (Changed - Last Modified)"_s;
        QTest::newRow("unchanged by date")
            << answer(body, kDate) << kDate << u"1000"_s << false << 500 << 50 << u" (No Change - Last Modified)"_s;
        QTest::newRow("unchanged by 304")
            << notModified() << kOtherDate << u"1000"_s << false << 500 << 50 << u" (No Change - Last Modified)"_s;
        QTest::newRow("304 with a date") << notModified(kDate) << kOtherDate << u"1000"_s << false << 500 << 50
                                         << u" (No Change - Last Modified)"_s;
        // Size priority is on, but with the stored size "*" the size can't decide, so the
        // differing date gives Changed - Last Modified.
        QTest::newRow("date known, size unknown")
            << answer(body, kDate) << kOtherDate << u"*"_s << true << 500 << 50 << u" (Changed - Last Modified)"_s;
        // A stored "Not Available" counts as no stored date: with size "*" too, the page is New.
        QTest::newRow("\"Not Available\" is no date")
            << answer(body) << u"Not Available"_s << u"*"_s << false << 500 << 50 << u" (New)"_s;
        // An empty 200 body fails even with nothing stored.
        QTest::newRow("empty body") << answer({}) << u"*"_s << u"*"_s << false << 500 << 50 << u"empty page"_s;
        // Protection 50 refuses a page under half the stored size: 499 of 1000 is refused, 500 of
        // 1000 passes and, with threshold 0, its 500-byte gap is a size change.
        QTest::newRow("size protection refuses 499 of 1000")
            << answer(QByteArray(499, 'x')) << u"*"_s << u"1000"_s << false << 0 << 50 << u"size protection"_s;
        QTest::newRow("size protection passes 500 of 1000") << answer(QByteArray(500, 'x')) << u"*"_s << u"1000"_s
                                                            << false << 0 << 50 << u" (Changed - Size Difference)"_s;
        // Protection 0 turns the check off, so 1 byte of 1000 is taken in as a size change.
        QTest::newRow("size protection off") << answer(QByteArray(1, 'x')) << u"*"_s << u"1000"_s << false << 0 << 0
                                             << u" (Changed - Size Difference)"_s;
        // A stored size of 0 skips the protection check, so the 1-byte page is not refused.
        QTest::newRow("size protection needs a stored size of 1 or more")
            << answer(QByteArray(1, 'x')) << u"*"_s << u"0"_s << false << 0 << 50 << u" (Changed - Size Difference)"_s;
        // Threshold 500 allows gaps up to and including 500 bytes: 1200 (gap 200) and 1500 (gap
        // 500) are No Change, 1501 (gap 501) is Changed.
        QTest::newRow("unchanged by size")
            << answer(QByteArray(1200, 'x')) << u"*"_s << u"1000"_s << false << 500 << 50 << u" (No Change - Size)"_s;
        QTest::newRow("at the threshold")
            << answer(QByteArray(1500, 'x')) << u"*"_s << u"1000"_s << false << 500 << 50 << u" (No Change - Size)"_s;
        QTest::newRow("changed by size") << answer(QByteArray(1501, 'x')) << u"*"_s << u"1000"_s << false << 500 << 50
                                         << u" (Changed - Size Difference)"_s;
        // Threshold 0 counts a one-byte gap, 1001 against 1000.
        QTest::newRow("threshold 0: any difference") << answer(QByteArray(1001, 'x')) << u"*"_s << u"1000"_s << false
                                                     << 0 << 50 << u" (Changed - Size Difference)"_s;
        // Size priority lets size overrule a differing date: 1100 against 1000 is a gap of 100,
        // within 500.
        QTest::newRow("size priority over a new date") << answer(QByteArray(1100, 'x'), kDate) << kOtherDate
                                                       << u"1000"_s << true << 500 << 50 << u" (No Change - Size)"_s;
        // With no date sent and none stored, size decides: 1000 against 1000 is No Change, though
        // every byte differs.
        QTest::newRow("no date sent: size decides")
            << answer(QByteArray(1000, 'y')) << u"*"_s << u"1000"_s << false << 0 << 50 << u" (No Change - Size)"_s;
        // A stored size that doesn't parse gives a size change for the 10-byte page, and
        // protection does not refuse it.
        QTest::newRow("a stored size that is no number") << answer(QByteArray(10, 'y')) << u"*"_s << u"many"_s << false
                                                         << 0 << 50 << u" (Changed - Size Difference)"_s;
    }
    void byDateAndSize()
    {
        QFETCH(FetchResult, response);
        QFETCH(QString, storedDate);
        QFETCH(QString, storedSize);
        QFETCH(bool, sizePriority);
        QFETCH(int, threshold);
        QFETCH(int, protection);
        QFETCH(QString, outcome);

        // byText is left unset, so each row is judged by date and size alone.
        JudgementBasis basis;
        basis.storedLastModified = storedDate;
        basis.storedSize = storedSize;
        basis.sizePriority = sizePriority;
        basis.sizeThreshold = threshold;
        basis.sizeProtection = protection;
        // Nothing stored is passed as text, since these rows judge without text.
        const Verdict v = pw::server::judgePage(basis, response, pw::splitBodyLines(response.body), {});
        QCOMPARE(::outcome(v), outcome);
        QVERIFY(v.storedText.isEmpty()); // only a judgement by text keeps text

        // The head alone decides exactly the 304 and same-date cases, without the body.
        const std::optional<Verdict> byHead = pw::server::judgeByHead(basis, response);
        // The check holds both ways: rows ending Changed, New or failed must get no head verdict,
        // so the body is always needed for them.
        QCOMPARE(byHead.has_value(), outcome == u" (No Change - Last Modified)"_s);
        if (byHead)
            QCOMPARE(*byHead, v);
    }

    // Judged by text: a first page and a second one, the second judged against what the
    // first left as the stored copy.
    void byText_data()
    {
        QTest::addColumn<QStringList>("ignore");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<FetchResult>("second");
        QTest::addColumn<QString>("outcome");

        // Replacing "2.45" with "2.95" keeps the byte count, and no date is sent, so only a text
        // comparison can see the change.
        const QByteArray price = "<html><body><p>Apples 2.45 per kilo</p></body></html>";
        QByteArray dearer = price;
        dearer.replace("2.45", "2.95");
        QTest::newRow("same-size change without a date")
            << QStringList() << price << answer(dearer) << u" (Changed - Text)"_s;
        // A shorter text is a change by text.
        QTest::newRow("shorter sentence")
            << QStringList() << QByteArray("<p>The shop opens at nine o'clock on every weekday.</p>")
            << answer("<p>The shop opens at ten.</p>") << u" (Changed - Text)"_s;
        // A server that sends a new date every time makes no change by text while the text stays
        // the same.
        QTest::newRow("same text, new date every time")
            << QStringList() << price << answer(price, kOtherDate) << u" (No Change - Text)"_s;
        // A 304 by text is No Change - Text; byText checks that judgeByHead alone gives this
        // verdict.
        QTest::newRow("304") << QStringList() << price << notModified() << u" (No Change - Text)"_s;
        // Only attributes change (class, id, href), which are not text.
        QTest::newRow("changed tag attribute")
            << QStringList() << QByteArray("<p class=\"old\">Hello <a href=\"/a\">world</a></p>")
            << answer("<p class=\"new\" id=\"x\">Hello <a href=\"/b\">world</a></p>") << u" (No Change - Text)"_s;
        // Runs of spaces, line breaks and tabs compare alike, so re-flowed markup is no change.
        QTest::newRow("re-flowed white space")
            << QStringList() << QByteArray("<ul><li>one</li><li>two</li></ul>\r\n<p>a b c</p>")
            << answer("<ul>\r\n  <li>one</li>\r\n  <li>two</li>\r\n</ul>\r\n<p>a\r\n   b\tc</p>")
            << u" (No Change - Text)"_s;
        // Script and style contents and comments take no part in the text.
        QTest::newRow("script, style and comment only")
            << QStringList() << QByteArray("<script>var t=1;</script><style>p{}</style><!-- a --><p>Same</p>")
            << answer("<script>var t=2;</script><style>p{color:red}</style><!-- b --><p>Same</p>")
            << u" (No Change - Text)"_s;
        // Named and numeric references decode to the same characters the second page writes out,
        // and &nbsp; compares like a space.
        QTest::newRow("references decoded") << QStringList() << QByteArray("<p>Fish &amp; chips&nbsp;&#8364;3</p>")
                                            << answer("<p>Fish &#38; chips \xe2\x82\xac"
                                                      "3</p>")
                                            << u" (No Change - Text)"_s;
        // A tag inside a word does not split it: "2.45" and "<b>2</b>.45" compare equal.
        QTest::newRow("markup around a word moves the text")
            << QStringList() << QByteArray("<p>2.45</p>") << answer("<p><b>2</b>.45</p>") << u" (No Change - Text)"_s;
        // An ignore pattern for a clock time such as 10:01; text it matches is left out of the
        // comparison.
        const QStringList time{u"\\d{1,2}:\\d{2}"_s};
        QTest::newRow("ignored time stamp alone")
            << time << QByteArray("<p>Updated 10:01</p><p>Story</p>") << answer("<p>Updated 10:02</p><p>Story</p>")
            << u" (No Change - Text)"_s;
        // Without the pattern, the same time stamp change counts.
        QTest::newRow("time stamp without the pattern")
            << QStringList() << QByteArray("<p>Updated 10:01</p><p>Story</p>")
            << answer("<p>Updated 10:02</p><p>Story</p>") << u" (Changed - Text)"_s;
        // The pattern hides only what it matches, so the changed story still counts.
        QTest::newRow("time stamp and a real change")
            << time << QByteArray("<p>Updated 10:01</p><p>Story</p>") << answer("<p>Updated 10:02</p><p>New story</p>")
            << u" (Changed - Text)"_s;
        // The pattern that doesn't compile is dropped while "\d+" still applies, hiding 100
        // against 101.
        QTest::newRow("a bad pattern takes no part")
            << QStringList{u"([unclosed"_s, u"\\d+"_s} << QByteArray("<p>Visitors 100</p>")
            << answer("<p>Visitors 101</p>") << u" (No Change - Text)"_s;
        // An empty body fails by text too, whatever is stored.
        QTest::newRow("empty body") << QStringList() << price << answer({}) << u"empty page"_s;
        // With an empty stored copy, the first page taken in is New.
        QTest::newRow("nothing stored: new") << QStringList() << QByteArray() << answer(price) << u" (New)"_s;
    }
    void byText()
    {
        QFETCH(QStringList, ignore);
        QFETCH(QByteArray, first);
        QFETCH(FetchResult, second);
        QFETCH(QString, outcome);

        JudgementBasis basis;
        basis.byText = true;
        basis.ignore = pw::server::IgnoreRules::from(ignore);
        basis.storedLastModified = kOtherDate; // a date never decides by text
        const QList<QByteArray> firstLines = pw::splitBodyLines(first);
        const QList<QByteArray> secondLines = pw::splitBodyLines(second.body);
        // The stored copy as the change marking leaves it (the page's lines, at first) and
        // as it is kept without the marking (the joined text): both judge alike.
        const QList<QList<QByteArray>> storedForms{
            firstLines, firstLines.isEmpty() ? QList<QByteArray>() : QList{pw::server::joinPageLines(firstLines)}};
        for (const QList<QByteArray> &stored : storedForms) {
            const Verdict v = pw::server::judgePage(basis, second, secondLines, stored);
            QCOMPARE(::outcome(v), outcome);
            // A page taken in is kept as its joined text, for the next judgement.
            QCOMPARE(v.storedText, v.accepted() ? pw::server::joinPageLines(secondLines) : QByteArray());
        }
        // By text, the head decides only for a 304.
        QCOMPARE(pw::server::judgeByHead(basis, second).has_value(),
                 second.outcome == FetchResult::Outcome::NotModified);
    }

    // Judged by the parts of the page an entry watches.
    void byParts_data()
    {
        QTest::addColumn<QStringList>("include");
        QTest::addColumn<QStringList>("exclude");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QString>("outcome");

        // Three parts: a nav, an element with id price and one with class ad; each copy below
        // changes just one of them.
        const QByteArray page = "<nav>Menu</nav>\n<div id=price>2.45</div>\n<div class=ad>Buy</div>";
        QByteArray menu = page, price = page, ad = page;
        menu.replace("Menu", "Menu 2");
        price.replace("2.45", "2.95");
        ad.replace("Buy", "Sell");
        const QStringList none;
        // Parts are chosen by CSS-style selectors, here by id; exclusion below uses a class.
        const QStringList watchPrice{u"#price"_s};
        QTest::newRow("change outside") << watchPrice << none << page << menu << u" (No Change - Text)"_s;
        QTest::newRow("change inside") << watchPrice << none << page << price << u" (Changed - Text)"_s;
        QTest::newRow("left out") << none << QStringList{u".ad"_s} << page << ad << u" (No Change - Text)"_s;
        QTest::newRow("not left out") << none << QStringList{u".ad"_s} << page << price << u" (Changed - Text)"_s;
        // With nothing stored, the page is New even when only a part is watched.
        QTest::newRow("first retrieval") << watchPrice << none << QByteArray() << page << u" (New)"_s;
        // The stored copy lacks #price while the new page has it, which counts as a change.
        QTest::newRow("stored copy without the part")
            << watchPrice << none << QByteArray("<p>old layout") << page << u" (Changed - Text)"_s;
        // A watched part missing from the new page fails the page and names the selector.
        QTest::newRow("part gone") << watchPrice << none << page << QByteArray("<p>new layout")
                                   << u"Selector matched nothing: #price"_s;
        // The trailing combinator has no selector after it; the position given, character 9, is
        // one past the selector's eight characters.
        QTest::newRow("not valid") << QStringList{u"#price >"_s} << none << page << price
                                   << u"Selector is not valid: #price > (a selector is missing at character 9)"_s;
    }
    void byParts()
    {
        QFETCH(QStringList, include);
        QFETCH(QStringList, exclude);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QString, outcome);

        JudgementBasis basis;
        basis.byText = true;
        // Include and exclude selectors are built into one PartRules, held through a shared
        // pointer to const.
        basis.parts = std::make_shared<const pw::page::PartRules>(pw::page::PartRules::from(include, exclude));
        const QList<QByteArray> stored = pw::splitBodyLines(first);
        const QList<QByteArray> lines = pw::splitBodyLines(second);
        // The answer sends no date and the basis stores none, so only the text of the parts can
        // decide.
        const Verdict v = pw::server::judgePage(basis, answer(second), lines, stored);
        QCOMPARE(::outcome(v), outcome);
        // The whole page is kept, not only its watched parts.
        QCOMPARE(v.storedText, v.accepted() ? pw::server::joinPageLines(lines) : QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestPageJudgement)
#include "tst_pagejudgement.moc"
