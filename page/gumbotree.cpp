#include "gumbotree.h"

#include <gumbo.h>

#include <algorithm>

namespace pw::page {

namespace {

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
    std::string name(piece.data ? piece.data : "", piece.length);
    for (char &c : name) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return name;
}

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
        std::vector<Step> stack{{from, parent}};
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
                if (e.original_tag.length > 0) {
                    n.sourceBegin = offsetOf(e.original_tag.data);
                    n.sourceEnd = n.sourceBegin + std::uint32_t(e.original_tag.length);
                }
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
                id = tree.addNode(node->type == GUMBO_NODE_COMMENT ? HtmlTree::Kind::Comment : HtmlTree::Kind::Text);
                tree.setText(id, t.text);
                HtmlTree::Node &n = tree.mutableNode(id);
                if (t.original_text.length > 0) {
                    n.sourceBegin = offsetOf(t.original_text.data);
                    n.sourceEnd = n.sourceBegin + std::uint32_t(t.original_text.length);
                }
                // Texts next to each other are one text in a browser's tree.
                const HtmlTree::Node &p = tree.node(step.parent);
                if (node->type != GUMBO_NODE_COMMENT && p.lastChild != HtmlTree::kNone
                    && tree.node(p.lastChild).kind == HtmlTree::Kind::Text) {
                    const HtmlTree::NodeId last = p.lastChild;
                    const std::string joined = std::string(tree.text(last)) + t.text;
                    const std::uint32_t begin = std::min(tree.node(last).sourceBegin, n.sourceBegin);
                    const std::uint32_t end = std::max(tree.node(last).sourceEnd, n.sourceEnd);
                    tree.setText(last, joined);
                    tree.mutableNode(last).sourceBegin = begin;
                    tree.mutableNode(last).sourceEnd = end;
                    continue;
                }
                tree.append(step.parent, id);
                break;
            }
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

} // namespace

HtmlTree parseWithGumbo(QByteArrayView html)
{
    HtmlTree tree;
    tree.addNode(HtmlTree::Kind::Document);
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // its error list is of no use here, and costs
    GumboOutput *output = gumbo_parse_with_options(&options, html.data(), size_t(html.size()));
    Converter converter{html.data(), tree};
    const GumboVector &children = output->document->v.document.children;
    for (unsigned i = 0; i < children.length; ++i)
        converter.convert(static_cast<const GumboNode *>(children.data[i]), HtmlTree::kDocument);
    gumbo_destroy_output(&options, output);
    tree.finish();
    return tree;
}

} // namespace pw::page
