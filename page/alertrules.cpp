/*
 * Reads the first number of a text the way prices are written, parses "when the number ..."
 * conditions, and turns an entry's rule settings into an AlertRules that decides, for a pair of
 * texts, whether a change alerts. compile never fails as a whole: each pattern or setting that
 * cannot be used goes into problems() and is left out, and everything else is kept. decide checks
 * each kept rule in turn (added patterns, removed patterns, direction, number) and puts one
 * sentence per rule into held or notHeld. alert is true exactly when held is not empty. Every
 * sentence goes through the AlertPhrasing function, so the same decision can be logged in English
 * or shown translated.
 */
#include "alertrules.h"

#include <QHash>
#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace pw::page {

namespace {

// Marks that may stand between groups of three digits and nowhere else in a number.
bool isGroupingMark(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case 0x00A0: // no-break space
    case 0x2007: // figure space
    case 0x2009: // thin space
    case 0x202F: // narrow no-break space
    case u'\'':
    case 0x2019: // right single quotation mark, as Swiss prices use it
    case 0x02BC: // modifier letter apostrophe
        return true;
    default:
        return false;
    }
}

// The dot and the comma are ambiguous: either may be the decimal mark or may group thousands, so
// firstNumber settles which one it is only after it has seen every group of the number.
bool isDecimalOrGroupingMark(QChar c)
{
    return c == u'.' || c == u',';
}

// Counts the digits from `from` onwards. It is zero when `from` is at the end or on a non-digit.
// QChar::isDigit accepts any Unicode decimal digit, not only ASCII ones.
qsizetype digitRun(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return end - from;
}

// Digits up to which a number's integer part is read; beyond them a double has no room.
constexpr qsizetype kMostDigits = 300;

// Fifteen significant digits in 'g' form keep binary rounding out of the sentences: 29.95 prints
// as "29.95" rather than "29.949999999999999", and 1299 prints as "1299".
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

// Splits the number into groups of digits, each with the mark in front of it. It then picks at
// most one group as the fraction and rebuilds the number as plain ASCII for the C locale to read.
std::optional<double> firstNumber(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && !text[start].isDigit())
        ++start;
    if (start == text.size())
        return std::nullopt;
    // A minus sign right before the digits, not the hyphen of a word ("A-4").
    const bool negative = start > 0 && (text[start - 1] == u'-' || text[start - 1] == QChar(0x2212))
                          && (start < 2 || !text[start - 2].isLetterOrNumber());

    struct Group
    {
        QStringView digits;
        QChar markBefore;
    };
    // The first group has no mark in front of it, so a null QChar stands there. It is never
    // counted as a dot, a comma or a grouping mark.
    QList<Group> groups{{text.mid(start, digitRun(text, start)), QChar()}};
    qsizetype at = start + groups.first().digits.size();
    // Each step takes one mark and the digits after it, and needs a digit right after the mark.
    // For "1.299,00 €" the groups are "1", ".299" and ",00". The loop stops at the space because
    // "€" follows it.
    while (at + 1 < text.size()) {
        const QChar mark = text[at];
        if (!(isGroupingMark(mark) || isDecimalOrGroupingMark(mark)) || !text[at + 1].isDigit())
            break;
        const qsizetype run = digitRun(text, at + 1);
        // A space or an apostrophe only ever groups three digits: "2 300" is a number,
        // "3 items" is not part of one.
        if (isGroupingMark(mark) && run != 3)
            break;
        groups.append({text.mid(at + 1, run), mark});
        at += 1 + run;
        // Every group holds at least one digit, so more than kMostDigits groups means too many
        // digits. Stopping here keeps the loop short on long runs such as "1.1.1.1...".
        if (groups.size() > kMostDigits)
            return std::nullopt;
    }

    // Which group, if any, is the fraction.
    qsizetype fraction = -1;
    // The fraction is looked for only when the last mark is a dot or a comma. When it is a space
    // or an apostrophe, as in "2 300", every group belongs to the integer part.
    if (groups.size() > 1) {
        const QChar last = groups.last().markBefore;
        if (isDecimalOrGroupingMark(last)) {
            const QChar other = last == u'.' ? u',' : u'.';
            qsizetype same = 0;
            bool otherSeen = false;
            bool spaceGrouped = false;
            // `same` counts the groups whose mark is the same as the last mark. `otherSeen` tells
            // whether the other one of dot and comma occurs. `spaceGrouped` tells whether a space
            // or apostrophe grouped any digits.
            for (const Group &g : std::as_const(groups)) {
                same += g.markBefore == last;
                otherSeen = otherSeen || g.markBefore == other;
                spaceGrouped = spaceGrouped || isGroupingMark(g.markBefore);
            }
            if (otherSeen || spaceGrouped)
                fraction = groups.size() - 1; // "1.299,00", "1 299,50"
            else if (same > 1)
                fraction = -1; // "1.234.567"
            else if (groups.last().digits.size() == 3 && groups.first().digits != u"0")
                fraction = -1; // "1,299" and "1.299": thousands
            else
                fraction = groups.size() - 1; // "29,95", "0,299"
        }
    }

    // Builds a text such as "-1299.00" for QLocale::c(). digitValue turns any Unicode digit into
    // its ASCII form, so digits from other scripts read correctly too.
    QString ascii;
    if (negative)
        ascii += u'-';
    qsizetype integerDigits = 0;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (i == fraction)
            ascii += u'.';
        else
            integerDigits += groups[i].digits.size();
        for (QChar c : groups[i].digits)
            ascii += QChar(u'0' + c.digitValue());
    }
    // Only integer digits count towards the limit, so a long fraction is still read. An integer
    // that is short enough but still overflows a double is caught by the isfinite check below.
    if (integerDigits > kMostDigits)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(ascii, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<NumberCondition> NumberCondition::parse(QStringView text, QString *error)
{
    // The text is trimmed first, so " falls " and "falls" are the same. The keywords are compared
    // without regard to case.
    const QStringView t = text.trimmed();
    NumberCondition condition;
    if (t.compare(u"falls", Qt::CaseInsensitive) == 0) {
        condition.kind = Kind::Falls;
        return condition;
    }
    if (t.compare(u"rises", Qt::CaseInsensitive) == 0) {
        condition.kind = Kind::Rises;
        return condition;
    }
    // "<=" and ">=" must come before "<" and ">". Otherwise "<= 5" would match "<", and
    // firstNumber would then find the 5 in "= 5", so the condition would silently become Below.
    static constexpr std::pair<QStringView, Kind> kOperators[] = {
        {u"<=", Kind::AtMost}, {u">=", Kind::AtLeast}, {u"<", Kind::Below},
        {u">", Kind::Above},   {u"≤", Kind::AtMost},   {u"≥", Kind::AtLeast},
    };
    for (const auto &[op, kind] : kOperators) {
        if (!t.startsWith(op))
            continue;
        const QStringView rest = t.mid(op.size()).trimmed();
        // firstNumber takes the first number anywhere in the rest, so "< about 30" reads as "<
        // 30", and "> 1.000" is 1000 by the thousands rule.
        const std::optional<double> value = firstNumber(rest);
        if (!value) {
            if (error)
                *error = rest.isEmpty() ? u"a number is missing after \"%1\""_s.arg(op)
                                        : u"\"%1\" is not a number"_s.arg(rest);
            return std::nullopt;
        }
        condition.kind = kind;
        condition.value = *value;
        return condition;
    }
    // Reached when the text starts with no known operator and is not "falls" or "rises".
    if (error)
        *error = u"write <, <=, > or >= and a number, or falls or rises"_s;
    return std::nullopt;
}

namespace {

// How often each text that `re` matches occurs in `text`.
QHash<QString, int> matchCounts(const QRegularExpression &re, const QString &text)
{
    // Empty matches are skipped, so a pattern such as "x*", which matches nothing at every
    // position, counts only real text.
    QHash<QString, int> counts;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext()) {
        const QString found = it.next().captured(0);
        if (!found.isEmpty())
            ++counts[found];
    }
    return counts;
}

// A text of `more` that occurs there more often than in `fewer`; nothing when none does.
std::optional<QString> gained(const QHash<QString, int> &fewer, const QHash<QString, int> &more)
{
    // QHash iterates in no fixed order, so when several texts gained, any one of them may be the
    // one reported.
    for (auto it = more.cbegin(); it != more.cend(); ++it) {
        if (it.value() > fewer.value(it.key()))
            return it.key();
    }
    return std::nullopt;
}

// Splits only on plain spaces, so tabs and line breaks stay inside words. The keys point into
// `text`, so the hash must not outlive it. In decide, `before` and `after` outlive both hashes.
QHash<QStringView, int> wordCounts(const QString &text)
{
    QHash<QStringView, int> counts;
    for (QStringView word : QStringView(text).tokenize(u' ', Qt::SkipEmptyParts))
        ++counts[word];
    return counts;
}

// True when some word occurs more often in `more` than in `fewer`. For example, "a b a" becomes "b
// a a": every count is equal, so this is false, because moved text counts as neither added nor
// removed.
bool hasWordsBeyond(const QHash<QStringView, int> &fewer, const QHash<QStringView, int> &more)
{
    for (auto it = more.cbegin(); it != more.cend(); ++it) {
        if (it.value() > fewer.value(it.key()))
            return true;
    }
    return false;
}

// Whether the number rule holds for `now` (and `old`, for falls and rises), in words.
void numberRule(const NumberCondition &rule, double old, double now, AlertDecision &d, AlertPhrasing phrase)
{
    // Each fixed comparison describes its failure with the opposite comparison. AtMost fails as
    // "is above" and AtLeast fails as "is below". An example result is "the number 25 is below
    // 30".
    const double v = rule.value;
    bool holds = false;
    QString words;
    switch (rule.kind) {
    case NumberCondition::Kind::Below:
        holds = now < v;
        words = holds ? phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "is below"))
                      : phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "is not below"));
        break;
    case NumberCondition::Kind::AtMost:
        holds = now <= v;
        words = holds ? phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "is at most"))
                      : phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "is above"));
        break;
    case NumberCondition::Kind::Above:
        holds = now > v;
        words = holds ? phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "is above"))
                      : phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "is not above"));
        break;
    case NumberCondition::Kind::AtLeast:
        holds = now >= v;
        words = holds ? phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "is at least"))
                      : phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "is below"));
        break;
    case NumberCondition::Kind::Falls:
    // Equal numbers hold neither rule: from 30 to 30, the result is "the number does not fall from
    // 30 to 30".
    case NumberCondition::Kind::Rises: {
        const bool falls = rule.kind == NumberCondition::Kind::Falls;
        holds = falls ? now < old : now > old;
        const QString verb = falls ? (holds ? phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "falls"))
                                            : phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "does not fall")))
                                   : (holds ? phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "rises"))
                                            : phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "does not rise")));
        (holds ? d.held : d.notHeld)
            .append(phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "the number %1 from %2 to %3"))
                        .arg(verb, numberText(old), numberText(now)));
        return;
    }
    }
    (holds ? d.held : d.notHeld)
        .append(phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "the number %1 %2 %3"))
                    .arg(numberText(now), words, numberText(v)));
}

} // namespace

AlertRules AlertRules::compile(const QStringList &whenAdded, const QStringList &whenRemoved, const QString &alertOn,
                               const QString &whenNumber)
{
    AlertRules rules;
    // Empty pattern texts are skipped without a problem. An invalid regular expression becomes a
    // Problem with `pattern` set and Qt's error text, and is left out. optimize() compiles each
    // valid pattern once, here, rather than on its first match.
    const auto compilePatterns = [&rules](const QStringList &patterns, QList<Pattern> &into) {
        for (const QString &text : patterns) {
            if (text.isEmpty())
                continue;
            QRegularExpression re(text, QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::UseUnicodePropertiesOption);
            if (!re.isValid()) {
                rules.m_problems.append({true, text, re.errorString()});
                continue;
            }
            re.optimize();
            into.append({text, re});
        }
    };
    compilePatterns(whenAdded, rules.m_added);
    compilePatterns(whenRemoved, rules.m_removed);

    // An empty AlertOn leaves Direction::Any. Any value other than "Additions" or "Removals" (in
    // any case) also leaves Any, and is reported as a problem.
    const QString on = alertOn.trimmed();
    if (on.compare(kAlertOnAdditions, Qt::CaseInsensitive) == 0)
        rules.m_direction = Direction::Additions;
    else if (on.compare(kAlertOnRemovals, Qt::CaseInsensitive) == 0)
        rules.m_direction = Direction::Removals;
    else if (!on.isEmpty())
        rules.m_problems.append({false, u"AlertOn="_s + alertOn, u"use Additions or Removals"_s});

    // A value that is only whitespace sets no number rule. Otherwise parse's error text becomes
    // the reason of the problem.
    if (!whenNumber.trimmed().isEmpty()) {
        QString error;
        rules.m_number = NumberCondition::parse(whenNumber, &error);
        if (!rules.m_number)
            rules.m_problems.append({false, u"AlertWhenNumber="_s + whenNumber, error});
    }
    return rules;
}

QString englishPhrase(const char *english)
{
    return QString::fromLatin1(english);
}

AlertDecision AlertRules::decide(const QString &before, const QString &after, AlertPhrasing phrase) const
{
    AlertDecision d;
    // With no usable rule, held gets one entry, so alert ends up true. This happens also when
    // every rule written was invalid.
    if (isEmpty()) {
        d.held.append(phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "every change alerts")));
        return d;
    }
    // An added pattern holds when some text it matches occurs more often after than before. For
    // example, with "\d+ €", when "5 €" goes from one to two occurrences, "5 €" is reported.
    for (const Pattern &p : m_added) {
        if (const auto found = gained(matchCounts(p.re, before), matchCounts(p.re, after)))
            d.held.append(phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "text matching \"%1\" appears (\"%2\")"))
                              .arg(p.text, *found));
        else
            d.notHeld.append(
                phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "no text matching \"%1\" appears")).arg(p.text));
    }
    for (const Pattern &p : m_removed) {
        // The same test with the texts swapped: a text that occurred more often before has
        // disappeared.
        if (const auto found = gained(matchCounts(p.re, after), matchCounts(p.re, before)))
            d.held.append(phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "text matching \"%1\" disappears (\"%2\")"))
                              .arg(p.text, *found));
        else
            d.notHeld.append(
                phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "no text matching \"%1\" disappears")).arg(p.text));
    }
    if (m_direction != Direction::Any) {
        // Word by word, counting repeats: moved text is neither added nor removed.
        const QHash<QStringView, int> old = wordCounts(before);
        const QHash<QStringView, int> now = wordCounts(after);
        if (m_direction == Direction::Additions) {
            if (hasWordsBeyond(old, now))
                d.held.append(phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "text is added")));
            else
                d.notHeld.append(phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "no text is added")));
        } else {
            if (hasWordsBeyond(now, old))
                d.held.append(phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "text is removed")));
            else
                d.notHeld.append(phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules", "no text is removed")));
        }
    }
    if (m_number) {
        const std::optional<double> now = firstNumber(after);
        const bool withValue = m_number->comparesWithValue();
        // A comparison with a fixed value never needs the previous text, so 0 fills its place
        // unused. For falls and rises, NaN marks a previous text without a number.
        const double old = withValue ? 0.0 : firstNumber(before).value_or(std::nan(""));
        // An unreadable current number is reported as "current" even when the previous one is
        // unreadable too. Only a readable current number with an unreadable previous one gives
        // "previous".
        if (!now || std::isnan(old))
            d.unreadNumber = now ? u"previous"_s : u"current"_s;
        if (!d.unreadNumber.isEmpty())
            d.notHeld.append(now ? phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules",
                                                            "no number could be read from the previous text"))
                                 : phrase(QT_TRANSLATE_NOOP("pw::page::AlertRules",
                                                            "no number could be read from the current text")));
        else
            numberRule(*m_number, old, *now, d, phrase);
    }
    // Only held rules alert. An unreadable number adds only to notHeld, so by itself it never
    // alerts.
    d.alert = !d.held.isEmpty();
    return d;
}

} // namespace pw::page
