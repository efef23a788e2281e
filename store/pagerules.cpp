#include "pagerules.h"

#include <QRegularExpression>

namespace pw {

PageRules PageRules::of(const UrlEntry &entry)
{
    PageRules rules;
    rules.detection = entry.textMode() ? Detection::Text : Detection::Classic;
    rules.ignorePatterns = entry.extensionValues(kIgnoreTextKey);
    rules.ignorePatterns.removeAll(QString());
    return rules;
}

void PageRules::writeTo(UrlEntry &entry) const
{
    entry.setExtension(kChangeDetectionKey, byText() ? kDetectByText : kDetectClassic);
    entry.setExtensionValues(kIgnoreTextKey, ignorePatterns);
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
    return problems;
}

} // namespace pw
