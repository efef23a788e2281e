/*
 * Reduces an HTML page to the text a reader would see, for comparing versions of a page.
 * visibleText() walks the page once, dropping tags, comments, declarations, processing
 * instructions and the contents of script and style elements, and decoding character references.
 * Its output goes through TextSink, which collapses white space; tags that set text apart add a
 * space. comparisonText() then removes the matches of the ignore patterns and collapses the spaces
 * again. IgnoreRules::from() compiles those patterns, skipping empty ones and setting invalid ones
 * aside.
 */
#include "comparisontext.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <string_view>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

// Tags a browser sets on a line or in a box of their own: the text on either side of
// one never runs together. Sorted, for a binary search.
constexpr std::array<std::string_view, 47> kSeparatingTags{
    "address", "article", "aside", "blockquote", "body",       "br",     "caption", "dd",      "details", "dialog",
    "div",     "dl",      "dt",    "fieldset",   "figcaption", "figure", "footer",  "form",    "h1",      "h2",
    "h3",      "h4",      "h5",    "h6",         "head",       "header", "hgroup",  "hr",      "html",    "li",
    "main",    "nav",     "ol",    "option",     "p",          "pre",    "section", "summary", "table",   "tbody",
    "td",      "tfoot",   "th",    "thead",      "title",      "tr",     "ul",
};
// A tag added out of order breaks the build instead of silently breaking the binary search.
static_assert(std::is_sorted(kSeparatingTags.begin(), kSeparatingTags.end()));

bool separatesText(QStringView name)
{
    // Twelve characters is more than the longest listed name ("figcaption"), so a longer name
    // cannot be in the list and is rejected without copying.
    char lower[12];
    if (name.size() > qsizetype(sizeof lower))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return false;
        // ASCII lower-casing: "DIV" becomes "div", so tag names match whatever their case.
        lower[i] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
    return std::binary_search(kSeparatingTags.begin(), kSeparatingTags.end(),
                              std::string_view(lower, size_t(name.size())));
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u':' || c == u'_';
}

const QHash<QStringView, char16_t> &namedReferences()
{
    // Built once on first use. The keys view string literals, so they stay valid for the whole
    // run, and every value fits in a single UTF-16 unit.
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

// Bounds the scan for a reference: an "&" with no ";" within 32 characters is kept as text.
constexpr qsizetype kMaxReferenceLength = 32; // "&", the longest name or number, ";"

// Builds the visible text one character at a time: white space waits until the next
// visible character, so runs collapse and nothing trails.
class TextSink
{
public:
    // m_data points into m_out and must be refreshed after any resize, as reserve() does.
    explicit TextSink(qsizetype capacity)
        : m_out(capacity + 4, Qt::Uninitialized)
        , m_data(reinterpret_cast<char16_t *>(m_out.data()))
    {
    }

    // A space before any visible character is dropped (m_length 0), and a pending space is written
    // only before the next visible character, so the result has no leading or trailing space.
    void space() { m_spacePending = m_length > 0; }
    void put(QChar c)
    {
        if (c.isSpace()) {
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
        // NUL, values past U+10FFFF and surrogate code points become U+FFFD: "&#0;" yields the
        // replacement character.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            put(QChar(QChar::ReplacementCharacter));
        } else if (QChar::requiresSurrogates(code)) {
            // The high half goes through put(), which writes any pending space first; the low half
            // is written directly so that nothing can come between the two halves.
            put(QChar(QChar::highSurrogate(code)));
            reserve();
            m_data[m_length++] = QChar::lowSurrogate(code);
        } else {
            put(QChar(char16_t(code)));
        }
    }
    QString take()
    {
        // Drops the unwritten room so the string ends at the last written character.
        m_out.truncate(m_length);
        return std::move(m_out);
    }

private:
    // Room for a space and two units; the output is never longer than the input, so
    // this grows nothing but is kept as a guard.
    void reserve()
    {
        // Three units: a pending space plus both halves of a surrogate pair.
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

// A character reference at `at` ("&name;", "&#123;", "&#x7B;"): the position after it,
// or `at` when there is none there.
qsizetype decodeReference(QStringView text, qsizetype at, TextSink &sink)
{
    const qsizetype end = std::min(text.size(), at + kMaxReferenceLength);
    qsizetype i = at + 1;
    if (i < end && text[i] == u'#') {
        ++i;
        const bool hex = i < end && (text[i] == u'x' || text[i] == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        char32_t code = 0;
        for (; i < end; ++i) {
            const char16_t c = text[i].unicode();
            int digit = -1;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            if (digit < 0)
                break;
            // Clamped at 0x110000 so a long run of digits cannot overflow; such a value then
            // becomes U+FFFD. For example, "&#x41;" gives 65, which is "A".
            code = std::min<char32_t>(code * (hex ? 16 : 10) + digit, 0x110000);
        }
        // At least one digit and a closing ";" within the window are required: "&#;" and "&#65 "
        // return `at`, so the "&" is written as text.
        if (i == digits || i >= end || text[i] != u';')
            return at;
        sink.putCodePoint(code);
        return i + 1;
    }
    const qsizetype name = i;
    while (i < end && isNameChar(text[i]))
        ++i;
    // "&copy" without ";" stays text. The lookup is case-sensitive, so "&AMP;" is not found
    // either.
    if (i == name || i >= end || text[i] != u';')
        return at;
    const auto found = namedReferences().constFind(text.sliced(name, i - name));
    if (found == namedReferences().constEnd())
        return at;
    // U+00A0 counts as a space for QChar::isSpace(), so "&nbsp;" collapses with the white space
    // around it.
    sink.put(QChar(*found));
    return i + 1;
}

// The end of a tag whose name starts at `from`: after its ">", skipping quoted attribute
// values; an unclosed quote is taken as text, as the first ">" then ends the tag.
qsizetype tagEnd(QStringView text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'>')
            return i + 1;
        // A quote opens a value only right after "=": in <a title="x>y">, the tag ends at the ">"
        // after the closing quote, not inside the value.
        if ((c == u'"' || c == u'\'') && i > from && text[i - 1] == u'=') {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0) {
                // An unclosed quote: the tag ends at the first ">" after the name.
                const qsizetype gt = text.indexOf(u'>', from);
                return gt < 0 ? text.size() : gt + 1;
            }
            i = close + 1;
            continue;
        }
        ++i;
    }
    // With no ">" at all, the rest of the page is taken as part of the tag and is dropped.
    return text.size();
}

// After the element whose raw text starts at `from` and ends at "</name".
qsizetype rawTextEnd(QStringView text, qsizetype from, QStringView name)
{
    qsizetype at = from;
    while (true) {
        const qsizetype close = text.indexOf(u"</", at);
        if (close < 0)
            return text.size();
        const qsizetype after = close + 2 + name.size();
        // The name must match case-insensitively and end there, so "</scripts" does not close
        // "script". An element that is never closed drops the rest of the page.
        if (after <= text.size() && text.sliced(close + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0
            && (after == text.size() || !isNameChar(text[after])))
            return tagEnd(text, after);
        // Continues past this "</" so that an inner "</div" inside a script is passed over.
        at = close + 2;
    }
}

void collapseSpaces(QString &text)
{
    // Removing matches can leave runs of spaces or spaces at either end; running the text through
    // the sink again turns them into single spaces.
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
        // An empty pattern is skipped rather than compiled.
        if (pattern.isEmpty())
            continue;
        QRegularExpression re(pattern);
        // Invalid patterns are collected in `invalid` and are never applied.
        if (!re.isValid()) {
            rules.invalid.append(pattern);
            continue;
        }
        // Compiles the expression now instead of on its first match.
        re.optimize();
        rules.patterns.append(re);
    }
    return rules;
}

QString visibleText(QStringView page)
{
    TextSink sink(page.size());
    qsizetype i = 0;
    const qsizetype size = page.size();
    while (i < size) {
        const QChar c = page[i];
        if (c == u'&') {
            const qsizetype next = decodeReference(page, i, sink);
            // An "&" that starts no known reference is kept as a literal "&".
            if (next != i) {
                i = next;
                continue;
            }
            sink.put(c);
            ++i;
            continue;
        }
        // A "<" at the very end of the page is kept as text.
        if (c != u'<' || i + 1 >= size) {
            sink.put(c);
            ++i;
            continue;
        }
        const QChar n = page[i + 1];
        if (n == u'!') {
            if (page.sliced(i).startsWith(u"<!--")) {
                // An unclosed comment drops the rest of the page.
                const qsizetype close = page.indexOf(u"-->", i + 4);
                i = close < 0 ? size : close + 3;
            } else {
                // "<!DOCTYPE html>" and similar forms are skipped through tagEnd(), quoted values
                // included.
                i = tagEnd(page, i + 2); // a declaration
            }
            continue;
        }
        if (n == u'?') {
            i = tagEnd(page, i + 2);
            continue;
        }
        const bool closing = n == u'/';
        const qsizetype nameStart = i + (closing ? 2 : 1);
        if (nameStart >= size || !isAsciiLetter(page[nameStart])) {
            sink.put(c); // a "<" of the text, as in "a < b"
            ++i;
            continue;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < size && isNameChar(page[nameEnd]))
            ++nameEnd;
        const QStringView name = page.sliced(nameStart, nameEnd - nameStart);
        // A tag's attributes never reach the sink.
        i = tagEnd(page, nameEnd);
        // Only an opening script or style skips its contents, so "<script>if (a<b)</script>"
        // contributes nothing.
        if (!closing
            && (name.compare(u"script", Qt::CaseInsensitive) == 0 || name.compare(u"style", Qt::CaseInsensitive) == 0))
            i = rawTextEnd(page, i, name);
        // Opening and closing tags alike add a space: "<p>a</p><p>b</p>" gives "a b", while
        // "<b>a</b>b" gives "ab".
        if (separatesText(name))
            sink.space();
    }
    return sink.take();
}

QString comparisonText(QStringView page, const IgnoreRules &rules)
{
    QString text = visibleText(page);
    // Without rules the visible text is returned as it is; with rules, the patterns match against
    // text whose spaces are already collapsed.
    if (rules.isEmpty())
        return text;
    for (const QRegularExpression &re : rules.patterns)
        text.remove(re);
    collapseSpaces(text);
    return text;
}

} // namespace pw::server
