// The judgement of a fetched page against its stored copy and values: a failure is exactly
// a verdict without a report line, a page taken in by text keeps its joined text, and a
// page judged by text against itself is unchanged.
//
// Input: one byte of options (bit 0 by text, bit 1 size priority, bits 2-3 the answer:
// page, 304, page with a date), then the stored copy, the body, the stored date, the stored
// size and the answer's date, separated by NUL bytes.
#include "fuzzcheck.h"

#include "server/engine/highlight/highlightjoin.h"
#include "server/engine/judge/pagejudgement.h"
#include "store/textlines.h"

using namespace pw::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    const QList<QByteArray> parts = fuzz::bytes(data + 1, size - 1).toByteArray().split('\0');

    JudgementBasis basis;
    basis.byText = options & 1;
    basis.sizePriority = options & 2;
    basis.ignore = IgnoreRules::from({QStringLiteral("\\d+"), QStringLiteral("[")});
    basis.storedLastModified = QString::fromUtf8(parts.value(2)).trimmed();
    basis.storedSize = QString::fromUtf8(parts.value(3)).trimmed();
    basis.sizeThreshold = options >> 4;
    basis.sizeProtection = 50;

    FetchResult response;
    const int kind = (options >> 2) & 3;
    response.outcome = kind == 1 ? FetchResult::Outcome::NotModified : FetchResult::Outcome::Page;
    response.status = kind == 1 ? 304 : 200;
    if (kind != 1)
        response.body = parts.value(1);
    response.bytesReceived = response.body.size();
    if (kind == 2)
        response.lastModified = QString::fromUtf8(parts.value(4));

    const QList<QByteArray> stored = pw::splitBodyLines(parts.value(0));
    const QList<QByteArray> lines = pw::splitBodyLines(response.body);
    const Verdict v = judgePage(basis, response, lines, stored);
    FUZZ_CHECK((v.kind == Verdict::Kind::Failed) == (v.reportSuffix() == nullptr));
    FUZZ_CHECK((v.kind == Verdict::Kind::Failed) == (v.failure != Verdict::Failure::None));
    FUZZ_CHECK(v.storedText == (basis.byText && v.accepted() ? joinPageLines(lines) : QByteArray()));
    if (const std::optional<Verdict> byHead = judgeByHead(basis, response))
        FUZZ_CHECK(*byHead == v && v.kind == Verdict::Kind::Unchanged);

    // A page compared by its text with itself, as either form of stored copy keeps it.
    if (basis.byText && kind != 1 && !lines.isEmpty()) {
        basis.sizeProtection = 0;
        FUZZ_CHECK(judgePage(basis, response, lines, lines).kind == Verdict::Kind::Unchanged);
        FUZZ_CHECK(judgePage(basis, response, lines, {joinPageLines(lines)}).kind == Verdict::Kind::Unchanged);
    }
    return 0;
}
