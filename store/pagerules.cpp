/*
 * Converts a page's rules between an entry's extension lines and the PageRules struct, compiles
 * its alert rules, and lists the rules that cannot be used. of() reads each key and drops empty
 * values, and for selectors blank ones too. writeTo() writes every field back, and removes a
 * single-value key when its value is empty, so that a following of() reads the same empty text.
 * validate() parses each ignore pattern and selector itself, then appends the problems the alert
 * compiler reports.
 */
#include "pagerules.h"

#include "page/watchedparts.h"

#include <QRegularExpression>

namespace pw {

PageRules PageRules::of(const UrlEntry &entry)
{
    PageRules rules;
    // Text detection only when the entry reports text mode; every other entry reads as classic.
    rules.detection = entry.textMode() ? Detection::Text : Detection::Classic;
    rules.ignorePatterns = entry.extensionValues(kIgnoreTextKey);
    // Only wholly empty patterns are dropped here; a pattern of blanks stays and is compiled by
    // validate() like any other.
    rules.ignorePatterns.removeAll(QString());
    rules.includeSelectors = entry.extensionValues(kIncludeSelectorKey);
    rules.excludeSelectors = entry.extensionValues(kExcludeSelectorKey);
    const auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    // Selectors are dropped when blank after trimming, the same test validate() uses to skip them.
    rules.includeSelectors.removeIf(blank);
    rules.excludeSelectors.removeIf(blank);
    rules.alertWhenAdded = entry.extensionValues(kAlertWhenAddedKey);
    rules.alertWhenRemoved = entry.extensionValues(kAlertWhenRemovedKey);
    rules.alertWhenAdded.removeAll(QString());
    rules.alertWhenRemoved.removeAll(QString());
    // Trimmed, so a value of only blanks becomes empty, which hasAlertRules() treats as unset.
    rules.alertOn = entry.extension(kAlertOnKey).trimmed();
    rules.alertWhenNumber = entry.extension(kAlertWhenNumberKey).trimmed();
    return rules;
}

void PageRules::writeTo(UrlEntry &entry) const
{
    entry.setExtension(kChangeDetectionKey, byText() ? kDetectByText : kDetectClassic);
    entry.setExtensionValues(kIgnoreTextKey, ignorePatterns);
    entry.setExtensionValues(kIncludeSelectorKey, includeSelectors);
    entry.setExtensionValues(kExcludeSelectorKey, excludeSelectors);
    entry.setExtensionValues(kAlertWhenAddedKey, alertWhenAdded);
    entry.setExtensionValues(kAlertWhenRemovedKey, alertWhenRemoved);
    // An empty single value removes its key instead of storing an empty line.
    const auto single = [&entry](const QString &key, const QString &value) {
        if (value.isEmpty())
            entry.removeExtension(key);
        else
            entry.setExtension(key, value);
    };
    single(kAlertOnKey, alertOn);
    single(kAlertWhenNumberKey, alertWhenNumber);
}

page::AlertRules PageRules::alertRules() const
{
    // Compiled anew on each call from the four alert fields; nothing is cached.
    return page::AlertRules::compile(alertWhenAdded, alertWhenRemoved, alertOn, alertWhenNumber);
}

QList<PageRules::Problem> PageRules::validate() const
{
    QList<Problem> problems;
    for (const QString &pattern : ignorePatterns) {
        // Empty patterns cannot occur after of(), but a struct filled by hand may hold them; they
        // are skipped rather than reported.
        if (pattern.isEmpty())
            continue;
        const QRegularExpression re(pattern);
        if (!re.isValid())
            problems.append({Problem::Kind::IgnorePattern, pattern, re.errorString()});
    }
    // Shared by both selector lists; only the Kind recorded with each problem differs.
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
    // The pattern flag of each alert problem decides between AlertPattern (added or removed texts)
    // and AlertRule (AlertOn or AlertWhenNumber).
    const page::AlertRules alerts = alertRules();
    for (const page::AlertRules::Problem &p : alerts.problems())
        problems.append({p.pattern ? Problem::Kind::AlertPattern : Problem::Kind::AlertRule, p.text, p.reason});
    return problems;
}

} // namespace pw
