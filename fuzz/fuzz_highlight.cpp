// Change and keyword highlighting over (old page, new page, keyword text): the marked page,
// with the inserted frame and keyword markup taken out, is the new page's joined text with
// its end marker; frames open and close in turn; and the appending scans give the bytes of
// the plain in-place ones. Keywords never match a character of a tag, so the page grows by
// at most one pair of keyword markup per occurrence of a keyword in the framed page. The
// pass that marks all keywords at once gives the bytes of the scans one keyword at a time,
// and takes every input it is meant for. Judged by text, the flags and removed texts are
// those of the plain form.
//
// Input: one byte of options (bit 0 whole word, bit 1 match case, bit 2 a time of day
// ignored when judging by text, bit 3 keywords also on the framed page repeated to a large
// one), then the old page, the new page and the keyword text, separated by NUL bytes
// (fetched pages hold none).
#include "fuzzcheck.h"

#include "server/highlightreference.h"
#include "server/textchangesreference.h"

#include "server/engine/highlight/highlightchanges.h"
#include "server/engine/highlight/highlightjoin.h"
#include "server/engine/highlight/highlightkeywords.h"
#include "server/engine/highlight/highlightmarkup.h"
#include "server/engine/highlight/highlightonepass.h"
#include "store/textlines.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace pw::server;

namespace {

const QByteArray kColour = "#FFFF00";
const QByteArray kKeyColour = "#FF0000";

// The plain scans move the rest of the text at every insertion; keep them to inputs where
// that stays quick.
constexpr qsizetype kReferenceLimit = 8192;

bool asciiOnly(QByteArrayView text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Checks that `marked` is `source` with the markup of `spans` put in, that every span holds
// `open` or `close` in turn, and carries the "inserted" mark of every byte along.
std::vector<bool> checkInsertions(const QByteArray &source, const std::vector<bool> &sourceInserted,
                                  const QByteArray &marked, const MarkupSpans &spans, const QByteArray &open,
                                  QByteArrayView close)
{
    std::vector<bool> inserted;
    inserted.reserve(size_t(marked.size()));
    qsizetype at = 0;   // in marked
    qsizetype from = 0; // in source
    bool isOpen = false;
    for (const MarkupSpan &span : spans) {
        FUZZ_CHECK(span.offset >= at && span.offset + span.length <= marked.size());
        const qsizetype copied = span.offset - at;
        FUZZ_CHECK(QByteArrayView(marked).sliced(at, copied) == QByteArrayView(source).sliced(from, copied));
        for (qsizetype k = 0; k < copied; ++k)
            inserted.push_back(sourceInserted[size_t(from + k)]);
        const QByteArrayView markup = QByteArrayView(marked).sliced(span.offset, span.length);
        FUZZ_CHECK(markup == (isOpen ? close : QByteArrayView(open)));
        isOpen = !isOpen;
        inserted.insert(inserted.end(), size_t(span.length), true);
        at = span.offset + span.length;
        from += copied;
    }
    FUZZ_CHECK(!isOpen); // every frame and keyword is closed
    FUZZ_CHECK(QByteArrayView(marked).sliced(at) == QByteArrayView(source).sliced(from));
    for (qsizetype k = from; k < source.size(); ++k)
        inserted.push_back(sourceInserted[size_t(k)]);
    FUZZ_CHECK(qsizetype(inserted.size()) == marked.size());
    return inserted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool wholeWord = data[0] & 1;
    const bool matchCase = data[0] & 2;
    const QList<QByteArray> parts = fuzz::bytes(data + 1, size - 1).toByteArray().split('\0');
    const QByteArray oldPage = parts.value(0);
    const QByteArray newPage = parts.value(1);
    const QByteArray keywordText = parts.value(2);

    // The change pass, as the page files come back from readLines.
    const QByteArray oldText = joinLines(pw::splitLines(oldPage));
    const QByteArray newText = joinPageLines(pw::splitLines(newPage));
    FUZZ_CHECK(joinTextLines(oldPage) == oldText && joinPageText(newPage) == newText);
    FUZZ_CHECK(newText.endsWith(kEndMarker));
    const QList<QByteArray> newBlocks = splitBlocks(newText, true);
    const QByteArray flags = markChanges(splitBlocks(oldText, false), newBlocks);
    FUZZ_CHECK(flags.size() == newBlocks.size() + 3 && flags.endsWith("000"));
    FUZZ_CHECK(flags.count('0') + flags.count('1') == flags.size());
    FUZZ_CHECK(changeFlags(oldText, newText) == flags);

    // Judged by text: the flags and removed texts of the plain form, with an ignored pattern
    // or without.
    static const IgnoreRules timeOfDay = IgnoreRules::from({QStringLiteral("\\d\\d?:\\d\\d")});
    const IgnoreRules &rules = (data[0] & 4) ? timeOfDay : IgnoreRules{};
    const TextChanges textChanges = markTextChanges(oldText, newText, rules);
    // One flag per block as the classic flags have them, and one more when all that follows
    // the last block tag is tags and comments: no text, but bytes all the same.
    FUZZ_CHECK(textChanges.flags.size() == flags.size() || textChanges.flags.size() == flags.size() + 1);
    if (newText.size() <= kReferenceLimit && oldText.size() <= kReferenceLimit) {
        const TextChanges expected = reference::markTextChanges(oldText, newText, rules);
        FUZZ_CHECK(textChanges.flags == expected.flags && textChanges.removed == expected.removed);
    }

    MarkupSpans frameSpans;
    const QByteArray framed = wrapChanges(newText, flags, kColour, &frameSpans);
    std::vector<bool> inserted = checkInsertions(newText, std::vector<bool>(size_t(newText.size()), false), framed,
                                                 frameSpans, frameStart(kColour), kFrameEnd);

    // A page compared with itself has nothing to frame.
    const QByteArray selfFlags = markChanges(splitBlocks(newText, false), newBlocks);
    FUZZ_CHECK(!selfFlags.contains('1'));
    FUZZ_CHECK(wrapChanges(newText, selfFlags, kColour) == newText);

    // The keyword pass, one keyword's scan at a time. No keyword ever matches a character
    // of a tag, so none finds more in the marked text than it finds in the framed one:
    // the page grows by at most one pair of markup per keyword occurrence.
    const QList<QByteArray> keywords = keywordList(keywordText);
    const CaseFolding folding = caseFoldingFor(framed, matchCase);
    const qsizetype pairSize = keywordStart(kKeyColour).size() + kKeywordEnd.size();
    qsizetype bound = framed.size();
    QByteArray marked = framed;
    for (const QByteArray &keyword : distinctKeywords(keywords, folding)) {
        MarkupSpans alone;
        markKeyword(framed, keyword, false, folding, kKeyColour, &alone);
        bound += pairSize * qsizetype(alone.size() / 2);
        MarkupSpans spans;
        const QByteArray next = markKeyword(marked, keyword, wholeWord, folding, kKeyColour, &spans);
        FUZZ_CHECK(spans.size() <= alone.size());
        inserted = checkInsertions(marked, inserted, next, spans, keywordStart(kKeyColour), kKeywordEnd);
        marked = next;
        FUZZ_CHECK(marked.size() <= bound);
    }
    FUZZ_CHECK(markKeywords(framed, keywords, wholeWord, matchCase, kKeyColour) == marked);

    // The one pass on its own, where it takes every keyword: it gives up only on a table or
    // a number of occurrences out of proportion, which inputs this small never reach.
    const QList<QByteArray> distinct = distinctKeywords(keywords, folding);
    if (std::all_of(distinct.begin(), distinct.end(),
                    [folding](const QByteArray &keyword) { return onePassTakes(keyword, folding); })) {
        const std::optional<QByteArray> together =
            markKeywordsInOnePass(framed, distinct, wholeWord, folding, kKeyColour);
        if (framed.size() * distinct.size() < 65536 && keywordText.size() < 8192)
            FUZZ_CHECK(together.has_value());
        if (together)
            FUZZ_CHECK(*together == marked);
    }

    // A page large enough for the one pass to read it in two halves at once: the framed page
    // repeated, so that what it holds meets the seam between the halves.
    if ((data[0] & 8) && !framed.isEmpty() && distinct.size() <= 4) {
        const QByteArray large = framed.repeated(70000 / framed.size() + 1);
        QByteArray scanned = large;
        for (const QByteArray &keyword : distinct)
            scanned = markKeyword(scanned, keyword, wholeWord, folding, kKeyColour);
        FUZZ_CHECK(markKeywords(large, keywords, wholeWord, matchCase, kKeyColour) == scanned);
    }

    // The property itself: taking out every inserted byte leaves the joined new page.
    QByteArray unmarked;
    unmarked.reserve(newText.size());
    for (qsizetype k = 0; k < marked.size(); ++k) {
        if (!inserted[size_t(k)])
            unmarked.append(marked[k]);
    }
    FUZZ_CHECK(unmarked == newText);

    // Byte for byte what the in-place scans give (their case folding is ASCII only).
    if (newText.size() <= kReferenceLimit && marked.size() <= 4 * kReferenceLimit) {
        FUZZ_CHECK(reference::wrapChanges(newText, flags, kColour) == framed);
        FUZZ_CHECK(reference::splitBlocks(oldText, false) == splitBlocks(oldText, false));
        FUZZ_CHECK(reference::splitBlocks(newText, true) == newBlocks);
        if (matchCase || folding == CaseFolding::Ascii || (asciiOnly(framed) && asciiOnly(keywordText)))
            FUZZ_CHECK(reference::markKeywords(framed, keywords, wholeWord, matchCase, kKeyColour) == marked);
    }
    return 0;
}
