// Alert rules on pairs of watched texts, and the numbers they read.
#include "page/alertrules.h"
#include "store/pagerules.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using pw::page::AlertRules;

// Table-driven tests of pw::page::firstNumber, AlertRules and PageRules: each slot ending in _data
// fills named columns, and the slot of the same name without _data fetches one row at a time and
// checks it.
class TestAlertRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a number as a shop might write it with the double it must read as, so the
    // same characters take different roles: the dot groups thousands in "1.299,00 €" but is the
    // decimal point in "19.99 USD".
    void readsNumbersAsPricesAreWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("German") << u"1.299,00 €"_s << 1299.0;
        QTest::newRow("English") << u"1,299.00"_s << 1299.0;
        QTest::newRow("dollars, grouped") << u"$1,199"_s << 1199.0;
        QTest::newRow("comma decimals") << u"29,95"_s << 29.95;
        QTest::newRow("Swiss") << u"CHF 1'299.50"_s << 1299.5;
        QTest::newRow("Swiss, typographic apostrophe") << u"CHF 1\u2019299.50"_s << 1299.5;
        QTest::newRow("no-break space groups") << u"1\u00A0299,00 €"_s << 1299.0;
        QTest::newRow("thin space groups") << u"1\u2009299,00 €"_s << 1299.0;
        QTest::newRow("narrow no-break space groups") << u"12\u202F345 Kč"_s << 12345.0;
        // A plain space joins groups here (1 299,90 gives 1299.9), yet the last row expects "2
        // items 30 €" to read 2: a space only joins when a group of three digits follows.
        QTest::newRow("space groups, as the watched text has them") << u"Price: 1 299,90 EUR"_s << 1299.9;
        QTest::newRow("German thousands only") << u"1.299 €"_s << 1299.0;
        QTest::newRow("millions") << u"1.234.567"_s << 1234567.0;
        QTest::newRow("millions with cents") << u"£1,234,567.89"_s << 1234567.89;
        // "0,299" has three digits after the separator, as "1.299" does, but the leading zero
        // makes them decimals and not thousands.
        QTest::newRow("leading zero is decimals") << u"0,299 kg"_s << 0.299;
        QTest::newRow("dot decimals") << u"19.99 USD"_s << 19.99;
        // A dash after the separator stands for no cents: "12.–" reads 12 and "1.299,-" reads
        // 1299.
        QTest::newRow("Swiss dash") << u"Fr. 12.–"_s << 12.0;
        QTest::newRow("German dash") << u"1.299,- €"_s << 1299.0;
        QTest::newRow("whole") << u"Only ¥1299 today"_s << 1299.0;
        // A minus right before the number is a sign (-5.5), but a hyphen after a letter, as in
        // "A-4", is not, so that row reads 4.
        QTest::newRow("negative") << u"Change: -5,5 %"_s << -5.5;
        QTest::newRow("hyphen of a word is no sign") << u"A-4 paper"_s << 4.0;
        // Only the first number counts, so a stock count before the price wins: this row reads 3,
        // not 24.99.
        QTest::newRow("first number wins") << u"3 left at 24,99 €"_s << 3.0;
        QTest::newRow("a space does not join a short group") << u"2 items 30 €"_s << 2.0;
    }
    void readsNumbersAsPricesAreWritten()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // firstNumber gives an optional; the QVERIFY2 stops before the dereference and prints the
        // text that gave no value. QCOMPARE on doubles compares fuzzily, so 29.95 passes.
        const std::optional<double> read = pw::page::firstNumber(text);
        QVERIFY2(read.has_value(), qPrintable(text));
        QCOMPARE(*read, value);
    }

    void unreadableNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("no digit") << u"Sold out"_s;
        // Four hundred nines lie beyond the largest double (about 1.8e308), and the expected
        // answer is no value rather than infinity.
        QTest::newRow("beyond a double") << u"9"_s.repeated(400);
    }
    void unreadableNumbers()
    {
        QFETCH(QString, text);
        QVERIFY(!pw::page::firstNumber(text).has_value());
    }

    void decidesOnPairsOfTexts_data()
    {
        // The four strings are the settings in this order, an empty string meaning the rule is not
        // set.
        QTest::addColumn<QStringList>("rules"); // AlertWhenAdded, AlertWhenRemoved, AlertOn, AlertWhenNumber
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("alert");

        // The appears rule alerts when matches of its pattern grow: a second "in stock" alerts,
        // one fewer does not, case is ignored, and a match whose text differs ("5 in stock" for "3
        // in stock") counts as added although the count stays the same.
        const QStringList appears{u"in stock"_s, {}, {}, {}};
        // With no rule at all, any difference between the texts alerts.
        QTest::newRow("no rule: every change") << QStringList{{}, {}, {}, {}} << u"a"_s << u"b"_s << true;
        QTest::newRow("appears") << appears << u"Kettle Sold out"_s << u"Kettle In stock"_s << true;
        QTest::newRow("appears, any case") << appears << u"Sold out"_s << u"IN STOCK"_s << true;
        QTest::newRow("was there already") << appears << u"In stock, 3"_s << u"In stock, 2"_s << false;
        QTest::newRow("a second occurrence is an addition")
            << appears << u"Red: in stock. Blue: sold out"_s << u"Red: in stock. Blue: in stock"_s << true;
        QTest::newRow("one occurrence fewer is no addition")
            << appears << u"Red: in stock. Blue: in stock"_s << u"Red: in stock. Blue: sold out"_s << false;
        QTest::newRow("a new match text is an addition")
            << QStringList{u"\\d+ in stock"_s, {}, {}, {}} << u"3 in stock"_s << u"5 in stock"_s << true;

        // The disappears rule alerts only when a match goes away, not when it stays or first shows
        // up.
        const QStringList gone{{}, u"sold out"_s, {}, {}};
        QTest::newRow("restock: sold out gone") << gone << u"Kettle Sold out"_s << u"Kettle In stock"_s << true;
        QTest::newRow("sold out stays") << gone << u"Kettle Sold out 19"_s << u"Kettle Sold out 18"_s << false;
        QTest::newRow("sold out appears") << gone << u"Kettle"_s << u"Kettle Sold out"_s << false;

        // Additions and removals compare the words of both texts as multisets: reordering adds
        // nothing, a changed word is both a removal and an addition, and removing one of two "a"
        // counts.
        const QStringList additions{{}, {}, u"Additions"_s, {}};
        QTest::newRow("additions: a line added") << additions << u"v1 v2"_s << u"v1 v2 v3"_s << true;
        QTest::newRow("additions: a line taken away") << additions << u"v1 v2 v3"_s << u"v1 v2"_s << false;
        QTest::newRow("additions: moved text adds nothing") << additions << u"a b c"_s << u"c a b"_s << false;
        QTest::newRow("additions: a replacement adds") << additions << u"price 19"_s << u"price 24"_s << true;
        const QStringList removals{{}, {}, u"removals"_s, {}};
        QTest::newRow("removals: taken away") << removals << u"v1 v2 v3"_s << u"v1 v2"_s << true;
        QTest::newRow("removals: added") << removals << u"v1 v2"_s << u"v1 v2 v3"_s << false;
        QTest::newRow("removals: a repeat taken away") << removals << u"a a b"_s << u"a b"_s << true;

        // Number rules read the first number of each text: "< 30" is strict and "<= 30" holds at
        // 30; "> 1.000" takes 1000 as its bound, so "1.001" reads 1001 and holds.
        QTest::newRow("below: holds") << QStringList{{}, {}, {}, u"< 30"_s} << u"35,00 €"_s << u"28,50 €"_s << true;
        QTest::newRow("below: not") << QStringList{{}, {}, {}, u"< 30"_s} << u"40 €"_s << u"35 €"_s << false;
        QTest::newRow("below: equal is not below") << QStringList{{}, {}, {}, u"<30"_s} << u"40"_s << u"30"_s << false;
        QTest::newRow("at most: equal") << QStringList{{}, {}, {}, u"<= 30"_s} << u"40"_s << u"30"_s << true;
        QTest::newRow("above") << QStringList{{}, {}, {}, u"> 1.000"_s} << u"999"_s << u"1.001"_s << true;
        QTest::newRow("at least: less") << QStringList{{}, {}, {}, u">= 5"_s} << u"6"_s << u"4,99"_s << false;
        // falls and rises compare the number before with the one after, so both texts must hold a
        // readable number; if either has none, the rule does not hold.
        QTest::newRow("falls") << QStringList{{}, {}, {}, u"falls"_s} << u"$35"_s << u"$32"_s << true;
        QTest::newRow("falls: a rise") << QStringList{{}, {}, {}, u"falls"_s} << u"$30"_s << u"$35"_s << false;
        QTest::newRow("rises") << QStringList{{}, {}, {}, u"rises"_s} << u"$30"_s << u"$35"_s << true;
        QTest::newRow("number unreadable") << QStringList{{}, {}, {}, u"< 30"_s} << u"29"_s << u"Sold out"_s << false;
        QTest::newRow("falls: previous unreadable")
            << QStringList{{}, {}, {}, u"falls"_s} << u"Soon"_s << u"20"_s << false;

        // Rules combine with or: the alert comes when any one holds. In the next row "in stock"
        // was there already, "sold out" never left and 36 is not below 30.
        QTest::newRow("several rules: one holds")
            << QStringList{u"in stock"_s, {}, {}, u"< 30"_s} << u"In stock 35"_s << u"In stock 29"_s << true;
        QTest::newRow("several rules: none holds") << QStringList{u"in stock"_s, u"sold out"_s, {}, u"< 30"_s}
                                                   << u"In stock 35"_s << u"In stock 36"_s << false;
        // An invalid pattern is dropped; with no rule left this acts as the no-rule row, and
        // beside Removals only that rule decides, and "a" to "a b" removes nothing.
        QTest::newRow("an invalid pattern is left out")
            << QStringList{u"in (stock"_s, {}, {}, {}} << u"a"_s << u"b"_s << true;
        QTest::newRow("an invalid pattern beside a valid rule")
            << QStringList{u"in (stock"_s, {}, u"Removals"_s, {}} << u"a"_s << u"a b"_s << false;
        // "=" is no accepted operator, so the number rule is dropped and the change alerts as with
        // no rule.
        QTest::newRow("an invalid number rule is left out")
            << QStringList{{}, {}, {}, u"= 30"_s} << u"40"_s << u"35"_s << true;
    }
    void decidesOnPairsOfTexts()
    {
        QFETCH(QStringList, rules);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, alert);
        // Turns an unset column into an empty list, so compile gets no pattern at all rather than
        // one empty pattern.
        const auto listOf = [](const QString &s) { return s.isEmpty() ? QStringList() : QStringList{s}; };
        const AlertRules compiled = AlertRules::compile(listOf(rules[0]), listOf(rules[1]), rules[2], rules[3]);
        const pw::page::AlertDecision d = compiled.decide(before, after);
        QCOMPARE(d.alert, alert);
        // Every rule that is used is answered, so the user can be told why.
        QCOMPARE(d.held.isEmpty(), !alert);
        // A quiet decision must still name at least one rule that did not hold, so the user is
        // told why nothing alerted.
        if (!alert)
            QVERIFY(!d.notHeld.isEmpty());
    }

    // What the user reads when trying the rules: the rule in words, with the values.
    void saysWhy()
    {
        // held lists the rules that held in the order added, removed, number, quoting the matched
        // text as the page wrote it and the number in plain form (28.5 for "28,50").
        const AlertRules rules = AlertRules::compile({u"in stock"_s}, {u"sold out"_s}, {}, u"< 30"_s);
        const pw::page::AlertDecision d = rules.decide(u"Sold out 35,00"_s, u"In stock 28,50"_s);
        QCOMPARE(d.held, (QStringList{u"text matching \"in stock\" appears (\"In stock\")"_s,
                                      u"text matching \"sold out\" disappears (\"Sold out\")"_s,
                                      u"the number 28.5 is below 30"_s}));
        const pw::page::AlertDecision quiet = AlertRules::compile({}, {}, {}, u"falls"_s).decide(u"35"_s, u"36"_s);
        QCOMPARE(quiet.notHeld, QStringList{u"the number does not fall from 35 to 36"_s});
        // unreadNumber names the side whose number could not be read: here the current text
        // "none".
        const pw::page::AlertDecision unread = AlertRules::compile({}, {}, {}, u"< 3"_s).decide(u"1"_s, u"none"_s);
        QCOMPARE(unread.unreadNumber, u"current"_s);
    }

    // The rules as the entry dialog and the server both check them.
    void problemsAreNamed_data()
    {
        // Each row sets one rule with text detection; validate must report exactly one problem,
        // its text being the pattern itself for a bad pattern and key=value for a bad rule.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        using Kind = pw::PageRules::Problem::Kind;
        QTest::newRow("pattern") << pw::kAlertWhenAddedKey << u"in (stock"_s << int(Kind::AlertPattern)
                                 << u"in (stock"_s << u"missing closing parenthesis"_s;
        // The text joins key, "=" and value as they stand, which is why the operator row shows
        // "AlertWhenNumber== 30".
        QTest::newRow("direction") << pw::kAlertOnKey << u"Changes"_s << int(Kind::AlertRule) << u"AlertOn=Changes"_s
                                   << u"use Additions or Removals"_s;
        QTest::newRow("operator") << pw::kAlertWhenNumberKey << u"= 30"_s << int(Kind::AlertRule)
                                  << u"AlertWhenNumber== 30"_s
                                  << u"write <, <=, > or >= and a number, or falls or rises"_s;
        QTest::newRow("value") << pw::kAlertWhenNumberKey << u"< cheap"_s << int(Kind::AlertRule)
                               << u"AlertWhenNumber=< cheap"_s << u"\"cheap\" is not a number"_s;
        QTest::newRow("no value") << pw::kAlertWhenNumberKey << u">="_s << int(Kind::AlertRule)
                                  << u"AlertWhenNumber=>="_s << u"a number is missing after \">=\""_s;
    }
    void problemsAreNamed()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        pw::UrlEntry e;
        e.setExtension(pw::kChangeDetectionKey, pw::kDetectByText);
        e.setExtension(key, value);
        const QList<pw::PageRules::Problem> problems = pw::PageRules::of(e).validate();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(int(problems[0].kind), kind);
        QCOMPARE(problems[0].text, text);
        QCOMPARE(problems[0].reason, reason);
    }

    // The rules go into the extension lines and come back, and leave no empty line.
    void roundTripThroughTheRecord()
    {
        // writeTo puts the rules into the entry's extension lines beside unrelated lines such as
        // "Other=kept", and PageRules::of reads equal rules back.
        pw::PageRules rules;
        rules.detection = pw::PageRules::Detection::Text;
        rules.alertWhenAdded = {u"in stock"_s, u"back soon"_s};
        rules.alertOn = u"Additions"_s;
        rules.alertWhenNumber = u"< 30"_s;
        pw::UrlEntry e;
        e.extensionLines = {u"Other=kept"_s};
        rules.writeTo(e);
        QCOMPARE(pw::PageRules::of(e), rules);
        QVERIFY(e.extensionLines.contains(u"Other=kept"_s));
        QVERIFY(e.extensionLines.contains(u"AlertWhenNumber=< 30"_s));
        // Clearing two rules and writing again must remove their lines instead of leaving
        // "AlertOn=" or "AlertWhenNumber=" with no value.
        rules.alertOn.clear();
        rules.alertWhenNumber.clear();
        rules.writeTo(e);
        QCOMPARE(e.extension(pw::kAlertOnKey), QString());
        for (const QString &line : std::as_const(e.extensionLines))
            QVERIFY2(!line.startsWith(u"AlertOn"_s) && !line.startsWith(u"AlertWhenNumber"_s), qPrintable(line));
    }
};

// QTEST_MAIN creates the application object for the Qt modules linked and runs every private slot
// of TestAlertRules.
QTEST_MAIN(TestAlertRules)
#include "tst_alertrules.moc"
