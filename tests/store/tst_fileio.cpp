/*
 * Tests the store's file helpers inside a scratch home that is rebuilt for every test function and
 * data row. The helpers covered are line and whole-text reads and writes with CR LF endings,
 * atomic and locked writes, start-up removal of crash leftovers, file locks with stale-lock
 * recovery, size-limited appends, new files that never replace old ones, snapshots, and log
 * rewrites that keep appends made meanwhile. Every test works only below m_home, which init
 * creates and cleanup destroys. The tests with several processes start the append helper program
 * that sits beside the test executable.
 */
#include "support/testhome.h"

#include "store/actionlog.h"
#include "store/fileio.h"
#include "store/leftovers.h"
#include "store/paths.h"
#include "store/textlines.h"
#include "store/webbox.h"

#include <QProcess>
#include <QSysInfo>
#include <QtTest>

#include <thread>
#include <utime.h>

using namespace Qt::StringLiterals;

class TestFileIo : public QObject
{
    Q_OBJECT

private:
    // Owned by the fixture and replaced in init, so no test or data row sees files left by
    // another.
    std::unique_ptr<pwtest::TestHome> m_home;

    // The append helper is looked for in the same folder as the test binary; only
    // appendsFromOtherProcessesSurviveRewrites checks that it exists before starting it.
    static QString helperPath() { return QCoreApplication::applicationDirPath() + u"/pw_append_helper"_s; }

private Q_SLOTS:
    void init() { m_home = std::make_unique<pwtest::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void writeLinesThenReadLines()
    {
        const QString path = m_home->path(u"page"_s);
        // An empty line and bytes that are not valid UTF-8 show that lines are stored as raw
        // bytes, with no text decoding on either side.
        const QList<QByteArray> lines{"<html>", "", "caf\xc3\xa9 \xff\xfe", "</html>"};
        QVERIFY(pw::writeLines(path, lines));
        // Every line, the last one included, gets CR LF, so the empty line becomes a bare CR LF.
        QCOMPARE(pwtest::readAll(path), QByteArray("<html>\r\n\r\ncaf\xc3\xa9 \xff\xfe\r\n</html>\r\n"));
        bool ok = false;
        QCOMPARE(pw::readLines(path, &ok), lines);
        QVERIFY(ok);
        // Hidden entries are listed too, so a dot-named temporary would also be counted here.
        QVERIFY(QDir(m_home->path()).entryList(QDir::Files | QDir::Hidden).size() == 1); // no temporary left
        // The same bytes, written and read whole.
        const QString copy = m_home->path(u"copy"_s);
        // joinCrLf must give exactly the bytes writeLines wrote, because the copy is compared with
        // the raw first file.
        QVERIFY(pw::writeText(copy, pw::joinCrLf(lines)));
        ok = false;
        QCOMPARE(pw::readText(copy, &ok), pwtest::readAll(path));
        QVERIFY(ok);
    }

    void readLinesAcceptsEveryLineEnd()
    {
        // Mixes CR LF, LF and a lone CR, and the last line has no ending at all.
        const QString path = m_home->writeFile(u"mixed"_s, "a\r\nb\nc\rd");
        QCOMPARE(pw::readLines(path), (QList<QByteArray>{"a", "b", "c", "d"}));
        // readText returns the bytes untouched, with each line end exactly as written.
        QCOMPARE(pw::readText(path), QByteArray("a\r\nb\nc\rd"));
    }

    void readLinesOfAMissingFileIsEmpty()
    {
        // ok starts false, so the check proves that a missing file is reported as a successful
        // empty read and not as an error.
        bool ok = false;
        QVERIFY(pw::readLines(m_home->path(u"none"_s), &ok).isEmpty());
        QVERIFY(ok);
        ok = false;
        QVERIFY(pw::readText(m_home->path(u"none"_s), &ok).isEmpty());
        QVERIFY(ok);
    }

    // Root can write anywhere, so a directory stands where the file should be.
    void failuresAreBoundedAndReported()
    {
        const QString path = m_home->path(u"blocked"_s);
        // A directory under the target's name makes every read and write fail, even for root.
        QVERIFY(QDir().mkdir(path));
        QString error;
        QVERIFY(!pw::writeLines(path, {"x"}, &error));
        QVERIFY(!error.isEmpty());

        // ok starts true so the test sees each reader turn it to false.
        bool ok = true;
        QVERIFY(pw::readLines(path, &ok, &error).isEmpty());
        QVERIFY(!ok);
        ok = true;
        QVERIFY(pw::readText(path, &ok, &error).isEmpty());
        QVERIFY(!ok);
        QVERIFY(!pw::writeText(path, "x\r\n", &error));

        // The locked append fails the same way and also fills the error text.
        QVERIFY(!pw::appendLocked(path, "x", {}, &error));
        QVERIFY(!error.isEmpty());
    }

    // Whatever fails, no temporary file is left beside the target.
    void failedWritesLeaveNoTemporary_data()
    {
        // writer picks one of the five write paths in the lambda below; 4 falls through to
        // default, the locked rewrite.
        QTest::addColumn<int>("writer");
        QTest::newRow("writelines") << 0;
        QTest::newRow("atomic write, synced") << 1;
        QTest::newRow("atomic write, unsynced") << 2;
        QTest::newRow("locked write") << 3;
        QTest::newRow("locked rewrite") << 4;
    }
    void failedWritesLeaveNoTemporary()
    {
        QFETCH(int, writer);
        // The target sits in its own subfolder, so the listing below shows only what the writer
        // left next to it.
        const QString path = m_home->path(u"folder/blocked"_s);
        QVERIFY(QDir().mkpath(path));
        const auto write = [&]() -> bool {
            switch (writer) {
            case 0:
                return pw::writeLines(path, {"x"});
            case 1:
                return pw::writeFileAtomic(path, "x");
            case 2:
                return pw::writeFileAtomic(path, "x", nullptr, pw::Durability::Unsynced);
            case 3:
                return pw::writeLocked(path, "x");
            default:
                return pw::rewriteLocked(path, [](const QByteArray &) { return QByteArray("x"); });
            }
        };
        QVERIFY(!write());
        QStringList left = QDir(m_home->path(u"folder"_s)).entryList(QDir::Files | QDir::Hidden);
        // The locked writers may leave their lock file behind; it is not a temporary, so it is
        // dropped from the listing before the comparison.
        left.removeAll(u"blocked.lock"_s);
        QCOMPARE(left, QStringList());
    }

    // What a killed program leaves: temporaries of atomic writes and page files no WebBox
    // names. Each row puts one file into a data home with three known lists and sees
    // whether the start-up clean-up removes it.
    void leftoversAfterACrash_data()
    {
        QTest::addColumn<QString>("file"); // below the data home
        QTest::addColumn<int>("ageSecs");
        QTest::addColumn<int>("temporaries"); // removed as a temporary
        QTest::addColumn<int>("orphans");     // removed as a page no WebBox names
        // A name in the page-file pattern; a later row cuts its last part and so falls outside the
        // pattern.
        const QString page = u"server_page_html_1_2_2026_3_04_05_PM"_s;
        const QString news = u"webdata/News/"_s;
        // age is the number of seconds the file's times are set back. Rows with 30 and 120 seconds
        // show that a temporary is removed only once it is old enough; rows with 1800 and 7200
        // seconds do the same for orphan pages.
        const struct
        {
            const char *row;
            QString file;
            int age;
            int temporaries;
            int orphans;
        } rows[] = {
            {"WebBox temporary", news + u"News.wbx.AbCdEf"_s, 120, 1, 0},
            {"URL List temporary", news + u"News.lst.AbCdEf"_s, 120, 1, 0},
            {"stored copy temporary", news + u"server_page_html.tmp.AbCdEf"_s, 120, 1, 0},
            {"page file temporary", news + page + u".xYz123"_s, 120, 1, 0},
            {"a temporary still being written", news + u"News.wbx.AbCdEf"_s, 30, 0, 0},
            {"tree index temporary", u"webdata/index.ctl.AbCdEf"_s, 120, 1, 0},
            {"window list temporary", u"webdata/window.lst.AbCdEf"_s, 120, 1, 0},
            {"log temporary", u"logdata/error.log.AbCdEf"_s, 120, 1, 0},
            {"reports index temporary", u"reports/reports.dir.AbCdEf"_s, 120, 1, 0},
            {"report temporary", u"reports/1_2_2026_3_04_05_PM_News.AbCdEf"_s, 120, 1, 0},
            {"a report of list News.Letter", u"reports/1_2_2026_3_04_05_PM_News.Letter"_s, 7200, 0, 0},
            {"a report of a list no longer known", u"reports/1_2_2026_3_04_05_PM_Gone.AbCdEf"_s, 7200, 0, 0},
            {"no file of ours", news + u"notes.AbCdEf"_s, 7200, 0, 0},
            {"the wrong length of random part", news + u"News.wbx.AbCdEfG"_s, 7200, 0, 0},
            {"a temporary in an unknown folder", u"webdata/Old/Old.wbx.AbCdEf"_s, 7200, 0, 0},
            {"orphan page", news + page, 7200, 0, 1},
            {"orphan page with a counter", news + page + u"_2"_s, 7200, 0, 1},
            {"orphan page, younger than an hour", news + page, 1800, 0, 0},
            {"page the WebBox names", news + u"server_named_html_1_2_2026_3_04_05_PM"_s, 7200, 0, 0},
            {"page another list's WebBox names", news + u"server_elsewhere_html_1_2_2026_3_04_05_PM"_s, 7200, 0, 0},
            {"page named in a dead record", news + u"server_dead_html_1_2_2026_3_04_05_PM"_s, 7200, 0, 0},
            {"stored copy", news + u"server_page_html.tmp"_s, 7200, 0, 0},
            {"lock file", news + u"News.lst.lock"_s, 7200, 0, 0},
            {"a name not in the page pattern", news + u"server_page_html_1_2_2026_3_04_05"_s, 7200, 0, 0},
            {"page in a list whose WebBox cannot be read", u"webdata/Sealed/"_s + page, 7200, 0, 0},
            {"page in a list without a WebBox", u"webdata/Empty/"_s + page, 7200, 0, 0},
            {"page in a folder that is no known list", u"webdata/Old/"_s + page, 7200, 0, 0},
        };
        // Each table entry becomes one named data row.
        for (const auto &row : rows)
            QTest::newRow(row.row) << row.file << row.age << row.temporaries << row.orphans;
    }
    void leftoversAfterACrash()
    {
        QFETCH(QString, file);
        QFETCH(int, ageSecs);
        QFETCH(int, temporaries);
        QFETCH(int, orphans);
        const QString data = pw::paths::dataDir();
        // The list argument only picks the folder in the page path; the WebBox the record goes
        // into is chosen at each append.
        const auto record = [&](const QString &list, const QString &pageName) {
            return pw::WebBoxEntry{u"d"_s, u"http://server/"_s,           u"*"_s,
                                   u"1"_s, data + list + u'/' + pageName, u"1/2/2026 3:04:05 PM"_s,
                                   false};
        };
        pw::paths::createDataDirectories();
        // Five list folders with different roles. Old is not among the known lists passed to
        // removeLeftovers, Empty gets no WebBox, and Sealed gets a directory where its WebBox
        // should be.
        for (const QString &list : {u"News"_s, u"Sports"_s, u"Sealed"_s, u"Empty"_s, u"Old"_s})
            QVERIFY(QDir().mkpath(data + list));
        QVERIFY(pw::appendWebBox(pw::paths::webBoxFile(data, u"News"_s), u"News"_s,
                                 record(u"News"_s, u"server_named_html_1_2_2026_3_04_05_PM"_s)));
        // A record the readers leave out still names its file.
        pw::WebBoxEntry dead = record(u"News"_s, u"server_dead_html_1_2_2026_3_04_05_PM"_s);
        // A URL of "*" marks a record the readers skip, yet its page must still count as named.
        dead.url = u"*"_s;
        QVERIFY(pw::appendWebBox(pw::paths::webBoxFile(data, u"News"_s), u"News"_s, dead));
        // Sports' WebBox names a page in News' folder, so the names a page is checked against come
        // from every known list and not only from the list that owns the folder.
        QVERIFY(pw::appendWebBox(pw::paths::webBoxFile(data, u"Sports"_s), u"Sports"_s,
                                 record(u"News"_s, u"server_elsewhere_html_1_2_2026_3_04_05_PM"_s)));
        QVERIFY(QDir().mkpath(pw::paths::webBoxFile(data, u"Sealed"_s))); // a folder where the file should be

        const QString path = pw::paths::dataHome() + file;
        // writeFile takes a path relative to the test home, so the home prefix and its slash are
        // cut off; an empty result would mean the file was not made.
        QVERIFY(!m_home->writeFile(path.mid(m_home->path().size() + 1), "left over").isEmpty());
        const QDateTime now = QDateTime::currentDateTime();
        const qint64 then = now.addSecs(-ageSecs).toSecsSinceEpoch();
        // Sets both the access time and the modification time to then, so the file looks ageSecs
        // old.
        const utimbuf times{then, then};
        QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);

        // removeLeftovers gets the same now that the backdating used, so the measured age is
        // exactly ageSecs. News.Letter has no folder, but naming it makes its report file known,
        // while the report of Gone is not.
        const pw::LeftoversRemoved removed =
            pw::removeLeftovers({data,
                                 pw::paths::logDir(),
                                 pw::paths::reportsDir(),
                                 {u"News"_s, u"Sports"_s, u"Sealed"_s, u"Empty"_s, u"News.Letter"_s}},
                                now);
        QCOMPARE(removed.temporaryFiles, temporaries);
        QCOMPARE(removed.orphanPages, orphans);
        // The file survives exactly when neither count was expected to go up.
        QCOMPARE(QFile::exists(path), temporaries + orphans == 0);
        // The lists' own files are never touched.
        QVERIFY(QFile::exists(pw::paths::webBoxFile(data, u"News"_s)));
        QVERIFY(QFile::exists(pw::paths::webBoxFile(data, u"Sports"_s)));
    }

    // The clean-up knows the names the temporary-file template gives.
    void temporaryNamesAreRecognised()
    {
        // Many rounds try many random suffixes from the QTemporaryFile template, so every kind of
        // character it puts there gets checked.
        for (int i = 0; i < 200; ++i) {
            QTemporaryFile file(m_home->path(u"News.wbx.XXXXXX"_s));
            QVERIFY(file.open());
            const QString name = QFileInfo(file.fileName()).fileName();
            // On failure the name that was not recognised is printed.
            QVERIFY2(pw::isAtomicWriteTemporary(name, {}), qPrintable(name));
        }
    }

    void atomicRewriteReplacesWholeFile()
    {
        // The old content is longer than the new, so a rewrite that failed to truncate would leave
        // a tail behind.
        const QString path = m_home->writeFile(u"index"_s, "old content that is rather long\r\n");
        QVERIFY(pw::writeFileAtomic(path, "new\r\n"));
        QCOMPARE(pwtest::readAll(path), QByteArray("new\r\n"));
    }

    void staleLockIsRecovered()
    {
        // A lock left by a process that no longer exists must not block appends for ever.
        const QString path = m_home->path(u"error.log"_s);
        // The lock file holds a process number, a program name and this machine's host name, one
        // per line.
        m_home->writeFile(u"error.log.lock"_s, "999999\npagewarden\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        // The append must succeed in spite of the lock, and loading then finds exactly the one
        // entry.
        QVERIFY(pw::appendLogEntry(path, {u"3/7/2026 9:05:12 PM"_s, u"after a crash"_s}));
        QCOMPARE(pw::loadLog(path).entries.size(), 1);
    }

    void lockExcludesAndIsReleased()
    {
        const QString path = m_home->path(u"News.wbx"_s);
        // Held on the heap so that reset can release it in the middle of the test.
        auto first = std::make_unique<pw::FileLock>(path);
        QVERIFY(first->isLocked());
        bool otherGotIt = true;
        QString otherError;
        // A second lock on another thread must fail while the first is held, and it must say why.
        std::thread other([&] {
            pw::FileLock second(path, 100);
            otherGotIt = second.isLocked();
            otherError = second.errorString();
        });
        // Joined before the checks so both flags have been written.
        other.join();
        QVERIFY(!otherGotIt);
        QVERIFY(!otherError.isEmpty());
        // After the first lock is released, a lock with 0 as its second argument is granted.
        first.reset();
        QVERIFY(pw::FileLock(path, 0).isLocked());
    }

    // Readers refuse files over their limit, so an append never grows a file past it.
    void appendStopsAtTheSizeLimit_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("result");
        QTest::newRow("fits") << QByteArray("0123456789") << int(pw::AppendResult::Done);
        QTest::newRow("would pass the limit") << QByteArray("0123456789X") << int(pw::AppendResult::TooLarge);
    }
    void appendStopsAtTheSizeLimit()
    {
        QFETCH(QByteArray, record);
        QFETCH(int, result);
        // 90 bytes plus CR LF make 92; with maxBytes at 102, the 10-byte record brings the file to
        // exactly 102 and is done, while the 11-byte one would make 103 and is refused.
        const QByteArray content(90, 'x');
        const QString path = m_home->writeFile(u"file"_s, content + "\r\n"); // 92 bytes
        pw::AppendOptions options;
        options.maxBytes = 102;
        QString error;
        QCOMPARE(int(pw::appendRecord(path, record, options, &error)), result);
        if (result == int(pw::AppendResult::Done)) {
            QCOMPARE(pwtest::readAll(path), content + "\r\n" + record);
        } else {
            // A refused append leaves the file byte for byte unchanged, and the error names both
            // the file and the limit.
            QCOMPARE(pwtest::readAll(path), content + "\r\n");
            QVERIFY2(error.contains(path) && error.contains(u"size limit"_s), qPrintable(error));
        }
    }

    // A new file never replaces one: the same name again gets "_2", "_3", also when many
    // writers ask for it at once.
    void writeLinesNewNeverReplaces()
    {
        const QString path = m_home->path(u"page"_s);
        // writeLinesNew returns the name it actually used; the value_or below shows the result is
        // optional.
        QCOMPARE(pw::writeLinesNew(path, {"first"}), path);
        QCOMPARE(pw::writeLinesNew(path, {"second"}), path + u"_2"_s);
        QCOMPARE(pw::writeLinesNew(path, {"third"}), path + u"_3"_s);
        // Later writes did not touch the first file's content.
        QCOMPARE(pwtest::readAll(path), QByteArray("first\r\n"));
        QCOMPARE(pwtest::readAll(path + u"_2"_s), QByteArray("second\r\n"));

        const QString shared = m_home->path(u"shared"_s);
        constexpr int kWriters = 8;
        // Each thread appends only to its own list, so the results need no lock.
        QStringList written[kWriters];
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            // The shared name is copied into each thread and the result lists are shared by
            // reference; eight threads each ask for the same name 20 times.
            writers.emplace_back([&written, shared, w] {
                for (int i = 0; i < 20; ++i)
                    written[w].append(pw::writeLinesNew(shared, {QByteArray::number(w * 100 + i)}).value_or(QString()));
            });
        }
        for (std::thread &t : writers)
            t.join();
        QSet<QString> names;
        for (int w = 0; w < kWriters; ++w) {
            for (int i = 0; i < 20; ++i) {
                names.insert(written[w][i]);
                // Each file holds exactly the number its own writer put there, so no two writers
                // ended up in one file.
                QCOMPARE(pwtest::readAll(written[w][i]), QByteArray::number(w * 100 + i) + "\r\n");
            }
        }
        // 160 distinct names means no name was handed out twice; a failed write would add an empty
        // name and make the count fall short. The listing below adds the three pages from the
        // first part.
        QCOMPARE(names.size(), kWriters * 20);
        // Nothing but the pages: no temporary file stays behind.
        QCOMPARE(QDir(m_home->path()).entryList(QDir::Files | QDir::Hidden).size(), 3 + kWriters * 20);
    }

    void snapshotTellsWhatWasAppended()
    {
        const QByteArray before = "header\r\n";
        const pw::FileSnapshot snapshot = pw::FileSnapshot::of(before);
        // Only the bytes after the snapshotted prefix count as appended.
        QCOMPARE(snapshot.appendedSince(before + "more\r\n"), QByteArray("more\r\n"));
        QCOMPARE(snapshot.appendedSince(before), QByteArray());
        // A different prefix means the file was rewritten, and then nothing counts as appended.
        QCOMPARE(snapshot.appendedSince("HEADER\r\nmore\r\n"), QByteArray()); // rewritten, not appended
        // A default snapshot reports nothing for any content.
        QCOMPARE(pw::FileSnapshot().appendedSince("anything"), QByteArray());
    }

    // Other processes append to the log while this one prunes and rewrites it from its
    // copy, over and over: every appended entry survives, whole and once.
    void appendsFromOtherProcessesSurviveRewrites()
    {
        const QString path = m_home->path(u"error.log"_s);
        QVERIFY(QFile::exists(helperPath()));
        constexpr int kProcesses = 3;
        constexpr int kEach = 150;
        QList<QProcess *> helpers;
        for (int p = 0; p < kProcesses; ++p) {
            auto *helper = new QProcess(this);
            // Each helper runs in log mode on the same file with its own tag, p0 to p2, and
            // appends 150 entries.
            helper->start(helperPath(), {u"log"_s, path, u"p%1"_s.arg(p), QString::number(kEach)});
            QVERIFY(helper->waitForStarted());
            helpers.append(helper);
        }
        int rewrites = 0;
        auto allDone = [&helpers] {
            return std::all_of(helpers.begin(), helpers.end(),
                               [](QProcess *h) { return h->state() == QProcess::NotRunning; });
        };
        // Keeps going until every helper has stopped and at least five rewrites have run, so
        // rewrites overlap the appends even when the helpers finish quickly.
        while (!allDone() || rewrites < 5) {
            const pw::LogRead loaded = pw::loadLog(path);
            QVERIFY(loaded.status == pw::LogRead::Ok);
            // The snapshot from the load is passed back so that entries appended after the load
            // are kept; the counts at the end check this.
            QVERIFY(pw::saveLog(path, loaded.entries, loaded.snapshot));
            ++rewrites;
            // Lets QProcess take in its child-exit events, so state() can turn to NotRunning and
            // allDone can become true.
            QCoreApplication::processEvents();
            QThread::msleep(2); // a user does not prune the log in a tight loop
        }
        for (QProcess *h : helpers) {
            QCOMPARE(h->exitStatus(), QProcess::NormalExit);
            QCOMPARE(h->exitCode(), 0);
        }
        const pw::LogRead final = pw::loadLog(path);
        // No damaged line means no entry was torn by a rewrite.
        QCOMPARE(final.skippedLines, 0);
        QSet<QString> messages;
        for (const pw::LogEntry &e : final.entries) {
            // Every entry carries the helper's fixed time text.
            QCOMPARE(e.dateTime, u"3/7/2026 9:05:12 PM"_s);
            messages.insert(e.message);
        }
        // 450 entries with 450 distinct messages: none lost and none doubled.
        QCOMPARE(final.entries.size(), kProcesses * kEach);
        QCOMPARE(messages.size(), kProcesses * kEach);
    }

    void appendsFromTwoProcessesInterleaveWholeRecords()
    {
        const QString path = m_home->path(u"News.wbx"_s);
        QProcess a, b;
        a.start(helperPath(), {u"webbox"_s, path, u"a"_s, u"200"_s});
        b.start(helperPath(), {u"webbox"_s, path, u"b"_s, u"200"_s});
        // Waits up to a minute for each helper's 200 appends.
        QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const pw::WebBoxRead read = pw::readWebBox(path, pw::ReaderSide::Server);
        QCOMPARE(read.entries.size(), 400);
        QVERIFY(!read.truncated);
        // Each record must still pair its URL with its own description, so two records mixed
        // together by the interleaving would fail this match.
        for (const pw::WebBoxEntry &e : read.entries)
            QCOMPARE(e.url, u"http://host/"_s + e.description);
        // One header only.
        QCOMPARE(pwtest::readAll(path).count("Norvane Software's Pagewarden"), 1);
    }
};

// A core application without a GUI, which gives applicationDirPath and QProcess what they need.
QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
