/*
 * Checks the text forms of colours and fonts. colourToHtml turns a colour text (a cl-name, a
 * $-hex, a decimal number or a system colour) into an HTML #RRGGBB string or into nothing.
 * colourToText and colourFromText convert a pw::Rgb both ways, and parseFont and formatFont read
 * and write comma-separated font texts. Each *_data table feeds the slot of the same name, which
 * QFETCHes the columns row by row.
 */
#include "store/colourtext.h"
#include "store/fontsetting.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Registers pw::Rgb so it can serve as a QTest column type and be QFETCHed.
Q_DECLARE_METATYPE(pw::Rgb)

class TestColourFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("html");
        QTest::newRow("yellow") << u"clYellow"_s << true << QByteArray("#FFFF00");
        QTest::newRow("red") << u"clRed"_s << true << QByteArray("#FF0000");
        QTest::newRow("navy") << u"clNavy"_s << true << QByteArray("#000080");
        QTest::newRow("any case") << u"CLAQUA"_s << true << QByteArray("#00FFFF");
        // Hex after $ reads as 00BBGGRR. In $000080FF, BB is 00, GG is 80 and RR is FF, so the
        // result is #FF8000.
        QTest::newRow("hex is 00BBGGRR") << u"$000080FF"_s << true << QByteArray("#FF8000");
        // Leading digits may be left out, so $FF holds only the red byte; the decimal 255 in the
        // next row reads the same way.
        QTest::newRow("short hex") << u"$FF"_s << true << QByteArray("#FF0000");
        QTest::newRow("decimal") << u"255"_s << true << QByteArray("#FF0000");
        // clBtnFace and $8000000F give the same colour. $80000FFF, of the same form but with an
        // unknown index, is rejected at the end of the table.
        QTest::newRow("system colour name") << u"clBtnFace"_s << true << QByteArray("#F0F0F0");
        QTest::newRow("system colour number") << u"$8000000F"_s << true << QByteArray("#F0F0F0");
        QTest::newRow("unknown name") << u"clPink"_s << false << QByteArray();
        QTest::newRow("empty") << QString() << false << QByteArray();
        QTest::newRow("bad hex") << u"$12G4"_s << false << QByteArray();
        // Nine hex digits, one more than the eight of 00BBGGRR, are refused.
        QTest::newRow("too long hex") << u"$000000000"_s << false << QByteArray();
        QTest::newRow("dollar only") << u"$"_s << false << QByteArray();
        // Only bare hex digits may follow $; a 0x prefix, a blank or a sign is refused.
        QTest::newRow("0x inside") << u"$0x1F"_s << false << QByteArray();
        QTest::newRow("blank inside") << u"$ 1F"_s << false << QByteArray();
        QTest::newRow("sign inside") << u"$+1F"_s << false << QByteArray();
        // The last letter is the Kelvin sign, which Unicode lowercases to k. Rejecting it shows
        // that names are matched without case only for ASCII letters.
        QTest::newRow("Kelvin sign") << u"clBlac\u212A"_s << false << QByteArray();
        QTest::newRow("unknown system index") << u"$80000FFF"_s << false << QByteArray();
    }
    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QByteArray, html);
        const auto result = pw::colourToHtml(text);
        QCOMPARE(result.has_value(), valid);
        // The html column is checked only on valid rows; invalid rows leave it empty.
        if (valid)
            QCOMPARE(*result, html);
    }

    void colourTextRoundTrip_data()
    {
        QTest::addColumn<pw::Rgb>("colour");
        QTest::addColumn<QString>("text");
        // A colour that has a name is written as that name; any other is written as $ followed by
        // eight hex digits.
        QTest::newRow("standard") << pw::Rgb{0x80, 0x00, 0x80} << u"clPurple"_s;
        QTest::newRow("custom") << pw::Rgb{0xFF, 0x80, 0x00} << u"$000080FF"_s;
        // One step away from white does not round to a name.
        QTest::newRow("near white") << pw::Rgb{0xFE, 0xFF, 0xFF} << u"$00FFFFFE"_s;
    }
    void colourTextRoundTrip()
    {
        QFETCH(pw::Rgb, colour);
        QFETCH(QString, text);
        QCOMPARE(pw::colourToText(colour), text);
        QCOMPARE(pw::colourFromText(text), std::optional<pw::Rgb>(colour));
    }

    void parseFont_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("styles"); // B I U S present
        QTest::addColumn<pw::Rgb>("colour");
        const pw::Rgb black{0, 0, 0};
        // With only two fields, or one in the next row, the name falls back to Times New Roman and
        // the size is 10, even though Arial is given.
        QTest::newRow("one comma") << u"Arial,10"_s << u"Times New Roman"_s << 10 << QString() << black;
        QTest::newRow("no comma") << u"Arial"_s << u"Times New Roman"_s << 10 << QString() << black;
        QTest::newRow("italic navy") << u"Arial,14,Italic,Navy"_s << u"Arial"_s << 14 << u"I"_s << pw::Rgb{0, 0, 0x80};
        // Green here is 00 80 00, not a grey.
        QTest::newRow("green is not grey") << u"Arial,8,Green"_s << u"Arial"_s << 8 << QString() << pw::Rgb{0, 0x80, 0};
        QTest::newRow("title default") << u"Times New Roman,12,Bold,Black,Underline"_s << u"Times New Roman"_s << 12
                                       << u"BU"_s << black;
        QTest::newRow("subtitle default")
            << u"Times New Roman,10,Red"_s << u"Times New Roman"_s << 10 << QString() << pw::Rgb{0xFF, 0, 0};
        QTest::newRow("body default") << u"Times New Roman,9,Blue"_s << u"Times New Roman"_s << 9 << QString()
                                      << pw::Rgb{0, 0, 0xFF};
        // LtGray gives the same 80 80 80 grey rather than a lighter one.
        QTest::newRow("ltgray reads as grey")
            << u"Arial,9,LtGray"_s << u"Arial"_s << 9 << QString() << pw::Rgb{0x80, 0x80, 0x80};
        QTest::newRow("all styles") << u"Courier,11,Bold,Italic,Underline,Strikeout,Maroon"_s << u"Courier"_s << 11
                                    << u"BIUS"_s << pw::Rgb{0x80, 0, 0};
        QTest::newRow("hex colour") << u"Arial,9,$000080FF"_s << u"Arial"_s << 9 << QString() << pw::Rgb{0xFF, 0x80, 0};
        // An unknown colour word leaves the colour black; in the next row, a size that is not a
        // number falls back to 10.
        QTest::newRow("no colour word") << u"Arial,9,Mauve"_s << u"Arial"_s << 9 << QString() << black;
        QTest::newRow("size not a number")
            << u"Arial,big,Red"_s << u"Arial"_s << 10 << QString() << pw::Rgb{0xFF, 0, 0};
    }
    void parseFont()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, styles);
        QFETCH(pw::Rgb, colour);
        const pw::FontSetting font = pw::parseFont(text);
        QCOMPARE(font.name, name);
        QCOMPARE(font.size, size);
        // Each style flag must be set exactly when its letter appears in the styles column.
        QCOMPARE(font.bold, styles.contains(u'B'));
        QCOMPARE(font.italic, styles.contains(u'I'));
        QCOMPARE(font.underline, styles.contains(u'U'));
        QCOMPARE(font.strikeout, styles.contains(u'S'));
        QCOMPARE(font.colour, colour);
    }

    // formatFont writes the name, the size and the set styles (here Bold, then Strikeout), then
    // the colour as a name if it has one. Parsing that text must give back an equal FontSetting.
    void formatFontRoundTrips()
    {
        pw::FontSetting font;
        font.name = u"Arial"_s;
        font.size = 14;
        font.bold = true;
        font.strikeout = true;
        font.colour = {0, 0x80, 0x80};
        QCOMPARE(pw::formatFont(font), u"Arial,14,Bold,Strikeout,Teal"_s);
        QCOMPARE(pw::parseFont(pw::formatFont(font)), font);

        font.colour = {0x12, 0x34, 0x56};
        // The bytes 12, 34, 56 given as red, green, blue are written blue first, as $00563412.
        QCOMPARE(pw::formatFont(font), u"Arial,14,Bold,Strikeout,$00563412"_s);
        QCOMPARE(pw::parseFont(pw::formatFont(font)), font);
    }
};

QTEST_GUILESS_MAIN(TestColourFont)
#include "tst_colourfont.moc"
