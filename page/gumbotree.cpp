/*
 * Builds an HtmlTree from raw HTML bytes using the gumbo parser. parseWithGumbo first cuts the
 * input before the first tag that a rough scan (nestingCut) finds nested more than 1000 deep. It
 * then parses the rest with gumbo and hands each top-level gumbo node to Converter. Converter
 * walks the gumbo nodes depth first and copies elements, attributes, text and comments into the
 * tree, recording each node's byte range in the input. It merges adjacent texts and widens the
 * range of each element to cover its children.
 */
#include "gumbotree.h"

#include <gumbo.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace pw::page {

namespace {

// Any namespace other than SVG and MathML maps to Html.
HtmlTree::Namespace namespaceOf(GumboNamespaceEnum ns)
{
    switch (ns) {
    case GUMBO_NAMESPACE_SVG:
        return HtmlTree::Namespace::Svg;
    case GUMBO_NAMESPACE_MATHML:
        return HtmlTree::Namespace::MathMl;
    case GUMBO_NAMESPACE_HTML:
        break;
    }
    return HtmlTree::Namespace::Html;
}

// gumbo_tag_from_original_text strips the brackets and attributes so `piece` holds only the name.
// It is empty when the start tag was implied. SVG names get gumbo's case adjustment, known tags
// get gumbo's lowercase name, and unknown tags get their source name lowercased, ASCII only.
std::string elementName(const GumboElement &element)
{
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    if (element.tag_namespace == GUMBO_NAMESPACE_SVG && piece.length > 0) {
        if (const char *adjusted = gumbo_normalize_svg_tagname(&piece))
            return adjusted;
    }
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    // `piece.data` can be null for an implied tag, hence the fallback.
    std::string name(piece.data ? piece.data : "", piece.length);
    for (char &c : name) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return name;
}

// `input` must be the start of the very buffer gumbo parsed, since offsets are pointer differences
// into it.
struct Converter
{
    const char *input;
    HtmlTree &tree;

    std::uint32_t offsetOf(const char *p) const { return std::uint32_t(p - input); }

    // Converts `from` under `parent`; gives its source range.
    void convert(const GumboNode *from, HtmlTree::NodeId parent)
    {
        // Depth first with an explicit stack: a page can nest deeper than the call stack.
        struct Step
        {
            const GumboNode *node;
            HtmlTree::NodeId parent;
        };
        // Children are pushed last to first (see the loop at the end of the element case), so they
        // pop, and are appended, in document order.
        std::vector<Step> stack{{from, parent}};
        // Elements in pre-order, so walking this backwards visits every child element before its
        // parent.
        std::vector<HtmlTree::NodeId> elements;
        while (!stack.empty()) {
            const Step step = stack.back();
            stack.pop_back();
            const GumboNode *node = step.node;
            HtmlTree::NodeId id = HtmlTree::kNone;
            switch (node->type) {
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: {
                const GumboElement &e = node->v.element;
                id = tree.addNode(HtmlTree::Kind::Element);
                tree.setName(id, elementName(e), namespaceOf(e.tag_namespace));
                for (unsigned i = 0; i < e.attributes.length; ++i) {
                    const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
                    tree.addAttribute(id, a->name, a->value);
                }
                HtmlTree::Node &n = tree.mutableNode(id);
                // A range starts as the start tag. An element whose start tag was implied keeps an
                // empty range here.
                if (e.original_tag.length > 0) {
                    n.sourceBegin = offsetOf(e.original_tag.data);
                    n.sourceEnd = n.sourceBegin + std::uint32_t(e.original_tag.length);
                }
                // With no start tag, the range begins at the end tag. Otherwise it stretches to
                // the end tag's close. For example, "<p>hi</p>" at offset 0 has a start tag of
                // 0..3 and an end tag at 5 of length 4, giving 0..9.
                if (e.original_end_tag.length > 0) {
                    const std::uint32_t end =
                        offsetOf(e.original_end_tag.data) + std::uint32_t(e.original_end_tag.length);
                    if (n.sourceEnd == n.sourceBegin)
                        n.sourceBegin = offsetOf(e.original_end_tag.data);
                    n.sourceEnd = std::max(n.sourceEnd, end);
                }
                tree.append(step.parent, id);
                elements.push_back(id);
                for (unsigned i = e.children.length; i > 0; --i)
                    stack.push_back({static_cast<const GumboNode *>(e.children.data[i - 1]), id});
                break;
            }
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_COMMENT: {
                const GumboText &t = node->v.text;
                // Whitespace and CDATA become ordinary Text nodes; only comments keep their own
                // kind.
                id = tree.addNode(node->type == GUMBO_NODE_COMMENT ? HtmlTree::Kind::Comment : HtmlTree::Kind::Text);
                tree.setText(id, t.text);
                HtmlTree::Node &n = tree.mutableNode(id);
                if (t.original_text.length > 0) {
                    n.sourceBegin = offsetOf(t.original_text.data);
                    n.sourceEnd = n.sourceBegin + std::uint32_t(t.original_text.length);
                }
                // Texts next to each other are one text in a browser's tree.
                const HtmlTree::Node &p = tree.node(step.parent);
                // A comment is never merged and ends a run of text. The merged node takes the
                // union of both ranges; for example, 10..12 and 12..15 give 10..15.
                if (node->type != GUMBO_NODE_COMMENT && p.lastChild != HtmlTree::kNone
                    && tree.node(p.lastChild).kind == HtmlTree::Kind::Text) {
                    const HtmlTree::NodeId last = p.lastChild;
                    const std::string joined = std::string(tree.text(last)) + t.text;
                    const std::uint32_t begin = std::min(tree.node(last).sourceBegin, n.sourceBegin);
                    const std::uint32_t end = std::max(tree.node(last).sourceEnd, n.sourceEnd);
                    tree.setText(last, joined);
                    tree.mutableNode(last).sourceBegin = begin;
                    tree.mutableNode(last).sourceEnd = end;
                    // Skips the append, so the parent keeps a single text node.
                    continue;
                }
                tree.append(step.parent, id);
                break;
            }
            // A document node adds nothing to the tree.
            case GUMBO_NODE_DOCUMENT:
                break;
            }
        }
        // Elements whose tags were implied reach as far as their content.
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            HtmlTree::Node &n = tree.mutableNode(*it);
            for (HtmlTree::NodeId c = n.firstChild; c != HtmlTree::kNone; c = tree.node(c).next) {
                const HtmlTree::Node &child = tree.node(c);
                if (child.sourceBegin == child.sourceEnd)
                    continue;
                if (n.sourceBegin == n.sourceEnd) {
                    n.sourceBegin = child.sourceBegin;
                    n.sourceEnd = child.sourceEnd;
                } else {
                    n.sourceBegin = std::min(n.sourceBegin, child.sourceBegin);
                    n.sourceEnd = std::max(n.sourceEnd, child.sourceEnd);
                }
            }
        }
    }
};

// ASCII only, matching the tag-name rules the scan uses.
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Where a page nests its elements more than `limit` deep, counted roughly as a scan of its
// tags can (void elements and the usual implied end tags taken into account). gumbo's
// cost grows with the square of the depth (every start tag looks through the open
// elements), so a small hostile page could keep a worker busy for minutes; no page that
// people read nests anywhere near this deep.
qsizetype nestingCut(QByteArrayView html, std::size_t limit)
{
    const char *data = html.data();
    const qsizetype size = html.size();
    std::vector<std::string> open;
    std::string name;
    // Reads at most 16 letters or digits, lowercased. Longer names are truncated, so two long
    // names sharing their first 16 characters count as the same.
    const auto readName = [&](qsizetype at) {
        name.clear();
        while (at < size && name.size() < 16 && (isAsciiLetter(data[at]) || (data[at] >= '0' && data[at] <= '9'))) {
            char c = data[at++];
            name += c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
        }
        return at;
    };
    qsizetype i = 0;
    while (i < size) {
        const void *found = std::memchr(data + i, '<', size_t(size - i));
        if (!found)
            break;
        const qsizetype lt = static_cast<const char *>(found) - data;
        // A comment is skipped whole. An unterminated one ends the scan.
        if (lt + 3 < size && data[lt + 1] == '!' && data[lt + 2] == '-' && data[lt + 3] == '-') {
            const qsizetype end = html.indexOf("-->", lt + 4);
            i = end < 0 ? size : end + 3;
            continue;
        }
        const bool closing = lt + 1 < size && data[lt + 1] == '/';
        const qsizetype nameAt = lt + (closing ? 2 : 1);
        // A "<" not followed by a letter, as in "a < b" or "<!DOCTYPE", is passed over one byte at
        // a time.
        if (nameAt >= size || !isAsciiLetter(data[nameAt])) {
            i = lt + 1;
            continue;
        }
        const qsizetype afterName = readName(nameAt);
        // The tag ends at the next ">", even one inside a quoted attribute value. Without a ">",
        // the scan ends.
        const qsizetype gt = html.indexOf('>', afterName);
        i = gt < 0 ? size : gt + 1;
        if (closing) {
            // Closes the nearest open element of its name, if one is near the top.
            for (std::size_t k = 0; k < open.size() && k < 32; ++k) {
                if (open[open.size() - 1 - k] == name) {
                    open.resize(open.size() - 1 - k);
                    break;
                }
            }
            continue;
        }
        // Self-closing syntax such as "<x/>" opens nothing.
        if (gt > 0 && data[gt - 1] == '/')
            continue;
        if (isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
                           "track", "wbr", "param", "keygen", "frame", "basefont", "bgsound"}))
            continue;
        // Raw-text content can hold "<" that isn't markup, so the scan jumps to the matching
        // "</name". That end tag is then read on the next pass and finds nothing to close, since
        // the start tag was never pushed.
        if (isOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"})) {
            const qsizetype end = html.indexOf(QByteArray("</" + QByteArray::fromStdString(name)), i);
            i = end < 0 ? size : end;
            continue;
        }
        // Everything after plaintext is text, so no deeper nesting can follow.
        if (name == "plaintext")
            break;
        // The end tags a browser implies before these.
        const auto closeTop = [&](std::initializer_list<std::string_view> names) {
            if (!open.empty() && isOneOf(open.back(), names))
                open.pop_back();
        };
        // Each of these start tags closes an open p on the top of the stack.
        if (isOneOf(name, {"li", "p", "div", "ul", "ol", "dl", "table", "h1", "h2", "h3", "h4", "h5", "h6", "pre",
                           "section", "article", "form", "blockquote"}))
            closeTop({"p"});
        if (name == "li")
            closeTop({"li"});
        else if (name == "dt" || name == "dd")
            closeTop({"dt", "dd"});
        else if (name == "option")
            closeTop({"option"});
        else if (name == "td" || name == "th")
            closeTop({"td", "th"});
        else if (name == "tr") {
            // A new row first closes an open cell, then the previous row.
            closeTop({"td", "th"});
            closeTop({"tr"});
        }
        open.push_back(name);
        // Returning `lt` puts the cut just before the tag that went too deep. If the limit is
        // never passed, the whole size is returned.
        if (open.size() > limit)
            return lt;
    }
    return size;
}

} // namespace

HtmlTree parseWithGumbo(QByteArrayView html)
{
    // Parsed as far as it nests as pages do.
    html = html.first(nestingCut(html, 1000));
    HtmlTree tree;
    // Added before any other node, as the parent that top-level children are appended under
    // through kDocument.
    tree.addNode(HtmlTree::Kind::Document);
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // its error list is of no use here, and costs
    GumboOutput *output = gumbo_parse_with_options(&options, html.data(), size_t(html.size()));
    Converter converter{html.data(), tree};
    const GumboVector &children = output->document->v.document.children;
    for (unsigned i = 0; i < children.length; ++i)
        converter.convert(static_cast<const GumboNode *>(children.data[i]), HtmlTree::kDocument);
    // Freed only after conversion, since Converter reads gumbo's nodes and strings.
    gumbo_destroy_output(&options, output);
    // Called once, after every node has been added and every range widened.
    tree.finish();
    return tree;
}

} // namespace pw::page

namespace pw::page {

// The tree is gumbo's for now: a parser of the project's own may take its place.
HtmlTree HtmlTree::parse(QByteArrayView html)
{
    return parseWithGumbo(html);
}

} // namespace pw::page
