/*
 * Tests the per-list page status file. writePageStatus and readPageStatus round-trip PageStatus
 * records keyed by URL, and parsePageStatus skips damaged lines while keeping the good ones. Lines
 * written without the new-page field still read, a missing file reads as empty, and pageStatusFile
 * builds the file's path.
 */
#include "store/pagestatus.h"

#include "support/testhome.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using pw::PageStatus;

namespace {

QDateTime at(int hour)
{
    // UTC so that the round trip compares times with no time-zone shift.
    return QDateTime(QDate(2026, 12, 1), QTime(hour, 5, 9), Qt::UTC);
}

} // namespace

class TestPageStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip()
    {
        // The second record puts a tab and a newline in its result; the third has invalid times
        // and an empty result, which exercises empty fields.
        const QList<PageStatus> statuses = {
            {u"http://a.example/"_s, at(9), u"Changed"_s, 0, at(9), u"/d/News/a.htm"_s},
            {u"http://b.example/x?y=1"_s, at(10), u"404 Not Found\tat\nb"_s, 4, at(2)},
            {u"http://c.example/"_s, QDateTime(), QString(), 0, QDateTime()},
        };
        const pwtest::TestHome home;
        const QString file = home.path(u"News.status"_s);
        QVERIFY(pw::writePageStatus(file, statuses));
        const QHash<QString, PageStatus> read = pw::readPageStatus(file);
        QCOMPARE(read.size(), 3);
        QCOMPARE(read.value(u"http://a.example/"_s), statuses[0]);
        // Separators inside a value cannot split the line.
        QCOMPARE(read.value(u"http://b.example/x?y=1"_s).result, u"404 Not Found at b"_s);
        QCOMPARE(read.value(u"http://b.example/x?y=1"_s).failuresInRow, 4);
        // With four failures in a row the record counts as failing at a limit of 3.
        QVERIFY(read.value(u"http://b.example/x?y=1"_s).failing(3));
        QVERIFY(!read.value(u"http://c.example/"_s).lastChecked.isValid());
    }

    void damagedLinesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("urls");
        // Five tab-separated fields with no header; the "missing header" row shows the header is
        // optional.
        const QByteArray good = "http://a/\t2026-12-01T09:05:09Z\tNew\t0\t2026-12-01T09:05:09Z\n";
        QTest::newRow("missing header") << good << QStringList{u"http://a/"_s};
        QTest::newRow("CR LF") << QByteArray(good).replace('\n', "\r\n") << QStringList{u"http://a/"_s};
        // A last line cut off in the middle of a field is dropped.
        QTest::newRow("cut short") << "Pagewarden page status 1\n" + good + "http://b/\t2026-12-01T09:0"
                                   << QStringList{u"http://a/"_s};
        QTest::newRow("bad time") << "http://b/\tyesterday\tNew\t0\t\n" + good << QStringList{u"http://a/"_s};
        QTest::newRow("bad count") << "http://b/\t\tNew\t-2\t\n" + good << QStringList{u"http://a/"_s};
        // A line with seven fields is refused.
        QTest::newRow("extra field") << "http://b/\t\tNew\t0\t\t/p.htm\tx\n" + good << QStringList{u"http://a/"_s};
        QTest::newRow("binary") << QByteArrayLiteral("\0\xff\x01\t\t\t\t") + "\n" + good << QStringList{u"http://a/"_s};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void damagedLinesAreSkipped()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, urls);
        // Sorted because the order of hash keys is unspecified.
        QStringList read = pw::parsePageStatus(content).keys();
        read.sort();
        QCOMPARE(read, urls);
    }

    // Files written before the stored page of the new record was kept still read whole.
    void linesWithoutNewPageFile()
    {
        const QHash<QString, PageStatus> read =
            pw::parsePageStatus("Pagewarden page status 1\nhttp://a/\t2026-12-01T09:05:09Z\tNew\t0\t\n");
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.value(u"http://a/"_s).result, u"New"_s);
        QVERIFY(read.value(u"http://a/"_s).newPageFile.isEmpty());
    }

    void missingFileIsNeverChecked()
    {
        const pwtest::TestHome home;
        QVERIFY(pw::readPageStatus(home.path(u"none.status"_s)).isEmpty());
        // The path joins the data folder, the list's folder and the list name plus ".status".
        QCOMPARE(pw::pageStatusFile(u"/d/"_s, u"News"_s), u"/d/News/News.status"_s);
    }
};

QTEST_GUILESS_MAIN(TestPageStatus)
#include "tst_pagestatus.moc"
