/*
 * Tests reading and writing URL list files and the helpers that name pages after URLs.
 * parseUrlList reads "[ENTRY]" records from raw bytes for either a Server or a Client reader,
 * reporting a status and, for the client, a damage text. readUrlList and writeUrlList work on
 * files inside a TestHome data directory. Values in a record are read by their position, not by
 * their keys; further "Key=Value" lines after a record's values become its extension lines. urlKey
 * and pageName turn a URL into file-name text.
 */
#include "support/testhome.h"

#include "store/paths.h"
#include "store/urllist.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// One record as the editor writes it, with the given description and URL.
QByteArray record(const QByteArray &description, const QByteArray &url, const QByteArray &eol = "\r\n")
{
    // The "[ENTRY]" marker followed by the eighteen value lines in their fixed order, nineteen
    // lines in all.
    const QList<QByteArray> lines{"[ENTRY]",
                                  "Description=" + description,
                                  "URL=" + url,
                                  "Last Modified=*",
                                  "Size=*",
                                  "Username=",
                                  "Password=",
                                  "KeepOne=TRUE",
                                  "SizePriority=FALSE",
                                  "Highlighting=TRUE",
                                  "Delay=180",
                                  "TimeOut=120",
                                  "HighlightColor=clYellow",
                                  "KeywordColor=clRed",
                                  "Keywording=FALSE",
                                  "KeywordsToHighlight=news \"big deal\"",
                                  "WordChecked=TRUE",
                                  "CaseSensitive=FALSE",
                                  "SizeThreshold=500"};
    // The line end is put after every line, including the last one.
    return lines.join(eol) + eol;
}

// Header lines as a written list carries them before its first record.
const QByteArray kHeader = "notice\r\nNorvane Software's Pagewarden\r\nURL List: News\r\n\r\n";

// Collects the URL value of each entry so a test can compare whole lists at once.
QStringList urls(const QList<pw::UrlEntry> &entries)
{
    QStringList out;
    for (const pw::UrlEntry &e : entries)
        out.append(e[pw::UrlEntry::Url]);
    return out;
}

} // namespace

class TestUrlList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Parses each file for both reader sides; a Server read stops at a dead record and reports it
    // in its status, while a Client read always reports Ok and describes any damage as text.
    void readsRecords_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("serverUrls");
        QTest::addColumn<QStringList>("clientUrls");
        QTest::addColumn<int>("serverStatus");
        // An empty damage text means the file was read whole.
        QTest::addColumn<QString>("damage"); // why the file cannot be read whole, if so

        const QStringList ab{u"http://a/"_s, u"http://b/"_s};
        QTest::newRow("normal") << kHeader + record("A", "http://a/") + record("B", "http://b/") << ab << ab
                                << int(pw::UrlListRead::Ok) << QString();
        QTest::newRow("no header") << record("A", "http://a/") + record("B", "http://b/") << ab << ab
                                   << int(pw::UrlListRead::Ok) << QString();
        QTest::newRow("other header") << "junk\r\nmore junk\r\n" + record("A", "http://a/") + record("B", "http://b/")
                                      << ab << ab << int(pw::UrlListRead::Ok) << QString();
        QTest::newRow("LF and CR line ends") << record("A", "http://a/", "\n") + record("B", "http://b/", "\r") << ab
                                             << ab << int(pw::UrlListRead::Ok) << QString();

        // Keys are not checked: with "URL=" and "Size=" misspelled, the values are still read by
        // their position.
        QByteArray misspelled = record("A", "http://a/");
        misspelled.replace("URL=", "ULR=").replace("Size=", "Sise=");
        QTest::newRow("misspelled keys") << misspelled << QStringList{u"http://a/"_s} << QStringList{u"http://a/"_s}
                                         << int(pw::UrlListRead::Ok) << QString();

        // Removing the final line leaves the second record one line short, so both reader sides
        // drop it.
        QByteArray cutShort = record("B", "http://b/");
        cutShort.chop(QByteArray("SizeThreshold=500\r\n").size());
        QTest::newRow("seventeen lines at the end")
            << record("A", "http://a/") + cutShort << QStringList{u"http://a/"_s} << QStringList{u"http://a/"_s}
            << int(pw::UrlListRead::Ok) << u"it ends in the middle of an entry"_s;

        // A record whose URL is "*" is dead: the server stops there and keeps only A, while the
        // client skips it and keeps A and B.
        const QByteArray dead = record("A", "http://a/") + record("Dead", "*") + record("B", "http://b/");
        QTest::newRow("dead record") << dead << QStringList{u"http://a/"_s} << ab << int(pw::UrlListRead::DeadRecord)
                                     << QString();

        // Removing the final CR LF keeps the record readable, but the client still reports damage.
        QTest::newRow("last line without its end")
            << record("A", "http://a/").chopped(2) << QStringList{u"http://a/"_s} << QStringList{u"http://a/"_s}
            << int(pw::UrlListRead::Ok) << u"it ends in the middle of an entry"_s;
        // "[ENTRX]" is no marker, so its lines belong to no entry; both records are still read.
        QTest::newRow("lines of no entry between entries")
            << kHeader + record("A", "http://a/") + "[ENTRX]\r\nDescription=lost\r\n" + record("B", "http://b/") << ab
            << ab << int(pw::UrlListRead::Ok) << u"it holds lines that belong to no entry"_s;
        QTest::newRow("empty lines between entries")
            << kHeader + record("A", "http://a/") + "\r\n\r\n" + record("B", "http://b/") << ab << ab
            << int(pw::UrlListRead::Ok) << QString();
        QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList() << int(pw::UrlListRead::Ok)
                                    << QString();
        // Binary bytes give no entries and their own damage text; the server status stays Ok.
        QTest::newRow("binary junk") << QByteArrayLiteral("\0\xff\xfe[ENTRY\r\n\x01\x02") << QStringList()
                                     << QStringList() << int(pw::UrlListRead::Ok) << u"it holds binary data"_s;
    }
    void readsRecords()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, serverUrls);
        QFETCH(QStringList, clientUrls);
        QFETCH(int, serverStatus);
        QFETCH(QString, damage);
        // The same bytes are parsed once for each reader side.
        const pw::UrlListRead server = pw::parseUrlList(file, pw::ReaderSide::Server);
        const pw::UrlListRead client = pw::parseUrlList(file, pw::ReaderSide::Client);
        QCOMPARE(int(server.status), serverStatus);
        QCOMPARE(urls(server.entries), serverUrls);
        QCOMPARE(urls(client.entries), clientUrls);
        QCOMPARE(int(client.status), int(pw::UrlListRead::Ok));
        QCOMPARE(client.damage, damage);
    }

    void overlappingRecord()
    {
        // Description written as a bare "[ENTRY]": the first record's values start with
        // it, and a second record starts at that line too.
        QByteArray file = record("A", "http://a/");
        file.replace("Description=A", "[ENTRY]").replace("Last Modified=*", "Last Modified=Tue");
        file += "extra\r\n";
        // The first record reads its eighteen values from the line after its marker, and a second
        // record starts at the bare "[ENTRY]" line, so the two records share lines.
        const pw::UrlListRead read = pw::parseUrlList(file, pw::ReaderSide::Client);
        QCOMPARE(read.entries.size(), 2);
        QCOMPARE(read.entries[0][pw::UrlEntry::Description], u"[ENTRY]"_s);
        QCOMPARE(read.entries[0][pw::UrlEntry::Url], u"http://a/"_s);
        // Read by position, the second record's description is the first record's URL line and its
        // URL is the "Last Modified" line; its last value is the appended "extra" line.
        QCOMPARE(read.entries[1][pw::UrlEntry::Description], u"http://a/"_s);
        QCOMPARE(read.entries[1][pw::UrlEntry::Url], u"Tue"_s);
        QCOMPARE(read.entries[1][pw::UrlEntry::SizeThreshold], u"extra"_s);
    }

    // A value is everything after the first "=", a flag is set only by exactly "TRUE", and
    // number() returns the given default when a value is not an integer.
    void valuesAndDefaults()
    {
        QByteArray file = record("Daily news", "http://a/");
        file.replace("KeepOne=TRUE", "KeepOne=True").replace("Delay=180", "Delay=soon");
        file.replace("Username=", "Username=joe=admin");
        const pw::UrlEntry e = pw::parseUrlList(file, pw::ReaderSide::Server).entries.value(0);
        QCOMPARE(e[pw::UrlEntry::Description], u"Daily news"_s);
        QCOMPARE(e[pw::UrlEntry::Username], u"joe=admin"_s); // everything after the first "="
        QCOMPARE(e[pw::UrlEntry::KeywordsToHighlight], u"news \"big deal\""_s);
        QVERIFY(!e.flag(pw::UrlEntry::KeepOne)); // only "TRUE" is true
        QVERIFY(e.flag(pw::UrlEntry::Highlighting));
        // "Delay" holds "soon", so the default 60 is returned; the "TimeOut" line still holds 120.
        QCOMPARE(e.number(pw::UrlEntry::TimeLimit, 60), 60);
        QCOMPARE(e.number(pw::UrlEntry::SlowTimeout, 30), 120);
    }

    // Writes two entries with every value set, checks the bytes of the file, then reads it back.
    void writeThenReadRoundTrips()
    {
        pwtest::TestHome home;
        const QString dataDir = pw::paths::dataDir();
        QVERIFY(QDir().mkpath(dataDir));
        pw::UrlEntry a;
        for (int i = 0; i < pw::UrlEntry::kValueCount; ++i)
            a.values[i] = u"value %1 ü"_s.arg(i);
        a[pw::UrlEntry::Url] = u"http://a/"_s;
        pw::UrlEntry b = a;
        b[pw::UrlEntry::Url] = u"http://b/"_s;
        b[pw::UrlEntry::Description] = u"two\r\nlines"_s; // must not break the record
        QVERIFY(pw::writeUrlList(dataDir, u"News"_s, {a, b}));

        const QString path = pw::paths::urlListFile(dataDir, u"News"_s);
        const QByteArray bytes = pwtest::readAll(path);
        // The file starts with a line of its own before the header lines that kHeader also has.
        QVERIFY(bytes.startsWith(QByteArray("Pagewarden URL List file")));
        QVERIFY(bytes.contains("\r\nNorvane Software's Pagewarden\r\nURL List: News\r\n\r\n[ENTRY]\r\nDescription="));
        // Non-ASCII text is written as UTF-8; value 17 is the SizeThreshold line.
        QVERIFY(bytes.contains("\r\nSizeThreshold=value 17 \xc3\xbc\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));

        const pw::UrlListRead read = pw::readUrlList(path, pw::ReaderSide::Server);
        QCOMPARE(read.status, pw::UrlListRead::Ok);
        QCOMPARE(read.entries.size(), 2);
        QCOMPARE(read.entries[0], a);
        // CR LF inside a value is written as two blanks, so the record keeps its number of lines.
        QCOMPARE(read.entries[1][pw::UrlEntry::Description], u"two  lines"_s);
    }

    // "Key=Value" lines after a record's eighteen values are kept in order as that record's
    // extension lines, repeated keys included; later records get none in these rows.
    void extensionLinesAreReadInOrder_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("firstLines"); // of the first record
        QTest::addColumn<QStringList>("clientUrls");
        QTest::addColumn<QString>("damage");

        // Values may hold further "=" and may repeat a key, as "IgnoreText" does here.
        const QByteArray ext = "ChangeDetection=Text\r\nIgnoreText=\\d+:\\d+\r\nX-Future=a=b\r\nIgnoreText=Updated\r\n";
        const QStringList extLines{u"ChangeDetection=Text"_s, u"IgnoreText=\\d+:\\d+"_s, u"X-Future=a=b"_s,
                                   u"IgnoreText=Updated"_s};
        const QStringList ab{u"http://a/"_s, u"http://b/"_s};
        QTest::newRow("between records") << kHeader + record("A", "http://a/") + ext + record("B", "http://b/")
                                         << extLines << ab << QString();
        QTest::newRow("after the last record")
            << kHeader + record("A", "http://a/") + ext << extLines << QStringList{u"http://a/"_s} << QString();
        QTest::newRow("none") << kHeader + record("A", "http://a/") + record("B", "http://b/") << QStringList() << ab
                              << QString();
        // A line that is no "Key=Value" ends them; what follows belongs to no entry.
        QTest::newRow("ended by a plain line")
            << kHeader + record("A", "http://a/") + "ETag=\"x\"\r\nplain\r\nLost=1\r\n" + record("B", "http://b/")
            << QStringList{u"ETag=\"x\""_s} << ab << u"it holds lines that belong to no entry"_s;
        // A line that starts with "=" has an empty key and is not taken as an extension line.
        QTest::newRow("a line with no key is no extension")
            << kHeader + record("A", "http://a/") + "=value\r\n" + record("B", "http://b/") << QStringList() << ab
            << u"it holds lines that belong to no entry"_s;
        // The dead record's own extension lines do not come to the next entry.
        QTest::newRow("dead record with extension lines")
            << kHeader + record("Dead", "*") + "ETag=1\r\n" + record("B", "http://b/") << QStringList()
            << QStringList{u"http://b/"_s} << QString();
    }
    // Client reads only; the damage text shows whether any lines were left without an entry.
    void extensionLinesAreReadInOrder()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, firstLines);
        QFETCH(QStringList, clientUrls);
        QFETCH(QString, damage);
        const pw::UrlListRead read = pw::parseUrlList(file, pw::ReaderSide::Client);
        QCOMPARE(urls(read.entries), clientUrls);
        // value(0) gives an empty entry when the list is empty, so the check holds with no records
        // too.
        QCOMPARE(read.entries.value(0).extensionLines, firstLines);
        for (qsizetype i = 1; i < read.entries.size(); ++i)
            QCOMPARE(read.entries[i].extensionLines, QStringList());
        QCOMPARE(read.damage, damage);
        // A reader that knows nothing of extension lines sees the same values.
        for (const pw::UrlEntry &e : read.entries)
            QCOMPARE(e[pw::UrlEntry::SizeThreshold], u"500"_s);
    }

    // Works on one entry's extension lines without reading a file.
    void extensionValues()
    {
        pw::UrlEntry e;
        e.extensionLines = {u"IgnoreText=a"_s, u"Other=1"_s, u"IgnoreText=b"_s, u"IgnoreTextX=c"_s};
        // extension gives the first value whose key matches exactly; extensionValues gives every
        // one of them in order.
        QCOMPARE(e.extension(u"IgnoreText"), u"a"_s);
        QCOMPARE(e.extensionValues(u"IgnoreText"), (QStringList{u"a"_s, u"b"_s}));
        QCOMPARE(e.extension(u"Ignore"), QString()); // whole keys only
        QVERIFY(!e.textMode());

        // The new values take the place of the first old "IgnoreText" line, the other old one is
        // removed, and every other line keeps its place.
        e.setExtensionValues(u"IgnoreText"_s, {u"x"_s, u"y"_s, u"z"_s});
        QCOMPARE(e.extensionLines, (QStringList{u"IgnoreText=x"_s, u"IgnoreText=y"_s, u"IgnoreText=z"_s, u"Other=1"_s,
                                                u"IgnoreTextX=c"_s}));
        // A key that is not yet present is appended; "ChangeDetection=Text" turns on text mode.
        e.setExtension(u"ChangeDetection"_s, u"Text"_s);
        QVERIFY(e.textMode());
        e.setExtension(u"ETag"_s, u"\"v1\""_s);
        e[pw::UrlEntry::LastModified] = u"Tue"_s;
        // forgetRetrieval resets "Last Modified" to "*" and drops the ETag line.
        e.forgetRetrieval();
        QCOMPARE(e[pw::UrlEntry::LastModified], u"*"_s);
        QCOMPARE(e.extension(u"ETag"), QString());
        // Removes every line with this exact key and leaves "IgnoreTextX" in place.
        e.removeExtension(u"IgnoreText"_s);
        QCOMPARE(e.extensionLines, (QStringList{u"Other=1"_s, u"IgnoreTextX=c"_s, u"ChangeDetection=Text"_s}));
    }

    // Extension lines survive a parse followed by a write, and lines that would not read back as
    // extension lines are dropped on write.
    void extensionLinesRoundTrip()
    {
        pwtest::TestHome home;
        const QString dataDir = pw::paths::dataDir();
        QVERIFY(QDir().mkpath(dataDir));
        const QByteArray original = kHeader + record("A", "http://a/")
                                    + "Zeta=1\r\nIgnoreText=[0-9]{2}:[0-9]{2}\r\nChangeDetection=Classic\r\n"
                                    + record("B", "http://b/") + "ETag=W/\"abc\"\r\n";
        const QList<pw::UrlEntry> entries = pw::parseUrlList(original, pw::ReaderSide::Server).entries;
        QCOMPARE(entries.size(), 2);
        QVERIFY(pw::writeUrlList(dataDir, u"News"_s, entries));
        const QString path = pw::paths::urlListFile(dataDir, u"News"_s);
        const QByteArray written = pwtest::readAll(path);
        // The records are written back byte for byte after the header.
        QCOMPARE(written.mid(written.indexOf("[ENTRY]")), original.mid(original.indexOf("[ENTRY]")));
        QCOMPARE(pw::readUrlList(path, pw::ReaderSide::Server).entries, entries);

        // A line that would read back as something else is not written.
        pw::UrlEntry odd = entries[0];
        // A marker line or a line with no key would change how the file reads back, so only
        // "Kept=1" is written.
        odd.extensionLines = {u"[ENTRY]"_s, u"no key"_s, u"Kept=1"_s};
        QVERIFY(pw::writeUrlList(dataDir, u"News"_s, {odd}));
        const QList<pw::UrlEntry> back = pw::readUrlList(path, pw::ReaderSide::Client).entries;
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].extensionLines, QStringList{u"Kept=1"_s});
    }

    // A file that does not exist gives the Missing status.
    void missingFile()
    {
        pwtest::TestHome home;
        QCOMPARE(pw::readUrlList(home.path(u"none.lst"_s), pw::ReaderSide::Server).status, pw::UrlListRead::Missing);
    }

    // A 100 MiB file is refused by its size, with no entries and an error text that says so.
    void hugeJunkFileIsRefused()
    {
        pwtest::TestHome home;
        const QString path = home.path(u"big.lst"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(100 * 1024 * 1024)); // sparse: no disk use
        file.close();
        const pw::UrlListRead read = pw::readUrlList(path, pw::ReaderSide::Client);
        QCOMPARE(read.status, pw::UrlListRead::TooLarge);
        QVERIFY(read.error.contains(u"too large"_s));
        QVERIFY(read.entries.isEmpty());
    }

    // The first seven characters are dropped; then every character other than letters, digits,
    // apostrophe, comma, hyphen and underscore becomes "_", and non-ASCII letters are kept.
    void urlKey_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        QTest::newRow("blank") << u"http://server/a b.html"_s << u"server_a_b_html"_s;
        QTest::newRow("kept punctuation") << u"http://x/it's,a-b_c"_s << u"x_it's,a-b_c"_s;
        QTest::newRow("all replaced") << u"http:// !\"#$%&()*+./:;<=>?@[\\]^`{|}~"_s << QString(29, u'_');
        QTest::newRow("first seven dropped whatever they are") << u"https://host/"_s << u"_host_"_s;
        QTest::newRow("non-ASCII stays") << u"http://bücher.example/ö"_s << u"bücher_example_ö"_s;
        // A URL shorter than the seven dropped characters gives an empty key.
        QTest::newRow("short url") << u"http"_s << QString();
    }
    void urlKey()
    {
        QFETCH(QString, url);
        QFETCH(QString, key);
        QCOMPARE(pw::urlKey(url), key);
    }

    // The key is at most 200 UTF-8 bytes.
    void urlKeyIsCutTo200Bytes()
    {
        const QString tail = QString(250, u'x');
        QCOMPARE(pw::urlKey(u"http://"_s + tail), QString(200, u'x'));
        // Characters 8 to 207 only: the 208th does not count.
        QCOMPARE(pw::urlKey(u"http://"_s + QString(200, u'a') + u"b"_s), QString(200, u'a'));
        // A two-byte character that would straddle the limit is left out whole.
        const QString key = pw::urlKey(u"http://"_s + QString(199, u'a') + u"é"_s);
        QCOMPARE(key, QString(199, u'a'));
    }

    // A page name is the URL's key, an underscore, then month, day and year, hour on a 12-hour
    // clock, two-digit minutes and seconds, and AM or PM, joined by underscores.
    void pageName()
    {
        const QDateTime when(QDate(1999, 12, 31), QTime(23, 59, 59));
        QCOMPARE(pw::pageName(u"http://server/news.html"_s, when), u"server_news_html_12_31_1999_11_59_59_PM"_s);
        QCOMPARE(pw::pageName(u"http://a/"_s, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2))),
                 u"a__3_7_2026_9_05_02_AM"_s);
    }
};

QTEST_GUILESS_MAIN(TestUrlList)
#include "tst_urllist.moc"
