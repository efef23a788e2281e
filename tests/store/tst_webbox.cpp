/*
 * Tests for the WebBox store, covering parsing, appending, rewriting and concurrent appends. Raw
 * bytes are parsed as both the server side and the client side, records are appended to a file
 * that the first append creates with a header, and whole files are rewritten from an entry list
 * plus the snapshot taken at load. Each file test works inside its own TestHome. The helpers build
 * one raw record and its matching expected entry, and reduce entry lists to URL lists so rows can
 * compare them.
 */
#include "support/testhome.h"

#include "store/webbox.h"

#include <QtTest>
#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Builds one CRLF record of eight lines, from the "[URL]" marker to the read line. The read line
// and the file location can be swapped so rows can damage them, for example with "*".
QByteArray record(const QByteArray &url, const QByteArray &read = "Read=False", const QByteArray &file = "/w/p1")
{
    return "[URL]\r\nDescription=D\r\nURL=" + url + "\r\nLast Modified=*\r\nSize=12\r\nFile Location=" + file
           + "\r\nDate/Time=3/7/1999 9:05:12 PM\r\n" + read + "\r\n";
}

pw::WebBoxEntry entry(int n)
{
    return {u"Page %1"_s.arg(n),
            u"http://host/%1"_s.arg(n),
            u"Tue, 01 Jan 2026 10:00:00 GMT"_s,
            QString::number(100 + n),
            u"/data/News/page%1"_s.arg(n),
            u"3/7/2026 9:05:12 PM"_s,
            false};
}

QStringList urls(const QList<pw::WebBoxEntry> &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out.append(e.url);
    return out;
}

} // namespace

class TestWebBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows pin what counts as read. The text after "=" (or the whole line when there is none) must
    // be "true" in any case and without trimming, so "Yes" and "True " both read as unread.
    void readSpellings_data()
    {
        QTest::addColumn<QByteArray>("readLine");
        QTest::addColumn<bool>("read");
        QTest::newRow("True") << QByteArray("Read=True") << true;
        QTest::newRow("TRUE") << QByteArray("Read=TRUE") << true;
        QTest::newRow("true") << QByteArray("Read=true") << true;
        QTest::newRow("False") << QByteArray("Read=False") << false;
        QTest::newRow("Yes") << QByteArray("Read=Yes") << false;
        QTest::newRow("no equals sign") << QByteArray("true") << true;
        QTest::newRow("trailing blank") << QByteArray("Read=True ") << false;
    }
    void readSpellings()
    {
        QFETCH(QByteArray, readLine);
        QFETCH(bool, read);
        // Whatever the read line says, the record still yields exactly one entry.
        const pw::WebBoxRead r = pw::parseWebBox(record("http://a/", readLine), pw::ReaderSide::Client);
        QCOMPARE(r.entries.size(), 1);
        QCOMPARE(r.entries[0].read, read);
    }

    // Rows give the bytes, the URLs each side must keep, the client's dead-record count and
    // whether the server reports truncation. A file with no header still parses, and a repeated
    // URL is kept twice.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("serverUrls");
        QTest::addColumn<QStringList>("clientUrls");
        QTest::addColumn<int>("dead");
        QTest::addColumn<bool>("serverStopped");

        const QStringList ab{u"http://a/"_s, u"http://b/"_s};
        QTest::newRow("no header") << record("http://a/") + record("http://b/") << ab << ab << 0 << false;
        QTest::newRow("same URL twice") << record("http://a/") + record("http://a/")
                                        << QStringList{u"http://a/"_s, u"http://a/"_s}
                                        << QStringList{u"http://a/"_s, u"http://a/"_s} << 0 << false;
        // A record whose URL is "*" is dropped from both sides and counted as one dead record,
        // while its neighbours survive.
        QTest::newRow("dead URL") << record("http://a/") + record("*") + record("http://b/") << ab << ab << 1 << false;
        QTest::newRow("dead file") << record("http://a/", "Read=False", "*") + record("http://b/")
                                   << QStringList{u"http://b/"_s} << QStringList{u"http://b/"_s} << 1 << false;

        // A record cut short by the end of the file: the server stops there, the client
        // passes over it.
        const QByteArray cut = "[URL]\r\nDescription=D\r\nURL=http://x/\r\n";
        QTest::newRow("cut short at the end")
            << record("http://a/") + cut << QStringList{u"http://a/"_s} << QStringList{u"http://a/"_s} << 0 << true;
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, serverUrls);
        QFETCH(QStringList, clientUrls);
        QFETCH(int, dead);
        QFETCH(bool, serverStopped);
        // The same bytes are parsed both ways. Only the server is expected to report a cut-short
        // end, and the client never is.
        const pw::WebBoxRead server = pw::parseWebBox(file, pw::ReaderSide::Server);
        const pw::WebBoxRead client = pw::parseWebBox(file, pw::ReaderSide::Client);
        QCOMPARE(urls(server.entries), serverUrls);
        QCOMPARE(urls(client.entries), clientUrls);
        QCOMPARE(client.deadRecords, dead);
        QCOMPARE(server.truncated, serverStopped);
        QVERIFY(!client.truncated);
    }

    // The first append writes the header, ending "WebBox: News" and a blank line, and then the
    // record. The second append adds its record directly, so a second "[URL]" follows the first
    // record's read line.
    void appendCreatesHeaderThenAppends()
    {
        pwtest::TestHome home;
        const QString path = home.path(u"News.wbx"_s);
        pw::WebBoxEntry first = entry(1);
        first.read = true; // the server's appends always say unread
        QVERIFY(pw::appendWebBox(path, u"News"_s, first));
        QVERIFY(pw::appendWebBox(path, u"News"_s, entry(2)));
        const QByteArray bytes = pwtest::readAll(path);
        QVERIFY(bytes.startsWith("Pagewarden WebBox file"));
        QVERIFY(
            bytes.contains("\r\nNorvane Software's Pagewarden\r\nWebBox: News\r\n\r\n[URL]\r\nDescription=Page 1\r\n"
                           "URL=http://host/1\r\nLast Modified=Tue, 01 Jan 2026 10:00:00 GMT\r\nSize=101\r\n"
                           "File Location=/data/News/page1\r\nDate/Time=3/7/2026 9:05:12 PM\r\nRead=False\r\n"
                           "[URL]\r\n"));
        // Both entries read back equal to their unread helper values, which shows the read mark
        // set on the first entry was not written.
        const pw::WebBoxRead read = pw::readWebBox(path, pw::ReaderSide::Server);
        QCOMPARE(read.entries, (QList<pw::WebBoxEntry>{entry(1), entry(2)}));
    }

    // The file ends in text with no line end. The append must still start its record on a line of
    // its own, or the new marker would be lost in the stray text.
    void appendAfterALineWithoutEnd()
    {
        pwtest::TestHome home;
        const QString path = home.writeFile(u"News.wbx"_s, "header\r\n" + record("http://a/") + "stray text");
        QVERIFY(pw::appendWebBox(path, u"News"_s, entry(1)));
        QCOMPARE(urls(pw::readWebBox(path, pw::ReaderSide::Server).entries),
                 (QStringList{u"http://a/"_s, u"http://host/1"_s}));
    }

    // A record cut short at the end of the file (a crash, a full disk) must not swallow the
    // next record's lines: the append drops it and the new record stands on its own.
    void appendAfterACutShortRecord_data()
    {
        QTest::addColumn<QByteArray>("damagedEnd");
        QTest::addColumn<bool>("withRecordBefore");
        QTest::newRow("after the marker") << QByteArray("[URL]\r\n") << true;
        QTest::newRow("after three lines") << QByteArray("[URL]\r\nDescription=D\r\nURL=http://x/\r\n") << true;
        QTest::newRow("inside the sixth line")
            << QByteArray("[URL]\r\nDescription=D\r\nURL=http://x/\r\nLast Modified=*\r\nSize=1\r\nFile "
                          "Location=/w/x\r\nDate/Time=3/7/19")
            << true;
        QTest::newRow("two cut records") << QByteArray("[URL]\r\nDescription=1\r\n[URL]\r\nDescription=2\r\n") << true;
        QTest::newRow("inside the marker") << QByteArray("[UR") << true;
        QTest::newRow("a file of one cut record") << QByteArray("[URL]\r\nDescription=D\r\n") << false;
    }
    // Each row leaves a file ending mid-record, from inside the marker to inside the seventh line.
    // After one append, both sides must see only the good records, with no truncation and no dead
    // records.
    void appendAfterACutShortRecord()
    {
        QFETCH(QByteArray, damagedEnd);
        QFETCH(bool, withRecordBefore);
        pwtest::TestHome home;
        // Without a record before it, the damaged end is the whole file, so the append must
        // produce a working file from it alone.
        const QByteArray before = withRecordBefore ? "header\r\n" + record("http://a/") : QByteArray();
        const QString path = home.writeFile(u"News.wbx"_s, before + damagedEnd);
        QVERIFY(pw::appendWebBox(path, u"News"_s, entry(1)));
        const QStringList expected =
            withRecordBefore ? QStringList{u"http://a/"_s, u"http://host/1"_s} : QStringList{u"http://host/1"_s};
        for (const pw::ReaderSide side : {pw::ReaderSide::Server, pw::ReaderSide::Client}) {
            const pw::WebBoxRead read = pw::readWebBox(path, side);
            QCOMPARE(urls(read.entries), expected);
            QCOMPARE(read.entries.last(), entry(1));
            QVERIFY(!read.truncated);
            QCOMPARE(read.deadRecords, 0);
        }
        // The file's last bytes must be exactly the formatted new record, not the record merged
        // with leftovers of the cut one.
        QVERIFY(pwtest::readAll(path).endsWith(pw::formatWebBoxRecord(entry(1))));
    }

    // The order 3, 1, 2 must survive unsorted. Only the middle entry is marked read, and unlike an
    // append, a rewrite writes "Read=True".
    void rewriteKeepsOrderAndReadMarks()
    {
        pwtest::TestHome home;
        const QString path = home.path(u"News.wbx"_s);
        QList<pw::WebBoxEntry> entries{entry(3), entry(1), entry(2)};
        entries[1].read = true;
        QVERIFY(pw::rewriteWebBox(path, u"News"_s, entries));
        QVERIFY(pwtest::readAll(path).contains("Read=True\r\n"));
        QCOMPARE(pw::readWebBox(path, pw::ReaderSide::Client).entries, entries);
    }

    // The client rewrites from what it loaded; an entry the server appended in between
    // must survive.
    void rewriteKeepsRecordsAppendedMeanwhile()
    {
        pwtest::TestHome home;
        const QString path = home.path(u"News.wbx"_s);
        QVERIFY(pw::appendWebBox(path, u"News"_s, entry(1)));
        QVERIFY(pw::appendWebBox(path, u"News"_s, entry(2)));
        // The snapshot records what the file held at load time. Entry 3 appears after it, so the
        // rewrite must keep it while dropping entry 1, which the user removed from the loaded
        // list.
        pw::WebBoxRead loaded = pw::readWebBox(path, pw::ReaderSide::Client);
        QVERIFY(pw::appendWebBox(path, u"News"_s, entry(3))); // the server, meanwhile
        loaded.entries.removeFirst();                         // the user deletes one
        QVERIFY(pw::rewriteWebBox(path, u"News"_s, loaded.entries, loaded.snapshot));
        QCOMPARE(urls(pw::readWebBox(path, pw::ReaderSide::Client).entries),
                 (QStringList{u"http://host/2"_s, u"http://host/3"_s}));
    }

    void rewriteOfAMissingFileKeepsLaterAppends()
    {
        pwtest::TestHome home;
        const QString path = home.path(u"News.wbx"_s);
        // Loading a missing file gives an empty list and a snapshot of nothing, so everything
        // appended later counts as new to the rewrite.
        const pw::WebBoxRead loaded = pw::readWebBox(path, pw::ReaderSide::Client);
        QCOMPARE(loaded.status, pw::WebBoxRead::Missing);
        QVERIFY(pw::appendWebBox(path, u"News"_s, entry(1)));
        QVERIFY(pw::rewriteWebBox(path, u"News"_s, loaded.entries, loaded.snapshot));
        QCOMPARE(urls(pw::readWebBox(path, pw::ReaderSide::Client).entries), QStringList{u"http://host/1"_s});
    }

    // Many writers appending at once, from threads of this process: no record is lost or
    // interleaved.
    void concurrentAppendsLoseNothing()
    {
        pwtest::TestHome home;
        const QString path = home.path(u"News.wbx"_s);
        // 8 writers append 25 records each, 200 in all. The number w * 1000 + i keeps every URL
        // distinct; writer 3's eighth record, for example, is 3007.
        constexpr int kWriters = 8;
        constexpr int kEach = 25;
        std::atomic<int> appended{0};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            // Each thread gets its own copy of the path, while the atomic counter is shared by
            // reference.
            writers.emplace_back([&appended, path, w] {
                for (int i = 0; i < kEach; ++i)
                    appended += pw::appendWebBox(path, u"News"_s, entry(w * 1000 + i)) ? 1 : 0;
            });
        }
        for (auto &t : writers)
            t.join();
        QCOMPARE(appended.load(), kWriters * kEach);
        const pw::WebBoxRead read = pw::readWebBox(path, pw::ReaderSide::Server);
        QCOMPARE(read.entries.size(), kWriters * kEach);
        QCOMPARE(read.deadRecords, 0);
        QSet<QString> seen;
        for (const auto &e : read.entries) {
            // The URL's last segment, such as "3007", gives back n, so each entry is compared
            // field by field with entry(n). A record interleaved with another would fail this
            // check.
            const int n = e.url.section(u'/', -1).toInt();
            QCOMPARE(e, entry(n));
            seen.insert(e.url);
        }
        // 200 distinct URLs shows that no record was written twice and, together with the count,
        // that none was lost.
        QCOMPARE(seen.size(), kWriters * kEach);
    }
};

QTEST_GUILESS_MAIN(TestWebBox)
#include "tst_webbox.moc"
