/*
 * Parses CSS selector text into a tree of lists, complex selectors and compounds, and finds the
 * elements of an HtmlTree that the selector matches. CssSelector::parse runs a recursive-descent
 * Parser over the bytes of the text, keeps only its first error together with a position, and
 * wraps the list it built. matchAll walks the tree in document order and asks one Matcher about
 * each element. The Matcher tests each complex selector from its rightmost compound leftwards,
 * walking up to parents or back to earlier siblings as each combinator says. One SiblingPlaces per
 * matchAll computes sibling positions the first time a structural pseudo-class needs them. Case
 * folding throughout is ASCII-only.
 */
#include "cssselector.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace pw::page {

namespace {

// These are the tests [a], [a=v], [a~=v] (v is one whitespace-separated word of the value), [a|=v]
// (v itself or v followed by "-"), [a^=v], [a$=v] and [a*=v].
enum class AttributeTest { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };

// The pseudo-classes from FirstChild to NthLastOfType are answered from SiblingPlaces, and the Nth
// ones use the a and b of their PseudoClass. ":matches()" is read as Is too.
enum class Pseudo {
    Root,
    Empty,
    FirstChild,
    LastChild,
    OnlyChild,
    NthChild,
    NthLastChild,
    FirstOfType,
    LastOfType,
    OnlyOfType,
    NthOfType,
    NthLastOfType,
    Not,
    Is, // :is() and :where(), which differ only in specificity
};

} // namespace

// An element matches a list when it matches any one of its comma-separated complex selectors.
struct CssSelector::List
{
    struct Attribute
    {
        std::string name; // lower case
        AttributeTest test = AttributeTest::Exists;
        std::string value;
        bool anyCase = false; // the "i" flag
    };
    struct PseudoClass
    {
        Pseudo kind = Pseudo::Root;
        int a = 0; // an+b
        int b = 0;
        // In any selector that parsed, this is set for Not and Is and is null for every other
        // kind. matchesPseudoClass dereferences it for those two kinds without checking.
        std::shared_ptr<List> list; // :not() and :is()
    };
    struct Compound
    {
        std::string type; // lower case; empty for any element
        // Every id in the compound must equal the element's id attribute, so "#a#b" matches
        // nothing unless a and b are the same.
        std::vector<std::string> ids;
        std::vector<std::string> classes;
        std::vector<Attribute> attributes;
        std::vector<PseudoClass> pseudoClasses;
    };
    // Compounds from left to right; combinators[i] joins compounds[i] and compounds[i + 1]:
    // ' ' descendant, '>' child, '+' next sibling, '~' later sibling.
    struct Complex
    {
        std::vector<Compound> compounds;
        // In a parsed selector, this always holds one entry fewer than compounds. A combinator is
        // pushed only before another compound, and parsing fails if that compound is missing.
        std::vector<char> combinators;
    };
    std::vector<Complex> items;
};

namespace {

using List = CssSelector::List;

// Only A to Z are changed. Bytes of UTF-8 sequences pass through untouched, so non-ASCII letters
// always compare by case.
char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = lowered(c);
    return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowered(x) == lowered(y); });
}

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (lowered(c) >= 'a' && lowered(c) <= 'f');
}

// Zero, values above U+10FFFF and surrogates become U+FFFD, as CSS escapes require. For example,
// U+00E9 is written as the two bytes 0xC3 0xA9.
void appendUtf8(std::string &out, char32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// A recursive descent over the selector's text, as CSS tokenizes it.
class Parser
{
public:
    explicit Parser(std::string_view text)
        : m_text(text)
    {
    }

    // Text left over after a complete list, as in "a)", fails with an unexpected character. On any
    // failure `error`, when given, receives the first error, and the result is null.
    std::shared_ptr<List> parseAll(std::string *error)
    {
        std::shared_ptr<List> list = parseList(0);
        if (list && !atEnd())
            fail("unexpected \"" + std::string(1, peek()) + "\"");
        if (!m_error.empty()) {
            if (error)
                *error = m_error;
            return nullptr;
        }
        return list;
    }

private:
    static constexpr int kMaxNesting = 32; // of :not() and :is(); deeper is surely not a real selector

    bool atEnd() const { return m_at >= m_text.size(); }
    char peek(std::size_t ahead = 0) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0'; }
    bool failed() const { return !m_error.empty(); }
    // Later errors are ignored, so the message always names the first problem found. m_at is a
    // byte offset, so after non-ASCII text the position counts bytes, and it is clamped to one
    // past the end.
    void fail(const std::string &why)
    {
        if (m_error.empty())
            m_error = why + " at character " + std::to_string(std::min(m_at, m_text.size()) + 1);
    }
    // Returns whether anything was skipped. parseComplex uses this to tell a descendant combinator
    // from a compound that simply ends.
    bool skipWhiteSpace()
    {
        const std::size_t from = m_at;
        while (!atEnd() && isWhiteSpace(peek()))
            ++m_at;
        return m_at > from;
    }

    // A backslash escapes the next character unless it is the last byte or a line break.
    bool startsEscape(std::size_t ahead = 0) const
    {
        return peek(ahead) == '\\' && m_at + ahead + 1 < m_text.size() && peek(ahead + 1) != '\n';
    }
    static bool isNameStart(char c)
    {
        return (lowered(c) >= 'a' && lowered(c) <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
    }
    static bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-'; }
    // "a", "_x", "-a", "--x" and "\31 x" start identifiers. "-1", "1" and "-" alone do not.
    bool startsIdentifier() const
    {
        std::size_t i = 0;
        if (peek() == '-') {
            if (peek(1) == '-')
                return true;
            i = 1;
        }
        return isNameStart(peek(i)) || startsEscape(i);
    }

    // Up to six hex digits give a code point, and one whitespace character after them is taken as
    // their end. So "\31 23" reads as "123". Any other character stands for itself, as in "\." for
    // ".".
    void readEscape(std::string &out)
    {
        ++m_at; // the backslash
        if (isHexDigit(peek())) {
            char32_t code = 0;
            for (int n = 0; n < 6 && isHexDigit(peek()); ++n, ++m_at) {
                const char c = lowered(peek());
                code = code * 16 + char32_t(c <= '9' ? c - '0' : c - 'a' + 10);
            }
            if (isWhiteSpace(peek()))
                ++m_at;
            appendUtf8(out, code);
            return;
        }
        out += peek();
        ++m_at;
    }

    // On failure this returns an empty string. Callers may still store it, but failed() makes
    // every result be dropped.
    std::string readIdentifier()
    {
        if (!startsIdentifier()) {
            fail(atEnd() ? "a name is missing" : "a name is expected, not \"" + std::string(1, peek()) + "\"");
            return {};
        }
        std::string out;
        while (!atEnd()) {
            if (startsEscape())
                readEscape(out);
            else if (isNameChar(peek()))
                out += m_text[m_at++];
            else
                break;
        }
        return out;
    }

    // Called with m_at on the opening quote. A backslash before a line break continues the string
    // and adds nothing. A backslash as the last byte is dropped, and the loop then fails with "a
    // string is not closed".
    std::string readString()
    {
        const char quote = m_text[m_at++];
        std::string out;
        while (true) {
            if (atEnd()) {
                fail("a string is not closed");
                return out;
            }
            const char c = peek();
            if (c == quote) {
                ++m_at;
                return out;
            }
            if (c == '\n') {
                fail("a string runs past the end of its line");
                return out;
            }
            if (c == '\\') {
                if (peek(1) == '\n') {
                    m_at += 2;
                    continue;
                }
                if (m_at + 1 >= m_text.size()) {
                    ++m_at;
                    continue;
                }
                readEscape(out);
                continue;
            }
            out += c;
            ++m_at;
        }
    }

    // A trailing comma, as in "a,", makes parseComplex fail with "a selector is missing". The
    // whole list is then discarded.
    std::shared_ptr<List> parseList(int nesting)
    {
        auto list = std::make_shared<List>();
        while (true) {
            skipWhiteSpace();
            List::Complex complex = parseComplex(nesting);
            if (failed())
                return nullptr;
            list->items.push_back(std::move(complex));
            skipWhiteSpace();
            if (peek() != ',')
                return list;
            ++m_at;
        }
    }

    // Whitespace alone becomes a descendant combinator only when another compound can follow it.
    // Before ",", ")" or the end, it just ends the complex selector. For example, "ul > li a"
    // gives compounds ul, li and a, joined by '>' and ' '.
    List::Complex parseComplex(int nesting)
    {
        List::Complex complex;
        while (true) {
            std::optional<List::Compound> compound = parseCompound(nesting);
            if (!compound) {
                fail(atEnd() || peek() == ',' || peek() == ')' ? "a selector is missing"
                                                               : "unexpected \"" + std::string(1, peek()) + "\"");
                return complex;
            }
            complex.compounds.push_back(std::move(*compound));
            const bool space = skipWhiteSpace();
            const char c = peek();
            if (c == '>' || c == '+' || c == '~') {
                ++m_at;
                skipWhiteSpace();
                complex.combinators.push_back(c);
            } else if (space && !atEnd() && c != ',' && c != ')') {
                complex.combinators.push_back(' ');
            } else {
                return complex;
            }
        }
    }

    // Reads an optional type or "*", then any number of ids, classes, attribute selectors and
    // pseudo-classes. "*" alone leaves the type empty, so it matches any element. Nothing at all,
    // as at ",", gives nullopt, and parseComplex reports that.
    std::optional<List::Compound> parseCompound(int nesting)
    {
        List::Compound compound;
        bool any = false;
        if (peek() == '*') {
            ++m_at;
            any = true;
        } else if (startsIdentifier()) {
            compound.type = lowered(readIdentifier());
            any = true;
        }
        if (peek() == '|') {
            fail("namespaces are not supported");
            return std::nullopt;
        }
        while (!failed() && !atEnd()) {
            const char c = peek();
            if (c == '#') {
                ++m_at;
                compound.ids.push_back(readIdentifier());
            } else if (c == '.') {
                ++m_at;
                compound.classes.push_back(readIdentifier());
            } else if (c == '[') {
                ++m_at;
                compound.attributes.push_back(parseAttribute());
            } else if (c == ':') {
                ++m_at;
                // "::before" and the like name pseudo-elements, which are not elements, so
                // matching by them would return nothing.
                if (peek() == ':') {
                    fail("pseudo-elements select no element");
                    break;
                }
                compound.pseudoClasses.push_back(parsePseudoClass(nesting));
            } else {
                break;
            }
            any = true;
        }
        if (failed() || !any)
            return std::nullopt;
        return compound;
    }

    // Called just past "[". The value is either a quoted string or an identifier, so "[a=1]" fails
    // because "1" starts no identifier. The flag "s" is read and keeps the default, which compares
    // by case.
    List::Attribute parseAttribute()
    {
        List::Attribute attribute;
        skipWhiteSpace();
        attribute.name = lowered(readIdentifier());
        // "[a|=b]" is the DashMatch test, not a namespace, so a '|' followed by '=' is let
        // through.
        if (peek() == '|' && peek(1) != '=') {
            fail("namespaces are not supported");
            return attribute;
        }
        skipWhiteSpace();
        const char c = peek();
        if (c == ']') {
            ++m_at;
            return attribute;
        }
        if (c == '=') {
            attribute.test = AttributeTest::Equals;
            ++m_at;
        } else if (peek(1) == '=' && std::string_view("~|^$*").find(c) != std::string_view::npos) {
            attribute.test = c == '~'   ? AttributeTest::Includes
                             : c == '|' ? AttributeTest::DashMatch
                             : c == '^' ? AttributeTest::Prefix
                             : c == '$' ? AttributeTest::Suffix
                                        : AttributeTest::Substring;
            m_at += 2;
        } else {
            fail(atEnd() ? "\"]\" is missing" : "unexpected \"" + std::string(1, c) + "\" in an attribute selector");
            return attribute;
        }
        skipWhiteSpace();
        if (peek() == '"' || peek() == '\'')
            attribute.value = readString();
        else
            attribute.value = readIdentifier();
        skipWhiteSpace();
        if (lowered(peek()) == 'i' || lowered(peek()) == 's') {
            attribute.anyCase = lowered(peek()) == 'i';
            ++m_at;
            skipWhiteSpace();
        }
        if (peek() != ']') {
            fail("\"]\" is missing");
            return attribute;
        }
        ++m_at;
        return attribute;
    }

    // an+b, odd or even, up to the closing parenthesis.
    void parseNth(List::PseudoClass &pseudo)
    {
        skipWhiteSpace();
        const std::size_t end = m_text.find(')', m_at);
        if (end == std::string_view::npos) {
            fail("\")\" is missing");
            return;
        }
        std::string text = lowered(m_text.substr(m_at, end - m_at));
        while (!text.empty() && isWhiteSpace(text.back()))
            text.pop_back();
        m_at = end + 1;
        if (text == "odd") {
            pseudo.a = 2;
            pseudo.b = 1;
            return;
        }
        if (text == "even") {
            pseudo.a = 2;
            return;
        }
        std::size_t i = 0;
        const auto readNumber = [&](int *value) {
            const std::size_t from = i;
            long long n = 0;
            // Digits stop being taken once the value reaches 1e9. Any digits left over fail the
            // form check at the end.
            while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 1000000000)
                n = n * 10 + (text[i++] - '0');
            *value = int(n);
            return i > from;
        };
        const auto readSign = [&] {
            if (i < text.size() && (text[i] == '+' || text[i] == '-'))
                return text[i++] == '-' ? -1 : 1;
            return 1;
        };
        const int sign = readSign();
        int number = 0;
        const bool hasNumber = readNumber(&number);
        // A bare "n" or "-n" means a coefficient of 1 or -1. After it, an optional sign and number
        // give b, and whitespace is allowed on either side of the sign, as in "2n + 1".
        if (i < text.size() && text[i] == 'n') {
            ++i;
            pseudo.a = sign * (hasNumber ? number : 1);
            while (i < text.size() && isWhiteSpace(text[i]))
                ++i;
            if (i < text.size()) {
                if (text[i] != '+' && text[i] != '-') {
                    fail("\"" + text + "\" is not of the form an+b");
                    return;
                }
                const int bSign = readSign();
                while (i < text.size() && isWhiteSpace(text[i]))
                    ++i;
                int b = 0;
                if (!readNumber(&b)) {
                    fail("\"" + text + "\" is not of the form an+b");
                    return;
                }
                pseudo.b = bSign * b;
            }
        } else if (hasNumber) {
            pseudo.b = sign * number;
        } else {
            fail("\"" + text + "\" is not of the form an+b");
            return;
        }
        if (i != text.size())
            fail("\"" + text + "\" is not of the form an+b");
    }

    // Called just past ":". The name is lowered, so ":FIRST-CHILD" works. It counts as a function
    // only when "(" follows the name at once. Pseudo-classes that depend on user interaction, such
    // as ":hover", are rejected.
    List::PseudoClass parsePseudoClass(int nesting)
    {
        List::PseudoClass pseudo;
        const std::string name = lowered(readIdentifier());
        if (failed())
            return pseudo;
        const bool function = peek() == '(';
        static const std::unordered_map<std::string, Pseudo> plain{
            {"root", Pseudo::Root},
            {"empty", Pseudo::Empty},
            {"first-child", Pseudo::FirstChild},
            {"last-child", Pseudo::LastChild},
            {"only-child", Pseudo::OnlyChild},
            {"first-of-type", Pseudo::FirstOfType},
            {"last-of-type", Pseudo::LastOfType},
            {"only-of-type", Pseudo::OnlyOfType},
        };
        static const std::unordered_map<std::string, Pseudo> functional{
            {"nth-child", Pseudo::NthChild},
            {"nth-last-child", Pseudo::NthLastChild},
            {"nth-of-type", Pseudo::NthOfType},
            {"nth-last-of-type", Pseudo::NthLastOfType},
            {"not", Pseudo::Not},
            {"is", Pseudo::Is},
            {"where", Pseudo::Is},
            {"matches", Pseudo::Is},
        };
        if (!function) {
            const auto found = plain.find(name);
            if (found == plain.end()) {
                fail("\":" + name + "\" is not a pseudo-class that a page's text can be selected by");
                return pseudo;
            }
            pseudo.kind = found->second;
            return pseudo;
        }
        const auto found = functional.find(name);
        if (found == functional.end()) {
            fail("\":" + name + "()\" is not a pseudo-class that a page's text can be selected by");
            return pseudo;
        }
        ++m_at; // the parenthesis
        pseudo.kind = found->second;
        if (pseudo.kind != Pseudo::Not && pseudo.kind != Pseudo::Is) {
            parseNth(pseudo);
            return pseudo;
        }
        // Each :not() or :is() level adds one to `nesting`. The limit bounds the recursion of
        // parseList on inputs such as many ":not(" in a row.
        if (nesting >= kMaxNesting) {
            fail("selectors are nested too deeply");
            return pseudo;
        }
        // Takes a whole selector list, so ":not(a, b c)" and complex selectors inside it are
        // accepted.
        pseudo.list = parseList(nesting + 1);
        if (failed())
            return pseudo;
        skipWhiteSpace();
        if (peek() != ')') {
            fail("\")\" is missing");
            return pseudo;
        }
        ++m_at;
        return pseudo;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::string m_error;
};

// Places of elements among their siblings, worked out once per tree and only when a
// selector asks for them.
class SiblingPlaces
{
public:
    explicit SiblingPlaces(const HtmlTree &tree)
        : m_tree(tree)
    {
    }

    // 1-based, among element siblings (`ofType`: of the same name) from the first or last.
    int place(HtmlTree::NodeId element, bool ofType, bool fromEnd)
    {
        // The places of every element in the tree are computed on the first call and reused by
        // every later one.
        if (m_index.empty())
            compute();
        const std::uint32_t index = ofType ? m_typeIndex[element] : m_index[element];
        const std::uint32_t count = ofType ? m_typeCount[element] : m_count[element];
        // For the third of five element siblings, the place from the start is 3, and from the end
        // it is 5 - 3 + 1 = 3.
        return int(fromEnd ? count - index + 1 : index);
    }

private:
    // Two passes per parent: the first numbers the element children, and the second writes the
    // totals that are only known after the first. Text and other non-element children are skipped.
    // The vectors are indexed by NodeId up to tree.size().
    void compute()
    {
        const std::size_t n = m_tree.size();
        m_index.assign(n, 0);
        m_count.assign(n, 0);
        m_typeIndex.assign(n, 0);
        m_typeCount.assign(n, 0);
        std::unordered_map<std::uint64_t, std::uint32_t> ofType;
        for (HtmlTree::NodeId parent = 0; parent < n; ++parent) {
            const HtmlTree::Node &p = m_tree.node(parent);
            if (p.firstChild == HtmlTree::kNone)
                continue;
            std::uint32_t count = 0;
            ofType.clear();
            for (HtmlTree::NodeId c = p.firstChild; c != HtmlTree::kNone; c = m_tree.node(c).next) {
                if (m_tree.node(c).kind != HtmlTree::Kind::Element)
                    continue;
                m_index[c] = ++count;
                m_typeIndex[c] = ++ofType[typeKey(c)];
            }
            for (HtmlTree::NodeId c = p.firstChild; c != HtmlTree::kNone; c = m_tree.node(c).next) {
                if (m_tree.node(c).kind != HtmlTree::Kind::Element)
                    continue;
                m_count[c] = count;
                m_typeCount[c] = ofType[typeKey(c)];
            }
        }
    }
    std::uint64_t typeKey(HtmlTree::NodeId element) const
    {
        const HtmlTree::Node &e = m_tree.node(element);
        // The name value is shifted above the namespace value, so elements with the same name in
        // different namespaces count as different types.
        return std::uint64_t(e.name) << 8 | std::uint64_t(e.ns);
    }

    const HtmlTree &m_tree;
    std::vector<std::uint32_t> m_index, m_count, m_typeIndex, m_typeCount;
};

// Made once per matchAll, so its SiblingPlaces is shared by every element and by every nested
// :not() and :is() tested against that tree.
class Matcher
{
public:
    explicit Matcher(const HtmlTree &tree)
        : m_tree(tree)
        , m_places(tree)
    {
    }

    bool matches(const List &list, HtmlTree::NodeId element)
    {
        return std::any_of(list.items.begin(), list.items.end(), [&](const List::Complex &complex) {
            // Matching starts from the last compound, whose subject is the element itself, and
            // works leftwards.
            return matchesComplex(complex, complex.compounds.size() - 1, element);
        });
    }

private:
    bool isElement(HtmlTree::NodeId id) const
    {
        return id != HtmlTree::kNone && m_tree.node(id).kind == HtmlTree::Kind::Element;
    }
    HtmlTree::NodeId parentElement(HtmlTree::NodeId id) const
    {
        const HtmlTree::NodeId parent = m_tree.node(id).parent;
        return isElement(parent) ? parent : HtmlTree::kNone;
    }
    HtmlTree::NodeId previousElement(HtmlTree::NodeId id) const
    {
        for (HtmlTree::NodeId s = m_tree.node(id).previous; s != HtmlTree::kNone; s = m_tree.node(s).previous) {
            if (isElement(s))
                return s;
        }
        return HtmlTree::kNone;
    }

    // Tries every candidate for the '~' and descendant combinators before giving up. For "div p",
    // a <p> matches when any element ancestor matches "div".
    bool matchesComplex(const List::Complex &complex, std::size_t index, HtmlTree::NodeId element)
    {
        if (!matchesCompound(complex.compounds[index], element))
            return false;
        if (index == 0)
            return true;
        switch (complex.combinators[index - 1]) {
        case '>': {
            const HtmlTree::NodeId parent = parentElement(element);
            return parent != HtmlTree::kNone && matchesComplex(complex, index - 1, parent);
        }
        case '+': {
            const HtmlTree::NodeId sibling = previousElement(element);
            return sibling != HtmlTree::kNone && matchesComplex(complex, index - 1, sibling);
        }
        case '~':
            for (HtmlTree::NodeId s = previousElement(element); s != HtmlTree::kNone; s = previousElement(s)) {
                if (matchesComplex(complex, index - 1, s))
                    return true;
            }
            return false;
        default:
            for (HtmlTree::NodeId a = parentElement(element); a != HtmlTree::kNone; a = parentElement(a)) {
                if (matchesComplex(complex, index - 1, a))
                    return true;
            }
            return false;
        }
    }

    bool matchesCompound(const List::Compound &compound, HtmlTree::NodeId element)
    {
        // HTML elements compare their name exactly against the lowered type. Elements in other
        // namespaces compare ignoring ASCII case, so "foreignobject" finds foreignObject.
        const bool html = m_tree.node(element).ns == HtmlTree::Namespace::Html;
        if (!compound.type.empty()) {
            const std::string_view name = m_tree.name(element);
            if (html ? name != compound.type : !sameIgnoringCase(name, compound.type))
                return false;
        }
        for (const std::string &id : compound.ids) {
            std::string_view value;
            if (!m_tree.hasAttribute(element, "id", &value) || value != id)
                return false;
        }
        // Every class of the compound must be one whitespace-separated word of the single class
        // attribute, compared by case.
        if (!compound.classes.empty()) {
            std::string_view value;
            if (!m_tree.hasAttribute(element, "class", &value))
                return false;
            for (const std::string &c : compound.classes) {
                if (!containsWord(value, c, false))
                    return false;
            }
        }
        for (const List::Attribute &attribute : compound.attributes) {
            if (!matchesAttribute(attribute, element, html))
                return false;
        }
        for (const List::PseudoClass &pseudo : compound.pseudoClasses) {
            if (!matchesPseudoClass(pseudo, element))
                return false;
        }
        return true;
    }

    // Empty words never match, so "[a~=\"\"]" matches nothing. "btn  primary" contains "primary"
    // whatever the whitespace between the words.
    static bool containsWord(std::string_view list, std::string_view word, bool anyCase)
    {
        if (word.empty())
            return false;
        std::size_t i = 0;
        while (i < list.size()) {
            while (i < list.size() && isWhiteSpace(list[i]))
                ++i;
            std::size_t end = i;
            while (end < list.size() && !isWhiteSpace(list[end]))
                ++end;
            const std::string_view item = list.substr(i, end - i);
            if (anyCase ? sameIgnoringCase(item, word) : item == word)
                return true;
            i = end;
        }
        return false;
    }

    bool matchesAttribute(const List::Attribute &attribute, HtmlTree::NodeId element, bool html) const
    {
        std::string_view value;
        bool found = false;
        // Only the first attribute whose name matches is tested.
        for (std::uint32_t i = 0; i < m_tree.attributeCount(element) && !found; ++i) {
            const std::string_view name = m_tree.attributeName(element, i);
            if (html ? name == attribute.name : sameIgnoringCase(name, attribute.name)) {
                value = m_tree.attributeValue(element, i);
                found = true;
            }
        }
        if (!found)
            return false;
        const std::string_view wanted = attribute.value;
        const auto same = [&](std::string_view a, std::string_view b) {
            return attribute.anyCase ? sameIgnoringCase(a, b) : a == b;
        };
        switch (attribute.test) {
        case AttributeTest::Exists:
            return true;
        case AttributeTest::Equals:
            return same(value, wanted);
        case AttributeTest::Includes:
            return containsWord(value, wanted, attribute.anyCase);
        case AttributeTest::DashMatch:
            // "en-US" and "en" both match [lang|="en"], while "english" does not.
            return same(value, wanted)
                   || (value.size() > wanted.size() && value[wanted.size()] == '-'
                       && same(value.substr(0, wanted.size()), wanted));
        case AttributeTest::Prefix:
            return !wanted.empty() && value.size() >= wanted.size() && same(value.substr(0, wanted.size()), wanted);
        case AttributeTest::Suffix:
            return !wanted.empty() && value.size() >= wanted.size()
                   && same(value.substr(value.size() - wanted.size()), wanted);
        case AttributeTest::Substring:
            if (wanted.empty() || value.size() < wanted.size())
                return false;
            for (std::size_t i = 0; i + wanted.size() <= value.size(); ++i) {
                if (same(value.substr(i, wanted.size()), wanted))
                    return true;
            }
            return false;
        }
        return false;
    }

    // True when place equals a*k + b for some whole k ≥ 0. With a=2 and b=1, place 5 gives a
    // difference of 4, then k=2, so it matches. With a=-1 and b=3, place 4 gives k=-1, so it does
    // not. The long long keeps place - b from overflowing.
    static bool nthMatches(int a, int b, int place)
    {
        if (a == 0)
            return place == b;
        const long long steps = (long long)place - b;
        return steps % a == 0 && steps / a >= 0;
    }

    bool matchesPseudoClass(const List::PseudoClass &pseudo, HtmlTree::NodeId element)
    {
        switch (pseudo.kind) {
        case Pseudo::Root:
            // An element whose parent is the document node, the top-level element.
            return m_tree.node(element).parent == HtmlTree::kDocument;
        // Comments and empty text nodes leave an element empty. Any text with a length, even
        // whitespace, does not.
        case Pseudo::Empty:
            for (HtmlTree::NodeId c = m_tree.node(element).firstChild; c != HtmlTree::kNone; c = m_tree.node(c).next) {
                const HtmlTree::Node &child = m_tree.node(c);
                if (child.kind == HtmlTree::Kind::Element
                    || (child.kind == HtmlTree::Kind::Text && child.textLength > 0))
                    return false;
            }
            return true;
        case Pseudo::FirstChild:
            return m_places.place(element, false, false) == 1;
        case Pseudo::LastChild:
            return m_places.place(element, false, true) == 1;
        case Pseudo::OnlyChild:
            return m_places.place(element, false, false) == 1 && m_places.place(element, false, true) == 1;
        case Pseudo::FirstOfType:
            return m_places.place(element, true, false) == 1;
        case Pseudo::LastOfType:
            return m_places.place(element, true, true) == 1;
        case Pseudo::OnlyOfType:
            return m_places.place(element, true, false) == 1 && m_places.place(element, true, true) == 1;
        case Pseudo::NthChild:
            return nthMatches(pseudo.a, pseudo.b, m_places.place(element, false, false));
        case Pseudo::NthLastChild:
            return nthMatches(pseudo.a, pseudo.b, m_places.place(element, false, true));
        case Pseudo::NthOfType:
            return nthMatches(pseudo.a, pseudo.b, m_places.place(element, true, false));
        case Pseudo::NthLastOfType:
            return nthMatches(pseudo.a, pseudo.b, m_places.place(element, true, true));
        // The nested list is tested with the same Matcher, so it reuses the sibling places already
        // computed.
        case Pseudo::Not:
            return !matches(*pseudo.list, element);
        case Pseudo::Is:
            return matches(*pseudo.list, element);
        }
        return false;
    }

    const HtmlTree &m_tree;
    SiblingPlaces m_places;
};

} // namespace

CssSelector::CssSelector(std::unique_ptr<List> list)
    : m_list(std::move(list))
{
}

CssSelector::~CssSelector() = default;

std::unique_ptr<CssSelector> CssSelector::parse(std::string_view text, std::string *error)
{
    Parser parser(text);
    std::shared_ptr<List> list = parser.parseAll(error);
    if (!list)
        return nullptr;
    // The Parser hands out shared_ptr. The top-level List is moved into a unique_ptr that the
    // CssSelector owns alone, and the nested lists stay shared.
    return std::unique_ptr<CssSelector>(new CssSelector(std::make_unique<List>(std::move(*list))));
}

std::vector<HtmlTree::NodeId> CssSelector::matchAll(const HtmlTree &tree) const
{
    std::vector<HtmlTree::NodeId> found;
    Matcher matcher(tree);
    // Each element is visited once, so the result is in document order with no duplicates.
    for (const HtmlTree::NodeId id : tree.documentOrder()) {
        if (tree.node(id).kind == HtmlTree::Kind::Element && matcher.matches(*m_list, id))
            found.push_back(id);
    }
    return found;
}

} // namespace pw::page
