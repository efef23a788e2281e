#include "pagejudgement.h"

#include "server/engine/highlight/highlightjoin.h"

#include "store/reports.h"

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

qint64 wholeNumber(const QString &text, bool *ok = nullptr)
{
    bool whole = false;
    const qint64 n = text.toLongLong(&whole, 10);
    if (ok)
        *ok = whole;
    return whole ? n : 0;
}

Verdict verdict(Verdict::Kind kind, Verdict::Basis basis)
{
    Verdict v;
    v.kind = kind;
    v.basis = basis;
    return v;
}

Verdict failure(Verdict::Failure why)
{
    Verdict v;
    v.failure = why;
    return v;
}

Verdict judgeByDateAndSize(const JudgementBasis &basis, qint64 newSize)
{
    const QString &date = basis.storedLastModified;
    const bool dateKnown = date != u"Not Available"_s && !date.isEmpty() && date != u"*"_s;
    const bool sizeKnown = basis.storedSize != u"*"_s && !basis.storedSize.isEmpty();
    if ((dateKnown && !basis.sizePriority) || !sizeKnown)
        return dateKnown ? verdict(Verdict::Kind::Changed, Verdict::Basis::Date)
                         : verdict(Verdict::Kind::New, Verdict::Basis::None);
    bool whole = false;
    const qint64 oldSize = wholeNumber(basis.storedSize, &whole);
    const qint64 low = whole ? oldSize - basis.sizeThreshold : 0;
    const qint64 high = whole ? oldSize + basis.sizeThreshold : 0;
    if (newSize > high || newSize < low)
        return verdict(Verdict::Kind::Changed, Verdict::Basis::Size);
    return verdict(Verdict::Kind::Unchanged, Verdict::Basis::Size);
}

// The text an entry compares of a page: its comparison text, or with watched parts that
// of the parts. `found` receives the parts found, with their counts and any failure;
// nothing is compared when a part is missing or a selector is not valid.
std::optional<QString> watchedText(QByteArrayView page, const IgnoreRules &ignore, const page::PartRules *parts,
                                   page::WatchedParts *found = nullptr)
{
    if (!parts || parts->isEmpty())
        return comparisonText(page, ignore);
    page::WatchedParts f = page::findWatchedParts(page, *parts);
    std::optional<QString> text;
    if (f.failure.isEmpty())
        text = comparisonText(page, f.ranges, ignore);
    if (found)
        *found = std::move(f);
    return text;
}

Verdict judgeByText(const JudgementBasis &basis, const QList<QByteArray> &pageLines,
                    const QList<QByteArray> &storedText)
{
    QByteArray joined = joinPageLines(pageLines);
    const page::PartRules *parts = basis.parts.get();
    std::optional<QString> now;
    if (basis.failScriptOnly && (!parts || parts->isEmpty())) {
        // The whole page is watched: its text is known before it is compared.
        now = watchedText(joined, basis.ignore, nullptr);
        if (now->size() < kLeastPageText && isScriptOnly(joined))
            return failure(Verdict::Failure::ScriptOnly);
    }
    if (parts && !parts->isEmpty()) {
        // A watched part that is not found fails the page and leaves the stored copy as it
        // is, so a part that comes back unchanged is no change.
        page::WatchedParts found;
        now = watchedText(joined, basis.ignore, parts, &found);
        if (!now) {
            Verdict v = failure(Verdict::Failure::Selector);
            v.failureText = found.failure;
            return v;
        }
    }
    Verdict v;
    if (storedText.isEmpty()) {
        // Nothing to compare with: the first retrieval, or the first since a reset.
        v = verdict(Verdict::Kind::New, Verdict::Basis::None);
    } else {
        // Straight from the bytes: both sides are read alike, and no page is decoded whole.
        // A stored page without the parts (kept before they were chosen) has nothing of them.
        const QString before = watchedText(joinLines(storedText), basis.ignore, parts).value_or(QString());
        if (!now)
            now = watchedText(joined, basis.ignore, parts);
        v = verdict(before == *now ? Verdict::Kind::Unchanged : Verdict::Kind::Changed, Verdict::Basis::Text);
        if (v.kind == Verdict::Kind::Changed && basis.alerts) {
            const page::AlertDecision decision = basis.alerts->decide(before, *now);
            if (!decision.alert)
                v.kind = Verdict::Kind::Quiet;
            v.unreadNumber = decision.unreadNumber;
        }
    }
    if (v.accepted() || v.kind == Verdict::Kind::Quiet)
        v.storedText = std::move(joined);
    return v;
}

} // namespace

const char *Verdict::reportSuffix() const
{
    switch (kind) {
    case Kind::New:
        return kReportNew;
    case Kind::Changed:
        return basis == Basis::Text   ? kReportChangedText
               : basis == Basis::Size ? kReportChangedSize
                                      : kReportChangedDate;
    case Kind::Quiet:
        return kReportNoAlertText;
    case Kind::Unchanged:
        return basis == Basis::Text   ? kReportUnchangedText
               : basis == Basis::Size ? kReportUnchangedSize
                                      : kReportUnchangedDate;
    case Kind::Failed:
        break;
    }
    return nullptr;
}

std::optional<Verdict> judgeByHead(const JudgementBasis &basis, const FetchResult &response)
{
    if (response.outcome == FetchResult::Outcome::NotModified)
        return verdict(Verdict::Kind::Unchanged, basis.byText ? Verdict::Basis::Text : Verdict::Basis::Date);
    // By text only the text decides: a date is no sign of a change, and a page whose
    // server stamps every answer anew is still compared.
    if (!basis.byText && response.lastModified.value_or(QString()) == basis.storedLastModified)
        return verdict(Verdict::Kind::Unchanged, Verdict::Basis::Date);
    return std::nullopt;
}

Verdict judgePage(const JudgementBasis &basis, const FetchResult &response, const QList<QByteArray> &pageLines,
                  const QList<QByteArray> &storedText)
{
    if (std::optional<Verdict> byHead = judgeByHead(basis, response))
        return *byHead;
    if (pageLines.isEmpty())
        return failure(Verdict::Failure::EmptyPage);

    const qint64 newSize = response.bytesReceived;
    const double fraction = basis.sizeProtection / 100.0;
    const qint64 oldSize = wholeNumber(basis.storedSize);
    if (fraction > 0 && oldSize >= 1 && double(newSize) < double(oldSize) * fraction)
        return failure(Verdict::Failure::SizeProtection);

    if (!basis.byText)
        return judgeByDateAndSize(basis, newSize);
    return judgeByText(basis, pageLines, storedText);
}

bool isScriptOnly(QByteArrayView page)
{
    constexpr QByteArrayView tag = "<script";
    bool hasScript = false;
    for (qsizetype at = page.indexOf('<'); at >= 0 && !hasScript; at = page.indexOf('<', at + 1))
        hasScript =
            page.sliced(at).first(std::min(tag.size(), page.size() - at)).compare(tag, Qt::CaseInsensitive) == 0;
    return hasScript && visibleText(page).size() < kLeastPageText;
}

JudgedText judgedText(const QList<QByteArray> &pageLines, const PageRules &rules)
{
    const page::PartRules parts = rules.watchesParts()
                                      ? page::PartRules::from(rules.includeSelectors, rules.excludeSelectors)
                                      : page::PartRules();
    page::WatchedParts found;
    JudgedText judged;
    judged.text = watchedText(joinPageLines(pageLines), IgnoreRules::from(rules.ignorePatterns), &parts, &found)
                      .value_or(QString());
    judged.includeMatches = found.includeMatches;
    judged.excludeMatches = found.excludeMatches;
    judged.failure = found.failure;
    return judged;
}

} // namespace pw::server
