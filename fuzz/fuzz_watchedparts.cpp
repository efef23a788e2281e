// A page to its tree to its watched text: any bytes give a tree, the watched parts lie
// within the page, apart from each other and in order, and their text is never longer
// than the page's whole text.
#include "fuzzcheck.h"

#include "page/watchedparts.h"
#include "server/engine/judge/comparisontext.h"

using namespace pw::page;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const PartRules rules = PartRules::from(
        {QStringLiteral("div, p:nth-child(2n+1)"), QStringLiteral("//td[1]"), QStringLiteral("table :is(th, .x)")},
        {QStringLiteral(".ad"), QStringLiteral("xpath://script")});
    static const PartRules excludeOnly = PartRules::from({}, {QStringLiteral("nav, footer")});
    const QByteArrayView page = fuzz::bytes(data, size);
    const HtmlTree tree = HtmlTree::parse(page);
    for (const HtmlTree::NodeId id : tree.documentOrder()) {
        const HtmlTree::Node &n = tree.node(id);
        FUZZ_CHECK(n.sourceBegin <= n.sourceEnd && n.sourceEnd <= page.size());
    }
    const pw::server::IgnoreRules none;
    for (const PartRules *r : {&rules, &excludeOnly}) {
        const WatchedParts parts = findWatchedParts(tree, std::uint32_t(page.size()), *r);
        for (size_t i = 0; i < parts.ranges.size(); ++i) {
            FUZZ_CHECK(parts.ranges[i].begin < parts.ranges[i].end && parts.ranges[i].end <= page.size());
            if (i > 0)
                FUZZ_CHECK(parts.ranges[i - 1].end < parts.ranges[i].begin);
        }
        if (parts.failure.isEmpty())
            FUZZ_CHECK(pw::server::comparisonText(page, parts.ranges, none).size() <= page.size());
    }
    return 0;
}
