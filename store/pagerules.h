#pragma once

#include "urllist.h"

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

    static PageRules of(const UrlEntry &entry);
    // Writes the rules into the entry's extension lines; lines of other keys stay.
    void writeTo(UrlEntry &entry) const;

    bool byText() const { return detection == Detection::Text; }

    // A rule that cannot be used, with the reason.
    struct Problem
    {
        enum class Kind { IgnorePattern };
        Kind kind = Kind::IgnorePattern;
        QString text;   // the rule as written
        QString reason; // as the regular expression engine gives it

        friend bool operator==(const Problem &, const Problem &) = default;
    };
    // The rules that cannot be used, in the order written. A rule that cannot be used
    // takes no part in the judgement; it never hides a change.
    QList<Problem> validate() const;

    friend bool operator==(const PageRules &, const PageRules &) = default;
};

} // namespace pw
