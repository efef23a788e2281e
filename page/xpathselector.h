#pragma once

#include "htmltree.h"

#include <string>
#include <string_view>
#include <vector>

namespace pw::page {

// An XPath 1.0 expression, evaluated by libxml2 on a copy of an HtmlTree, so that it sees
// the tree a browser builds (tbody and all), not the one libxml2's own HTML parser would.
class XPathSelector
{
public:
    // False, with `error` set to the reason, when `expression` is not valid XPath.
    static bool check(std::string_view expression, std::string *error);

    explicit XPathSelector(std::string expression)
        : m_expression(std::move(expression))
    {
    }

    // The nodes it selects, in document order: elements and texts as they are, an
    // attribute as the element that carries it, the document as itself. Nothing, with
    // `error` set, when the expression is not valid or gives a value instead of nodes.
    std::vector<HtmlTree::NodeId> matchAll(const HtmlTree &tree, std::string *error) const;

private:
    std::string m_expression;
};

} // namespace pw::page
