#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace pw::page {

// The first number of a text, read as people write prices: "1.299,00 €", "1,299.00",
// "$1,199", "29,95", "CHF 1'299.50", "12.–", with a no-break, thin or plain space between
// groups of three digits. A single "." or "," before exactly three digits groups them
// ("1,299" is 1299), unless the number starts with 0 ("0,299"); with both marks, the last
// one is the decimal mark. Nothing when the text has no digit or the number is too large.
std::optional<double> firstNumber(QStringView text);

// "When the number ...": a comparison with a fixed value, or with the previous number.
struct NumberCondition
{
    enum class Kind { Below, AtMost, Above, AtLeast, Falls, Rises };
    Kind kind = Kind::Below;
    double value = 0; // for the comparisons with a value

    // "< 30", "<= 29,99", "> 1.000", ">= 5", "falls", "rises"; nothing, with `error` set,
    // for anything else.
    static std::optional<NumberCondition> parse(QStringView text, QString *error = nullptr);
    bool comparesWithValue() const { return kind != Kind::Falls && kind != Kind::Rises; }
};

// A decision's words from their English text: the log keeps English, a dialog may
// translate them (the texts are marked in the "pw::page::AlertRules" context).
using AlertPhrasing = QString (*)(const char *english);
QString englishPhrase(const char *english);

// Whether a change alerts, and why.
struct AlertDecision
{
    bool alert = true;
    QStringList held;    // the rules that hold, in words ("text matching "x" appears")
    QStringList notHeld; // those that do not
    // The number a number rule needs could not be read from this text ("previous" or
    // "current"); empty when it could.
    QString unreadNumber;
};

// An entry's alert rules, compiled. A change alerts when at least one valid rule holds,
// and always when there is no valid rule: a rule that cannot be used never hides a change.
class AlertRules
{
public:
    enum class Direction { Any, Additions, Removals };

    // A rule that is left out, with the reason.
    struct Problem
    {
        bool pattern = false; // a regular expression, rather than a rule of another kind
        QString text;         // the pattern, or the rule as "Key=Value"
        QString reason;
    };

    // From the values of the extension lines. Patterns are regular expressions matched
    // without regard to case ("(?-i)" in front asks for it).
    static AlertRules compile(const QStringList &whenAdded, const QStringList &whenRemoved, const QString &alertOn,
                              const QString &whenNumber);

    bool isEmpty() const
    {
        return m_added.isEmpty() && m_removed.isEmpty() && m_direction == Direction::Any && !m_number;
    }
    const QList<Problem> &problems() const { return m_problems; }
    bool hasNumberRule() const { return m_number.has_value(); }

    // `before` and `after` are the watched texts of the previous and the current version.
    AlertDecision decide(const QString &before, const QString &after, AlertPhrasing phrase = englishPhrase) const;

private:
    struct Pattern
    {
        QString text;
        QRegularExpression re;
    };
    QList<Pattern> m_added;
    QList<Pattern> m_removed;
    Direction m_direction = Direction::Any;
    std::optional<NumberCondition> m_number;
    QList<Problem> m_problems;
};

// The values "AlertOn" takes.
inline constexpr QStringView kAlertOnAdditions = u"Additions";
inline constexpr QStringView kAlertOnRemovals = u"Removals";

} // namespace pw::page
