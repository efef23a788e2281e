#pragma once

#include "urllist.h"

#include "page/alertrules.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pw {

// What an entry asks of the judgement of its page, kept in the extension lines of its
// record. The entry dialog writes it, the server judges by it; both check it with
// validate(), so a rule the dialog accepts is one the server can use.
struct PageRules
{
    enum class Detection {
        Classic, // the server's date, or the size within a tolerance
        Text,    // the text a reader sees
    };
    Detection detection = Detection::Classic;
    // Regular expressions whose matches take no part in a judgement by text.
    QStringList ignorePatterns;
    // The parts of the page a judgement by text watches (CSS selectors or XPath): only
    // those the include selectors match (the whole page without any), less those the
    // exclude selectors match.
    QStringList includeSelectors;
    QStringList excludeSelectors;
    // When a change of the watched text is told (judged by text only): texts whose
    // matches appear or disappear, "Additions" or "Removals", a condition on the first
    // number. None: every change is told.
    QStringList alertWhenAdded;
    QStringList alertWhenRemoved;
    QString alertOn;
    QString alertWhenNumber;

    static PageRules of(const UrlEntry &entry);
    // Writes the rules into the entry's extension lines; lines of other keys stay.
    void writeTo(UrlEntry &entry) const;

    bool byText() const { return detection == Detection::Text; }
    bool watchesParts() const { return byText() && !(includeSelectors.isEmpty() && excludeSelectors.isEmpty()); }
    bool hasAlertRules() const
    {
        return byText()
               && !(alertWhenAdded.isEmpty() && alertWhenRemoved.isEmpty() && alertOn.isEmpty()
                    && alertWhenNumber.isEmpty());
    }
    page::AlertRules alertRules() const;

    // A rule that cannot be used, with the reason.
    struct Problem
    {
        enum class Kind {
            IgnorePattern,
            IncludeSelector,
            ExcludeSelector,
            AlertPattern, // of AlertWhenAdded or AlertWhenRemoved
            AlertRule,    // AlertOn or AlertWhenNumber, as "Key=Value"
        };
        Kind kind = Kind::IgnorePattern;
        QString text;   // the rule as written
        QString reason; // as the regular expression or selector parser gives it

        friend bool operator==(const Problem &, const Problem &) = default;
    };
    // The rules that cannot be used, in the order written. An ignore pattern that cannot
    // be used takes no part in the judgement, so it never hides a change; a selector that
    // cannot be used makes every judgement by text of the page fail, as the user asked to
    // watch a part that cannot be found. An alert rule that cannot be used is left out.
    QList<Problem> validate() const;

    friend bool operator==(const PageRules &, const PageRules &) = default;
};

} // namespace pw
