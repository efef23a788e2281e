/*
 * Tests the link's line protocol. LineFramer splits incoming chunks into lines and keeps an
 * unfinished line as pending bytes until its LF arrives; it removes a CR that comes just before
 * the LF and either cuts or drops lines longer than kMaxLine. frameLine and the message builders
 * produce the outgoing text, and parseProgressLine reads PROGRESS lines back into a Progress. The
 * block builders and inboxLastModified shape the fields of the update messages, turning empty
 * values into "*".
 */
#include "store/linkframing.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using Lines = QList<QByteArray>;

class TestLinkFraming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framing_data()
    {
        // The chunks are fed in order to one framer; the test compares the lines that come out and
        // the bytes still waiting.
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<int>("pending");
        QTest::newRow("one line") << QList<QByteArray>{"GETALL\n"} << Lines{"GETALL"} << 0;
        QTest::newRow("two in one read") << QList<QByteArray>{"RETR News\nGETALL\n"} << Lines{"RETR News", "GETALL"}
                                         << 0;
        // "\nCLIENT" ends the first line and leaves the six bytes of CLIENT pending.
        QTest::newRow("split across reads")
            << QList<QByteArray>{"REFRE", "SHLIST", "\nCLIENT"} << Lines{"REFRESHLIST"} << 6;
        QTest::newRow("CR LF from a terminal") << QList<QByteArray>{"GETALL\r\n"} << Lines{"GETALL"} << 0;
        QTest::newRow("empty line") << QList<QByteArray>{"\n"} << Lines{""} << 0;
        // "\nDUN\r" leaves four bytes: DUN and a trailing CR that waits because an LF may still
        // follow.
        QTest::newRow("CR LF split across reads") << QList<QByteArray>{"GETALL\r", "\nDUN\r"} << Lines{"GETALL"} << 4;
        // A CR followed by anything other than LF is kept as data, even across reads.
        QTest::newRow("lone CR stays") << QList<QByteArray>{"A\r", "B\n"} << Lines{"A\rB"} << 0;
    }
    void framing()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(Lines, lines);
        QFETCH(int, pending);
        pw::link::LineFramer framer;
        Lines got;
        for (const QByteArray &chunk : chunks)
            got += framer.feed(chunk);
        QCOMPARE(got, lines);
        QCOMPARE(framer.pendingBytes(), qsizetype(pending));
    }

    void longLinesAreCutAtTheLimit()
    {
        pw::link::LineFramer framer;
        // Twice the limit plus 10 bytes, with no line end at all.
        const QByteArray big(pw::link::kMaxLine * 2 + 10, 'x');
        // Two full lines are out; the third holds 10 bytes and waits for its end.
        Lines got = framer.feed(big);
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0].size(), pw::link::kMaxLine);
        QCOMPARE(framer.pendingBytes(), qsizetype(10));
        // The LF ends the 10-byte remainder and the next line follows in the same read.
        got = framer.feed("\nNEXT\n");
        QCOMPARE(got, (Lines{QByteArray(10, 'x'), "NEXT"}));

        // Exactly the limit followed by its line end: one line, no empty extra.
        pw::link::LineFramer exact;
        // A line of exactly the limit followed by its line end must not add an empty line after
        // the cut.
        QCOMPARE(exact.feed(QByteArray(QByteArray(pw::link::kMaxLine, 'y') + '\n')).size(), 1);
        QCOMPARE(exact.feed(QByteArray(QByteArray(pw::link::kMaxLine, 'y') + "\r\n")).size(), 1);
        // The same, its CR and LF arriving in reads of their own.
        QCOMPARE(exact.feed(QByteArray(pw::link::kMaxLine, 'y')).size(), 0);
        QCOMPARE(exact.feed("\r").size(), 0);
        QCOMPARE(exact.feed("\n"), Lines{QByteArray(pw::link::kMaxLine, 'y')});
    }

    void overlongLinesCanBeDropped()
    {
        // With Discard, an overlong line is dropped entirely up to its LF, however many reads it
        // spans.
        pw::link::LineFramer framer(pw::link::LineFramer::Overlong::Discard);
        Lines got = framer.feed(QByteArray(pw::link::kMaxLine + 5, 'x'));
        got += framer.feed(QByteArray(3 * pw::link::kMaxLine, 'y'));
        got += framer.feed("still the same line\nGETALL\n");
        QCOMPARE(got, Lines{"GETALL"});
        // A line of exactly the limit is kept.
        QCOMPARE(framer.feed(QByteArray(QByteArray(pw::link::kMaxLine, 'z') + '\n')),
                 Lines{QByteArray(pw::link::kMaxLine, 'z')});
    }

    void frameLine()
    {
        QCOMPARE(pw::link::frameLine(u"RETR News"_s), QByteArray("RETR News\n"));
        // An embedded newline becomes a space, so one message always stays one line.
        QCOMPARE(pw::link::frameLine(u"two\nlines"_s), QByteArray("two lines\n"));
        // Cut on a character boundary: 16383 ASCII bytes then a two-byte character.
        const QByteArray framed = pw::link::frameLine(QString(pw::link::kMaxLine - 1, u'a') + u"é"_s);
        QCOMPARE(framed.size(), pw::link::kMaxLine);
        QVERIFY(framed.endsWith("a\n"));
    }

    void messageTexts()
    {
        // The four numbers appear in the order Completed, New/Modified, Unchanged, Errors.
        QCOMPARE(pw::link::transferInfoLine(3, 1, 2, 0),
                 u"TRANSFERINFO Last Retrieval: [Completed:3] [New/Modified:1] [Unchanged:2] [Errors:0]"_s);
        QCOMPARE(pw::link::stateLine(pw::link::kTransferActive, true), u"TRANSFERACTIVE TRUE"_s);
        QCOMPARE(pw::link::stateLine(pw::link::kDunConnecting, false), u"DUNCONNECTING FALSE"_s);
        QCOMPARE(pw::link::retrieveLine(u"News"_s), u"RETR News"_s);
        QCOMPARE(pw::link::pageStatusLine(u"My News"_s), u"PAGESTATUS My News"_s);
        QCOMPARE(pw::link::progressLine({3, 12, u"My News"_s}), u"PROGRESS 3 12 My News"_s);
    }

    void progressLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("queued");
        QTest::addColumn<QString>("listName");
        QTest::newRow("plain") << u"PROGRESS 3 12 News"_s << true << 3 << 12 << u"News"_s;
        // The list name is everything after the second number, blanks kept.
        QTest::newRow("name with blanks") << u"PROGRESS 0 1 My  News "_s << true << 0 << 1 << u"My  News "_s;
        QTest::newRow("all done") << u"PROGRESS 5 5 A"_s << true << 5 << 5 << u"A"_s;
        // Rejected rows expect the zero fields, but those are never fetched because the test reads
        // them only for valid rows.
        QTest::newRow("done above queued") << u"PROGRESS 6 5 A"_s << false << 0 << 0 << QString();
        QTest::newRow("negative") << u"PROGRESS -1 5 A"_s << false << 0 << 0 << QString();
        QTest::newRow("no name") << u"PROGRESS 1 5"_s << false << 0 << 0 << QString();
        QTest::newRow("not a number") << u"PROGRESS x 5 A"_s << false << 0 << 0 << QString();
        // The number does not fit in an int, so the line is rejected.
        QTest::newRow("huge") << u"PROGRESS 1 99999999999 A"_s << false << 0 << 0 << QString();
        // The keyword must be PROGRESS exactly, not the start of a longer word.
        QTest::newRow("another line") << u"PROGRESSIVE 1 5 A"_s << false << 0 << 0 << QString();
    }
    void progressLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        pw::link::Progress progress;
        QCOMPARE(pw::link::parseProgressLine(line, progress), valid);
        if (valid) {
            QFETCH(int, done);
            QFETCH(int, queued);
            QFETCH(QString, listName);
            QCOMPARE(progress, (pw::link::Progress{done, queued, listName}));
            // A valid line rebuilds to the identical text.
            QCOMPARE(pw::link::progressLine(progress), line);
        }
    }

    void updateBlocks()
    {
        // The padded " Not Available " goes out as "*", and true goes out as TRUE.
        const QStringList inbox =
            pw::link::inboxUpdateBlock({u"News"_s, u"Daily"_s, u"http://a/"_s, u"3/7/1999 9:05:12 PM"_s,
                                        u" Not Available "_s, u"1234"_s, u"/d/News/a_x"_s, true});
        QCOMPARE(inbox,
                 (QStringList{u"BEGININBOXUPDATE"_s, u"News"_s, u"Daily"_s, u"http://a/"_s, u"3/7/1999 9:05:12 PM"_s,
                              u"*"_s, u"1234"_s, u"/d/News/a_x"_s, u"TRUE"_s, u"ENDINBOXUPDATE"_s}));
        // An empty field is sent as "*" so the block keeps its number of lines.
        QCOMPARE(pw::link::editUpdateBlock({u"News"_s, u"http://a/"_s, QString(), u"12"_s}),
                 (QStringList{u"BEGINEDITUPDATE"_s, u"News"_s, u"http://a/"_s, u"*"_s, u"12"_s, u"ENDEDITUPDATE"_s}));
        QCOMPARE(pw::link::reportUpdateBlock({u"3/7/1999 9:05:12 PM"_s, u"News"_s, u"/r/x"_s}),
                 (QStringList{u"BEGINREPORTUPDATE"_s, u"3/7/1999 9:05:12 PM"_s, u"News"_s, u"/r/x"_s,
                              u"ENDREPORTUPDATE"_s}));
    }

    void inboxLastModified_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("carried");
        // The value is trimmed; empty, one-character and Not Available values become "*", while
        // two characters pass through unchanged.
        QTest::newRow("date") << u" Tue, 01 Jan 2026 10:00:00 GMT "_s << u"Tue, 01 Jan 2026 10:00:00 GMT"_s;
        QTest::newRow("empty") << QString() << u"*"_s;
        QTest::newRow("one character") << u"x"_s << u"*"_s;
        QTest::newRow("two characters") << u"xy"_s << u"xy"_s;
        QTest::newRow("Not Available") << u"Not Available"_s << u"*"_s;
    }
    void inboxLastModified()
    {
        QFETCH(QString, received);
        QFETCH(QString, carried);
        QCOMPARE(pw::link::inboxLastModified(received), carried);
    }
};

// A core application without a GUI is enough for these checks.
QTEST_GUILESS_MAIN(TestLinkFraming)
#include "tst_linkframing.moc"
