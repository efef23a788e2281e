#include "datetimetext.h"

#include <QLocale>
#include <QRegularExpression>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace pw::datetime {

namespace {

const QString kFullForm = u"M/d/yyyy h:mm:ss AP"_s;
const QString kMinuteForm = u"M/d/yyyy h:mm AP"_s;

// The C locale's forms written and read by hand: QLocale walks its format string every
// time, and a run writes and reads these texts by the thousand. Only the forms the
// writers give are taken here; anything else goes to QLocale, which has the last word.
QString writtenByHand(const QDateTime &when, bool seconds)
{
    const QDate date = when.date();
    const QTime time = when.time();
    if (!date.isValid() || !time.isValid() || date.year() < 1000 || date.year() > 9999)
        return {};
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const char *half = time.hour() < 12 ? "AM" : "PM";
    char text[40];
    const int n = seconds ? std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", date.month(), date.day(),
                                          date.year(), hour, time.minute(), time.second(), half)
                          : std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d %s", date.month(), date.day(),
                                          date.year(), hour, time.minute(), half);
    return QString::fromLatin1(text, n);
}

// Reads one to `most` digits at `at`; -1 when there are fewer than `least`.
int digits(QStringView text, qsizetype &at, int least, int most)
{
    int value = 0;
    int count = 0;
    while (at < text.size() && count < most && text[at] >= u'0' && text[at] <= u'9') {
        value = value * 10 + (text[at].unicode() - u'0');
        ++at;
        ++count;
    }
    return count < least ? -1 : value;
}

bool take(QStringView text, qsizetype &at, QStringView expected)
{
    if (!text.sliced(at).startsWith(expected))
        return false;
    at += expected.size();
    return true;
}

// "M/d/yyyy h:mm:ss AP" or "M/d/yyyy h:mm AP", the year also in two digits, as the
// writers give them and valid; nothing for anything else.
std::optional<QDateTime> readByHand(QStringView text)
{
    qsizetype at = 0;
    const int month = digits(text, at, 1, 2);
    if (month < 0 || !take(text, at, u"/"))
        return std::nullopt;
    const int day = digits(text, at, 1, 2);
    if (day < 0 || !take(text, at, u"/"))
        return std::nullopt;
    const qsizetype yearAt = at;
    int year = digits(text, at, 2, 4);
    const qsizetype yearDigits = at - yearAt;
    if (year < 0 || yearDigits == 3 || !take(text, at, u" "))
        return std::nullopt;
    if (yearDigits == 2)
        year += year < 50 ? 2000 : 1900;
    const int hour = digits(text, at, 1, 2);
    if (hour < 1 || hour > 12 || !take(text, at, u":"))
        return std::nullopt;
    const int minute = digits(text, at, 2, 2);
    if (minute < 0)
        return std::nullopt;
    int second = 0;
    if (take(text, at, u":") && (second = digits(text, at, 2, 2)) < 0)
        return std::nullopt;
    const bool morning = take(text, at, u" AM");
    if ((!morning && !take(text, at, u" PM")) || at != text.size())
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour % 12 + (morning ? 0 : 12), minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace

QString fullText(const QDateTime &when)
{
    const QString text = writtenByHand(when, true);
    return text.isEmpty() ? detail::fullTextByLocale(when) : text;
}

QString minuteText(const QDateTime &when)
{
    const QString text = writtenByHand(when, false);
    return text.isEmpty() ? QLocale::c().toString(when, kMinuteForm) : text;
}

QDateTime parse(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (const std::optional<QDateTime> read = readByHand(trimmed))
        return *read;
    return detail::parseByLocale(trimmed);
}

namespace detail {

QString fullTextByLocale(const QDateTime &when)
{
    return QLocale::c().toString(when, kFullForm);
}

QDateTime parseByLocale(QStringView text)
{
    const QLocale c = QLocale::c();
    const QString trimmed = text.trimmed().toString();
    for (const QString &format : {kFullForm, kMinuteForm}) {
        const QDateTime parsed = c.toDateTime(trimmed, format);
        if (parsed.isValid())
            return parsed;
    }
    // Older files and hand-written examples use a two-digit year: 00 to 49 are this
    // century, 50 to 99 the last. The year is written out first, as QLocale would read
    // "2/29/00" as 1900, which has no 29 February.
    static const QRegularExpression twoDigitYear(u"^(\\d{1,2}/\\d{1,2}/)(\\d\\d)( .*)$"_s);
    const QRegularExpressionMatch match = twoDigitYear.match(trimmed);
    if (!match.hasMatch())
        return {};
    const int year = match.captured(2).toInt();
    const QString written =
        match.captured(1) + QString::number(year < 50 ? 2000 + year : 1900 + year) + match.captured(3);
    for (const QString &format : {kFullForm, kMinuteForm}) {
        const QDateTime parsed = c.toDateTime(written, format);
        if (parsed.isValid())
            return parsed;
    }
    return {};
}

} // namespace detail

} // namespace pw::datetime
