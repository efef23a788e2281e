#include "pagerules.h"

#include "page/watchedparts.h"

#include <QRegularExpression>

namespace pw {

PageRules PageRules::of(const UrlEntry &entry)
{
    PageRules rules;
    rules.detection = entry.textMode() ? Detection::Text : Detection::Classic;
    rules.ignorePatterns = entry.extensionValues(kIgnoreTextKey);
    rules.ignorePatterns.removeAll(QString());
    rules.includeSelectors = entry.extensionValues(kIncludeSelectorKey);
    rules.excludeSelectors = entry.extensionValues(kExcludeSelectorKey);
    const auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    rules.includeSelectors.removeIf(blank);
    rules.excludeSelectors.removeIf(blank);
    return rules;
}

void PageRules::writeTo(UrlEntry &entry) const
{
    entry.setExtension(kChangeDetectionKey, byText() ? kDetectByText : kDetectClassic);
    entry.setExtensionValues(kIgnoreTextKey, ignorePatterns);
    entry.setExtensionValues(kIncludeSelectorKey, includeSelectors);
    entry.setExtensionValues(kExcludeSelectorKey, excludeSelectors);
}

QList<PageRules::Problem> PageRules::validate() const
{
    QList<Problem> problems;
    for (const QString &pattern : ignorePatterns) {
        if (pattern.isEmpty())
            continue;
        const QRegularExpression re(pattern);
        if (!re.isValid())
            problems.append({Problem::Kind::IgnorePattern, pattern, re.errorString()});
    }
    const auto check = [&](const QStringList &selectors, Problem::Kind kind) {
        for (const QString &text : selectors) {
            if (text.trimmed().isEmpty())
                continue;
            const page::PartSelector selector(text);
            if (!selector.isValid())
                problems.append({kind, text, selector.error()});
        }
    };
    check(includeSelectors, Problem::Kind::IncludeSelector);
    check(excludeSelectors, Problem::Kind::ExcludeSelector);
    return problems;
}

} // namespace pw
