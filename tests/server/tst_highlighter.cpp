/*
 * Tests the page highlighter from its byte-level pieces up to whole runs on files: joining a
 * page's lines, splitting the joined text into blocks, flagging new blocks against the stored
 * copy, framing runs of changed blocks and marking keywords. Helpers in the anonymous namespace
 * turn markup into brackets for readable expectations, build jobs over files in a temporary
 * folder, record status and log callbacks and can request a stop, and build random pages from
 * pieces the scans care about. Many checks hold the pw::server scans to the reference namespace's
 * in-place forms, on table rows and on seeded random pages. The last group renders a marked real
 * page in QTextBrowser and reads the frames and keywords back out of the document.
 */
#include "highlightreference.h"

#include "server/engine/highlight/highlightchanges.h"
#include "server/engine/highlight/highlightjoin.h"
#include "server/engine/highlight/highlightkeywords.h"
#include "server/engine/highlight/highlightmarkup.h"
#include "server/engine/highlight/highlightonepass.h"
#include "server/engine/highlight/highlightpage.h"
#include "server/engine/highlight/highlighttags.h"

#include "store/fileio.h"
#include "store/textlines.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace pw::server;

using Lines = QList<QByteArray>;

namespace {

// Frame colour given to the jobs fileJob builds; collectFrames finds change frames in the rendered
// page by this background, so the two must agree.
const QByteArray kColour = "#FFFF00";
// Keyword colour; keywordTexts finds marked words in the rendered page by this foreground.
const QByteArray kKeyColour = "#FF0000";
// Recorder cuts "Processing " and this URL off each status, and emptyStoredCopy expects the URL at
// the end of the logged error.
const QString kUrl = u"http://example.com/page.html"_s;

// Markup shown as brackets, so expected texts stay readable: [ ] a frame, { } a keyword.
QByteArray shown(QByteArray marked)
{
    // The copy taken by value is rewritten, so the caller's bytes stay as they are. Markup that
    // occurred in a page's own text would be shown as brackets too, so expected texts hold none of
    // it.
    return marked.replace(frameStart(kColour), "[")
        .replace(kFrameEnd.toByteArray(), "]")
        .replace(keywordStart(kKeyColour), "{")
        .replace(kKeywordEnd.toByteArray(), "}");
}

// What the change pass writes as the stored copy of a page: its lines with the end marker,
// joined into one line.
Lines storedAfterPass(const Lines &pageLines)
{
    // One line only: the pass stores the whole joined page, end marker included, so the next
    // comparison reads it back as a single line.
    return {joinPageLines(pageLines)};
}

// The change pass on lines in memory.
QByteArray framedPage(const Lines &storedLines, const Lines &pageLines)
{
    // The new side is joined with the end marker and split with true, which keeps "*nada*" for
    // each empty piece; the old side is joined without the marker and split with false, which
    // drops empty pieces (see the splitBlocks rows).
    const QByteArray newText = joinPageLines(pageLines);
    const QByteArray flags =
        markChanges(splitBlocks(pw::server::joinLines(storedLines), false), splitBlocks(newText, true));
    // wrapChanges puts frame markup into newText around the blocks whose flag, indexed by the new
    // side's blocks, is '1'.
    return wrapChanges(newText, flags, kColour);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker text rather than empty bytes, so it does not
    // compare equal to an expected empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A job over a page file and a stored copy in `dir`, with the test's colours and URL.
HighlightJob fileJob(const QTemporaryDir &dir, bool highlighting, bool keywording, const QString &keywords,
                     bool wordChecked)
{
    // Both paths lie in the test's own temporary folder, so tests share no files; the folder must
    // outlive the job.
    HighlightJob job;
    job.pageFile = dir.filePath(u"page.htm"_s);
    job.storedCopy = dir.filePath(u"key.tmp"_s);
    job.url = kUrl;
    job.highlighting = highlighting;
    job.highlightColour = kColour;
    job.keywording = keywording;
    job.keywordColour = kKeyColour;
    job.keywords = keywords;
    job.wordChecked = wordChecked;
    return job;
}

// Everything a highlightPage call reports.
struct Recorder
{
    // Status texts with the "Processing " and URL prefix cut off, such as " 15%", in the order
    // they arrived.
    QStringList statuses;
    // Every log message; the tests expect it empty except when the stored copy is empty or
    // missing.
    QStringList log;
    // Handed to the job by pointer, so the Recorder must live until highlightPage returns.
    std::atomic<bool> stop{false};
    QString stopAt; // the stop request is set when this suffix is shown

    // The callbacks capture this, so the recorder must not be moved or destroyed while the job can
    // still call them.
    void attach(HighlightJob &job)
    {
        job.stopRequest = &stop;
        job.log = [this](const QString &message) { log.append(message); };
        job.status = [this](const QString &status) {
            // A failed check returns from the callback only; the test is still marked as failed.
            QVERIFY(status.startsWith(u"Processing "_s + kUrl));
            // 11 is the length of "Processing "; a status made of that, the URL and " 15%" is
            // stored as " 15%".
            statuses.append(status.mid(11 + kUrl.size()));
            // The stop is set after the status is recorded, so the list ends with the status that
            // asked for it; an empty stopAt never stops the job.
            if (!stopAt.isEmpty() && status.endsWith(stopAt))
                stop = true;
        };
    }
};

// Bytes of a random page made of the pieces the scans care about, so that tags, comments,
// "<pre>", block tags, keywords and their delimiters meet in every order.
QByteArray randomPage(QRandomGenerator &random, int pieces)
{
    // Half-finished comments, bare < and >, both line ends and a stray "</eof>" make the joiners,
    // the block split and the keyword scan meet their edge cases together.
    static const QList<QByteArray> parts = {"<p>",
                                            "<P>",
                                            "<li>",
                                            "<p class=x>",
                                            "<p align=center>",
                                            "<br>",
                                            "<BR>",
                                            "</p>",
                                            "<div>",
                                            "<h1>",
                                            "<!--",
                                            "-->",
                                            "--",
                                            "<!-- c -->",
                                            "<pre>",
                                            "</pre>",
                                            "<b>",
                                            "</b>",
                                            "<",
                                            ">",
                                            " ",
                                            "  ",
                                            "spam",
                                            "Spam",
                                            "SPAM",
                                            "eggs",
                                            "&nbsp;",
                                            "&NBSP;",
                                            ",",
                                            ".",
                                            "\n",
                                            "\r\n",
                                            "</eof>",
                                            "a",
                                            "b",
                                            "x y",
                                            "<a title= spam >",
                                            "<td>",
                                            "\t"};
    QByteArray page;
    for (int i = 0; i < pieces; ++i)
        page += parts[random.bounded(int(parts.size()))];
    return page;
}

} // namespace

// Qt Test runs each private slot as one test; a slot named x_data supplies the rows for slot x.
class TestHighlighter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Lets the data columns and QFETCH carry Lines values.
    void initTestCase() { qRegisterMetaType<Lines>(); }

    // Pins the markup bytes and lengths; every expectation written with brackets through shown()
    // rests on them, and kEndMarker's trailing space shows up at the end of every joined page.
    void markupIsByteExact()
    {
        const QByteArray start = frameStart("#FFFF00");
        QCOMPARE(start, QByteArray("<table bgcolor=\"#FFFF00\" border=\"3\"><tr><td>"));
        QCOMPARE(start.size(), 44);
        QCOMPARE(kFrameEnd, QByteArrayView("</td></table>"));
        QCOMPARE(kFrameEnd.size(), 13);
        const QByteArray keyword = keywordStart("#FF0000");
        QCOMPARE(keyword, QByteArray("<font color=\"#FF0000\"><b>"));
        QCOMPARE(keyword.size(), 25);
        QCOMPARE(kKeywordEnd, QByteArrayView("</b></font>"));
        QCOMPARE(kKeywordEnd.size(), 11);
        QCOMPARE(kEndMarker, QByteArrayView("</eof></eof> "));
    }

    void joinLines_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QByteArray>("joined");
        // No lines join to empty bytes, not to a lone space.
        QTest::newRow("no lines") << Lines{} << QByteArray();
        QTest::newRow("a space before every line") << Lines{"<p>a", "", "b"} << QByteArray(" <p>a  b");
        // Trace: "<p>x" gets a space; the line holding "<pre>" and the next line "one" get "<BR>";
        // "two</pre>" closes the block and takes a space, as does "after".
        QTest::newRow("preformatted lines take <BR>") << Lines{"<p>x", "<pre>", "one", "two</pre>", "after"}
                                                      << QByteArray(" <p>x<BR><pre><BR>one two</pre> after");
        QTest::newRow("tags found ignoring case")
            << Lines{"<PRE>", "a", "</Pre>"} << QByteArray("<BR><PRE><BR>a </Pre>");
        // A line holding both tags leaves the pre closed, so the next line takes a space.
        QTest::newRow("</pre> wins on a line with both") << Lines{"<pre>x</pre>", "y"} << QByteArray(" <pre>x</pre> y");
        // Only the bare "<pre>" opens preformatted text; with attributes the lines stay joined by
        // spaces.
        QTest::newRow("<pre class> is not <pre>")
            << Lines{"<pre class=\"e\">", "a"} << QByteArray(" <pre class=\"e\"> a");
    }
    void joinLines()
    {
        QFETCH(Lines, lines);
        QFETCH(QByteArray, joined);
        // Named with its namespace because the slot of the same name hides the free function.
        QCOMPARE(pw::server::joinLines(lines), joined);
    }

    // A file's bytes joined as their lines would be, whatever ends the lines.
    void joinText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("CR LF") << QByteArray("<p>a\r\n\r\nb\r\n");
        // Lone CR, lone LF, CRLF, CR CR and LF CR; whatever splitLines makes of each, the direct
        // byte joiner must agree with it.
        QTest::newRow("every line end") << QByteArray("a\rb\nc\r\nd\r\re\n\rf");
        QTest::newRow("no end after the last line") << QByteArray("one\r\ntwo");
        QTest::newRow("only line ends") << QByteArray("\r\n\n\r\r");
        // Mixed-case tags and a "<pre" cut off by the line end test the joiner's own tag search
        // across lines.
        QTest::newRow("<pre> across lines, any case")
            << QByteArray("<p>x\r\n<PrE>\r\none\r\ntwo</pre>\r\nafter <pre>a</PRE>\r\nb<pre\r\n<pre");
        QTest::newRow("<pre> at a line's end") << QByteArray("a <pre>\nb </pre>\nc");
    }
    void joinText()
    {
        QFETCH(QByteArray, bytes);
        // Each direct joiner over raw bytes must equal splitting into lines and joining them,
        // without and with the end marker.
        QCOMPARE(joinTextLines(bytes), pw::server::joinLines(pw::splitLines(bytes)));
        QCOMPARE(joinPageText(bytes), joinPageLines(pw::splitLines(bytes)));
    }

    void pageLinesGetTheEndMarker()
    {
        // Trace: the marker is joined as one more line with a space, so " <p>a" becomes " <p>a "
        // followed by "</eof></eof> ".
        QCOMPARE(joinPageLines({"<p>a"}), QByteArray(" <p>a </eof></eof> "));
        // Inside an open "<pre>" the marker's line is joined with "<BR>" too.
        QCOMPARE(joinPageLines({"<pre>", "a"}), QByteArray("<BR><pre><BR>a<BR></eof></eof> "));
    }

    void blockTags_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<bool>("block");
        // Names listed as equal: with anything after them, as in "p class=x", "li type=a" and
        // "br/" below, they are no block tags.
        for (const char *t : {"br", "p", "li", "/th", "/ul", "/ol", "/dl", "/p"})
            QTest::addRow("equal %s", t) << QByteArray(t) << true;
        // "p align" counts wherever it appears in the tag, even inside an attribute value.
        for (const char *t : {"p align=center", "img alt=\"p align\""})
            QTest::addRow("contains %s", t) << QByteArray(t) << true;
        // Names that only need to begin the tag, so attributes after them do not matter; "br
        // clear" is accepted as a beginning even though a plain "br" must be the whole tag.
        for (const char *t :
             {"table width=1", "/table",     "td",          "/td",         "tr",   "/tr",          "form x",
              "/form",         "blockquote", "/blockquote", "div class=a", "/div", "body lang=en", "/body",
              "!-- note --",   "html",       "head",        "hr",          "h1",   "/html",        "/head",
              "/h6",           "th",         "thead",       "ul",          "ol",   "dl",           "br clear=all"})
            QTest::addRow("begins %s", t) << QByteArray(t) << true;
        // The empty tag, the marker's own tag and near misses such as "ppp" and "lia" are no block
        // tags.
        for (const char *t :
             {"p class=x", "li type=a", "br/", "pre", "/pre", "/li", "a href=x", "b", "", "span", "/eof", "ppp", "lia"})
            QTest::addRow("no block tag: %s", t) << QByteArray(t) << false;
    }
    void blockTags()
    {
        QFETCH(QByteArray, tag);
        QFETCH(bool, block);
        QCOMPARE(isBlockTag(tag), block);
    }

    // The tag list tried name by name gives the same answer for every tag built from its
    // names, their beginnings and what can follow them.
    void blockTagsMatchTheList()
    {
        // Every name the rows above use, plus tags that come close to them (pre, a, b, !, /), so
        // prefixes and near misses are all compared.
        const QList<QByteArray> names = {
            "br",   "p",     "li",  "/th", "/ul",  "/ol",   "/dl",        "/p",          "table",  "/table",
            "td",   "/td",   "tr",  "/tr", "form", "/form", "blockquote", "/blockquote", "div",    "/div",
            "body", "/body", "!--", "h",   "/h",   "th",    "ul",         "ol",          "dl",     "br clear",
            "pre",  "/pre",  "a",   "/a",  "b",    "!",     "/",          "/eof",        "p align"};
        // Tails that extend a name, start a second name, or bring in "p align" in odd places.
        const QList<QByteArray> tails = {"", " ", "x", "1", " align", "p align", "=x p align=y", "/", "-", "P"};
        // Starts with the empty tag.
        QList<QByteArray> tags{QByteArray()};
        for (const QByteArray &name : names) {
            for (qsizetype cut = 0; cut <= name.size(); ++cut) {
                for (const QByteArray &tail : tails) {
                    // Each cut of a name is tried with each tail after it, before it, and
                    // upper-cased: for "br" with tail " " this gives "br ", " br" and "BR ", so
                    // the case-blind match is compared too.
                    tags.append(name.first(cut) + tail);
                    tags.append(tail + name.first(cut));
                    tags.append((name.first(cut) + tail).toUpper());
                }
            }
        }
        // A fixed seed makes any failing tag show up again on the next run.
        QRandomGenerator random(20240602);
        for (int i = 0; i < 20000; ++i) {
            QByteArray tag;
            // Lengths 0 to 9 from a 21-character alphabet of letters found in tag names, '/', '!',
            // '-' and space; bounded(21) never reaches the string's terminating zero.
            for (int n = int(random.bounded(10)); n > 0; --n)
                tag += "/!-bdefhiloprtuy lcqa"[random.bounded(21)];
            tags.append(tag);
        }
        // The failing tag is printed with the failure message.
        for (const QByteArray &tag : std::as_const(tags))
            QVERIFY2(isBlockTag(tag) == reference::isBlockTag(tag), tag.constData());
    }

    void splitBlocks_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Lines>("oldSide");
        QTest::addColumn<Lines>("newSide");
        // The lone space before the first <p> becomes "" on both sides; tags inside a block such
        // as <b> are removed and each block is trimmed.
        QTest::newRow("blocks are trimmed, tags left out")
            << QByteArray(" <p> A <b>bold</b> x <p>B<br>") << Lines{"", "A bold x", "B"} << Lines{"", "A bold x", "B"};
        // Zero-length pieces: the old side drops them, the new side keeps "*nada*" in their place;
        // nothing after the last <p> gives no entry on either side.
        QTest::newRow("nothing before a block tag")
            << QByteArray("<p><p>A<p>") << Lines{"A"} << Lines{"*nada*", "*nada*", "A"};
        // The piece after the last block tag is kept as it is, spaces and all.
        QTest::newRow("the rest stays untrimmed")
            << QByteArray("<p>A<p> B ") << Lines{"A", " B "} << Lines{"*nada*", "A", " B "};
        QTest::newRow("p class is no block tag")
            << QByteArray("<p>A <p class=x> B<p>") << Lines{"A  B"} << Lines{"*nada*", "A  B"};
        QTest::newRow("comments contribute nothing")
            << QByteArray("<p>A<!-- hidden <p> <b>x</b> -->B<p>") << Lines{"AB"} << Lines{"*nada*", "AB"};
        // The > after "-- y" leaves the comment open; only the final --> closes it, so " still "
        // never reaches a block.
        QTest::newRow("comment closes only after --")
            << QByteArray("<p>A<!-- x -- y > still -->B<p>") << Lines{"AB"} << Lines{"*nada*", "AB"};
        // Spaces inside the brackets and upper case still make block tags.
        QTest::newRow("upper case and spaces in tags")
            << QByteArray("< P >A< /P >") << Lines{"A"} << Lines{"*nada*", "A"};
        // A tag left open at the end is dropped with what follows its <, and the new side adds no
        // "*nada*" because no piece is empty.
        QTest::newRow("a tag reaching the end") << QByteArray("A<p>B<unclosed") << Lines{"A", "B"} << Lines{"A", "B"};
    }
    void splitBlocks()
    {
        QFETCH(QByteArray, text);
        QFETCH(Lines, oldSide);
        QFETCH(Lines, newSide);
        // The scan and the reference namespace's in-place form must both give each expected side.
        QCOMPARE(pw::server::splitBlocks(text, false), oldSide);
        QCOMPARE(pw::server::splitBlocks(text, true), newSide);
        QCOMPARE(reference::splitBlocks(text, false), oldSide);
        QCOMPARE(reference::splitBlocks(text, true), newSide);
    }

    void markChanges_data()
    {
        QTest::addColumn<Lines>("oldBlocks");
        QTest::addColumn<Lines>("newBlocks");
        // Flags hold one character per new block, '1' where it equals no old block byte for byte,
        // then three '0's: two new blocks give five flags.
        QTest::addColumn<QByteArray>("flags");
        // Order is ignored: a block is unchanged when it equals any old block.
        QTest::newRow("moved blocks are unchanged")
            << Lines{"One", "Two"} << Lines{"Two", "One"} << QByteArray("00000");
        QTest::newRow("one character differs") << Lines{"Two words"} << Lines{"Two word"} << QByteArray("1000");
        // "AB" against "ab" and "a  b" against "a b" both differ, giving "11000".
        QTest::newRow("case and spaces count") << Lines{"ab", "a b"} << Lines{"AB", "a  b"} << QByteArray("11000");
        // The "*nada*" placeholder is not flagged even with no old blocks, while "x" is.
        QTest::newRow("*nada* never changed") << Lines{} << Lines{"*nada*", "x"} << QByteArray("01000");
        // An empty box on the page otherwise: the spaces joining puts before the end
        // marker, or between two block tags.
        QTest::newRow("white space alone never changed")
            << Lines{"x"} << Lines{" ", "  \t\r\n ", "", "\f\v", " y "} << QByteArray("00001000");
        QTest::newRow("no blocks") << Lines{} << Lines{} << QByteArray("000");
    }
    void markChanges()
    {
        QFETCH(Lines, oldBlocks);
        QFETCH(Lines, newBlocks);
        QFETCH(QByteArray, flags);
        QCOMPARE(pw::server::markChanges(oldBlocks, newBlocks), flags);
    }

    // The change pass from lines to framed text; the previous page's lines are turned into
    // the stored copy a change pass would have written for it.
    void changePass_data()
    {
        QTest::addColumn<Lines>("previous");
        QTest::addColumn<Lines>("page");
        QTest::addColumn<QByteArray>("framed");
        // The frame opens after the first changed block's tag and closes before the tag of the
        // unchanged C, so A and B share one frame.
        QTest::newRow("consecutive changed blocks share a frame")
            << Lines{"<p>X<p>Y<p>C"} << Lines{"<p>A<p>B<p>C"} << QByteArray(" <p>[A<p>B]<p>C </eof></eof> ");
        // List items get a frame each, unlike the paragraphs in the row above.
        QTest::newRow("each list item gets its own frame")
            << Lines{"<li>X<li>Y<li>C"} << Lines{"<li>A<li>B<li>C"} << QByteArray(" <li>[A]<li>[B]<li>C </eof></eof> ");
        QTest::newRow("three changed blocks, one frame") << Lines{"<p>X<p>Y<p>Z<p>D"} << Lines{"<p>A<p>B<p>C<p>D"}
                                                         << QByteArray(" <p>[A<p>B<p>C]<p>D </eof></eof> ");
        QTest::newRow("an unchanged block between two frames") << Lines{"<p>X<p>S<p>Y<p>D"} << Lines{"<p>A<p>S<p>B<p>D"}
                                                               << QByteArray(" <p>[A]<p>S<p>[B]<p>D </eof></eof> ");
        // Both paragraphs occur in the stored copy, so markChanges flags neither.
        QTest::newRow("a moved paragraph is not framed")
            << Lines{"<p>One", "<p>Two", "<p>Three"} << Lines{"<p>Two", "<p>One", "<p>Three"}
            << QByteArray(" <p>Two <p>One <p>Three </eof></eof> ");
        // The frame covers the whole block up to the next <p>, including the space joining put
        // after its line.
        QTest::newRow("one changed character frames the whole paragraph")
            << Lines{"<p>One", "<p>Two words here", "<p>Three"} << Lines{"<p>One", "<p>Two words hare", "<p>Three"}
            << QByteArray(" <p>One <p>[Two words hare ]<p>Three </eof></eof> ");
        QTest::newRow("text after <p class=x> belongs to the block before")
            << Lines{"<p>Alpha <p class=x> Beta<p>End"} << Lines{"<p>Alpha <p class=x> Beta2<p>End"}
            << QByteArray(" <p>[Alpha <p class=x> Beta2]<p>End </eof></eof> ");
        QTest::newRow("a change before <p class=x> frames the text after it too")
            << Lines{"<p>Alpha <p class=x> Beta<p>End"} << Lines{"<p>Alpha2 <p class=x> Beta<p>End"}
            << QByteArray(" <p>[Alpha2 <p class=x> Beta]<p>End </eof></eof> ");
        QTest::newRow("comments are neither compared nor framed")
            << Lines{"<p>Same<!-- old note -->", "<p>End"} << Lines{"<p>Same<!-- new note -->", "<p>End"}
            << QByteArray(" <p>Same<!-- new note --> <p>End </eof></eof> ");
        QTest::newRow("a comment across tags and lines hides its block tags")
            << Lines{"<p>Same<!-- <p>old <b>x</b>", "<p>more -->", "<p>End"}
            << Lines{"<p>Same<!-- <p>new <b>y</b>", "<div>changed -->", "<p>End"}
            << QByteArray(" <p>Same<!-- <p>new <b>y</b> <div>changed --> <p>End </eof></eof> ");
        // The "<BR>" that joining inserts inside pre is itself a block tag, so each preformatted
        // line is its own block and the frame closes at the next <BR>.
        QTest::newRow("a change inside <pre> frames up to the next block tag")
            << Lines{"<p>Code:", "<pre>", "int a;", "int c;", "</pre>", "<p>After"}
            << Lines{"<p>Code:", "<pre>", "int b;", "int c;", "</pre>", "<p>After"}
            << QByteArray(" <p>Code:<BR><pre><BR>[int b;]<BR>int c; </pre> <p>After </eof></eof> ");
        // The piece before the first block tag is not framed, even though its text differs from
        // the old one.
        QTest::newRow("the text before the first block tag is never framed")
            << Lines{"Intro<p>Body"} << Lines{"Changed intro<p>Body"}
            << QByteArray(" Changed intro<p>Body </eof></eof> ");
        // The frame closes before the end marker, where the scan stops.
        QTest::newRow("a changed last block is closed before the end marker")
            << Lines{"<p>Same<p>Old"} << Lines{"<p>Same<p>New"} << QByteArray(" <p>Same<p>[New ]</eof></eof> ");
        QTest::newRow("an unchanged page") << Lines{"<html><body>", "<p>Hello", "</body></html>"}
                                           << Lines{"<html><body>", "<p>Hello", "</body></html>"}
                                           << QByteArray(" <html><body> <p>Hello </body></html> </eof></eof> ");
    }
    void changePass()
    {
        QFETCH(Lines, previous);
        QFETCH(Lines, page);
        QFETCH(QByteArray, framed);
        // The previous page goes through storedAfterPass first, so the comparison is against a
        // stored copy as the change pass itself writes it.
        const QByteArray marked = framedPage(storedAfterPass(previous), page);
        QCOMPARE(shown(marked), framed);
        // The plain in-place form of the scan gives the same bytes.
        const QByteArray newText = joinPageLines(page);
        // Reference splits feed the same markChanges, and the reference wrap must then give
        // byte-equal markup.
        const QByteArray flags =
            pw::server::markChanges(reference::splitBlocks(pw::server::joinLines(storedAfterPass(previous)), false),
                                    reference::splitBlocks(newText, true));
        QCOMPARE(reference::wrapChanges(newText, flags, kColour), marked);
    }

    // The stored copy of a first retrieval is the raw page: the spaces after its last block
    // tag are no block of it, yet only white space, so no (empty) frame goes around them.
    // Later passes compare against a stored copy ending the same way.
    void firstPassAgainstARawStoredCopy()
    {
        const Lines page{"<html><body>", "<p>Hello", "</body></html>"};
        // Raw lines as the stored copy, as a first retrieval leaves them.
        QCOMPARE(shown(framedPage(page, page)), QByteArray(" <html><body> <p>Hello </body></html> </eof></eof> "));
        // A stored copy the pass wrote gives the same output.
        QCOMPARE(shown(framedPage(storedAfterPass(page), page)),
                 QByteArray(" <html><body> <p>Hello </body></html> </eof></eof> "));
    }

    void wrapChangesEdges_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<QByteArray>("framed");
        // No end marker: a frame still open when the text runs out is closed at its end.
        QTest::newRow("open at the end of a text without marker")
            << QByteArray("<p>A") << QByteArray("01000") << QByteArray("<p>[A]");
        // B's flag is '1' but the scan stops at "</eof>", so only A is framed and the rest is
        // copied.
        QTest::newRow("scan ends at the first </eof>")
            << QByteArray("<p>A</eof><p>B") << QByteArray("01100") << QByteArray("<p>[A]</eof><p>B");
        // Even inside a comment the frame closes before "</eof>", leaving the comment's closing
        // after it.
        QTest::newRow("</eof> ends the scan inside a comment")
            << QByteArray("<p>A<!-- x <b> </eof> --><p>B") << QByteArray("01100")
            << QByteArray("<p>[A<!-- x <b> ]</eof> --><p>B");
        // Flags "01" cover only the piece before <p> and A; B and C have no flag and stay
        // unframed.
        QTest::newRow("flags run out") << QByteArray("<p>A<p>B<p>C") << QByteArray("01")
                                       << QByteArray("<p>[A]<p>B<p>C");
        // The stray "<" belongs to A's block, so the frame closes after it and before the "<" of
        // the block tag.
        QTest::newRow("frame end before the tag's last <")
            << QByteArray("<p>A< <p>B") << QByteArray("0100") << QByteArray("<p>[A< ]<p>B");
        // Here <li> falls inside a run opened after <p>, and one frame spans it.
        QTest::newRow("li inside a merged run")
            << QByteArray("<p>A<li>B<p>C<p>D") << QByteArray("011100") << QByteArray("<p>[A<li>B<p>C]<p>D");
    }
    void wrapChangesEdges()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, flags);
        QFETCH(QByteArray, framed);
        // The scan and the reference wrap take the same flags and must give the same framing.
        QCOMPARE(shown(wrapChanges(text, flags, kColour)), framed);
        QCOMPARE(shown(reference::wrapChanges(text, flags, kColour)), framed);
    }

    void keywordList_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Lines>("keywords");
        // Words are split at spaces; a quoted phrase is one keyword.
        QTest::newRow("words and a phrase")
            << QByteArray("alpha \"beta gamma\" delta") << Lines{"alpha", "beta gamma", "delta"};
        // "x" runs straight into the opening quote and is lost; only the phrase survives.
        QTest::newRow("text glued to an opening quote is dropped") << QByteArray("x\"y\"") << Lines{"y"};
        // An empty phrase still yields an empty keyword.
        QTest::newRow("an empty phrase is kept") << QByteArray("a \"\" b") << Lines{"a", "", "b"};
        QTest::newRow("phrases stay untrimmed") << QByteArray("\"  padded \"") << Lines{"  padded "};
        QTest::newRow("commas are ordinary") << QByteArray("a,b c.") << Lines{"a,b", "c."};
        QTest::newRow("runs of spaces") << QByteArray("  one   two  ") << Lines{"one", "two"};
        // A phrase with no closing quote runs to the end of the text, losing its trailing space
        // here.
        QTest::newRow("an unclosed phrase") << QByteArray("a \"open phrase ") << Lines{"a", "open phrase"};
        QTest::newRow("text after a closing quote") << QByteArray("\"p q\"r s") << Lines{"p q", "r", "s"};
        // Only spaces separate words; a tab stays inside one.
        QTest::newRow("tabs belong to words") << QByteArray("tab\tword") << Lines{"tab\tword"};
        // Spaces alone give no keywords.
        QTest::newRow("nothing") << QByteArray("   ") << Lines{};
    }
    void keywordList()
    {
        QFETCH(QByteArray, text);
        QFETCH(Lines, keywords);
        QCOMPARE(pw::server::keywordList(text), keywords);
    }

    void markKeywords_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("keywords");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QByteArray>("marked");
        // Without whole words, matches inside longer words count too.
        QTest::newRow("substring") << QByteArray(" spam and spammer ") << QByteArray("spam") << false << false
                                   << QByteArray(" {spam} and {spam}mer ");
        // Trace: in " aaaaa " the first "aa" takes bytes 1 and 2, the scan resumes after its
        // markup at byte 3, takes bytes 3 and 4, and byte 5 is left over.
        QTest::newRow("substring resumes after the inserted markup")
            << QByteArray(" aaaaa ") << QByteArray("aa") << false << false << QByteArray(" {aa}{aa}a ");
        QTest::newRow("whole word: spam spam marks the first only")
            << QByteArray(" a spam spam b ") << QByteArray("spam") << true << false << QByteArray(" a {spam} spam b ");
        // Trace: the first "spam" ends at byte 4, its delimiter is byte 5, the scan resumes at
        // byte 7, past the space before the second "spam", so that one is missed and the third is
        // found.
        QTest::newRow("whole word: the scan resumes two characters after the delimiter")
            << QByteArray(" spam  spam   spam ") << QByteArray("spam") << true << false
            << QByteArray(" {spam}  spam   {spam} ");
        // Comma, full stop and '!' do not count as delimiters after a word, so none of these is
        // marked.
        QTest::newRow("whole word: punctuation after the keyword")
            << QByteArray(" spam, spam. spam! ") << QByteArray("spam") << true << false
            << QByteArray(" spam, spam. spam! ");
        // joinLines puts a space before the line, which gives its first word a delimiter.
        QTest::newRow("whole word: a line's first word") << pw::server::joinLines({"spam here"}) << QByteArray("spam")
                                                         << true << false << QByteArray(" {spam} here");
        // The ">" closing a tag counts as a delimiter before a word, and the "<" opening one
        // counts after it.
        QTest::newRow("whole word: after <BR> and between tags")
            << QByteArray("<BR>spam <b>spam</b> ") << QByteArray("spam") << true << false
            << QByteArray("<BR>{spam} <b>{spam}</b> ");
        QTest::newRow("whole word: a < delimiter opens a tag")
            << QByteArray(" spam<a title=' spam ' href=x> ") << QByteArray("spam") << true << false
            << QByteArray(" {spam}<a title=' spam ' href=x> ");
        // The skip after the first match lands inside "<a", past its "<", yet the title is still
        // treated as tag text.
        QTest::newRow("whole word: a tag that opens where the scan skips is still a tag")
            << QByteArray(" spam <a title=' spam '> ") << QByteArray("spam") << true << false
            << QByteArray(" {spam} <a title=' spam '> ");
        // "&nbsp;" counts as a delimiter before a word; the comma after the second "spam" keeps it
        // unmarked.
        QTest::newRow("whole word: &nbsp; before") << QByteArray("&nbsp;spam rest &nbsp;spam, ") << QByteArray("spam")
                                                   << true << false << QByteArray("&nbsp;{spam} rest &nbsp;spam, ");
        // After a match preceded by "&nbsp;" the skip is six bytes longer, which carries it past
        // the second "&nbsp;spam".
        QTest::newRow("whole word: after &nbsp; the scan skips six more")
            << QByteArray("&nbsp;spam &nbsp;spam ") << QByteArray("spam") << true << false
            << QByteArray("&nbsp;{spam} &nbsp;spam ");
        // "&nbsp;" counts only before a word, not after it.
        QTest::newRow("whole word: &nbsp; is no second delimiter")
            << QByteArray(" spam&nbsp; ") << QByteArray("spam") << true << false << QByteArray(" spam&nbsp; ");
        QTest::newRow("any case") << QByteArray(" SPAM Spam spam ") << QByteArray("Spam") << false << false
                                  << QByteArray(" {SPAM} {Spam} {spam} ");
        // With case ignored "&NBSP;" counts as well; in the next row, with case counting, it does
        // not.
        QTest::newRow("&NBSP; counts when case does not")
            << QByteArray("&NBSP;Spam ") << QByteArray("spam") << true << false << QByteArray("&NBSP;{Spam} ");
        QTest::newRow("match case") << QByteArray(" SPAM Spam spam &NBSP;spam ") << QByteArray("spam") << true << true
                                    << QByteArray(" SPAM Spam {spam} &NBSP;spam ");
        // Attribute values are tag text and stay unmarked.
        QTest::newRow("never inside tags") << QByteArray("<a href=\"spam.html\">spam</a> ") << QByteArray("spam")
                                           << false << false << QByteArray("<a href=\"spam.html\">{spam}</a> ");
        // "b" and "font" occur in the keyword markup just inserted, yet each is marked only once,
        // in the page text, and "color" not at all.
        QTest::newRow("inserted markup is never matched")
            << QByteArray(" b font ") << QByteArray("b font color") << false << false << QByteArray(" {b} {font} ");
        // A ">" in the text is matched like any other keyword; the ">" closing a tag is skipped.
        QTest::newRow("never the > that closes a tag")
            << QByteArray("<p>2 > 1</p> ") << QByteArray(">") << false << false << QByteArray("<p>2 {>} 1</p> ");
        // Each ">" matched in a tag used to add four more for the next keyword: ten of them
        // made a 30-byte paragraph into a page of over a gigabyte.
        QTest::newRow("keyword bomb: > ten times")
            << QByteArray("<p>Cost > price, 2 > 1.</p> ") << QByteArray("> > > > > > > > > >") << false << false
            << QByteArray("<p>Cost {>} price, 2 {>} 1.</p> ");
        // Case counts here; of these keywords only "b" and ">" find text outside tags.
        QTest::newRow("keyword bomb: tag characters of every kind")
            << QByteArray("<p>a<b>b</b> > c</p> ") << QByteArray("b> > b font> \"> <\" /b p>") << false << true
            << QByteArray("<p>a<b>{b}</b> {>} c</p> ");
        // The page is only the end marker with its spaces, and these keywords add no markup to it.
        QTest::newRow("keyword bomb: the fuzz finding")
            << QByteArray(" </eof></eof> ")
            << QByteArray(
                   "`\n\x11\x82\x99\xd9 > > > >  >\x8e> >  >>$> > \xdf\x8e>\xd9 > > > >  >\x8e> >  >>$> > >  \xc0")
            << false << true << QByteArray(" </eof></eof> ");
        // Repeats are dropped after folding case, so "SPAM" and the second "spam" add no further
        // marks.
        QTest::newRow("a repeated keyword is marked once") << QByteArray(" spam Spam ") << QByteArray("spam SPAM spam")
                                                           << false << false << QByteArray(" {spam} {Spam} ");
        QTest::newRow("a repeated keyword is marked once, whole word")
            << QByteArray(" spam ") << QByteArray("spam \"spam\"") << true << true << QByteArray(" {spam} ");
        // When case counts, only the exact repeat "spam" is dropped.
        QTest::newRow("a repeat in another case is another keyword when case counts")
            << QByteArray(" spam Spam ") << QByteArray("spam Spam spam") << false << true
            << QByteArray(" {spam} {Spam} ");
        // "pa" is searched in the text already marked and is found inside the markup's content for
        // "spam".
        QTest::newRow("a keyword inside an earlier one is marked inside it")
            << QByteArray(" spam ") << QByteArray("spam pa") << false << false << QByteArray(" {s{pa}m} ");
        // A match starting on the text's last byte is not taken.
        QTest::newRow("no match on the last character")
            << QByteArray(" m") << QByteArray("m") << false << false << QByteArray(" m");
        QTest::newRow("a phrase keyword") << QByteArray(" big deal here ") << QByteArray("\"big deal\"") << true
                                          << false << QByteArray(" {big deal} here ");
        QTest::newRow("keywords in turn") << QByteArray(" one two one ") << QByteArray("two one") << false << false
                                          << QByteArray(" {one} {two} {one} ");
        // An empty phrase marks nothing, not even empty markup.
        QTest::newRow("an empty phrase marks nothing")
            << QByteArray(" a  b ") << QByteArray("\"\"") << false << false << QByteArray(" a  b ");
        // A keyword holding '<' marks nothing.
        QTest::newRow("a keyword holding < marks nothing")
            << QByteArray(" x<b>y ") << QByteArray("x<b") << false << false << QByteArray(" x<b>y ");
        // The page is valid UTF-8 and case does not count, so letters beyond ASCII fold; the
        // second word is missed through the skip after a whole-word match.
        QTest::newRow("UTF-8 letters fold on a UTF-8 page")
            << QByteArray(" \xc3\x84RGER \xc3\xa4rger ") << QByteArray("\xc3\xa4rger") << true << false
            << QByteArray(" {\xc3\x84RGER} \xc3\xa4rger ");
        QTest::newRow("UTF-8 folding, substring")
            << QByteArray(" \xce\xa3\xce\x99\xce\x93\xce\x9c\xce\x91 ") << QByteArray("\xcf\x83\xce\xb9") << false
            << false << QByteArray(" {\xce\xa3\xce\x99}\xce\x93\xce\x9c\xce\x91 ");
        // A three-byte character folds onto a one-byte ASCII keyword.
        QTest::newRow("the Kelvin sign folds to k")
            << QByteArray(" 5 \xe2\x84\xaa ") << QByteArray("k") << true << false << QByteArray(" 5 {\xe2\x84\xaa} ");
        QTest::newRow("UTF-8 letters keep their case when it counts")
            << QByteArray(" \xc3\x84rger ") << QByteArray("\xc3\xa4rger") << true << true
            << QByteArray(" \xc3\x84rger ");
        // The page is not valid UTF-8, so only ASCII letters fold: the first word's leading byte
        // does not match and only the exact word is marked.
        QTest::newRow("ASCII letters only on a page that is not UTF-8")
            << QByteArray(" \xc4RGER \xe4rger ") << QByteArray("\xe4rger") << true << false
            << QByteArray(" \xc4RGER {\xe4rger} ");
    }
    void markKeywords()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, keywords);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(QByteArray, marked);
        // The keyword text is split as keywordList does, so rows can give phrases in quotes.
        const Lines list = pw::server::keywordList(keywords);
        const QByteArray result = pw::server::markKeywords(text, list, wholeWord, matchCase, kKeyColour);
        QCOMPARE(shown(result), marked);
        // The in-place form agrees wherever its ASCII folding is the page's.
        const bool asciiOnly = [&] {
            // Page and keyword bytes are checked together.
            for (const char c : QByteArray(text + keywords)) {
                if (static_cast<unsigned char>(c) >= 0x80)
                    return false;
            }
            return true;
        }();
        // Rows with non-ASCII bytes on a valid UTF-8 page with case ignored, such as the folding
        // rows, are not compared, since the page's folding is Unicode there.
        if (matchCase || asciiOnly || !text.isValidUtf8())
            QCOMPARE(reference::markKeywords(text, list, wholeWord, matchCase, kKeyColour), result);
    }

    // All keywords are marked in one pass over the page, each against the markup of those
    // before it as its own scan would meet it: these rows pin how that markup acts.
    void keywordsTogether_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("keywords");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QByteArray>("marked");
        // Trace: "aa" first gives "{aa}{aa}a", then "a" is marked inside each earlier mark and in
        // the leftover byte.
        QTest::newRow("nested and adjacent, substring")
            << QByteArray(" aaaaa ") << QByteArray("aa a") << false << false << QByteArray(" {{a}{a}}{{a}{a}}{a} ");
        // "b" is marked first, and "abc" no longer matches because markup now splits it.
        QTest::newRow("no match runs across earlier markup")
            << QByteArray(" abc ") << QByteArray("b abc") << false << false << QByteArray(" a{b}c ");
        // "y" is the last byte, but once "xy" is marked its closing markup follows, so "y" no
        // longer starts on the last byte and is matched.
        QTest::newRow("a keyword on the last byte, then one after it")
            << QByteArray(" xy") << QByteArray("xy y") << false << false << QByteArray(" {x{y}}");
        // Here "y" stays the last byte with nothing after it and is not matched.
        QTest::newRow("no match on the last byte when no markup follows it")
            << QByteArray(" xy") << QByteArray("x y") << false << false << QByteArray(" {x}y");
        // The single words find their delimiters against the phrase's markup.
        QTest::newRow("a word inside an earlier phrase, whole words")
            << QByteArray(" big deal ") << QByteArray("\"big deal\" big deal") << true << false
            << QByteArray(" {{big} {deal}} ");
        // The markup closing "a" serves as the delimiter before the phrase " b".
        QTest::newRow("earlier markup ends a word before it")
            << QByteArray(" a b ") << QByteArray("a \" b\"") << true << false << QByteArray(" {a}{ b} ");
        // The skip after the first "x" ends inside the phrase's markup, so the second "x" is still
        // reached; the next row shows the same words without that markup.
        QTest::newRow("the skip after a word ends inside earlier markup")
            << QByteArray(" x  x ") << QByteArray("\" x\" x") << true << false << QByteArray(" {x} { {x}} ");
        QTest::newRow("the same words without that markup")
            << QByteArray(" x  x ") << QByteArray("x") << true << false << QByteArray(" {x}  x ");
        QTest::newRow("after &nbsp; the skip ends inside earlier markup")
            << QByteArray("&nbsp;x  &nbsp;y &nbsp;x ") << QByteArray("\" &nbsp;y\" x") << true << false
            << QByteArray("&nbsp;{x} { &nbsp;y} &nbsp;{x} ");
        // The second "x" is followed by markup, not a space, so the "&nbsp;" before it does not
        // count.
        QTest::newRow("&nbsp; needs a space after the word, not markup")
            << QByteArray("&nbsp;x  &nbsp;x ") << QByteArray("\" &nbsp;x\" x") << true << false
            << QByteArray("&nbsp;{x} { &nbsp;x} ");
        QTest::newRow("Unicode folding, nested")
            << QByteArray(" \xc3\x84RGER \xc3\xa4rger ") << QByteArray("\xc3\xa4rger rg") << false << false
            << QByteArray(" {\xc3\x84{RG}ER} {\xc3\xa4{rg}er} ");
        // Folding maps two- and three-byte characters onto one-byte letters, so keyword and match
        // differ in length; "s" alone finds no whole word.
        QTest::newRow("Unicode folding, characters of other lengths")
            << QByteArray(" \xc5\xbf\xc5\xbf   s\xc5\xbf   \xe2\x84\xaak ") << QByteArray("ss kk s") << true << false
            << QByteArray(" {\xc5\xbf\xc5\xbf}   {s\xc5\xbf}   {\xe2\x84\xaak} ");
        // A keyword that is not UTF-8 is matched byte for byte, here inside a two-byte character.
        QTest::newRow("a keyword that is no UTF-8 between others on a UTF-8 page")
            << QByteArray(" \xc3\xa4 spam \xc3\x84 ") << QByteArray("spam \xa4 \xc3\xa4") << false << false
            << QByteArray(" \xc3{\xa4} {spam} {\xc3\x84} ");
        // Inner keywords are marked inside the phrase's markup; "five" is no keyword, and "e"
        // matches no whole word.
        QTest::newRow("ten keywords, most inside others")
            << QByteArray("<p>one two three <b>four</b> five&nbsp;six seven</p> ")
            << QByteArray("\"two three\" one two three four five six seven e") << true << false
            << QByteArray("<p>{one} {{two} {three}} <b>{four}</b> five&nbsp;{six} {seven}</p> ");
    }
    void keywordsTogether()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, keywords);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(QByteArray, marked);
        const Lines list = pw::server::keywordList(keywords);
        const QByteArray result = pw::server::markKeywords(text, list, wholeWord, matchCase, kKeyColour);
        QCOMPARE(shown(result), marked);
        // Each keyword's scan in turn gives the same.
        const CaseFolding folding = caseFoldingFor(text, matchCase);
        QByteArray scanned = text;
        const Lines distinct = distinctKeywords(list, folding);
        // Each keyword's scan runs over the output of the one before, in list order.
        for (const QByteArray &keyword : distinct)
            scanned = markKeyword(scanned, keyword, wholeWord, folding, kKeyColour);
        QCOMPARE(result, scanned);
        // And the one pass gives it when it takes every keyword.
        const bool allTaken = std::all_of(distinct.begin(), distinct.end(),
                                          [folding](const QByteArray &k) { return onePassTakes(k, folding); });
        // markKeywordsInOnePass returns an optional; when it takes every keyword it must hold the
        // same bytes.
        if (allTaken)
            QCOMPARE(markKeywordsInOnePass(text, distinct, wholeWord, folding, kKeyColour), std::optional(result));
    }

    // A page large enough to be read in two halves at once: every piece lands on the seam
    // somewhere, and the one pass still gives the scans' bytes.
    void keywordsTogetherOnALargePage_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        // Eight rows: two encodings by two word modes by two case modes.
        for (const bool utf8 : {true, false}) {
            for (const bool wholeWord : {true, false}) {
                for (const bool matchCase : {false, true}) {
                    QTest::addRow("%s, %s, %s", utf8 ? "UTF-8" : "Latin-1", wholeWord ? "whole words" : "substrings",
                                  matchCase ? "case counts" : "any case")
                        << utf8 << wholeWord << matchCase;
                }
            }
        }
    }
    void keywordsTogetherOnALargePage()
    {
        QFETCH(bool, utf8);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        // Long tags full of keywords, so that the seam often falls inside a tag.
        QList<QByteArray> pieces = {"<p>",
                                    "</p>",
                                    "<b>",
                                    "</b>",
                                    "<a title=\"spam eggs\">",
                                    " ",
                                    "  ",
                                    "spam",
                                    "Spam",
                                    "eggs",
                                    "spammer",
                                    "&nbsp;",
                                    "&NBSP;",
                                    ",",
                                    "<!-- spam -->",
                                    "big deal",
                                    "Big Deal",
                                    ">",
                                    "x",
                                    "<a title=\"spam eggs spam &nbsp;spam big deal spam eggs spam a k s spam\">"};
        // UTF-8 pages get multi-byte letters; the other set adds bytes such as 0xFF, which never
        // occur in UTF-8, so the page is not valid UTF-8, as the check below confirms.
        pieces += utf8 ? QList<QByteArray>{"\xc3\x84rger", "\xc3\xa4rger", "\xc5\xbf", "\xe2\x84\xaa", "k"}
                       : QList<QByteArray>{"\xc4rger", "\xe4rger", "\xff"};
        // Phrases with spaces and one-letter keywords make matches run into tags and into each
        // other.
        const Lines keywords = pw::server::keywordList(utf8 ? "spam eggs \"big deal\" big \xc3\xa4rger k s \"spam \" a"
                                                            : "spam eggs \"big deal\" big \xe4rger \"spam \" a");
        // A seed per encoding, fixed so that failures come back.
        QRandomGenerator random(utf8 ? 20240604 : 20240605);
        for (int round = 0; round < 6; ++round) {
            QByteArray page;
            // Each round's page is at least 7001 bytes longer than the last, so its middle falls
            // on different pieces.
            while (page.size() < 70000 + round * 7001)
                page += pieces[random.bounded(int(pieces.size()))];
            // The end marker closes the page as on a joined page.
            page += " </eof></eof> ";
            QCOMPARE(page.isValidUtf8(), utf8);
            const CaseFolding folding = caseFoldingFor(page, matchCase);
            QByteArray scanned = page;
            for (const QByteArray &keyword : distinctKeywords(keywords, folding))
                scanned = markKeyword(scanned, keyword, wholeWord, folding, kKeyColour);
            // The keywords must mark something, or the comparison would prove nothing.
            QVERIFY(scanned != page);
            QCOMPARE(pw::server::markKeywords(page, keywords, wholeWord, matchCase, kKeyColour), scanned);
        }
    }

    // What the one pass does not take: the scans one keyword at a time mark those.
    void keywordsOnePassBounds()
    {
        // A valid UTF-8 page with one two-byte character.
        const QByteArray text = " \xc3\xa4 spam eggs ";
        const Lines keywords{"spam", "\xa4", "eggs"};
        QVERIFY(onePassTakes("spam", CaseFolding::Unicode));
        // A lone byte that is not UTF-8 is not taken under Unicode folding, but is under ASCII
        // folding.
        QVERIFY(!onePassTakes("\xa4", CaseFolding::Unicode));
        QVERIFY(onePassTakes("\xa4", CaseFolding::Ascii));
        // The keywords it takes give the same bytes as two scans in a row.
        QCOMPARE(
            markKeywordsInOnePass(text, {"spam", "eggs"}, false, CaseFolding::Unicode, kKeyColour),
            std::optional<QByteArray>(markKeyword(markKeyword(text, "spam", false, CaseFolding::Unicode, kKeyColour),
                                                  "eggs", false, CaseFolding::Unicode, kKeyColour)));
        // Markup that is not whole tags would change what later keywords meet.
        QCOMPARE(markKeywordsInOnePass(text, {"spam"}, false, CaseFolding::Unicode, "#F>0000"), std::nullopt);
        // A colour holding a quote, tags and a stray "<", so the inserted markup is not made of
        // whole tags.
        const QByteArray oddColour = "\"><b>< ";
        const QByteArray expected =
            markKeyword(markKeyword(markKeyword(text, "spam", true, CaseFolding::Unicode, oddColour), "\xa4", true,
                                    CaseFolding::Unicode, oddColour),
                        "eggs", true, CaseFolding::Unicode, oddColour);
        // With the lone non-UTF-8 byte among the keywords and this colour, markKeywords must still
        // give exactly the chained scans' bytes.
        QCOMPARE(pw::server::markKeywords(text, keywords, true, false, oddColour), expected);
        // The scans must have marked something, so the equality tests real work.
        QVERIFY(expected != text);
    }

    void keywordBytes_data()
    {
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("bytes");
        // On a UTF-8 page the keyword text is encoded as UTF-8.
        QTest::newRow("UTF-8 page") << u"\u00e4rger \u20ac"_s << QByteArray(" \xc3\xa4 ")
                                    << QByteArray("\xc3\xa4rger \xe2\x82\xac");
        // On a page that is not UTF-8, characters that fit Latin-1 are encoded as Latin-1.
        QTest::newRow("Latin-1 page") << u"\u00e4rger"_s << QByteArray(" \xe4 ") << QByteArray("\xe4rger");
        // A character beyond Latin-1 makes the whole keyword text UTF-8, even the character that
        // would fit.
        QTest::newRow("Latin-1 page, character beyond Latin-1")
            << u"\u00e4 \u20ac"_s << QByteArray(" \xe4 ") << QByteArray("\xc3\xa4 \xe2\x82\xac");
    }
    void keywordBytes()
    {
        QFETCH(QString, keywords);
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, bytes);
        QCOMPARE(pw::server::keywordBytes(keywords, page), bytes);
    }

    // The scans build their output by appending; the plain in-place forms must give the
    // same bytes on pages where every rule meets every other.
    void scansMatchTheInPlaceForm()
    {
        // Fixed seed; 400 rounds, each with a random old and new page.
        QRandomGenerator random(20240601);
        int framedRounds = 0;
        int markedRounds = 0;
        for (int round = 0; round < 400; ++round) {
            const QByteArray oldPage = randomPage(random, 30);
            const QByteArray newPage = randomPage(random, 40);
            const Lines oldLines = pw::splitLines(oldPage);
            // New side joined with the end marker, old side without it, as in the change pass.
            const QByteArray newText = joinPageLines(pw::splitLines(newPage));
            const QByteArray oldText = pw::server::joinLines(oldLines);
            QCOMPARE(pw::server::splitBlocks(oldText, false), reference::splitBlocks(oldText, false));
            QCOMPARE(pw::server::splitBlocks(newText, true), reference::splitBlocks(newText, true));
            const QByteArray flags = pw::server::markChanges(pw::server::splitBlocks(oldText, false),
                                                             pw::server::splitBlocks(newText, true));
            // The scan and the reference wrap must agree on the framed output.
            const QByteArray framed = wrapChanges(newText, flags, kColour);
            QCOMPARE(framed, reference::wrapChanges(newText, flags, kColour));
            framedRounds += framed != newText;

            // A phrase, a phrase ending in a space, a lone ">" and a prefix of another keyword.
            const Lines keywords = pw::server::keywordList("spam \"x y\" eggs a b \"spam \" > sp");
            // All pieces and the frame markup are ASCII, so the reference form's ASCII folding is
            // the page's here and every combination is compared.
            for (const bool wholeWord : {false, true}) {
                for (const bool matchCase : {false, true}) {
                    const QByteArray marked =
                        pw::server::markKeywords(framed, keywords, wholeWord, matchCase, kKeyColour);
                    QCOMPARE(marked, reference::markKeywords(framed, keywords, wholeWord, matchCase, kKeyColour));
                    markedRounds += marked != framed;
                }
            }
        }
        // The pages are varied enough that most rounds frame and mark something.
        QVERIFY2(framedRounds > 200, qPrintable(QString::number(framedRounds)));
        // Framing is counted once per round out of 400, marking once per combination, 1600 in all.
        QVERIFY2(markedRounds > 800, qPrintable(QString::number(markedRounds)));
    }

    // --- the file layer ---------------------------------------------------------------

    void bothPassesOnFiles()
    {
        QTemporaryDir dir;
        // Both passes on, keyword "spam" as a whole word.
        HighlightJob job = fileJob(dir, true, true, u"spam"_s, true);
        Recorder recorder;
        recorder.attach(job);

        // The stored copy as the first retrieval leaves it: the raw page.
        QVERIFY(pw::writeLines(job.storedCopy, {"<body>", "<p>Old news", "<p>Same", "</body>"}));
        const Lines page{"<body>", "<p>Fresh news about spam", "<p>Same", "</body>"};
        QVERIFY(pw::writeLines(job.pageFile, page));
        // Runs the change pass, then the keyword pass on its output.
        highlightPage(job);

        // The stored copy becomes the new page joined with the end marker, without frames or
        // keywords, written as one CRLF line.
        QCOMPARE(fileBytes(job.storedCopy),
                 QByteArray(" <body> <p>Fresh news about spam <p>Same </body> </eof></eof> \r\n"));
        // The keyword pass joins the framed line again as a page: one more leading space, and a
        // second end marker after the first one's trailing space.
        QCOMPARE(shown(fileBytes(job.pageFile)),
                 QByteArray("  <body> <p>[Fresh news about {spam} ]<p>Same </body> </eof></eof>  </eof></eof> \r\n"));
        QVERIFY(recorder.log.isEmpty());

        // The next retrieval of the same page: nothing changed against the stored copy.
        QVERIFY(pw::writeLines(job.pageFile, page));
        // The same page again equals the stored copy, so there is no frame, but the keyword is
        // still marked.
        highlightPage(job);
        QCOMPARE(shown(fileBytes(job.pageFile)),
                 QByteArray("  <body> <p>Fresh news about {spam} <p>Same </body> </eof></eof>  </eof></eof> \r\n"));
    }

    void progressAndStop_data()
    {
        QTest::addColumn<bool>("highlighting");
        QTest::addColumn<bool>("keywording");
        QTest::addColumn<QString>("stopAt");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<bool>("changesWritten");
        QTest::addColumn<bool>("keywordsWritten");
        // The change pass reports seven steps and the keyword pass four; with both on, the two
        // lists follow one another.
        const QStringList change{u" 15%"_s, u" 25%"_s, u" 30%"_s, u" 35%"_s, u" 55%"_s, u" 70%"_s, u" 100%"_s};
        const QStringList keyword{u" 15%"_s, u" 25%"_s, u" 85%"_s, u" 100%"_s};
        QTest::newRow("change pass") << true << false << QString() << change << true << false;
        QTest::newRow("keyword pass") << false << true << QString() << keyword << false << true;
        QTest::newRow("both") << true << true << QString() << change + keyword << true << true;
        // One row per change-pass step, stopping right after it.
        for (int i = 0; i < change.size(); ++i) {
            // A stop found after a step of 25% to 70% ends the pass before it writes.
            const bool written = i == change.size() - 1;
            QTest::addRow("stop at%s", qPrintable(change[i]))
                << true << true << change[i] << change.mid(0, i + 1) << written << false;
        }
        // The change pass finishes and writes; the keyword pass stops after " 85%" without
        // writing.
        QTest::newRow("stop at 85%") << true << true << u" 85%"_s << change + keyword.mid(0, 3) << true << false;
        QTest::newRow("stop at 25%, keyword pass alone")
            << false << true << u" 25%"_s << keyword.mid(0, 2) << false << false;
    }
    void progressAndStop()
    {
        QFETCH(bool, highlighting);
        QFETCH(bool, keywording);
        QFETCH(QString, stopAt);
        QFETCH(QStringList, statuses);
        QFETCH(bool, changesWritten);
        QFETCH(bool, keywordsWritten);

        QTemporaryDir dir;
        // Keyword "new" as a substring, so the one changed block is both framed and marked.
        HighlightJob job = fileJob(dir, highlighting, keywording, u"new"_s, false);
        Recorder recorder;
        recorder.stopAt = stopAt;
        recorder.attach(job);
        // A stored copy as the change pass writes it, with "old" where the page has "new".
        const Lines stored = storedAfterPass({"<p>old<p>same"});
        const Lines page{"<p>new<p>same"};
        QVERIFY(pw::writeLines(job.storedCopy, stored));
        QVERIFY(pw::writeLines(job.pageFile, page));
        highlightPage(job);

        QCOMPARE(recorder.statuses, statuses);
        QVERIFY(recorder.log.isEmpty());
        const QByteArray framed = " <p>[new]<p>same </eof></eof> ";
        // A page nothing was written to stays as writeLines left it, its lines ending in CRLF.
        QByteArray expectedPage = pw::joinCrLf(page);
        // With both written, the keyword lands inside the frame, and the second join adds the
        // extra space and marker.
        if (changesWritten && keywordsWritten)
            expectedPage = "  <p>[{new}]<p>same </eof></eof>  </eof></eof> \r\n";
        else if (changesWritten)
            expectedPage = framed + "\r\n";
        else if (keywordsWritten)
            expectedPage = " <p>{new}<p>same </eof></eof> \r\n";
        QCOMPARE(shown(fileBytes(job.pageFile)), expectedPage);
        // The stored copy is rewritten only when the framed page was.
        QCOMPARE(fileBytes(job.storedCopy),
                 changesWritten ? QByteArray(" <p>new<p>same </eof></eof> \r\n") : pw::joinCrLf(stored));
    }

    void emptyStoredCopy_data()
    {
        QTest::addColumn<bool>("highlighting");
        QTest::addColumn<bool>("keywording");
        QTest::addColumn<bool>("storedCopyExists");
        QTest::addColumn<int>("logLines");
        QTest::addColumn<QByteArray>("page");
        // The change pass logs and leaves the page; the keyword pass that follows it checks
        // the stored copy again and does the same.
        QTest::newRow("change pass") << true << false << true << 1 << QByteArray("<p>x spam\r\n");
        // A missing stored copy is reported like an empty one.
        QTest::newRow("missing stored copy") << true << false << false << 1 << QByteArray("<p>x spam\r\n");
        QTest::newRow("both passes") << true << true << true << 2 << QByteArray("<p>x spam\r\n");
        // Keywords alone need no stored copy.
        QTest::newRow("keyword pass alone")
            << false << true << false << 0 << QByteArray(" <p>x {spam} </eof></eof> \r\n");
    }
    void emptyStoredCopy()
    {
        QFETCH(bool, highlighting);
        QFETCH(bool, keywording);
        QFETCH(bool, storedCopyExists);
        QFETCH(int, logLines);
        QFETCH(QByteArray, page);

        QTemporaryDir dir;
        HighlightJob job = fileJob(dir, highlighting, keywording, u"spam"_s, true);
        Recorder recorder;
        recorder.attach(job);
        // An empty list of lines leaves an empty file, as the check at the end expects.
        if (storedCopyExists)
            QVERIFY(pw::writeLines(job.storedCopy, {}));
        QVERIFY(pw::writeLines(job.pageFile, {"<p>x spam"}));
        highlightPage(job);

        // QStringList(n, s) holds n copies of the message, none for the keyword-only row.
        QCOMPARE(recorder.log, QStringList(logLines, u"Highlighter Corruption Error (2)"_s + kUrl));
        QCOMPARE(shown(fileBytes(job.pageFile)), page);
        // highlightPage creates no stored copy where none was and keeps an empty one.
        QCOMPARE(QFile::exists(job.storedCopy), storedCopyExists);
        if (storedCopyExists)
            QCOMPARE(fileBytes(job.storedCopy), QByteArray());
    }

    // A page file that cannot be read is never replaced, nor is the stored copy.
    void unreadablePageIsLeftAlone()
    {
        QTemporaryDir dir;
        HighlightJob job = fileJob(dir, true, true, u"x"_s, false);
        Recorder recorder;
        recorder.attach(job);
        // A folder at the page path cannot be opened as a file.
        QVERIFY(QDir().mkdir(job.pageFile)); // tests run as root: a folder stands in the way
        QVERIFY(pw::writeLines(job.storedCopy, {"<p>old"}));
        highlightPage(job);
        // The stored copy stays exactly as written, one CRLF line.
        QCOMPARE(fileBytes(job.storedCopy), QByteArray("<p>old\r\n"));
        QVERIFY(QFileInfo(job.pageFile).isDir());
        // Only the first status appears: the run ends when the page cannot be read.
        QCOMPARE(recorder.statuses, QStringList{u" 15%"_s});
    }

    // --- a real page ------------------------------------------------------------------

    // A manual page against a hand-edited copy, rendered the way the graphic-free browser
    // shows pages: the frames must hold exactly the changed and the new paragraph.
    void realPageRendered()
    {
        // QFINDTESTDATA gives an empty path when the file is not found, which the next check
        // catches.
        const QString originalPath = QFINDTESTDATA("data/libffi-introduction.html");
        const QString editedPath = QFINDTESTDATA("data/libffi-introduction-edited.html");
        QVERIFY(!originalPath.isEmpty() && !editedPath.isEmpty());

        QTemporaryDir dir;
        // Keywords "libffi" and "ABI" as whole words.
        HighlightJob job = fileJob(dir, true, true, u"libffi ABI"_s, true);
        Recorder recorder;
        recorder.attach(job);

        // First retrieval: the raw page becomes the stored copy. Second: the edited page.
        QVERIFY(pw::writeLines(job.storedCopy, pw::readLines(originalPath)));
        // The edited page stands in the page file for the second retrieval.
        QVERIFY(pw::writeLines(job.pageFile, pw::readLines(editedPath)));
        highlightPage(job);
        QVERIFY(recorder.log.isEmpty());

        const QByteArray marked = fileBytes(job.pageFile);
        QTextBrowser browser;
        // The marked page is read as UTF-8 and rendered; frames become tables and keywords bold
        // coloured text.
        browser.setHtml(QString::fromUtf8(marked));
        const QStringList frames = framedTexts(*browser.document());
        // The reworded paragraph and the new one; the moved paragraph and the comment's
        // new year are not framed, nor the spaces after "</html>" that a raw stored copy
        // lacks (an empty box at the page's foot).
        QCOMPARE(frames.size(), 2);
        QVERIFY2(frames[0].startsWith(u"Some programs may not know at the time of compilation"_s),
                 qPrintable(frames[0]));
        QVERIFY2(frames[0].contains(u"an interpreter may be informed at run-time"_s), qPrintable(frames[0]));
        QVERIFY2(frames[0].endsWith(u"compiled code."_s), qPrintable(frames[0]));
        QCOMPARE(frames[1], u"This paragraph is new in the edited copy."_s);

        // Keywords: "libffi" three times in the navigation line ("Using libffi<", ">libffi<"
        // twice), once in the second paragraph, twice in the moved one and once in the one
        // after it, each standing between tags or blanks; "ABI" once, in "<em>ABI</em>".
        // Not in the title ("(libffi:"), the heading ("libffi?") or any attribute.
        const QStringList keywords = keywordTexts(*browser.document());
        QCOMPARE(keywords.count(u"ABI"_s), 1);
        QCOMPARE(keywords.count(u"libffi"_s), 7);
        // No other text is marked.
        QCOMPARE(keywords.size(), 8);

        // The next retrieval brings the same page: no frame at all.
        QVERIFY(pw::writeLines(job.pageFile, pw::readLines(editedPath)));
        // Keywording off, so only the framing is checked on the repeat.
        job.keywording = false;
        highlightPage(job);
        browser.setHtml(QString::fromUtf8(fileBytes(job.pageFile)));
        QCOMPARE(framedTexts(*browser.document()), QStringList());
    }

private:
    // Walks the frame tree depth first. A table counts as a change frame when its background is
    // kColour and its border 3, matching frameStart; its text from first to last cursor position
    // has paragraph breaks turned into spaces and white space collapsed. Children of a match are
    // searched too, so a nested frame follows its parent in the list.
    static void collectFrames(QTextFrame *frame, QStringList &texts)
    {
        for (QTextFrame *child : frame->childFrames()) {
            if (auto *table = qobject_cast<QTextTable *>(child)) {
                const QTextTableFormat format = table->format();
                if (format.background().color() == QColor(QString::fromLatin1(kColour)) && format.border() == 3) {
                    QTextCursor cursor = table->firstCursorPosition();
                    cursor.setPosition(table->lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    texts.append(cursor.selectedText().replace(QChar::ParagraphSeparator, u' ').simplified());
                }
            }
            collectFrames(child, texts);
        }
    }
    static QStringList framedTexts(QTextDocument &document)
    {
        QStringList texts;
        collectFrames(document.rootFrame(), texts);
        return texts;
    }
    // Collects bold fragments in kKeyColour, block by block in document order. A fragment is a run
    // of one character format, so two keywords with nothing between them would come back as one
    // text.
    static QStringList keywordTexts(QTextDocument &document)
    {
        QStringList texts;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (format.fontWeight() == QFont::Bold
                    && format.foreground().color() == QColor(QString::fromLatin1(kKeyColour)))
                    texts.append(fragment.text());
            }
        }
        return texts;
    }
};

// QTEST_MAIN supplies main and, with the widgets module linked, the application object that
// QTextBrowser needs.
QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
