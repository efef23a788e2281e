#include "comparisontext.h"

#include <QHash>
#include <QStringDecoder>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

// A tag name of at most ten letters and digits, in any case, as one number: six bits a
// character, so names compare as integers.
constexpr quint64 nameKey(std::u16string_view name)
{
    if (name.size() > 10)
        return 0;
    quint64 key = 0;
    for (const char16_t c : name) {
        quint64 code = 0;
        if (c >= u'a' && c <= u'z')
            code = c - u'a' + 1;
        else if (c >= u'A' && c <= u'Z')
            code = c - u'A' + 1;
        else if (c >= u'0' && c <= u'9')
            code = c - u'0' + 27;
        else
            return 0;
        key = key << 6 | code;
    }
    return key;
}

// Tags a browser sets on a line or in a box of their own: the text on either side of
// one never runs together. Sorted by key, for a binary search.
constexpr auto kSeparatingTags = [] {
    constexpr std::u16string_view names[]{
        u"address", u"article", u"aside",  u"blockquote", u"body",    u"br",       u"caption",    u"dd",
        u"details", u"dialog",  u"div",    u"dl",         u"dt",      u"fieldset", u"figcaption", u"figure",
        u"footer",  u"form",    u"h1",     u"h2",         u"h3",      u"h4",       u"h5",         u"h6",
        u"head",    u"header",  u"hgroup", u"hr",         u"html",    u"li",       u"main",       u"nav",
        u"ol",      u"option",  u"p",      u"pre",        u"section", u"summary",  u"table",      u"tbody",
        u"td",      u"tfoot",   u"th",     u"thead",      u"title",   u"tr",       u"ul",
    };
    std::array<quint64, std::size(names)> keys{};
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = nameKey(names[i]);
    std::sort(keys.begin(), keys.end());
    return keys;
}();

const QHash<QStringView, char16_t> &namedReferences()
{
    static const QHash<QStringView, char16_t> table{
        {u"amp", u'&'},      {u"lt", u'<'},       {u"gt", u'>'},       {u"quot", u'"'},     {u"apos", u'\''},
        {u"nbsp", 0x00A0},   {u"iexcl", 0x00A1},  {u"cent", 0x00A2},   {u"pound", 0x00A3},  {u"curren", 0x00A4},
        {u"yen", 0x00A5},    {u"brvbar", 0x00A6}, {u"sect", 0x00A7},   {u"uml", 0x00A8},    {u"copy", 0x00A9},
        {u"ordf", 0x00AA},   {u"laquo", 0x00AB},  {u"not", 0x00AC},    {u"shy", 0x00AD},    {u"reg", 0x00AE},
        {u"macr", 0x00AF},   {u"deg", 0x00B0},    {u"plusmn", 0x00B1}, {u"sup2", 0x00B2},   {u"sup3", 0x00B3},
        {u"acute", 0x00B4},  {u"micro", 0x00B5},  {u"para", 0x00B6},   {u"middot", 0x00B7}, {u"cedil", 0x00B8},
        {u"sup1", 0x00B9},   {u"ordm", 0x00BA},   {u"raquo", 0x00BB},  {u"frac14", 0x00BC}, {u"frac12", 0x00BD},
        {u"frac34", 0x00BE}, {u"iquest", 0x00BF}, {u"Agrave", 0x00C0}, {u"Aacute", 0x00C1}, {u"Acirc", 0x00C2},
        {u"Atilde", 0x00C3}, {u"Auml", 0x00C4},   {u"Aring", 0x00C5},  {u"AElig", 0x00C6},  {u"Ccedil", 0x00C7},
        {u"Egrave", 0x00C8}, {u"Eacute", 0x00C9}, {u"Ecirc", 0x00CA},  {u"Euml", 0x00CB},   {u"Igrave", 0x00CC},
        {u"Iacute", 0x00CD}, {u"Icirc", 0x00CE},  {u"Iuml", 0x00CF},   {u"ETH", 0x00D0},    {u"Ntilde", 0x00D1},
        {u"Ograve", 0x00D2}, {u"Oacute", 0x00D3}, {u"Ocirc", 0x00D4},  {u"Otilde", 0x00D5}, {u"Ouml", 0x00D6},
        {u"times", 0x00D7},  {u"Oslash", 0x00D8}, {u"Ugrave", 0x00D9}, {u"Uacute", 0x00DA}, {u"Ucirc", 0x00DB},
        {u"Uuml", 0x00DC},   {u"Yacute", 0x00DD}, {u"THORN", 0x00DE},  {u"szlig", 0x00DF},  {u"agrave", 0x00E0},
        {u"aacute", 0x00E1}, {u"acirc", 0x00E2},  {u"atilde", 0x00E3}, {u"auml", 0x00E4},   {u"aring", 0x00E5},
        {u"aelig", 0x00E6},  {u"ccedil", 0x00E7}, {u"egrave", 0x00E8}, {u"eacute", 0x00E9}, {u"ecirc", 0x00EA},
        {u"euml", 0x00EB},   {u"igrave", 0x00EC}, {u"iacute", 0x00ED}, {u"icirc", 0x00EE},  {u"iuml", 0x00EF},
        {u"eth", 0x00F0},    {u"ntilde", 0x00F1}, {u"ograve", 0x00F2}, {u"oacute", 0x00F3}, {u"ocirc", 0x00F4},
        {u"otilde", 0x00F5}, {u"ouml", 0x00F6},   {u"divide", 0x00F7}, {u"oslash", 0x00F8}, {u"ugrave", 0x00F9},
        {u"uacute", 0x00FA}, {u"ucirc", 0x00FB},  {u"uuml", 0x00FC},   {u"yacute", 0x00FD}, {u"thorn", 0x00FE},
        {u"yuml", 0x00FF},   {u"OElig", 0x0152},  {u"oelig", 0x0153},  {u"Scaron", 0x0160}, {u"scaron", 0x0161},
        {u"Yuml", 0x0178},   {u"fnof", 0x0192},   {u"circ", 0x02C6},   {u"tilde", 0x02DC},  {u"ensp", 0x2002},
        {u"emsp", 0x2003},   {u"thinsp", 0x2009}, {u"zwnj", 0x200C},   {u"zwj", 0x200D},    {u"lrm", 0x200E},
        {u"rlm", 0x200F},    {u"ndash", 0x2013},  {u"mdash", 0x2014},  {u"lsquo", 0x2018},  {u"rsquo", 0x2019},
        {u"sbquo", 0x201A},  {u"ldquo", 0x201C},  {u"rdquo", 0x201D},  {u"bdquo", 0x201E},  {u"dagger", 0x2020},
        {u"Dagger", 0x2021}, {u"bull", 0x2022},   {u"hellip", 0x2026}, {u"permil", 0x2030}, {u"prime", 0x2032},
        {u"Prime", 0x2033},  {u"lsaquo", 0x2039}, {u"rsaquo", 0x203A}, {u"euro", 0x20AC},   {u"trade", 0x2122},
        {u"larr", 0x2190},   {u"uarr", 0x2191},   {u"rarr", 0x2192},   {u"darr", 0x2193},   {u"harr", 0x2194},
        {u"minus", 0x2212},
    };
    return table;
}

// White space of the text: the ASCII kinds and the no-break space, alike in text and in
// bytes (other spaces of Unicode stay, as few pages hold them and a byte reader would
// have to decode every character to see them).
constexpr bool isWhiteSpace(char32_t c)
{
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0xA0;
}

constexpr qsizetype kMaxReferenceLength = 32; // "&", the longest name or number, ";"

// Builds the visible text one character at a time: white space waits until the next
// visible character, so runs collapse and nothing trails.
class TextSink
{
public:
    explicit TextSink(qsizetype capacity)
        : m_out(capacity + 4, Qt::Uninitialized)
        , m_data(reinterpret_cast<char16_t *>(m_out.data()))
    {
    }

    void space() { m_spacePending = m_length > 0; }
    void put(char16_t unit) { put(QChar(unit)); }
    void put(QChar c)
    {
        if (isWhiteSpace(c.unicode())) {
            space();
            return;
        }
        reserve();
        if (m_spacePending) {
            m_data[m_length++] = u' ';
            m_spacePending = false;
        }
        m_data[m_length++] = c.unicode();
    }
    void putCodePoint(char32_t code)
    {
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            put(QChar(QChar::ReplacementCharacter));
        } else if (QChar::requiresSurrogates(code)) {
            put(QChar(QChar::highSurrogate(code)));
            reserve();
            m_data[m_length++] = QChar::lowSurrogate(code);
        } else {
            put(QChar(char16_t(code)));
        }
    }
    // Characters that are all visible and none white space.
    void putRun(const char16_t *run, qsizetype count)
    {
        if (m_length + count + 3 > m_out.size()) {
            m_out.resize(std::max(m_out.size() * 2, m_length + count + 3));
            m_data = reinterpret_cast<char16_t *>(m_out.data());
        }
        if (m_spacePending) {
            m_data[m_length++] = u' ';
            m_spacePending = false;
        }
        std::memcpy(m_data + m_length, run, size_t(count) * sizeof(char16_t));
        m_length += count;
    }
    QString take()
    {
        m_out.truncate(m_length);
        return std::move(m_out);
    }

private:
    // Room for a space and two units; the output is never longer than the input, so
    // this grows nothing but is kept as a guard.
    void reserve()
    {
        if (m_length + 3 <= m_out.size())
            return;
        m_out.resize(m_out.size() * 2 + 16);
        m_data = reinterpret_cast<char16_t *>(m_out.data());
    }

    QString m_out;
    char16_t *m_data;
    qsizetype m_length = 0;
    bool m_spacePending = false;
};

// Pages are read either as UTF-16 text or straight from their UTF-8 bytes (which spares
// the judgement a decoding of the whole page): the scan below takes either kind of unit.
// Only ASCII characters mean anything to it, so in bytes every byte of a multi-byte
// character is plain text, except the no-break space (C2 A0), which is white space.
template <typename Unit> constexpr char32_t unitValue(Unit u)
{
    return char32_t(std::make_unsigned_t<Unit>(u));
}

template <typename Unit> qsizetype findUnit(const Unit *data, qsizetype from, qsizetype size, char c)
{
    const Unit *found = std::find(data + from, data + size, Unit(c));
    return found == data + size ? -1 : found - data;
}

template <typename Unit> qsizetype findText(const Unit *data, qsizetype from, qsizetype size, std::string_view text)
{
    const Unit *found = std::search(data + from, data + size, text.begin(), text.end(),
                                    [](Unit a, char b) { return unitValue(a) == char32_t(b); });
    return found == data + size ? -1 : found - data;
}

// Whether the ASCII letters of `text` (lower case) stand at `at`, in any case.
template <typename Unit> bool startsWithWord(const Unit *data, qsizetype at, qsizetype size, std::string_view text)
{
    if (at + qsizetype(text.size()) > size)
        return false;
    for (size_t k = 0; k < text.size(); ++k) {
        char32_t c = unitValue(data[at + qsizetype(k)]);
        if (c >= U'A' && c <= U'Z')
            c += 32;
        if (c != char32_t(text[k]))
            return false;
    }
    return true;
}

template <typename Unit> bool isNameUnit(Unit u)
{
    const char32_t c = unitValue(u);
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'-' || c == U':'
           || c == U'_';
}

template <typename Unit> bool isLetterUnit(Unit u)
{
    const char32_t c = unitValue(u);
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

template <typename Unit> quint64 nameKeyOf(const Unit *name, qsizetype length)
{
    if (length > 10)
        return 0;
    char16_t buffer[10];
    for (qsizetype k = 0; k < length; ++k)
        buffer[k] = char16_t(unitValue(name[k]));
    return nameKey(std::u16string_view(buffer, size_t(length)));
}

// A character reference at `at` ("&name;", "&#123;", "&#x7B;"): the position after it,
// or `at` when there is none there.
template <typename Unit, typename Sink>
qsizetype decodeReference(const Unit *text, qsizetype at, qsizetype size, Sink &sink)
{
    const qsizetype end = std::min(size, at + kMaxReferenceLength);
    qsizetype i = at + 1;
    if (i < end && unitValue(text[i]) == U'#') {
        ++i;
        const bool hex = i < end && (unitValue(text[i]) == U'x' || unitValue(text[i]) == U'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        char32_t code = 0;
        for (; i < end; ++i) {
            const char32_t c = unitValue(text[i]);
            int digit = -1;
            if (c >= U'0' && c <= U'9')
                digit = int(c - U'0');
            else if (hex && c >= U'a' && c <= U'f')
                digit = int(c - U'a' + 10);
            else if (hex && c >= U'A' && c <= U'F')
                digit = int(c - U'A' + 10);
            if (digit < 0)
                break;
            code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(digit), 0x110000);
        }
        if (i == digits || i >= end || unitValue(text[i]) != U';')
            return at;
        sink.putCodePoint(code);
        return i + 1;
    }
    const qsizetype name = i;
    char16_t buffer[kMaxReferenceLength];
    while (i < end && isNameUnit(text[i])) {
        buffer[i - name] = char16_t(unitValue(text[i]));
        ++i;
    }
    if (i == name || i >= end || unitValue(text[i]) != U';')
        return at;
    const auto found = namedReferences().constFind(QStringView(buffer, i - name));
    if (found == namedReferences().constEnd())
        return at;
    sink.putCodePoint(*found);
    return i + 1;
}

// The end of a tag whose name starts at `from`: after its ">", skipping quoted attribute
// values; an unclosed quote is taken as text, as the first ">" then ends the tag.
template <typename Unit> qsizetype tagEnd(const Unit *text, qsizetype from, qsizetype size)
{
    qsizetype i = from;
    while (i < size) {
        const char32_t c = unitValue(text[i]);
        if (c == U'>')
            return i + 1;
        if ((c == U'"' || c == U'\'') && i > from && unitValue(text[i - 1]) == U'=') {
            const qsizetype close = findUnit(text, i + 1, size, char(c));
            if (close < 0) {
                const qsizetype gt = findUnit(text, from, size, '>');
                return gt < 0 ? size : gt + 1;
            }
            i = close + 1;
            continue;
        }
        ++i;
    }
    return size;
}

// After the element whose raw text starts at `from` and ends at "</name".
template <typename Unit> qsizetype rawTextEnd(const Unit *text, qsizetype from, qsizetype size, std::string_view name)
{
    qsizetype at = from;
    while (true) {
        const qsizetype close = findText(text, at, size, "</");
        if (close < 0)
            return size;
        const qsizetype after = close + 2 + qsizetype(name.size());
        if (startsWithWord(text, close + 2, size, name) && (after == size || !isNameUnit(text[after])))
            return tagEnd(text, after, size);
        at = close + 2;
    }
}

// The first place at or after `from` that holds anything but a printable ASCII character
// other than "&" and "<", or a space followed by another: several units at a time where
// the processor allows. A run that this ends may end in one space.
qsizetype asciiRunEnd(const char16_t *data, qsizetype from, qsizetype size)
{
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i low = _mm_set1_epi16(0x20);
    const __m128i high = _mm_set1_epi16(0x7F);
    const __m128i space = _mm_set1_epi16(u' ');
    const __m128i amp = _mm_set1_epi16(u'&');
    const __m128i lt = _mm_set1_epi16(u'<');
    for (; i + 9 <= size; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + 1));
        // Signed: characters from 0x8000 on count as below 0x20, which is what they need.
        const __m128i outside = _mm_or_si128(_mm_cmplt_epi16(v, low), _mm_cmpgt_epi16(v, high));
        const __m128i markup = _mm_or_si128(_mm_cmpeq_epi16(v, amp), _mm_cmpeq_epi16(v, lt));
        const __m128i twoSpaces = _mm_and_si128(_mm_cmpeq_epi16(v, space), _mm_cmpeq_epi16(next, space));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(outside, markup), twoSpaces));
        if (mask != 0)
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i < size; ++i) {
        const char16_t c = data[i];
        if (c < 0x20 || c > 0x7E || c == u'&' || c == u'<' || (c == u' ' && (i + 1 >= size || data[i + 1] == u' ')))
            return i;
    }
    return size;
}

// In bytes, those of multi-byte characters go on too, except the lead byte of the
// no-break space.
qsizetype asciiRunEnd(const char *data, qsizetype from, qsizetype size)
{
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi8(0x20);
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i nbspLead = _mm_set1_epi8(char(0xC2));
    for (; i + 17 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + 1));
        // Signed compares: bytes from 0x80 on are below zero and are let through.
        const __m128i control = _mm_andnot_si128(_mm_cmplt_epi8(v, zero), _mm_cmplt_epi8(v, low));
        const __m128i outside =
            _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, nbspLead)));
        const __m128i markup = _mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt));
        const __m128i twoSpaces = _mm_and_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(next, space));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(outside, markup), twoSpaces));
        if (mask != 0)
            return i + std::countr_zero(unsigned(mask));
    }
#endif
    for (; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c < 0x20 || c == 0x7F || c == 0xC2 || c == '&' || c == '<'
            || (c == ' ' && (i + 1 >= size || data[i + 1] == ' ')))
            return i;
    }
    return size;
}

// Builds the visible text of UTF-8 bytes as TextSink does for UTF-16, decoding the runs
// of plain text as they are put in. A run never ends inside a character, so each is
// decoded on its own; a broken sequence gives the replacement character.
class ByteSink
{
public:
    explicit ByteSink(qsizetype capacity)
        : m_out(capacity + 8, Qt::Uninitialized)
        , m_data(reinterpret_cast<char16_t *>(m_out.data()))
    {
    }

    void space() { m_spacePending = m_length > 0; }
    void put(char c)
    {
        if (isWhiteSpace(static_cast<unsigned char>(c))) {
            space();
            return;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            putRun(&c, 1);
            return;
        }
        reserve(1);
        m_data[m_length++] = char16_t(c);
    }
    void putCodePoint(char32_t code)
    {
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = QChar::ReplacementCharacter;
        if (isWhiteSpace(code)) {
            space();
            return;
        }
        reserve(2);
        if (QChar::requiresSurrogates(code)) {
            m_data[m_length++] = QChar::highSurrogate(code);
            m_data[m_length++] = QChar::lowSurrogate(code);
        } else {
            m_data[m_length++] = char16_t(code);
        }
    }
    // At most one unit a byte.
    void putRun(const char *run, qsizetype count)
    {
        reserve(count);
        QChar *start = reinterpret_cast<QChar *>(m_data + m_length);
        QChar *end = m_decoder.appendToBuffer(start, QByteArrayView(run, count));
        m_length += end - start;
    }
    QString take()
    {
        m_out.truncate(m_length);
        return std::move(m_out);
    }

private:
    // Room for a pending space and `count` units; the text is never longer than the
    // bytes, so this grows nothing but is kept as a guard.
    void reserve(qsizetype count)
    {
        if (m_length + count + 1 > m_out.size()) {
            m_out.resize(std::max(m_out.size() * 2, m_length + count + 16));
            m_data = reinterpret_cast<char16_t *>(m_out.data());
        }
        if (m_spacePending) {
            m_data[m_length++] = u' ';
            m_spacePending = false;
        }
    }

    QString m_out;
    char16_t *m_data;
    qsizetype m_length = 0;
    bool m_spacePending = false;
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

template <typename Unit> bool isPlain(const Unit *data, qsizetype i, qsizetype size)
{
    const char32_t c = unitValue(data[i]);
    if (c <= U' ' || c == U'&' || c == U'<')
        return false;
    if constexpr (sizeof(Unit) == 1)
        return !(c == 0xC2 && i + 1 < size && unitValue(data[i + 1]) == 0xA0);
    else
        return c != 0xA0;
}

template <typename Unit, typename Sink> QString visibleTextOf(const Unit *data, qsizetype size)
{
    Sink sink(size);
    qsizetype i = 0;
    while (i < size) {
        if (isPlain(data, i, size)) {
            // Plain text goes over in runs: nothing in it but characters that stand for
            // themselves, and single spaces between them.
            qsizetype end = i + 1;
            while (end < size) {
                end = asciiRunEnd(data, end, size);
                if (end >= size)
                    break;
                if (isPlain(data, end, size))
                    ++end;
                else if (unitValue(data[end]) == U' ' && end + 1 < size && isPlain(data, end + 1, size))
                    end += 2;
                else
                    break;
            }
            // A space at the end waits for what follows, as white space does.
            if (unitValue(data[end - 1]) == U' ')
                --end;
            sink.putRun(data + i, end - i);
            i = end;
            continue;
        }
        const char32_t c = unitValue(data[i]);
        if constexpr (sizeof(Unit) == 1) {
            if (c == 0xC2) { // the no-break space, as isPlain told
                sink.space();
                i += 2;
                continue;
            }
        }
        if (c == U'&') {
            const qsizetype next = decodeReference(data, i, size, sink);
            if (next != i) {
                i = next;
                continue;
            }
            sink.put(data[i]);
            ++i;
            continue;
        }
        if (c != U'<' || i + 1 >= size) {
            sink.put(data[i]);
            ++i;
            continue;
        }
        const char32_t n = unitValue(data[i + 1]);
        if (n == U'!') {
            if (findText(data, i, std::min(size, i + 4), "<!--") == i) {
                const qsizetype close = findText(data, i + 4, size, "-->");
                i = close < 0 ? size : close + 3;
            } else {
                i = tagEnd(data, i + 2, size); // a declaration
            }
            continue;
        }
        if (n == U'?') {
            i = tagEnd(data, i + 2, size);
            continue;
        }
        const bool closing = n == U'/';
        const qsizetype nameStart = i + (closing ? 2 : 1);
        if (nameStart >= size || !isLetterUnit(data[nameStart])) {
            sink.put(data[i]); // a "<" of the text, as in "a < b"
            ++i;
            continue;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < size && isNameUnit(data[nameEnd]))
            ++nameEnd;
        const qsizetype nameLength = nameEnd - nameStart;
        i = tagEnd(data, nameEnd, size);
        if (!closing) {
            for (const std::string_view raw : {std::string_view("script"), std::string_view("style")}) {
                if (nameLength == qsizetype(raw.size()) && startsWithWord(data, nameStart, size, raw))
                    i = rawTextEnd(data, i, size, raw);
            }
        }
        const quint64 key = nameKeyOf(data + nameStart, nameLength);
        if (key != 0 && std::binary_search(kSeparatingTags.begin(), kSeparatingTags.end(), key))
            sink.space();
    }
    return sink.take();
}

void collapseSpaces(QString &text)
{
    TextSink sink(text.size());
    for (QChar c : std::as_const(text))
        sink.put(c);
    text = sink.take();
}

} // namespace

IgnoreRules IgnoreRules::from(const QStringList &patterns)
{
    IgnoreRules rules;
    for (const QString &pattern : patterns) {
        if (pattern.isEmpty())
            continue;
        QRegularExpression re(pattern);
        if (!re.isValid()) {
            rules.invalid.append(pattern);
            continue;
        }
        re.optimize();
        rules.patterns.append(re);
    }
    return rules;
}

QString visibleText(QStringView page)
{
    return visibleTextOf<char16_t, TextSink>(page.utf16(), page.size());
}

QString visibleText(QByteArrayView utf8)
{
    return visibleTextOf<char, ByteSink>(utf8.data(), utf8.size());
}

namespace {

QString withoutIgnored(QString text, const IgnoreRules &rules)
{
    // Nothing to take out of an empty text (many blocks of a page are), and a match costs
    // far more than this test.
    if (rules.isEmpty() || text.isEmpty())
        return text;
    const qsizetype before = text.size();
    for (const QRegularExpression &re : rules.patterns)
        text.remove(re);
    if (text.size() != before)
        collapseSpaces(text);
    return text;
}

} // namespace

QString comparisonText(QStringView page, const IgnoreRules &rules)
{
    return withoutIgnored(visibleText(page), rules);
}

QString comparisonText(QByteArrayView utf8, const IgnoreRules &rules)
{
    return withoutIgnored(visibleText(utf8), rules);
}

page::ByteRanges hiddenRanges(QByteArrayView utf8)
{
    page::ByteRanges ranges;
    const char *data = utf8.data();
    // Offsets are 32 bits, as the tree's are.
    const qsizetype size = std::min<qsizetype>(utf8.size(), 0xFFFFFFF0);
    const auto hide = [&](qsizetype from, qsizetype to) {
        if (!ranges.empty() && ranges.back().end >= from)
            ranges.back().end = std::uint32_t(std::max<qsizetype>(ranges.back().end, to));
        else
            ranges.push_back({std::uint32_t(from), std::uint32_t(to)});
    };
    qsizetype i = 0;
    while (i + 1 < size) {
        const void *found = std::memchr(data + i, '<', size_t(size - i));
        if (!found)
            break;
        const qsizetype lt = static_cast<const char *>(found) - data;
        if (lt + 1 >= size)
            break;
        const char32_t n = unitValue(data[lt + 1]);
        qsizetype end = lt + 1;
        if (n == U'!') {
            if (findText(data, lt, std::min(size, lt + 4), "<!--") == lt) {
                const qsizetype close = findText(data, lt + 4, size, "-->");
                end = close < 0 ? size : close + 3;
            } else {
                end = tagEnd(data, lt + 2, size);
            }
        } else if (n == U'?') {
            end = tagEnd(data, lt + 2, size);
        } else {
            const bool closing = n == U'/';
            const qsizetype nameStart = lt + (closing ? 2 : 1);
            if (nameStart >= size || !isLetterUnit(data[nameStart])) {
                i = lt + 1; // a "<" of the text
                continue;
            }
            qsizetype nameEnd = nameStart;
            while (nameEnd < size && isNameUnit(data[nameEnd]))
                ++nameEnd;
            end = tagEnd(data, nameEnd, size);
            bool raw = false;
            if (!closing) {
                for (const std::string_view name : {std::string_view("script"), std::string_view("style")}) {
                    if (nameEnd - nameStart == qsizetype(name.size()) && startsWithWord(data, nameStart, size, name)) {
                        end = rawTextEnd(data, end, size, name);
                        raw = true;
                    }
                }
            }
            // A plain tag holds no other tag unless a "<" stands in it (in an attribute
            // value): only then can a block be cut inside it. The rest are left out, as
            // there are many.
            if (!raw && !std::memchr(data + lt + 1, '<', size_t(end - lt - 1))) {
                i = end;
                continue;
            }
        }
        hide(lt, end);
        i = end;
    }
    return ranges;
}

QString comparisonText(QByteArrayView utf8, const page::ByteRanges &parts, const IgnoreRules &rules)
{
    QString text;
    for (const page::ByteRange &part : parts) {
        if (part.begin >= part.end || part.end > utf8.size())
            continue;
        const QString partText = visibleText(utf8.sliced(part.begin, part.end - part.begin));
        if (partText.isEmpty())
            continue;
        if (!text.isEmpty())
            text.append(u' ');
        text.append(partText);
    }
    return withoutIgnored(std::move(text), rules);
}

} // namespace pw::server
