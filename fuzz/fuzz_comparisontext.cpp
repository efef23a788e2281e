// The text a page is judged by, from its decoded text and from its bytes: never longer
// than the page, never with white space at either end or two spaces in a row, taking
// ignored text out never makes it longer, and both readings agree on valid UTF-8.
#include "fuzzcheck.h"

#include "server/engine/judge/comparisontext.h"

#include <QUtf8StringView>

using namespace pw::server;

namespace {

bool isWhiteSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == QChar(0xA0);
}

bool collapsed(const QString &text)
{
    if (!text.isEmpty() && (isWhiteSpace(text.front()) || isWhiteSpace(text.back())))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (isWhiteSpace(text[i]) && (text[i] != u' ' || isWhiteSpace(text[i - 1])))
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

    // Straight from the bytes, as pages are judged: the same bounds, and on valid UTF-8
    // the same text as from the decoded page.
    const QByteArrayView bytes = fuzz::bytes(data, size);
    const QString fromBytes = visibleText(bytes);
    FUZZ_CHECK(fromBytes.size() <= bytes.size());
    FUZZ_CHECK(collapsed(fromBytes));
    const QString judgedBytes = comparisonText(bytes, rules);
    FUZZ_CHECK(judgedBytes.size() <= fromBytes.size());
    FUZZ_CHECK(collapsed(judgedBytes));
    if (QUtf8StringView(bytes).isValidUtf8())
        FUZZ_CHECK(fromBytes == visibleText(QString::fromUtf8(bytes)));
    return 0;
}
