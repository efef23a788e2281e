// What a run leaves for the user to see besides the WebBox: each list's page status file,
// the progress lines during the run and the failed pages in the report.
#include "enginefixture.h"
#include "support/lineclient.h"

#include "server/engine/servercore.h"
#include "store/linkframing.h"
#include "store/pagestatus.h"
#include "store/webboxeslist.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;
using Response = pwtest::ScriptedHttpServer::Response;
using pw::PageStatus;
using pw::server::FailingPage;

namespace {

Response page(const QByteArray &body, const QByteArray &lastModified = {})
{
    Response r;
    r.body = body;
    if (!lastModified.isEmpty())
        r.headers.append({QByteArray("Last-Modified"), lastModified});
    return r;
}

Response notFound()
{
    Response r;
    r.status = 404;
    r.reason = "Not Found";
    r.body = "gone";
    return r;
}

QHash<QString, PageStatus> statusOf(const pwtest::EngineFixture &f, const QString &list)
{
    return pw::readPageStatus(pw::pageStatusFile(f.dataDir(), list));
}

QStringList progressLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines) {
        if (line.startsWith(u"PROGRESS "_s))
            out.append(line);
    }
    return out;
}

} // namespace

class TestRunStatus final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One list over eight runs: a steady page, a page that changes every run, and one that
    // fails three runs, recovers, and fails three runs anew.
    void statusAcrossRuns()
    {
        pwtest::EngineFixture f;
        pwtest::FixedClock clock(QDateTime(QDate(2026, 12, 1), QTime(8, 0, 0)));
        int run = 0;
        const QList<bool> flakyFails{true, true, true, true, false, true, true, true};
        f.http.setHandler([&](const pwtest::ScriptedHttpServer::Request &request) {
            if (request.path == "/steady")
                return page("<p>steady</p>", "Tue, 01 Dec 2026 07:00:00 GMT");
            if (request.path == "/changing")
                return page("<p>changing</p>", "Tue, 01 Dec 2026 0" + QByteArray::number(run) + ":00:00 GMT");
            return flakyFails.value(run - 1) ? notFound() : page("<p>back</p>");
        });
        const QString steady = f.http.url(u"/steady"_s);
        const QString changing = f.http.url(u"/changing"_s);
        const QString flaky = f.http.url(u"/flaky"_s);
        f.makeList(u"News"_s, {pwtest::urlEntry(steady), pwtest::urlEntry(changing), pwtest::urlEntry(flaky)});
        const QString flakyError = u"Error \"404: Not Found.\" on "_s + flaky;

        QList<QDateTime> runTimes;
        QList<QList<FailingPage>> failingPerRun;
        for (run = 1; run <= 8; ++run) {
            runTimes.append(QDateTime(QDate(2026, 12, 1), QTime(8 + run, 0, 0)));
            clock.set(runTimes.last());
            if (run == 6) { // the changing page leaves the list: its status goes too
                QList<pw::UrlEntry> entries = f.listFile(u"News"_s);
                entries.removeIf([&](const pw::UrlEntry &e) { return e[pw::UrlEntry::Url] == changing; });
                QCOMPARE(entries.size(), 2);
                f.makeList(u"News"_s, entries);
            }
            f.link.lines.clear();
            QVERIFY(f.retrieve(u"News"_s));
            failingPerRun.append(f.engine->newlyFailing());
            // One status file write per list retrieval, told once.
            QCOMPARE(f.link.count(u"PAGESTATUS News"_s), 1);

            const QHash<QString, PageStatus> status = statusOf(f, u"News"_s);
            const PageStatus s = status.value(steady);
            QCOMPARE(s.lastChecked, runTimes.last());
            QCOMPARE(s.result, run == 1 ? u"New"_s : u"Unchanged"_s);
            QCOMPARE(s.failuresInRow, 0);
            QCOMPARE(s.lastChanged, runTimes.first()); // changed only when it was new

            // The status names the stored page of the record made when the page was new,
            // never that of a change.
            const QList<pw::WebBoxEntry> box = f.webBox(u"News"_s);
            const auto recordsOf = [&box](const QString &url) {
                QStringList files;
                for (const pw::WebBoxEntry &e : box) {
                    if (e.url == url)
                        files.append(e.fileLocation);
                }
                return files;
            };
            QCOMPARE(recordsOf(steady), QStringList{s.newPageFile});
            if (run < 6) {
                const PageStatus c = status.value(changing);
                QCOMPARE(c.result, run == 1 ? u"New"_s : u"Changed"_s);
                QCOMPARE(c.lastChanged, runTimes.last());
                const QStringList changes = recordsOf(changing);
                QCOMPARE(changes.size(), run);
                QCOMPARE(c.newPageFile, changes.first());
            } else {
                QVERIFY(!status.contains(changing));
                QCOMPARE(status.size(), 2);
            }

            const PageStatus fl = status.value(flaky);
            QCOMPARE(fl.lastChecked, runTimes.last());
            const int expectedFailures = QList<int>{1, 2, 3, 4, 0, 1, 2, 3}[run - 1];
            QCOMPARE(fl.failuresInRow, expectedFailures);
            QCOMPARE(fl.failing(3), expectedFailures >= 3);
            if (expectedFailures > 0) {
                QCOMPARE(fl.result, flakyError);
                // A failure keeps the time it last changed.
                QCOMPARE(fl.lastChanged, run > 5 ? runTimes[4] : QDateTime());
            } else {
                QCOMPARE(fl.result, u"New"_s);
                QCOMPARE(fl.lastChanged, runTimes.last());
            }
        }
        // Failing once when the third failure in a row came, and again only after it had
        // recovered and failed three times anew.
        const QList<FailingPage> flakyFailing{{u"News"_s, flaky, flakyError}};
        for (int i = 0; i < failingPerRun.size(); ++i)
            QCOMPARE(failingPerRun[i], (i == 2 || i == 7) ? flakyFailing : QList<FailingPage>());
    }

    void failingAfterFollowsTheSetting_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("failingRun"); // 1-based
        QTest::newRow("first failure") << 1 << 1;
        QTest::newRow("second") << 2 << 2;
        QTest::newRow("out of range reads as 100: never in 3 runs") << 1000 << 0;
    }
    void failingAfterFollowsTheSetting()
    {
        QFETCH(int, setting);
        QFETCH(int, failingRun);
        pwtest::EngineFixture f;
        f.settings.failingAfterRuns = setting;
        f.applySettings();
        f.http.setResponse("/gone", notFound());
        f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/gone"_s))});
        for (int run = 1; run <= 3; ++run) {
            QVERIFY(f.retrieve(u"News"_s));
            QCOMPARE(f.engine->newlyFailing().size(), run == failingRun ? 1 : 0);
        }
    }

    // Whatever an earlier program or a damaged disk left in the status file, a run reads
    // what it can and leaves a sound file behind.
    void damagedStatusFileIsRewrittenSound_data()
    {
        QTest::addColumn<QByteArray>("content"); // %URL% stands for the list's page
        QTest::addColumn<int>("failuresBefore");

        QTest::newRow("binary junk") << QByteArrayLiteral("\x00\xff\xfe\x01junk\x00\n\xc3\x28\t\t\t\t\n") << 0;
        QTest::newRow("cut short in a line")
            << QByteArray("Pagewarden page status 1\n%URL%\t2026-12-01T08:00:00Z\tError \"404") << 0;
        QTest::newRow("sound line among damaged ones")
            << QByteArray("Pagewarden page status 1\n"
                          "%URL%\tyesterday\tUnchanged\t0\t\n"
                          "%URL%\t2026-12-01T08:00:00Z\tError\t-4\t\n"
                          "%URL%\t2026-12-01T08:00:00Z\tError\t99999999999\t\n"
                          "%URL%\t2026-12-01T08:00:00Z\tError \"404: Not Found.\"\t2\t\n"
                          "https://gone.example/\t2026-12-01T08:00:00Z\tNew\t0\t2026-12-01T08:00:00Z\n"
                          "\t\t\t\t\n")
            << 2;
        QTest::newRow("no header, CR LF") << QByteArray("%URL%\t2026-12-01T08:00:00Z\tErr\t1\t\r\n") << 1;
        QTest::newRow("huge single line") << QByteArray(3'000'000, 'x') << 0;
    }
    void damagedStatusFileIsRewrittenSound()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, failuresBefore);
        pwtest::EngineFixture f;
        f.http.setResponse("/gone", notFound());
        const QString url = f.http.url(u"/gone"_s);
        f.makeList(u"News"_s, {pwtest::urlEntry(url)});
        const QString path = pw::pageStatusFile(f.dataDir(), u"News"_s);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(content).replace("%URL%", url.toUtf8()));
        }
        QVERIFY(f.retrieve(u"News"_s));

        // The file is exactly what the writer makes of what was read: nothing damaged, and
        // nothing of pages no longer in the list, stays.
        const QByteArray written = pwtest::readAll(path);
        const QHash<QString, PageStatus> status = pw::parsePageStatus(written);
        QCOMPARE(status.keys(), QStringList{url});
        QCOMPARE(written, pw::formatPageStatus(status.values()));
        QCOMPARE(status.value(url).failuresInRow, failuresBefore + 1);
        QCOMPARE(status.value(url).result, u"Error \"404: Not Found.\" on "_s + url);
    }

    // A status file that cannot be written is logged; the run and the list go on as ever
    // and the client is not told of a status that is not there.
    void statusFileThatCannotBeWritten()
    {
        pwtest::EngineFixture f;
        f.http.setResponse("/page", page("<p>page</p>"));
        const QString url = f.http.url(u"/page"_s);
        f.makeList(u"News"_s, {pwtest::urlEntry(url)});
        const QString path = pw::pageStatusFile(f.dataDir(), u"News"_s);
        QVERIFY(QDir().mkpath(path)); // a folder where the file should be
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(f.engine->counters().modified, 1);
        QCOMPARE(f.webBox(u"News"_s).size(), 1);
        const QStringList log = f.logMessages();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].startsWith(u"News Cannot "_s) && log[0].contains(path), qPrintable(log[0]));
        QCOMPARE(f.link.count(u"PAGESTATUS News"_s), 0);
        QVERIFY(QFileInfo(path).isDir());
    }

    // An abort is the user's doing, not the page's: it counts no failure.
    void abortedCheckLeavesStatusAlone()
    {
        pwtest::EngineFixture f;
        Response slow = page("<p>late</p>");
        slow.delayMs = 10000;
        f.http.setResponse("/slow", slow);
        f.http.setResponse("/quick", page("<p>quick</p>"));
        f.settings.threadCount = 2;
        f.applySettings();
        const QString quick = f.http.url(u"/quick"_s);
        const QString slowUrl = f.http.url(u"/slow"_s);
        f.makeList(u"News"_s, {pwtest::urlEntry(quick), pwtest::urlEntry(slowUrl)});
        QSignalSpy finished(f.engine.get(), &pw::server::RunEngine::runFinished);
        f.engine->queueList(u"News"_s);
        QTRY_COMPARE(f.http.requestCount("/slow"), 1);
        QTRY_VERIFY(f.webBox(u"News"_s).size() == 1);
        QVERIFY(f.engine->abortTransfers());
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        QCOMPARE(f.engine->counters().errors, 1);

        // The run's end writes what was found before the abort.
        const QHash<QString, PageStatus> status = statusOf(f, u"News"_s);
        QCOMPARE(status.keys(), QStringList{quick});
        QCOMPARE(status.value(quick).result, u"New"_s);
        QVERIFY(f.engine->newlyFailing().isEmpty());
        QCOMPARE(f.link.count(u"PAGESTATUS News"_s), 1);
    }

    // Failed pages follow the other report lines, each with the reason it was logged for.
    void failedPagesEndTheReport()
    {
        pwtest::EngineFixture f;
        f.settings.reportsEnabled = true;
        f.settings.reportUnchanged = true;
        f.settings.reportLists = {u"All WebBoxes"_s};
        f.settings.threadCount = 1; // the pages in list order
        f.applySettings();
        f.http.setResponse("/gone", notFound());
        f.http.setResponse("/new", page("<p>new</p>"));
        f.http.setResponse("/empty", page({}));
        f.http.setResponse("/same", page("<p>same</p>", "Tue, 01 Dec 2026 07:00:00 GMT"));
        const QString gone = f.http.url(u"/gone"_s);
        const QString fresh = f.http.url(u"/new"_s);
        const QString empty = f.http.url(u"/empty"_s);
        const QString same = f.http.url(u"/same"_s);
        pw::UrlEntry sameEntry = pwtest::urlEntry(same);
        sameEntry[pw::UrlEntry::LastModified] = u"Tue, 01 Dec 2026 07:00:00 GMT"_s;
        f.makeList(u"News"_s, {pwtest::urlEntry(gone), pwtest::urlEntry(fresh), pwtest::urlEntry(empty), sameEntry});
        QVERIFY(f.retrieve(u"News"_s));

        QCOMPARE(f.reportLines(u"News"_s),
                 (QStringList{fresh + u" (New)"_s, same + u" (No Change - Last Modified)"_s,
                              gone + u" (Failed - Error \"404: Not Found.\" on "_s + gone + u')',
                              empty + u" (Failed - Transfer error/interrupted on "_s + empty + u')'}));

        // With reports off no report is written, failures or not.
        f.settings.reportsEnabled = false;
        f.applySettings();
        QVERIFY(f.retrieve(u"News"_s));
        QCOMPARE(pw::readReportsIndex(pw::paths::reportsIndexFile()).records.size(), 1);
    }

    // Pages done of pages queued, at most a few lines a second, and each list's end told.
    void progressLinesAreSpacedAndEndEachList()
    {
        pwtest::EngineFixture f;
        f.settings.threadCount = 1;
        f.applySettings();
        Response slow = page("<p>p</p>");
        slow.delayMs = 40;
        f.http.setHandler([slow](const pwtest::ScriptedHttpServer::Request &) { return slow; });
        QList<pw::UrlEntry> news, sports;
        for (int i = 0; i < 20; ++i)
            news.append(pwtest::urlEntry(f.http.url(u"/n%1"_s.arg(i))));
        for (int i = 0; i < 3; ++i)
            sports.append(pwtest::urlEntry(f.http.url(u"/s%1"_s.arg(i))));
        f.makeList(u"News"_s, news);
        f.makeList(u"Sports"_s, sports);

        QElapsedTimer clock;
        clock.start();
        QList<std::pair<qint64, QString>> sent;
        f.link.onSend = [&](const QStringList &block) {
            for (const QString &line : block) {
                if (line.startsWith(u"PROGRESS "_s))
                    sent.append({clock.elapsed(), line});
            }
        };
        QSignalSpy finished(f.engine.get(), &pw::server::RunEngine::runFinished);
        f.engine->queueAllLists();
        QVERIFY(finished.wait(30000));
        const qint64 runTime = clock.elapsed();

        QVERIFY(sent.size() >= 3);
        // The first line comes as soon as the first list is queued.
        QCOMPARE(sent.first().second, u"PROGRESS 0 20 News"_s);
        // Each list's last page is told as soon as it is done; the run ends with all done.
        QStringList lines;
        for (const auto &s : sent)
            lines.append(s.second);
        QVERIFY2(lines.contains(u"PROGRESS 20 23 News"_s), qPrintable(lines.join(u" | "_s)));
        QCOMPARE(lines.last(), u"PROGRESS 23 23 Sports"_s);

        // Counts never go back; lines other than a list's end are a quarter second apart
        // (a timer may fire a little early, never late enough to matter here).
        int lastDone = 0;
        int lastQueued = 0;
        qint64 lastTime = -1000;
        for (const auto &[time, line] : sent) {
            pw::link::Progress p;
            QVERIFY2(pw::link::parseProgressLine(line, p), qPrintable(line));
            QVERIFY(p.done >= lastDone && p.queued >= lastQueued);
            const bool listEnd = line == u"PROGRESS 20 23 News"_s || line == u"PROGRESS 23 23 Sports"_s;
            if (!listEnd)
                QVERIFY2(time - lastTime >= 200, qPrintable(u"%1 ms after the one before"_s.arg(time - lastTime)));
            lastDone = p.done;
            lastQueued = p.queued;
            lastTime = time;
        }
        // Not a line per page.
        QVERIFY2(sent.size() <= runTime / 200 + 3, qPrintable(u"%1 lines in %2 ms"_s.arg(sent.size()).arg(runTime)));
        QVERIFY(sent.size() < 23);
    }

    // While a slow list's pages are fetched after a quick list is done, the progress names
    // the slow list, not the one that is done.
    void progressNamesTheListsBeingFetched()
    {
        pwtest::EngineFixture f;
        Response quick = page("<p>quick</p>");
        Response slow = page("<p>slow</p>");
        slow.delayMs = 1500;
        f.http.setHandler(
            [&](const pwtest::ScriptedHttpServer::Request &r) { return r.path.startsWith("/slow") ? slow : quick; });
        QList<pw::UrlEntry> shop, slowList;
        for (int i = 0; i < 3; ++i) {
            shop.append(pwtest::urlEntry(f.http.url(u"/shop%1"_s.arg(i))));
            slowList.append(pwtest::urlEntry(f.http.url(u"/slow%1"_s.arg(i))));
        }
        f.makeList(u"Slow"_s, slowList);
        f.makeList(u"Shop"_s, shop);
        QSignalSpy finished(f.engine.get(), &pw::server::RunEngine::runFinished);
        f.engine->queueList(u"Slow"_s);
        f.engine->queueList(u"Shop"_s);
        QVERIFY(finished.wait(30000));

        // From the moment Shop's pages are all done until Slow's first one is, only Slow is
        // being fetched.
        bool checked = false;
        for (const QString &line : progressLines(f.link.lines)) {
            pw::link::Progress p;
            QVERIFY2(pw::link::parseProgressLine(line, p), qPrintable(line));
            if (p.done >= 3 && p.done < 6) {
                QCOMPARE(p.listName, u"Slow"_s);
                checked = true;
            }
        }
        QVERIFY2(checked, qPrintable(progressLines(f.link.lines).join(u" | "_s)));
    }

    // What a real client sees on the link: progress during the run, each list's status
    // line, then the end of the run.
    void lineClientSeesProgressAndStatus()
    {
        pwtest::TestHome home;
        pwtest::ScriptedHttpServer http;
        Response r = page("<p>page</p>");
        r.delayMs = 30;
        http.setHandler([r](const pwtest::ScriptedHttpServer::Request &) { return r; });
        auto store = pw::paths::openSettings();
        const pw::Settings s = pw::settings::load(*store, pw::EmptyPhoneBook());
        for (const QString &name : {u"News"_s, u"Sports"_s}) {
            QList<pw::UrlEntry> entries;
            for (int i = 0; i < 4; ++i)
                entries.append(pwtest::urlEntry(http.url(u"/%1/%2"_s.arg(name).arg(i))));
            QVERIFY(pw::writeUrlList(s.dataDir, name, entries));
        }
        pw::saveWebBoxesList(*store, {u"News"_s, u"Sports"_s});
        store->sync();
        pw::server::ServerCore core;
        core.start(0);

        pwtest::LineClient client(core.link().port());
        QVERIFY(client.waitConnected());
        QVERIFY(client.waitForLine("TRANSFERACTIVE FALSE"));
        client.send("GETALL\n");
        QVERIFY(client.waitForLine("ABORTING FALSE"));

        QStringList lines;
        for (const QByteArray &line : client.lines)
            lines.append(QString::fromUtf8(line));
        const QStringList progress = progressLines(lines);
        QVERIFY(!progress.isEmpty());
        for (const QString &line : progress) {
            pw::link::Progress p;
            QVERIFY2(pw::link::parseProgressLine(line, p), qPrintable(line));
            QVERIFY(p.done <= p.queued && p.queued <= 8);
        }
        // Either list may be the last to end, with ten slots on both.
        QVERIFY2(progress.last() == u"PROGRESS 8 8 Sports"_s || progress.last() == u"PROGRESS 8 8 News"_s,
                 qPrintable(progress.last()));
        // Both lists' status files were written, and told, before the run's end.
        const qsizetype end = lines.lastIndexOf(u"TRANSFERACTIVE FALSE"_s);
        for (const QString &name : {u"News"_s, u"Sports"_s}) {
            const qsizetype at = lines.indexOf(u"PAGESTATUS "_s + name);
            QVERIFY2(at >= 0 && at < end, qPrintable(lines.join(u" | "_s)));
            QCOMPARE(pw::readPageStatus(pw::pageStatusFile(s.dataDir, name)).size(), 4);
        }
        QVERIFY(lines.indexOf(progress.last()) < end);
    }
};

QTEST_MAIN(TestRunStatus)
#include "tst_runstatus.moc"
