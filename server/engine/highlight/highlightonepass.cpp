#include "highlightonepass.h"

#include "highlightautomaton.h"
#include "highlightfolding.h"
#include "highlightmarkup.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

// How the markup of earlier keywords acts on a keyword's scan (markKeyword over the text
// the earlier scans left). That markup is whole tags, put in only where the text is outside
// tags; all of it at one place is the keyword ends followed by the keyword starts. So every
// byte of the text keeps its tag state, and in terms of the unmarked text:
// - a match cannot run across a place where markup stands (it would hold a "<");
// - the ">" that ends markup is a delimiter before a whole word, and its "<" one after it;
// - the skip after a whole word (2 bytes, 7 after "&nbsp;") that reaches markup ends inside
//   it, as markup is longer, so the next word can begin right after that markup;
// - no match begins on the last byte of the marked text, which is not the text's last byte
//   when markup follows it.
// Positions in the marked text are ordered as 2q for the markup at place q (before byte q)
// and 2q + 1 for byte q.

namespace pw::server {

namespace {

constexpr std::uint32_t kNever = std::numeric_limits<std::uint32_t>::max();
// Table entries the automaton may have (16 MB); thousands of keywords need more.
constexpr qsizetype kMaxCells = qsizetype(1) << 22;

struct Occurrence
{
    std::uint32_t start;
    std::uint32_t end;
};

// The occurrences of each string that begin outside tags, in the order they begin. Bounded:
// a text of one letter repeated and keywords made of it would otherwise have occurrences in
// the number of bytes times keywords.
class Occurrences
{
public:
    Occurrences(qsizetype strings, qsizetype most)
        : m_lists(size_t(strings))
        , m_left(most)
    {
    }

    bool add(int string, std::uint32_t start, std::uint32_t end)
    {
        if (m_left-- == 0)
            return false;
        m_lists[size_t(string)].push_back({start, end});
        return true;
    }
    const std::vector<Occurrence> &of(int string) const { return m_lists[size_t(string)]; }
    std::vector<Occurrence> take(int string) { return std::move(m_lists[size_t(string)]); }

private:
    std::vector<std::vector<Occurrence>> m_lists;
    qsizetype m_left;
};

// One bit per place of the text (before each byte, and after the last): whether the markup
// of an earlier keyword stands there.
class Places
{
public:
    explicit Places(qsizetype count)
        : m_words(size_t(count / 64 + 1), 0)
    {
    }

    bool has(std::uint32_t at) const { return (m_words[at >> 6] >> (at & 63)) & 1; }
    void add(std::uint32_t at) { m_words[at >> 6] |= std::uint64_t(1) << (at & 63); }
    // Whether any place in [from, to) has markup.
    bool any(std::uint32_t from, std::uint32_t to) const
    {
        if (from >= to)
            return false;
        std::uint32_t word = from >> 6;
        const std::uint32_t last = (to - 1) >> 6;
        std::uint64_t bits = m_words[word] & (~std::uint64_t(0) << (from & 63));
        while (word < last) {
            if (bits)
                return true;
            bits = m_words[++word];
        }
        const unsigned top = (to - 1) & 63;
        if (top < 63)
            bits &= (std::uint64_t(1) << (top + 1)) - 1;
        return bits != 0;
    }

private:
    std::vector<std::uint64_t> m_words;
};

// A character's UTF-8 bytes; also for the values beyond Unicode that decodeUtf8 lets
// through, so that equal folded characters always give equal bytes.
int encode(char32_t c, unsigned char *out)
{
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | ((c >> 18) & 0x07));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

// The bytes the automaton looks for: as the text reads after folding.
QByteArray searchedBytes(QByteArrayView keyword, CaseFolding folding)
{
    QByteArray bytes;
    switch (folding) {
    case CaseFolding::None:
        bytes = keyword.toByteArray();
        break;
    case CaseFolding::Ascii:
        bytes = keyword.toByteArray();
        for (char &c : bytes)
            c = asciiLower(c);
        break;
    case CaseFolding::Unicode:
        bytes.reserve(keyword.size());
        for (qsizetype i = 0; i < keyword.size();) {
            char32_t c = 0;
            const int length = decodeUtf8(keyword.data() + i, keyword.size() - i, &c);
            Q_ASSERT(length > 0); // the keyword is valid UTF-8
            unsigned char folded[4];
            bytes.append(reinterpret_cast<const char *>(folded), encode(foldCase(c), folded));
            i += length > 0 ? length : 1;
        }
        break;
    }
    return bytes;
}

// Keeps the occurrences that end where the automaton reached `state`: those that begin at
// or after `outsideFrom`, the place where the text last left a tag (an occurrence holds no
// "<", so it began outside tags). `startOf` gives where one of a length begins. Kept out
// of the scanning loops, which then hold their state in registers.
template <typename StartOf>
[[gnu::noinline]] bool keepEndings(const KeywordAutomaton &automaton, std::uint32_t state, std::uint32_t end,
                                   std::uint32_t outsideFrom, StartOf startOf, Occurrences &found)
{
    bool room = true;
    automaton.forEachEnding(state, [&](int string) {
        const std::uint32_t start = startOf(std::uint32_t(automaton.length(string)));
        if (start >= outsideFrom)
            room = room && found.add(string, start, end);
    });
    return room;
}

// Where a scan over the text stands: the next byte, the bytes the automaton has read, its
// state, and where the text last left a tag.
struct Reading
{
    std::uint32_t at = 0;
    std::uint32_t read = 0;
    std::uint32_t state = KeywordAutomaton::start();
    std::uint32_t outsideFrom = 0;
};

// Reads bytes as they are until the automaton reaches a state where strings end, or
// `until`; with `characters`, also stops before a byte beyond ASCII, and notes where each
// byte read began in the ring of `began`. The loop is a function of its own, so that it
// keeps everything in registers.
template <bool characters>
[[gnu::noinline]] Reading readBytes(Reading r, const char *data, std::uint32_t until, const std::uint32_t *table,
                                    const std::uint8_t *classes, std::uint32_t endingFrom, std::uint32_t *began,
                                    std::uint32_t mask)
{
    std::uint32_t i = r.at;
    std::uint32_t read = r.read;
    std::uint32_t state = r.state;
    std::uint32_t outsideFrom = r.outsideFrom;
    while (i < until) {
        const auto b = static_cast<unsigned char>(data[i]);
        if constexpr (characters) {
            if (b >= 0x80)
                break;
            began[read & mask] = i;
            ++read;
        }
        outsideFrom = b == '<' ? kNever : outsideFrom;
        outsideFrom = b == '>' ? std::min(outsideFrom, i + 1) : outsideFrom;
        state = KeywordAutomaton::step(table, classes, state, b);
        ++i;
        if (state >= endingFrom)
            break;
    }
    return {i, read, state, outsideFrom};
}

// Two scans over the two halves of the text, a byte of each in turn: each lookup waits for the
// one before it in its own scan only, so the processor runs both at once. Stops when
// either scan stops as readBytes would; `ended` tells which reached an ending state.
struct TwoReadings
{
    Reading first;
    Reading second;
    bool firstEnded = false;
    bool secondEnded = false;
};

template <bool characters>
[[gnu::noinline]] TwoReadings readTwo(Reading a, std::uint32_t aUntil, Reading b, std::uint32_t bUntil,
                                      const char *data, const std::uint32_t *table, const std::uint8_t *classes,
                                      std::uint32_t endingFrom, std::uint32_t *aBegan, std::uint32_t *bBegan,
                                      std::uint32_t mask)
{
    while (a.at < aUntil && b.at < bUntil) {
        const auto ca = static_cast<unsigned char>(data[a.at]);
        const auto cb = static_cast<unsigned char>(data[b.at]);
        if constexpr (characters) {
            if ((ca | cb) >= 0x80)
                break;
            aBegan[a.read & mask] = a.at;
            bBegan[b.read & mask] = b.at;
            ++a.read;
            ++b.read;
        }
        a.outsideFrom = ca == '<' ? kNever : a.outsideFrom;
        a.outsideFrom = ca == '>' ? std::min(a.outsideFrom, a.at + 1) : a.outsideFrom;
        b.outsideFrom = cb == '<' ? kNever : b.outsideFrom;
        b.outsideFrom = cb == '>' ? std::min(b.outsideFrom, b.at + 1) : b.outsideFrom;
        a.state = KeywordAutomaton::step(table, classes, a.state, ca);
        b.state = KeywordAutomaton::step(table, classes, b.state, cb);
        ++a.at;
        ++b.at;
        if ((a.state >= endingFrom) | (b.state >= endingFrom))
            return {a, b, a.state >= endingFrom, b.state >= endingFrom};
    }
    return {a, b, false, false};
}

// One scan over a stretch of the text: from `r` up to `until`, keeping the occurrences that
// end after `keepAfter` (the bytes before are read only to know the automaton's state).
class Scan
{
public:
    Scan(const KeywordAutomaton &automaton, const char *data, std::uint32_t size, Reading r, std::uint32_t until,
         std::uint32_t keepAfter, qsizetype strings, qsizetype most)
        : m_automaton(automaton)
        , m_data(data)
        , m_size(size)
        , m_ring(std::bit_ceil(size_t(automaton.longest())))
        , m_mask(std::uint32_t(m_ring.size() - 1))
        , m_until(until)
        , m_keepAfter(keepAfter)
        , m_found(strings, most)
        , r(r)
    {
    }

    bool done() const { return r.at >= m_until; }
    std::uint32_t until() const { return m_until; }
    std::uint32_t *began() { return m_ring.data(); }
    std::uint32_t mask() const { return m_mask; }
    Occurrences &found() { return m_found; }

    // After a byte that took the automaton to an ending state.
    bool keep(bool characters)
    {
        if (r.at <= m_keepAfter)
            return true;
        const std::uint32_t end = r.at;
        if (!characters) {
            return keepEndings(
                m_automaton, r.state, end, r.outsideFrom, [end](std::uint32_t length) { return end - length; },
                m_found);
        }
        const std::uint32_t *began = m_ring.data();
        const std::uint32_t mask = m_mask;
        const std::uint32_t read = r.read;
        return keepEndings(
            m_automaton, r.state, end, r.outsideFrom,
            [began, mask, read](std::uint32_t length) { return began[(read - length) & mask]; }, m_found);
    }

    // Reads what readBytes does not: the character beyond ASCII at r.at.
    bool readCharacter()
    {
        char32_t c = 0;
        const int length = decodeUtf8(m_data + r.at, m_size - r.at, &c);
        if (length == 0) {
            r.state = KeywordAutomaton::start();
            ++r.at;
            return true;
        }
        unsigned char folded[4];
        const int count = encode(foldCase(c), folded);
        m_ring[r.read & m_mask] = r.at;
        for (int k = 0; k < count; ++k)
            r.state = m_automaton.next(r.state, folded[k]);
        r.read += std::uint32_t(count);
        r.at += std::uint32_t(length);
        return !m_automaton.ends(r.state) || keep(true);
    }

    // Reads the rest of the stretch alone.
    template <bool characters> bool finish()
    {
        while (r.at < m_until) {
            const std::uint32_t from = r.at;
            r = readBytes<characters>(r, m_data, m_until, m_automaton.table(), m_automaton.classes(),
                                      m_automaton.endingFrom(), m_ring.data(), m_mask);
            if (r.at > from && m_automaton.ends(r.state)) {
                if (!keep(characters))
                    return false;
                continue;
            }
            if (characters && r.at < m_until && !readCharacter())
                return false;
        }
        return true;
    }

private:
    const KeywordAutomaton &m_automaton;
    const char *m_data;
    std::uint32_t m_size;
    std::vector<std::uint32_t> m_ring; // where the last characters read began, by folded byte
    std::uint32_t m_mask;
    std::uint32_t m_until;
    std::uint32_t m_keepAfter;
    Occurrences m_found;

public:
    Reading r;
};

// Where the text last left a tag before `at`: after the first ">" that follows the last
// "<" before it; 0 when no "<" comes before it, kNever when that tag is still open.
std::uint32_t outsideFromAt(const char *data, std::uint32_t at)
{
    const void *open = memrchr(data, '<', at);
    if (!open)
        return 0;
    const auto from = std::uint32_t(static_cast<const char *>(open) - data) + 1;
    const void *close = std::memchr(data + from, '>', at - from);
    return close ? std::uint32_t(static_cast<const char *>(close) - data) + 1 : kNever;
}

// Finds the occurrences of the automaton's strings that begin outside tags: reading bytes
// as they are (their ASCII case folded by the automaton's classes, if at all), or with
// `characters` each character as the UTF-8 bytes of its folded form, a ring of the places
// where the last characters began taking an occurrence back to the text. A byte that begins
// no character ends every occurrence in progress, as it ends the comparison of the scans;
// strings are whole characters, so they end only where a character does.
//
// A large text is read in two halves at once; the second half's scan begins early enough
// before it that its automaton is in step by the time the half begins.
template <bool characters>
bool findAll(const KeywordAutomaton &automaton, const char *data, std::uint32_t size, qsizetype most,
             std::vector<std::vector<Occurrence>> &lists)
{
    const qsizetype strings = qsizetype(lists.size());
    const auto continuation = [data](std::uint32_t at) {
        return characters && (static_cast<unsigned char>(data[at]) & 0xC0) == 0x80;
    };
    // A character folds to no fewer than a third of its bytes.
    const std::uint32_t lead = characters ? 3 * std::uint32_t(automaton.longest()) : std::uint32_t(automaton.longest());
    std::uint32_t middle = size / 2;
    while (middle < size && continuation(middle))
        ++middle;
    const bool inHalves = size >= 65536 && middle > lead && middle < size;
    Scan first(automaton, data, size, Reading{}, inHalves ? middle : size, 0, strings, most);
    if (inHalves) {
        std::uint32_t begin = middle - lead;
        while (begin > 0 && continuation(begin))
            --begin;
        Scan second(automaton, data, size, Reading{begin, 0, KeywordAutomaton::start(), outsideFromAt(data, begin)},
                    size, middle, strings, most);
        while (!first.done() && !second.done()) {
            const TwoReadings two = readTwo<characters>(first.r, first.until(), second.r, second.until(), data,
                                                        automaton.table(), automaton.classes(), automaton.endingFrom(),
                                                        first.began(), second.began(), first.mask());
            first.r = two.first;
            second.r = two.second;
            if ((two.firstEnded && !first.keep(characters)) || (two.secondEnded && !second.keep(characters)))
                return false;
            if (two.firstEnded || two.secondEnded || !characters)
                continue;
            for (Scan *scan : {&first, &second}) {
                if (!scan->done() && static_cast<unsigned char>(data[scan->r.at]) >= 0x80 && !scan->readCharacter())
                    return false;
            }
        }
        if (!first.template finish<characters>() || !second.template finish<characters>())
            return false;
        for (qsizetype s = 0; s < strings; ++s) {
            std::vector<Occurrence> &list = lists[size_t(s)];
            list = first.found().take(int(s));
            const std::vector<Occurrence> &more = second.found().of(int(s));
            list.insert(list.end(), more.begin(), more.end());
        }
        return true;
    }
    if (!first.template finish<characters>())
        return false;
    for (qsizetype s = 0; s < strings; ++s)
        lists[size_t(s)] = first.found().take(int(s));
    return true;
}

// Where the scan goes on after a whole word followed by the delimiter at place `at`: it
// skips `count` bytes of the marked text. Markup is longer than any such skip, so a skip
// that reaches markup ends inside it and the markup's closing ">" is read next.
std::uint64_t resumeAfter(const Places &marked, std::uint32_t at, std::uint32_t size, int count)
{
    while (true) {
        if (marked.has(at))
            return 2 * std::uint64_t(at);
        if (at >= size)
            return 2 * std::uint64_t(size) + 2; // the end: nothing is read any more
        ++at;
        if (--count == 0)
            return 2 * std::uint64_t(at);
    }
}

struct Candidate
{
    std::uint64_t at;     // where the scan reads its delimiter (or its first byte)
    std::uint64_t resume; // where the scan goes on after it
    Occurrence match;
};

// The matches one keyword's scan takes in the text with the markup of `marked`: the
// occurrences it reaches, the first it reaches taken and the scan going on after it.
void chooseMatches(const std::vector<Occurrence> &found, const char *data, std::uint32_t size, const Places &marked,
                   bool wholeWord, bool ignoreCase, std::vector<Occurrence> &chosen, std::vector<Candidate> &candidates)
{
    chosen.clear();
    if (!wholeWord) {
        std::uint32_t from = 0;
        for (const Occurrence &o : found) {
            if (o.start < from || marked.any(o.start + 1, o.end))
                continue;
            if (o.start + 1 == size && !marked.has(size))
                continue; // no match begins on the last byte
            chosen.push_back(o);
            from = o.end;
        }
        return;
    }

    candidates.clear();
    for (const Occurrence &o : found) {
        const std::uint32_t s = o.start;
        const std::uint32_t e = o.end;
        if (marked.any(s + 1, e))
            continue;
        const bool markupAfter = marked.has(e);
        const bool endsWord = markupAfter || (e < size && (data[e] == ' ' || data[e] == '<'));
        Candidate candidate{0, 0, o};
        if (marked.has(s)) {
            if (!endsWord)
                continue;
            candidate.at = 2 * std::uint64_t(s);
            candidate.resume = resumeAfter(marked, e, size, 2);
        } else if (s >= 1 && (data[s - 1] == ' ' || data[s - 1] == '>')) {
            if (!endsWord)
                continue;
            candidate.at = 2 * std::uint64_t(s - 1) + 1;
            candidate.resume = resumeAfter(marked, e, size, 2);
        } else if (s >= std::uint32_t(kNbsp.size()) && nbspAt(data, size, s - kNbsp.size(), ignoreCase)
                   && !marked.any(s - std::uint32_t(kNbsp.size()) + 1, s)) {
            if (markupAfter || e >= size || data[e] != ' ')
                continue;
            candidate.at = 2 * std::uint64_t(s - kNbsp.size()) + 1;
            candidate.resume = resumeAfter(marked, e, size, 7);
        } else {
            continue;
        }
        candidates.push_back(candidate);
    }
    // Read in the order of their delimiters, which is that of the words but for "&nbsp;"
    // forms, six bytes earlier.
    const auto byPlace = [](const Candidate &a, const Candidate &b) { return a.at < b.at; };
    if (!std::is_sorted(candidates.begin(), candidates.end(), byPlace))
        std::sort(candidates.begin(), candidates.end(), byPlace);
    std::uint64_t from = 0;
    for (const Candidate &candidate : candidates) {
        if (candidate.at < from)
            continue;
        chosen.push_back(candidate.match);
        from = candidate.resume;
    }
}

// The text with `open` before each place of `starts` and `close` at each of `ends` (both
// in order), all ends at a place before all starts.
QByteArray withMarkup(const QByteArray &text, const std::vector<std::uint32_t> &starts,
                      const std::vector<std::uint32_t> &ends, QByteArrayView open, QByteArrayView close)
{
    const qsizetype size = text.size();
    QByteArray out(size + qsizetype(starts.size()) * open.size() + qsizetype(ends.size()) * close.size(),
                   Qt::Uninitialized);
    const char *from = text.constData();
    char *to = out.data();
    const auto put = [&to](const char *bytes, qsizetype count) {
        std::memcpy(to, bytes, size_t(count));
        to += count;
    };
    std::uint32_t copied = 0;
    size_t s = 0;
    size_t e = 0;
    while (s < starts.size() || e < ends.size()) {
        const std::uint32_t at = std::min(s < starts.size() ? starts[s] : kNever, e < ends.size() ? ends[e] : kNever);
        put(from + copied, at - copied);
        copied = at;
        for (; e < ends.size() && ends[e] == at; ++e)
            put(close.data(), close.size());
        for (; s < starts.size() && starts[s] == at; ++s)
            put(open.data(), open.size());
    }
    put(from + copied, size - copied);
    Q_ASSERT(to == out.constData() + out.size());
    return out;
}

} // namespace

bool onePassTakes(QByteArrayView keyword, CaseFolding folding)
{
    return folding != CaseFolding::Unicode || keyword.isValidUtf8();
}

std::optional<QByteArray> markKeywordsInOnePass(const QByteArray &text, const QList<QByteArray> &keywords,
                                                bool wholeWord, CaseFolding folding, QByteArrayView colour)
{
    if (colour.contains('<') || colour.contains('>'))
        return std::nullopt;
    if (text.size() >= std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    const auto size = std::uint32_t(text.size());
    const char *data = text.constData();

    // What each keyword looks for, each string once.
    QList<QByteArray> strings;
    std::vector<int> stringOf;
    QHash<QByteArray, int> known;
    for (const QByteArray &keyword : keywords) {
        if (!onePassTakes(keyword, folding))
            return std::nullopt;
        if (keyword.isEmpty() || keyword.contains('<')) {
            stringOf.push_back(-1); // marks nothing
            continue;
        }
        const QByteArray searched = searchedBytes(keyword, folding);
        const auto found = known.constFind(searched);
        if (found != known.constEnd()) {
            stringOf.push_back(*found);
        } else {
            known.insert(searched, int(strings.size()));
            stringOf.push_back(int(strings.size()));
            strings.append(searched);
        }
    }
    if (strings.isEmpty())
        return text;
    KeywordAutomaton automaton;
    if (!automaton.build(strings, folding != CaseFolding::None, kMaxCells))
        return std::nullopt;
    std::vector<std::vector<Occurrence>> found(size_t(strings.size()));
    const qsizetype most = 2 * qsizetype(size) + 65536;
    const bool complete = folding == CaseFolding::Unicode ? findAll<true>(automaton, data, size, most, found)
                                                          : findAll<false>(automaton, data, size, most, found);
    if (!complete)
        return std::nullopt;

    // Keyword by keyword, as the scans go, against the markup of those before.
    Places marked(qsizetype(size) + 1);
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> ends;
    std::vector<Occurrence> chosen;
    std::vector<Candidate> candidates;
    for (const int string : stringOf) {
        if (string < 0)
            continue;
        chooseMatches(found[size_t(string)], data, size, marked, wholeWord, folding != CaseFolding::None, chosen,
                      candidates);
        // A keyword's matches come in order and do not overlap: merged into those before.
        const auto before = std::ptrdiff_t(starts.size());
        for (const Occurrence &o : chosen) {
            marked.add(o.start);
            marked.add(o.end);
            starts.push_back(o.start);
            ends.push_back(o.end);
        }
        std::inplace_merge(starts.begin(), starts.begin() + before, starts.end());
        std::inplace_merge(ends.begin(), ends.begin() + before, ends.end());
    }
    if (starts.empty())
        return text;
    return withMarkup(text, starts, ends, keywordStart(colour), kKeywordEnd);
}

} // namespace pw::server
