/*
 * Tests the byte-level line helpers in store/textlines.h. splitLines breaks text at CR LF, LF or
 * CR, while splitBodyLines breaks only at CR LF or a lone CR and cuts a line at a NUL.
 * cutShortRecordStart finds where a trailing record made of a marker line and a set number of
 * lines was cut short by the end of the text. joinCrLf ends every line with CR LF.
 */
#include "store/textlines.h"

#include <QtTest>

using Lines = QList<QByteArray>;

class TestTextLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each of CR LF, LF and CR ends a line; a final line ending adds no empty line, and empty text
    // gives no lines.
    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("empty") << QByteArray() << Lines{};
        QTest::newRow("no end") << QByteArray("abc") << Lines{"abc"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
        QTest::newRow("LF") << QByteArray("a\nb") << Lines{"a", "b"};
        QTest::newRow("CR") << QByteArray("a\rb\r") << Lines{"a", "b"};
        // LF followed by CR is two line ends, so the empty line between them is kept.
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << Lines{"a", "", "b"};
        QTest::newRow("blank lines kept") << QByteArray("\r\n\r\nx\r\n") << Lines{"", "", "x"};
        // Bytes are not decoded, so NUL and high bytes stay inside their lines.
        QTest::newRow("binary") << QByteArray("\0\xff\n\x01", 4) << Lines{QByteArray("\0\xff", 2), "\x01"};
    }
    void splitLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(Lines, lines);
        QCOMPARE(pw::splitLines(text), lines);
    }

    // Unlike splitLines, a lone LF does not end a line.
    void splitBodyLines_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("empty body") << QByteArray() << Lines{};
        QTest::newRow("no line end") << QByteArray("abc") << Lines{"abc"};
        QTest::newRow("CR LF") << QByteArray("<p>\r\n</p>\r\n") << Lines{"<p>", "</p>"};
        QTest::newRow("LF only stays inside") << QByteArray("a\nb\nc\n") << Lines{"a\nb\nc\n"};
        QTest::newRow("lone CR") << QByteArray("a\rb") << Lines{"a", "b"};
        // The first CR stands alone and ends "a"; the following CR LF ends an empty line.
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << Lines{"a", "", "b"};
        // After CR LF, the next LF is an ordinary byte that starts the following line.
        QTest::newRow("LF after CR LF starts next line") << QByteArray("a\r\n\nb") << Lines{"a", "\nb"};
        // A NUL drops the rest of its line up to the next line end, so "ab" is kept and "cd" is
        // lost.
        QTest::newRow("NUL cuts its line") << QByteArray("ab\0cd\r\nef", 9) << Lines{"ab", "ef"};
        QTest::newRow("NUL at start") << QByteArray("\0x\r\ny", 5) << Lines{"", "y"};
        QTest::newRow("only CR") << QByteArray("\r") << Lines{""};
    }
    void splitBodyLines()
    {
        QFETCH(QByteArray, body);
        QFETCH(Lines, lines);
        QCOMPARE(pw::splitBodyLines(body), lines);
    }

    // Records of a marker line and two more: where a record cut short by the end begins.
    void cutShortRecordStart_data()
    {
        // Records here are a "[R]" marker line plus two more lines; start is the offset of the
        // cut-short record.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<int>("start"); // -1: whole records
        QTest::addColumn<bool>("needMore");
        // A header line and one whole record; every row appends to this, so a cut record begins at
        // whole.size().
        const QByteArray whole = "head\r\n[R]\r\na\r\nb\r\n";
        QTest::newRow("whole records") << whole << true << -1 << false;
        QTest::newRow("empty") << QByteArray() << true << -1 << false;
        QTest::newRow("marker alone") << whole + "[R]\r\n" << true << int(whole.size()) << false;
        QTest::newRow("one line short") << whole + "[R]\r\na\r\n" << true << int(whole.size()) << false;
        // A final line without its line end still counts as a line, so the record is whole.
        QTest::newRow("last line without its end") << whole + "[R]\r\na\r\nb" << true << -1 << false;
        // "[R]" and "a" make two lines, one fewer than a record needs.
        QTest::newRow("cut in its last line") << whole + "[R]\r\na" << true << int(whole.size()) << false;
        // When two records are both cut short, the offset of the earlier one is returned.
        QTest::newRow("two cut records") << whole + "[R]\n[R]\n" << true << int(whole.size()) << false;
        // "[R" is not a marker line, so no record starts there.
        QTest::newRow("cut inside the marker") << whole + "[R" << true << -1 << false;
        // When the text does not begin at the start of the input, its first line may be partial
        // and is not read as a marker; here "[R]" at offset 3 is followed by only one line.
        QTest::newRow("a tail with enough lines") << QByteArray("x]\n[R]\na\n") << false << 3 << false;
        // The partial first line "R]" could be the end of a marker, and too few lines follow to
        // decide, so -1 is returned and the caller is asked for more text.
        QTest::newRow("a tail too short to tell") << QByteArray("R]\na\n") << false << -1 << true;
    }
    void cutShortRecordStart()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, atStart);
        QFETCH(int, start);
        QFETCH(bool, needMore);
        // Starting from the opposite of the expected value shows that the function writes the flag
        // in every case.
        bool more = !needMore;
        QCOMPARE(pw::cutShortRecordStart(text, "[R]", 2, atStart, &more), qsizetype(start));
        QCOMPARE(more, needMore);
    }

    void joinCrLf()
    {
        // Every line, the empty one too, is followed by CR LF; an empty list gives empty bytes.
        QCOMPARE(pw::joinCrLf({"a", "", "b"}), QByteArray("a\r\n\r\nb\r\n"));
        QCOMPARE(pw::joinCrLf({}), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestTextLines)
#include "tst_textlines.moc"
