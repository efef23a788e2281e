/*
 * Checks the fixed US-style date-time texts. fullText writes month/day/year with a 12-hour clock
 * and seconds, minuteText writes the same without seconds, and parse reads either back. A German
 * default locale is set first so that any dependence on the user's locale shows up.
 * byHandAsByLocale then checks, over many odd inputs, that parse and fullText agree with their
 * QLocale-based twins in detail.
 */
#include "store/datetimetext.h"

#include <QLocale>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestDateTimeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this once before the other slots, so every row sees the German default.
    void initTestCase()
    {
        // The texts must not follow the user's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void forms_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("minute");
        // 21:05:12 becomes 9:05:12 PM, and month and day carry no leading zero.
        QTest::newRow("evening") << QDateTime(QDate(1999, 3, 7), QTime(21, 5, 12)) << u"3/7/1999 9:05:12 PM"_s
                                 << u"3/7/1999 9:05 PM"_s;
        // Hour 0 is written as 12 AM here, and in the next row hour 12 is written as 12 PM.
        QTest::newRow("midnight") << QDateTime(QDate(2026, 12, 31), QTime(0, 0, 0)) << u"12/31/2026 12:00:00 AM"_s
                                  << u"12/31/2026 12:00 AM"_s;
        QTest::newRow("noon") << QDateTime(QDate(2026, 1, 1), QTime(12, 30, 5)) << u"1/1/2026 12:30:05 PM"_s
                              << u"1/1/2026 12:30 PM"_s;
    }
    void forms()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, full);
        QFETCH(QString, minute);
        QCOMPARE(pw::datetime::fullText(when), full);
        QCOMPARE(pw::datetime::minuteText(when), minute);
        QCOMPARE(pw::datetime::parse(full), when);
        // The minute form drops the seconds, so parsing it gives the same time with seconds at
        // zero.
        QCOMPARE(pw::datetime::parse(minute), QDateTime(when.date(), QTime(when.time().hour(), when.time().minute())));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("when");
        // With two-digit years, 99 reads as 1999 and 26 as 2026.
        QTest::newRow("two-digit year, last century")
            << u"3/7/99 9:05:12 PM"_s << QDateTime(QDate(1999, 3, 7), QTime(21, 5, 12));
        QTest::newRow("two-digit year, this century")
            << u"3/7/26 9:05 AM"_s << QDateTime(QDate(2026, 3, 7), QTime(9, 5));
        // 1900 had no 29 February, 2000 had.
        QTest::newRow("two-digit year, leap day")
            << u"2/29/00 12:00:00 AM"_s << QDateTime(QDate(2000, 2, 29), QTime(0, 0));
        QTest::newRow("surrounding blanks")
            << u" 3/7/1999 9:05:12 PM "_s << QDateTime(QDate(1999, 3, 7), QTime(21, 5, 12));
        // Unreadable text gives a default-built, invalid QDateTime.
        QTest::newRow("garbage") << u"yesterday"_s << QDateTime();
        QTest::newRow("empty") << QString() << QDateTime();
        // The first field is the month, so 13 fails.
        QTest::newRow("bad month") << u"13/7/1999 9:05:12 PM"_s << QDateTime();
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, when);
        QCOMPARE(pw::datetime::parse(text), when);
    }

    // The forms read and written by hand agree with QLocale's reading and writing.
    void byHandAsByLocale_data()
    {
        QTest::addColumn<QString>("text");
        // The inputs cover leading zeros, 49 and 50 as two-digit years, leap and non-leap 29
        // February, a one-digit minute, lowercase pm, a double blank, hours 0 and 13, a
        // three-digit year, second 60, and a missing or trailing-junk AM/PM. Whatever each one
        // yields, both readers must agree.
        for (const char *text :
             {"3/7/1999 9:05:12 PM",  "03/07/1999 09:05:12 PM", "12/31/2026 12:00:00 AM", "1/1/2026 12:30:05 PM",
              "3/7/99 9:05 PM",       "3/7/49 9:05:00 AM",      "3/7/50 9:05:00 AM",      "2/29/2024 1:00:00 AM",
              "2/29/2023 1:00:00 AM", "2/29/00 12:00:00 AM",    "3/7/1999 9:5:12 PM",     "3/7/1999 9:05:12 pm",
              "3/7/1999  9:05:12 PM", "3/7/1999 0:05:12 AM",    "3/7/1999 13:05:12 PM",   "3/7/199 9:05 PM",
              "3/7/1999 9:05:60 PM",  "3/7/0999 9:05:12 PM",    "3/7/1999 9:05:12",       "3/7/1999 9:05:12 PMX"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void byHandAsByLocale()
    {
        QFETCH(QString, text);
        const QDateTime when = pw::datetime::parse(text);
        QCOMPARE(when, pw::datetime::detail::parseByLocale(text));
        // Texts are compared only for inputs that parsed to a valid date-time.
        if (when.isValid())
            QCOMPARE(pw::datetime::fullText(when), pw::datetime::detail::fullTextByLocale(when));
    }
};

QTEST_GUILESS_MAIN(TestDateTimeText)
#include "tst_datetimetext.moc"
