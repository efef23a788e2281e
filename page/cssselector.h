#pragma once

#include "htmltree.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pw::page {

// A CSS selector list (Selectors Level 3 with :is(), :where() and a list in :not()),
// matched against an HtmlTree as a browser matches it against its document: element and
// attribute names of HTML elements without regard to case, values with it (unless the
// attribute selector carries the "i" flag).
class CssSelector
{
public:
    // Nothing, with `error` set to the reason, when `text` is not a valid selector list.
    static std::unique_ptr<CssSelector> parse(std::string_view text, std::string *error);

    ~CssSelector();
    CssSelector(const CssSelector &) = delete;
    CssSelector &operator=(const CssSelector &) = delete;

    // The elements that match, in document order.
    std::vector<HtmlTree::NodeId> matchAll(const HtmlTree &tree) const;

    struct List; // the parsed form

private:
    explicit CssSelector(std::unique_ptr<List> list);
    std::unique_ptr<List> m_list;
};

} // namespace pw::page
