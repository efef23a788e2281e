#include "highlightkeywords.h"

#include "highlightfolding.h"
#include "highlightonepass.h"
#include "highlightscan.h"

#include <QChar>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace pw::server {

namespace {

// For each ASCII character, the lead bytes of the other characters that fold to it (the
// Kelvin sign to "k", the long s to "s"): where else a match of a keyword can begin.
using LeadBytes = std::array<std::array<bool, 256>, 128>;

const LeadBytes &asciiFoldSources()
{
    static const LeadBytes sources = [] {
        LeadBytes table{};
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const char32_t folded = QChar::toCaseFolded(c);
            if (folded >= 0x80)
                continue;
            const unsigned lead = c < 0x800 ? 0xC0 | (c >> 6) : c < 0x10000 ? 0xE0 | (c >> 12) : 0xF0 | (c >> 18);
            table[folded][lead] = true;
        }
        return table;
    }();
    return sources;
}

// Compares a keyword with the text at a place, case folded as asked.
class Matcher
{
public:
    Matcher(QByteArrayView keyword, CaseFolding folding)
        : m_folding(folding)
    {
        if (m_folding == CaseFolding::Unicode && !keyword.isValidUtf8())
            m_folding = CaseFolding::Ascii;
        switch (m_folding) {
        case CaseFolding::None:
            m_bytes = keyword.toByteArray();
            m_first.add(keyword.front());
            break;
        case CaseFolding::Ascii:
            m_bytes = keyword.toByteArray();
            for (char &c : m_bytes)
                c = asciiLower(c);
            m_first.add(m_bytes.front());
            m_first.add(asciiUpper(m_bytes.front()));
            break;
        case CaseFolding::Unicode: {
            for (qsizetype i = 0; i < keyword.size();) {
                char32_t c = 0;
                const int length = decodeUtf8(keyword.data() + i, keyword.size() - i, &c);
                m_folded.push_back(foldCase(c));
                i += length > 0 ? length : 1; // cannot be 0: the keyword is valid UTF-8
            }
            const char32_t first = m_folded.front();
            if (first < 0x80) {
                m_first.add(char(first));
                m_first.add(asciiUpper(char(first)));
                const auto &leads = asciiFoldSources()[first];
                for (int b = 0xC0; b < 256; ++b) {
                    if (leads[b])
                        m_first.add(char(b));
                }
            } else {
                m_first.addLeadBytes();
            }
            break;
        }
        }
    }

    // Bytes where a match can begin.
    const ByteSet &firstBytes() const { return m_first; }
    CaseFolding folding() const { return m_folding; }

    // The length in the text of a match at `at`, or -1.
    qsizetype matchAt(const char *data, qsizetype size, qsizetype at) const
    {
        switch (m_folding) {
        case CaseFolding::None:
            if (at + m_bytes.size() > size || std::memcmp(data + at, m_bytes.constData(), size_t(m_bytes.size())))
                return -1;
            return m_bytes.size();
        case CaseFolding::Ascii:
            if (at + m_bytes.size() > size)
                return -1;
            for (qsizetype k = 0; k < m_bytes.size(); ++k) {
                if (asciiLower(data[at + k]) != m_bytes[k])
                    return -1;
            }
            return m_bytes.size();
        case CaseFolding::Unicode: {
            qsizetype p = at;
            for (char32_t wanted : m_folded) {
                if (p >= size)
                    return -1;
                char32_t c = 0;
                const int length = decodeUtf8(data + p, size - p, &c);
                if (length == 0 || foldCase(c) != wanted)
                    return -1;
                p += length;
            }
            return p - at;
        }
        }
        return -1;
    }

private:
    CaseFolding m_folding;
    QByteArray m_bytes;      // None, Ascii (lower-cased)
    std::u32string m_folded; // Unicode
    ByteSet m_first;
};

QByteArray scanKeyword(const QByteArray &text, QByteArrayView keyword, bool wholeWord, CaseFolding folding,
                       QByteArrayView colour, MarkupSpans *spans, QByteArray *spare)
{
    if (keyword.isEmpty() || keyword.contains('<'))
        return text;
    const Matcher matcher(keyword, folding);
    const QByteArray start = keywordStart(colour);
    const char *data = text.constData();
    const qsizetype size = text.size();
    // The scan stops on reaching the last byte: no match begins there.
    const qsizetype last = size - 1;
    MarkedText out(text, spans, spare);
    const auto mark = [&](qsizetype from, qsizetype length) {
        out.insert(from, start);
        out.insert(from + length, kKeywordEnd);
    };

    ByteSet brackets;
    brackets.add('<');
    brackets.add('>');
    const ByteFinder tagBytes(brackets);
    const ByteFinder firstBytes(matcher.firstBytes());
    // Whole words: a delimiter followed by what can begin the keyword, or "&" by "n".
    ByteSet delimiters;
    delimiters.add(' ');
    delimiters.add('>');
    ByteSet ampersand;
    ampersand.add('&');
    ByteSet letterN;
    letterN.add('n');
    letterN.add('N');
    const PairFinder wordStarts(delimiters, matcher.firstBytes(), ampersand, letterN);

    // The scan reads every byte from the start, and only a place where a match can begin
    // needs a look. Whether that place lies inside a tag is told by the last "<" or ">"
    // read before it. No character of a tag is ever part of a match, the ">" that closes
    // one included: otherwise a keyword could match the markup it has just put in.
    qsizetype pos = 0;   // where the next match can begin at the earliest
    qsizetype known = 0; // the tag state is known for the bytes before this
    bool inTag = false;
    while (pos < last) {
        const qsizetype p = wholeWord ? wordStarts.find(data, pos, last) : firstBytes.find(data, pos, last);
        if (p < 0)
            break;
        const qsizetype bracket = tagBytes.findLast(data, known, p);
        if (bracket >= 0)
            inTag = data[bracket] == '<';
        const bool tagCharacter = inTag;
        if (data[p] == '<')
            inTag = true;
        else if (data[p] == '>')
            inTag = false;
        known = p + 1;
        pos = p + 1;
        // A whole word begins after its delimiter, which may well be the end of a tag.
        if (wholeWord ? inTag : tagCharacter)
            continue;

        qsizetype end = -1; // where the keyword ends
        qsizetype resume = -1;
        if (!wholeWord) {
            const qsizetype length = matcher.matchAt(data, size, p);
            if (length >= 0) {
                mark(p, length);
                end = resume = p + length;
            }
        } else if (data[p] == ' ' || data[p] == '>') {
            const qsizetype length = matcher.matchAt(data, size, p + 1);
            const qsizetype after = p + 1 + length;
            if (length >= 0 && after < size && (data[after] == ' ' || data[after] == '<')) {
                mark(p + 1, length);
                end = after;
                resume = after + 2;
            }
        } else if (nbspAt(data, size, p, matcher.folding() != CaseFolding::None)) {
            const qsizetype length = matcher.matchAt(data, size, p + kNbsp.size());
            const qsizetype after = p + kNbsp.size() + length;
            if (length >= 0 && after < size && data[after] == ' ') {
                mark(p + kNbsp.size(), length);
                end = after;
                resume = after + 7;
            }
        }
        if (resume >= 0) {
            // No match begins in the bytes skipped, but a "<" among them still opens a tag.
            pos = resume;
            known = end;
            inTag = false; // a match holds no "<" and began outside a tag
        }
    }
    return out.finish();
}

} // namespace

QList<QByteArray> keywordList(QByteArrayView text)
{
    QList<QByteArray> keywords;
    const auto addTrimmed = [&keywords](const QByteArray &word) {
        const QByteArrayView trimmed = QByteArrayView(word).trimmed();
        if (!trimmed.isEmpty())
            keywords.append(trimmed.toByteArray());
    };
    bool phrase = false;
    QByteArray word;
    for (const char c : text.trimmed()) {
        if (c == '"') {
            if (phrase)
                keywords.append(word);
            phrase = !phrase;
            word.clear();
        } else if (c == ' ' && !phrase) {
            addTrimmed(word);
            word.clear();
        } else {
            word.append(c);
        }
    }
    addTrimmed(word);
    return keywords;
}

QByteArray keywordBytes(const QString &keywords, QByteArrayView page)
{
    if (page.isValidUtf8())
        return keywords.toUtf8();
    for (const QChar c : keywords) {
        if (c.unicode() > 0xFF)
            return keywords.toUtf8();
    }
    return keywords.toLatin1();
}

CaseFolding caseFoldingFor(QByteArrayView text, bool matchCase)
{
    if (matchCase)
        return CaseFolding::None;
    return text.isValidUtf8() ? CaseFolding::Unicode : CaseFolding::Ascii;
}

QList<QByteArray> distinctKeywords(const QList<QByteArray> &keywords, CaseFolding folding)
{
    // Each keyword as the scan compares it: the same folding as Matcher's.
    const auto comparable = [folding](const QByteArray &keyword) {
        if (folding == CaseFolding::None)
            return keyword;
        if (folding == CaseFolding::Unicode && keyword.isValidUtf8()) {
            QByteArray folded; // the folded characters' code points, four bytes each
            for (qsizetype i = 0; i < keyword.size();) {
                char32_t c = 0;
                const int length = decodeUtf8(keyword.constData() + i, keyword.size() - i, &c);
                const char32_t f = foldCase(c);
                folded.append(reinterpret_cast<const char *>(&f), sizeof f);
                i += length > 0 ? length : 1;
            }
            return folded;
        }
        QByteArray lower = keyword;
        for (char &c : lower)
            c = asciiLower(c);
        return lower;
    };
    QList<QByteArray> distinct;
    QSet<QByteArray> seen;
    for (const QByteArray &keyword : keywords) {
        if (!seen.contains(comparable(keyword))) {
            seen.insert(comparable(keyword));
            distinct.append(keyword);
        }
    }
    return distinct;
}

QByteArray markKeywords(const QByteArray &text, const QList<QByteArray> &keywords, bool wholeWord, bool matchCase,
                        QByteArrayView colour)
{
    if (keywords.isEmpty())
        return text;
    // Decided once for the page: markup put in by one keyword never changes it.
    const CaseFolding folding = caseFoldingFor(text, matchCase);
    const QList<QByteArray> distinct = distinctKeywords(keywords, folding);
    QByteArray marked = text;
    QByteArray spare; // the text before the last scan: its memory takes the next result
    const auto scan = [&](const QByteArray &keyword) {
        QByteArray next = scanKeyword(marked, keyword, wholeWord, folding, colour, nullptr, &spare);
        if (!next.isSharedWith(marked)) {
            spare = std::move(marked);
            marked = std::move(next);
        }
    };
    // Runs of keywords go in one pass over the text; a keyword that pass does not take, or
    // a run it gives up on, is scanned on its own.
    qsizetype from = 0;
    while (from < distinct.size()) {
        qsizetype to = from;
        while (to < distinct.size() && onePassTakes(distinct[to], folding))
            ++to;
        if (to > from) {
            if (std::optional<QByteArray> next =
                    markKeywordsInOnePass(marked, distinct.mid(from, to - from), wholeWord, folding, colour)) {
                marked = std::move(*next);
                from = to;
                continue;
            }
        }
        for (const qsizetype end = std::max(to, from + 1); from < end; ++from)
            scan(distinct[from]);
    }
    return marked;
}

QByteArray markKeyword(const QByteArray &text, QByteArrayView keyword, bool wholeWord, CaseFolding folding,
                       QByteArrayView colour, MarkupSpans *spans)
{
    return scanKeyword(text, keyword, wholeWord, folding, colour, spans, nullptr);
}

} // namespace pw::server
