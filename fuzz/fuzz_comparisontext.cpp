// The text a page is judged by: never longer than the page, never with white space at
// either end or two spaces in a row, and taking ignored text out never makes it longer.
#include "fuzzcheck.h"

#include "server/engine/highlight/comparisontext.h"

using namespace pw::server;

namespace {

bool collapsed(const QString &text)
{
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isSpace() && (text[i] != u' ' || text[i - 1].isSpace()))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = fuzz::text(data, size);
    const QString visible = visibleText(page);
    FUZZ_CHECK(visible.size() <= page.size());
    FUZZ_CHECK(collapsed(visible));

    // Patterns of the kinds users write: a time, a date, a counter, one that can match
    // nothing at all.
    static const IgnoreRules rules =
        IgnoreRules::from({QStringLiteral("\\d{1,2}:\\d{2}(:\\d{2})?"), QStringLiteral("\\d{4}-\\d{2}-\\d{2}"),
                           QStringLiteral("Visitors: \\d+"), QStringLiteral("x*")});
    const QString judged = comparisonText(page, rules);
    FUZZ_CHECK(judged.size() <= visible.size());
    FUZZ_CHECK(collapsed(judged));
    return 0;
}
