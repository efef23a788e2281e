// The CSS selector parser: any text is parsed or refused with a reason, never both, and a
// selector it takes matches only elements, in document order, each once.
#include "fuzzcheck.h"

#include "page/cssselector.h"

#include <string>

using pw::page::CssSelector;
using pw::page::HtmlTree;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const HtmlTree tree = HtmlTree::parse(
        "<!DOCTYPE html><html lang=en><body><nav id=n class=\"a b\"><ul><li>1<li class=x>2<li>3</ul></nav>"
        "<table id=t><tr><td>a<td data-k=v>b</table><p>x<div title=\"T t\">y</div><svg><foreignObject>z"
        "</foreignObject></svg><span></span></body></html>");
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::string error;
    const std::unique_ptr<CssSelector> selector = CssSelector::parse(text, &error);
    FUZZ_CHECK(!selector != error.empty());
    if (!selector)
        return 0;
    const std::vector<HtmlTree::NodeId> found = selector->matchAll(tree);
    for (size_t i = 0; i < found.size(); ++i) {
        FUZZ_CHECK(found[i] < tree.size());
        FUZZ_CHECK(tree.node(found[i]).kind == HtmlTree::Kind::Element);
        if (i > 0)
            FUZZ_CHECK(tree.orderOf(found[i - 1]) < tree.orderOf(found[i]));
    }
    return 0;
}
