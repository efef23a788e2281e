// Link and frame extraction from page lines: the edge cases of the rules and the agreed
// changes, each checked against the plain step-by-step version as well; the text steps
// on their own; generated pages compared with the plain version; and a real manual page
// from a Debian package.
#include "client/pageparsingreference.h"

#include "client/core/pagebody.h"
#include "client/core/pageparsing.h"
#include "client/core/pagetext.h"

#include <QFile>
#include <QRandomGenerator>
#include <QUrl>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::client::PageParsing;

namespace {

QStringList parse(const QStringList &lines, bool frameMode, const QString &pageUrl, bool *ok = nullptr,
                  QStringList result = {})
{
    const bool parsed = PageParsing(lines, result, frameMode, pageUrl);
    if (ok)
        *ok = parsed;
    return result;
}

QStringList parseReference(const QStringList &lines, bool frameMode, const QString &pageUrl, bool *ok = nullptr,
                           QStringList result = {})
{
    const bool parsed = reference::PageParsing(lines, result, frameMode, pageUrl);
    if (ok)
        *ok = parsed;
    return result;
}

// Pieces that pages are made of in the generated comparisons: markup around the keywords,
// every kind of value the address rules tell apart, entities and comment marks.

} // namespace

class TestPageParsing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void edgeCases_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("frameMode");
        QTest::addColumn<QString>("pageUrl");
        QTest::addColumn<QStringList>("expected");

        const QString deep = u"http://www.example.com/a/b/c/page.htm"_s;
        const QString dir = u"http://www.example.com/docs/page.htm"_s;

        QTest::newRow("sibling file on a page with a port keeps the port")
            << QStringList{u"<a href=\"setup.htm\">Setup</a>"_s} << false
            << u"http://www.example.com:8080/docs/guide/intro.htm"_s
            << QStringList{u"http://www.example.com:8080/docs/guide/setup.htm"_s};
        QTest::newRow("user information dropped, port kept")
            << QStringList{u"<a href=\"setup.htm\">"_s, u"<a href=\"/root.htm\">"_s} << false
            << u"http://ann:s3cret@www.example.com:8080/docs/intro.htm"_s
            << QStringList{u"http://www.example.com:8080/docs/setup.htm"_s, u"http://www.example.com:8080/root.htm"_s};
        QTest::newRow("relative links on an https page stay https")
            << QStringList{u"<a href=\"c.htm\"> <a href=\"/root.htm\"> <a href=\"//cdn.example.net/x.htm\">"_s} << false
            << u"https://secure.example.com:8443/a/b.htm"_s
            << QStringList{u"https://secure.example.com:8443/a/c.htm"_s, u"https://secure.example.com:8443/root.htm"_s,
                           u"https://cdn.example.net/x.htm"_s};
        QTest::newRow("https links are kept as written")
            << QStringList{u"<a href=\"https://other.example.org/page.html\">"_s,
                           u"<a HREF=\"HTTPS://Other.example.org/Big.HTM\">"_s}
            << false << dir
            << QStringList{u"https://other.example.org/page.html"_s, u"HTTPS://Other.example.org/Big.HTM"_s};
        QTest::newRow("climbing two directories from three deep")
            << QStringList{u"<a href=\"../../first.htm\">"_s} << false << deep
            << QStringList{u"http://www.example.com/a/first.htm"_s};
        QTest::newRow("climbing above the root stops at the host")
            << QStringList{u"<a href=\"../../../../../top.htm\">"_s} << false << deep
            << QStringList{u"http://www.example.com/top.htm"_s};
        QTest::newRow("fragment only is not listed, a fragment is cut off")
            << QStringList{u"<a href=\"#top\"> <a href=\"#\"> <a href=\"other.htm#part\">"_s} << false << dir
            << QStringList{u"http://www.example.com/docs/other.htm"_s};
        QTest::newRow("mailto and javascript are not listed")
            << QStringList{u"<a href=\"mailto:info@example.com\"> <a href=\"mailto:webmaster\">"_s,
                           u"<a href=\"javascript:openWindow()\"> <a href=\"javascript:void\">"_s,
                           u"<iframe src=\"about:blank\"></iframe>"_s}
            << false << dir << QStringList{};
        QTest::newRow("query strings are not listed")
            << QStringList{u"<a href=\"list.asp?page=2\"> <a href=\"/search?q=x\"> <a href=\"?sort=up\">"_s} << false
            << dir << QStringList{};
        QTest::newRow("images are not listed")
            << QStringList{u"<a href=\"photo.jpg\"><img src=\"logo.gif\"></a> <a href=\"/img/big.png\">"_s} << false
            << dir << QStringList{};
        QTest::newRow("asp pages and directories are listed")
            << QStringList{u"<a href=\"report.asp\"> <a href=\"archive/\"> <a href=\"/news/\"> <a href=\"notes\">"_s}
            << false << dir
            << QStringList{u"http://www.example.com/docs/report.asp"_s, u"http://www.example.com/docs/archive/"_s,
                           u"http://www.example.com/news/"_s, u"http://www.example.com/docs/notes"_s};
        QTest::newRow("?target= is cut off and the rest kept")
            << QStringList{u"<a href=\"frame.htm?target=_top\"> <a href=\"/b.html?TARGET=main\">"_s} << false << dir
            << QStringList{u"http://www.example.com/docs/frame.htm"_s, u"http://www.example.com/b.html"_s};
        for (const QString &quote : {u"'"_s, u"\""_s}) {
            const QByteArray kind = quote == u"'"_s ? "single" : "double";
            QTest::newRow(QByteArray(kind + " quotes").constData())
                << QStringList{u"<a href="_s + quote + u"one.htm"_s + quote + u">"_s} << false << dir
                << QStringList{u"http://www.example.com/docs/one.htm"_s};
            // The value ends at its closing quote, not at the last quote of the tag.
            QTest::newRow(QByteArray(kind + " quotes with more attributes").constData())
                << QStringList{u"<a href=%1one.htm%1 title=%1One%1> <a href=%1/news%1 class=%1x%1>"_s.arg(quote)}
                << false << dir
                << QStringList{u"http://www.example.com/docs/one.htm"_s, u"http://www.example.com/news"_s};
        }
        QTest::newRow("a single quote inside a double-quoted value stays")
            << QStringList{u"<a href=\"it's.htm\" title=\"x\">"_s} << false << dir
            << QStringList{u"http://www.example.com/docs/it's.htm"_s};
        QTest::newRow("attribute in capitals") << QStringList{u"<A HREF=\"Upper.htm\">Up</A>"_s} << false << dir
                                               << QStringList{u"http://www.example.com/docs/Upper.htm"_s};
        QTest::newRow("&amp; becomes & and then the ? drops the link")
            << QStringList{u"<a href=\"show.asp?id=1&amp;page=2\"> <a href=\"fish&amp;amp;chips.htm\">"_s} << false
            << dir << QStringList{u"http://www.example.com/docs/fish&chips.htm"_s};
        QTest::newRow("frame mode lists a frame set and an inline frame, not links")
            << QStringList{u"<frameset cols=\"20%,80%\">"_s,
                           u"<frame name=\"nav\" src=\"nav.htm\">"_s,
                           u"<FRAME SRC=\"main.htm\">"_s,
                           u"</frameset>"_s,
                           u"<iframe src=\"inline.htm\" width=\"100\"></iframe>"_s,
                           u"<a href=\"other.htm\">"_s}
            << true << dir
            << QStringList{u"http://www.example.com/docs/nav.htm"_s, u"http://www.example.com/docs/main.htm"_s,
                           u"http://www.example.com/docs/inline.htm"_s};
        QTest::newRow("link mode lists frames and links")
            << QStringList{u"<frame name=\"nav\" src=\"nav.htm\">"_s, u"<a href=\"other.htm\">"_s} << false << dir
            << QStringList{u"http://www.example.com/docs/nav.htm"_s, u"http://www.example.com/docs/other.htm"_s};
        QTest::newRow("a frame whose src comes after its > is passed over")
            << QStringList{u"<frame name=\"empty\"> <img src=\"x.gif\"> <a href=\"after.htm\">"_s} << false << dir
            << QStringList{u"http://www.example.com/docs/after.htm"_s};
        QTest::newRow("the same link twice in two cases is listed once")
            << QStringList{u"<a href=\"Page.htm\">"_s, u"<a href=\"PAGE.HTM\">"_s, u"<a href=\"page.htm\">"_s} << false
            << dir << QStringList{u"http://www.example.com/docs/Page.htm"_s};
        QTest::newRow("option and param values that name pages")
            << QStringList{u"<select><option value=\"choice.htm\">A<option value=\"2\">B</select>"_s,
                           u"<param name=\"movie\" value=\"intro.swf\"><param name=\"next\" value=\"more.shtml\">"_s}
            << false << dir
            << QStringList{u"http://www.example.com/docs/choice.htm"_s, u"http://www.example.com/docs/more.shtml"_s};
        QTest::newRow("address forms")
            << QStringList{u"<a href=\"./here.htm\"><a href=\"..\"><a href=\"/\"><a href=\"/abs.htm\">"_s,
                           u"<a href=\"//other.example.com/x.htm\"><a href=\"/./dot.htm\">"_s}
            << false << deep << QStringList{u"http://www.example.com/a/b/c/here.htm"_s,
                                            u"http://www.example.com/a/b/"_s,
                                            u"http://www.example.com"_s,
                                            u"http://www.example.com/abs.htm"_s,
                                            u"http://other.example.com/x.htm"_s,
                                            u"http://www.example.com/dot.htm"_s};
        QTest::newRow("paths that begin with a dot stay below the site")
            << QStringList{u"<a href=\"/.well-known/\"> <a href=\"/../up.htm\">"_s} << false << dir
            << QStringList{u"http://www.example.com/.well-known/"_s, u"http://www.example.com/../up.htm"_s};
        QTest::newRow("addresses without a host are dropped")
            << QStringList{u"<a href=\"http://\"> <a href=\"http:///x.htm\"> <a href=\"..\">"_s} << false
            << u"http://www.example.com/"_s << QStringList{};
        QTest::newRow("a host that the cuts take away is none")
            << QStringList{u"<a href=\"//#top\"> <a href=\"//?target=x\"> <a href=\"http://;$x\">"_s} << false
            << u"http://www.example.com/"_s << QStringList{};
        QTest::newRow("climbing on a page address without a host gives no host")
            << QStringList{u"<a href=\"../../up.htm\"> <a href=\"../x/\">"_s} << false << u"http://user@/page.htm"_s
            << QStringList{};
        QTest::newRow("the page address's query and fragment are not its directory")
            << QStringList{u"<a href=\"x.htm\">"_s} << false
            << u"http://www.example.com/dir/page.asp?next=/other/place#a/b"_s
            << QStringList{u"http://www.example.com/dir/x.htm"_s};
        QTest::newRow("a page address without a path or without a scheme")
            << QStringList{u"<a href=\"x.htm\">"_s} << false << u"www.example.com"_s
            << QStringList{u"http://www.example.com/x.htm"_s};
        QTest::newRow("comments are removed while they come first")
            << QStringList{u"<!-- <a href=\"hidden.htm\"> --> <a href=\"shown.htm\">"_s, u"<!--"_s,
                           u"<a href=\"hidden2.htm\">"_s, u"-->"_s}
            << false << dir << QStringList{u"http://www.example.com/docs/shown.htm"_s};
        QTest::newRow("a --> before the first <!-- stops comment removal")
            << QStringList{u"--> <!-- <a href=\"kept.htm\"> -->"_s} << false << dir
            << QStringList{u"http://www.example.com/docs/kept.htm"_s};
        QTest::newRow("entities and alt")
            << QStringList{u"<a href=&quot;q.htm&quot;> <frame src=\"f.htm\" alt=\"x\"> <a href=c&nbsp;d.htm>"_s}
            << false << dir
            << QStringList{u"http://www.example.com/docs/q.htm"_s, u"http://www.example.com/docs/f.htm"_s,
                           u"http://www.example.com/docs/c"_s};
        QTest::newRow("bad characters and control characters")
            << QStringList{u"<a href=\"a(b).htm\"> <a href=\"a|b.htm\"> <a href=\"a\u0001b.htm\"> <a href=\"a`.htm\">"_s}
            << false << dir << QStringList{};
        QTest::newRow("an attribute value split over lines")
            << QStringList{u"<a"_s, u"   href="_s, u"  \"split.htm\""_s, u">"_s} << false << dir
            << QStringList{u"http://www.example.com/docs/split.htm"_s};
    }

    void edgeCases()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, frameMode);
        QFETCH(QString, pageUrl);
        QFETCH(QStringList, expected);

        bool ok = false;
        QCOMPARE(parse(lines, frameMode, pageUrl, &ok), expected);
        QVERIFY(ok);
        QCOMPARE(parseReference(lines, frameMode, pageUrl, &ok), expected);
        QVERIFY(ok);
    }

    void noLinesAddsNothing()
    {
        QStringList result{u"http://kept.example/"_s};
        QVERIFY(!PageParsing({}, result, false, u"http://www.example.com/"_s));
        QCOMPARE(result, QStringList{u"http://kept.example/"_s});

        // A page that has lines but no links is no failure.
        QVERIFY(PageParsing({QString()}, result, true, u"http://www.example.com/"_s));
        QCOMPARE(result, QStringList{u"http://kept.example/"_s});
    }

    void entriesAlreadyListedCount()
    {
        QStringList result{u"HTTP://WWW.EXAMPLE.COM/DOCS/A.HTM"_s};
        QVERIFY(PageParsing({u"<a href=\"a.htm\"> <a href=\"b.htm\">"_s}, result, false,
                            u"http://www.example.com/docs/"_s));
        QCOMPARE(result, (QStringList{u"HTTP://WWW.EXAMPLE.COM/DOCS/A.HTM"_s, u"http://www.example.com/docs/b.htm"_s}));
    }

    void lastLineWithoutLineBreak()
    {
        // As the fetch gives the lines: CR LF between them, none after the last.
        const QStringList lines =
            pw::client::pageBodyLines("<a href=\"first.htm\">\r\n<a href=\"last.htm\">", "text/html");
        QCOMPARE(lines.size(), 2);
        QCOMPARE(parse(lines, false, u"http://www.example.com/"_s),
                 (QStringList{u"http://www.example.com/first.htm"_s, u"http://www.example.com/last.htm"_s}));
    }

    void entities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("amp until none is left") << u"a&amp;amp;amp;b"_s << u"a&b"_s;
        QTest::newRow("amp that forms quot") << u"&amp;quot;"_s << u"\""_s;
        QTest::newRow("amp that forms nbsp") << u"x&amp;nbsp;y"_s << u"x y"_s;
        QTest::newRow("copy keeps its semicolon") << u"&copy; 1999 &copy"_s << u"\u00a9; 1999 \u00a9"_s;
        QTest::newRow("line breaks and tabs") << u"a\rb\nc\td"_s << u"a b c d"_s;
        QTest::newRow("no nbsp across a tab") << u"&nb\tsp;"_s << u"&nb sp;"_s;
        QTest::newRow("upper case entities stay") << u"&AMP; &Quot;"_s << u"&AMP; &Quot;"_s;
        QTest::newRow("ampersands alone") << u"&&&amp;&"_s << u"&&&&"_s;
    }

    void entities()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(pw::client::replacePageEntities(text), expected);
        QCOMPARE(reference::replaceEntities(text), expected);
    }

    void comments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two comments") << u"a<!--x-->b<!--y-->c"_s << u"abc"_s;
        QTest::newRow("closer first stops") << u"a-->b<!--c-->d"_s << u"a-->b<!--c-->d"_s;
        QTest::newRow("unclosed stays") << u"a<!--b"_s << u"a<!--b"_s;
        QTest::newRow("later comments stay after an out-of-order pair")
            << u"<!--1-->x-->y<!--2-->"_s << u"x-->y<!--2-->"_s;
        QTest::newRow("a cut joins into an opener") << u"<!<!--x-->--y-->z"_s << u"z"_s;
        QTest::newRow("a cut joins into a closer before the next opener")
            << u"<!--a-->-<!--b-->->c<!--d-->"_s << u"-->c<!--d-->"_s;
        QTest::newRow("shortest comment") << u"<!-->x"_s << u"x"_s;
        QTest::newRow("nested openers") << u"<!--<!--x-->y-->"_s << u"y-->"_s;
    }

    void comments()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(pw::client::removeLeadingComments(text), expected);
        QCOMPARE(reference::removeComments(text), expected);
    }

    void hasBadCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bad");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("address") << u"http://www.example.com/a-b_c~d/e.htm;x=1&y=%20"_s << false;
        QTest::newRow("non-ASCII letters") << u"http://www.example.com/caf\u00e9.htm"_s << false;
        for (const QChar c : u" \"`()<>[]^{|}\u0001\u001f\u007f"_s) {
            const QByteArray name = "holds U+" + QByteArray::number(c.unicode(), 16);
            QTest::newRow(name.constData()) << (u"http://a.example/x"_s + c + u"y.htm"_s) << true;
        }
    }

    void hasBadCharacters()
    {
        QFETCH(QString, text);
        QFETCH(bool, bad);
        QCOMPARE(pw::client::hasBadCharacters(text), bad);
        QCOMPARE(reference::hasBadCharacters(text), bad);
    }

    void generatedPagesMatchStepByStep()
    {
        // Pages stitched from pieces that exercise every rule, compared with the plain
        // version on each page address and in both modes. The seed is fixed, so a failure
        // repeats.
        QRandomGenerator random(20240611);
        int listed = 0;
        for (int page = 0; page < 400; ++page) {
            QStringList lines;
            const int lineCount = 1 + random.bounded(6);
            for (int l = 0; l < lineCount; ++l) {
                QString line;
                const int pieces = random.bounded(30);
                for (int p = 0; p < pieces; ++p)
                    line += reference::pagePieces()[random.bounded(int(reference::pagePieces().size()))];
                lines += line;
            }
            const QString pageUrl = reference::pageUrls()[random.bounded(int(reference::pageUrls().size()))];
            const bool frameMode = random.bounded(4) == 0;
            const QStringList fast = parse(lines, frameMode, pageUrl);
            const QStringList plain = parseReference(lines, frameMode, pageUrl);
            if (fast != plain) {
                qWarning() << "page" << lines << "at" << pageUrl << "frame mode" << frameMode;
                QCOMPARE(fast, plain);
            }
            listed += int(fast.size());
        }
        // The pieces are meant to give links: a generator that stopped doing so would make
        // the comparison empty.
        QVERIFY2(listed > 400, qPrintable(u"only %1 addresses in all pages"_s.arg(listed)));
    }

    void debianManualPage()
    {
        QFile file(QFINDTESTDATA("data/aiosmtpd-cli.html"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = pw::client::pageBodyLines(file.readAll(), "text/html");
        const QString pageUrl = u"http://docs.example.org:8080/aiosmtpd/html/cli.html"_s;

        bool ok = false;
        const QStringList links = parse(lines, false, pageUrl, &ok);
        QVERIFY(ok);
        for (const QString &link : links) {
            const QUrl url(link, QUrl::StrictMode);
            QVERIFY2(url.isValid(), qPrintable(link));
            QVERIFY2(url.scheme() == u"http"_s || url.scheme() == u"https"_s, qPrintable(link));
            QVERIFY2(!url.host().isEmpty() && !url.hasQuery() && !url.hasFragment(), qPrintable(link));
            QVERIFY2(!pw::client::hasBadCharacters(link), qPrintable(link));
        }
        // Read off the page by hand: the page links in the order they first appear, each
        // once ("manpage.html#manpage" is "manpage.html"), then the three links to other
        // sites. Style sheets, scripts, the page source text and fragments are not pages.
        const QString here = u"http://docs.example.org:8080/aiosmtpd/html/"_s;
        QStringList expected;
        for (const char *name : {"genindex.html", "search.html", "controller.html", "concepts.html", "index.html",
                                 "intro.html", "smtp.html", "lmtp.html", "handlers.html", "auth.html",
                                 "proxyprotocol.html", "migrating.html", "testing.html", "manpage.html", "NEWS.html"})
            expected += here + QString::fromLatin1(name);
        expected += QStringList{u"https://www.sphinx-doc.org/"_s, u"https://github.com/readthedocs/sphinx_rtd_theme"_s,
                                u"https://readthedocs.org"_s};
        QCOMPARE(links, expected);
        QCOMPARE(parseReference(lines, false, pageUrl), expected);

        // No frames on it.
        QCOMPARE(parse(lines, true, pageUrl, &ok), QStringList{});
        QVERIFY(ok);
    }
};

QTEST_GUILESS_MAIN(TestPageParsing)
#include "tst_pageparsing.moc"
