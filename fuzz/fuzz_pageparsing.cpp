// Link extraction: any page text in either mode, on page addresses of many forms. On
// small pages the result must be the one the plain step-by-step version gives; on all
// pages every address added is absolute with a host, passes checkbadchars, and is listed
// once without regard to case, and entries already in the list stay as they were.
//
// The first byte chooses: bit 0 frame mode, bit 1 a page built from markup pieces (one
// piece per byte, so the fuzzer reaches the keywords and address forms quickly) instead
// of raw text, bit 2 a list that already holds two addresses, bit 7 the page address
// taken from the first line instead of bits 3-5 choosing one of eight.
#include "fuzzcheck.h"

#include "client/core/pageparsing.h"
#include "client/pageparsingreference.h"

#include <QStringList>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The plain version copies the rest of the page on every pass; beyond this it is too slow
// to run on every input.
constexpr qsizetype kReferenceLimit = 4096;
// Pairs of addresses compared directly for the listed-once check.
constexpr qsizetype kPairLimit = 256;

const QString kPageUrls[] = {
    u"http://www.example.com/docs/guide/intro.htm"_s,
    u"http://ann:secret@www.example.com:8080/a/b/c/page.htm"_s,
    u"https://secure.example.com/"_s,
    u"http://www.example.com"_s,
    u"HTTPS://Upper.Example.COM/Dir/"_s,
    u"http://www.example.com/dir/page.asp?next=/other/place#part"_s,
    u"www.example.com/no/scheme.htm"_s,
    u"http:///no-host/page.htm"_s,
};

const QString kPieces[] = {
    u"<a href=\""_s,
    u"<A HREF='"_s,
    u"\">"_s,
    u"'>"_s,
    u">"_s,
    u"="_s,
    u"<frame src=\""_s,
    u"<iframe SRC="_s,
    u"<frameset>"_s,
    u"frame "_s,
    u"src"_s,
    u"<option value=\""_s,
    u"<param name=x value="_s,
    u"value"_s,
    u"href"_s,
    u" alt=\"a\""_s,
    u"page.htm"_s,
    u"x.html"_s,
    u"list.asp"_s,
    u"doc.shtml"_s,
    u"pic.gif"_s,
    u"dir/"_s,
    u"../"_s,
    u"./"_s,
    u".."_s,
    u"/."_s,
    u"/./"_s,
    u"//other.example/"_s,
    u"/"_s,
    u"#top"_s,
    u"?target=_top"_s,
    u"?q=1"_s,
    u";$"_s,
    u"http://abs.example/a.htm"_s,
    u"HTTPS://Sec.example/"_s,
    u"http://"_s,
    u"mailto:me"_s,
    u"javascript:go"_s,
    u"ftp://f.example/"_s,
    u"about:blank"_s,
    u"&amp;"_s,
    u"&amp;amp;"_s,
    u"&quot;"_s,
    u"&copy;"_s,
    u"&nbsp;"_s,
    u"<!--"_s,
    u"-->"_s,
    u" "_s,
    u"\t"_s,
    u"\""_s,
    u"'"_s,
    u"("_s,
    u"Page.HTM"_s,
    u"\n"_s,
    u"\r"_s,
    u"@"_s,
    u":8080"_s,
    u"\u00e9"_s,
    u"\u0130"_s,
    u"\u212a"_s,
    u"<a href=\"a.htm\">"_s,
    u"<frame src='f.html' alt=x>"_s,
    u"<a href=dir/>"_s,
    u"<a href='/s.htm' class='c'>"_s,
};

QString pieces(const uint8_t *data, size_t size)
{
    constexpr size_t count = std::size(kPieces);
    QString text;
    for (size_t i = 0; i < size; ++i)
        text += kPieces[data[i] % count];
    return text;
}

bool absoluteWithHost(const QString &address)
{
    const QString head = address.left(8).toLower();
    qsizetype start = 0;
    if (head.startsWith(u"http://"_s))
        start = 7;
    else if (head == u"https://"_s)
        start = 8;
    else
        return false;
    return start < address.size() && address[start] != u'/';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const bool frameMode = flags & 1;
    const QString text = (flags & 2) ? pieces(data + 1, size - 1) : fuzz::text(data + 1, size - 1);

    // Lines as a fetch gives them: split where a CR was, a LF stays inside its line.
    QStringList lines;
    if (size > 1)
        lines = text.split(u'\r');
    QString pageUrl = kPageUrls[(flags >> 3) & 7];
    if ((flags & 0x80) && !lines.isEmpty())
        pageUrl = lines.takeFirst();

    QStringList initial;
    if (flags & 4)
        initial = QStringList{u"HTTP://WWW.EXAMPLE.COM/DOCS/GUIDE/PAGE.HTM"_s, u"https://secure.example.com/"_s};

    QStringList fast = initial;
    const bool ok = pw::client::PageParsing(lines, fast, frameMode, pageUrl);
    FUZZ_CHECK(ok == !lines.isEmpty());
    FUZZ_CHECK(fast.first(initial.size()) == initial);
    for (qsizetype i = initial.size(); i < fast.size(); ++i) {
        FUZZ_CHECK(!pw::client::checkbadchars(fast[i]));
        FUZZ_CHECK(absoluteWithHost(fast[i]));
    }
    if (fast.size() <= kPairLimit) {
        for (qsizetype i = initial.size(); i < fast.size(); ++i) {
            for (qsizetype j = 0; j < i; ++j)
                FUZZ_CHECK(fast[i].compare(fast[j], Qt::CaseInsensitive) != 0);
        }
    }

    if (text.size() <= kReferenceLimit) {
        QStringList plain = initial;
        FUZZ_CHECK(reference::PageParsing(lines, plain, frameMode, pageUrl) == ok);
        FUZZ_CHECK(fast == plain);
    }
    return 0;
}
