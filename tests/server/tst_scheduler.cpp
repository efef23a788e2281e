/*
 * Checks the server's scheduler by setting a clock and ticking it by hand, then reading which runs
 * each tick started, the table the scheduler keeps, the copy stored in settings, the HTTP requests
 * made and the log. SchedulerFixture builds the engine, a scheduler over the engine and its link,
 * and the clock. tickAt moves the clock, ticks once, counts the "TRANSFERACTIVE TRUE" lines that
 * tick sent over the link and waits for the run to end before the next tick. Each test loads rows
 * of due time, target and a third field read back as lastRun. Some then set the clock and call
 * queueMissed before ticking.
 */
#include "enginefixture.h"

#include "server/engine/scheduler.h"
#include "store/clock.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// An engine over a data home with the known list "News", a scheduler over it, and a clock
// the test sets.
struct SchedulerFixture
{
    pwtest::EngineFixture f;
    // The clock starts at 9:00 PM on 7 March 2026, and at() builds its times in the same year.
    pwtest::FixedClock clock{QDateTime(QDate(2026, 3, 7), QTime(21, 0))};
    pw::server::Scheduler scheduler{*f.engine, f.link};

    SchedulerFixture()
    {
        // Every request, whatever its path, gets the body "page", so tests tell the lists apart by
        // path through requestCount.
        f.http.setHandler([](const pwtest::ScriptedHttpServer::Request &) {
            pwtest::ScriptedHttpServer::Response r;
            r.body = "page";
            return r;
        });
        f.makeList(u"News"_s, {pwtest::urlEntry(f.http.url(u"/n"_s))});
        f.makeList(u"Sports"_s, {pwtest::urlEntry(f.http.url(u"/s"_s))});
    }

    // Runs one tick at `when` and lets any run it started end; returns the lists started.
    QStringList tickAt(const QDateTime &when)
    {
        clock.set(when);
        // Only lines written after this index come from this tick, so lines left by earlier ticks
        // are not counted again.
        const qsizetype before = f.link.lines.size();
        scheduler.tick();
        QStringList started;
        // Each queued list says "TRANSFERACTIVE TRUE"; the run's lines tell which list.
        for (qsizetype i = before; i < f.link.lines.size(); ++i) {
            // Each match appends the word "run", not a list name; callers only use the count, for
            // example 2 for "All WebBoxes".
            if (f.link.lines[i] == u"TRANSFERACTIVE TRUE"_s)
                started.append(u"run"_s);
        }
        f.waitForRunEnd();
        return started;
    }

    // Opens the settings again and reads the schedule as stored, so a test can compare it with the
    // table the scheduler holds.
    QList<pw::ScheduleRow> stored() const { return pw::settings::readSchedule(*pw::paths::openSettings()); }
};

QDateTime at(int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

} // namespace

class TestScheduler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dailyEntryFiresOnceAndMovesToTheNextDay()
    {
        SchedulerFixture s;
        // The row is due at 9:05 PM. The tick at 9:04:50 is early, and 9:05:02 starts News.
        // 9:05:17 starts nothing. The row then moves on one day and records 9:05 PM as its last
        // run.
        s.scheduler.load({{u"3/7/2026 9:05 PM"_s, u"News"_s, u"*"_s}});
        QCOMPARE(s.tickAt(at(3, 7, 21, 4, 50)).size(), 0);
        QCOMPARE(s.tickAt(at(3, 7, 21, 5, 2)).size(), 1);
        QCOMPARE(s.tickAt(at(3, 7, 21, 5, 17)).size(), 0); // same minute: not again
        const pw::ScheduleRow row = s.scheduler.table().value(0);
        QCOMPARE(row.time, u"3/8/2026 9:05 PM"_s);
        QCOMPARE(row.lastRun, u"3/7/2026 9:05 PM"_s);
        QCOMPARE(s.stored(), s.scheduler.table());
        // The changed table is written to settings and announced with a "SCHEDUPDATE" line on the
        // link.
        QVERIFY(s.f.link.lines.contains(u"SCHEDUPDATE"_s));
        QCOMPARE(s.f.http.requestCount("/n"), 1);
    }

    void intervalEntryKeepsItsCadence()
    {
        SchedulerFixture s;
        // The next time is counted from the due time, not from the tick: fired at 10:00:40, the
        // next time is 10:30; fired at 10:30:05, it is 11:00.
        s.scheduler.load({{u"3/7/2026 10:00 AM"_s, u"News 30 Minute Interval"_s, u"*"_s}});
        QCOMPARE(s.tickAt(at(3, 7, 10, 0, 40)).size(), 1);
        QCOMPARE(s.scheduler.table().value(0).time, u"3/7/2026 10:30 AM"_s);
        QCOMPARE(s.tickAt(at(3, 7, 10, 30, 5)).size(), 1);
        QCOMPARE(s.scheduler.table().value(0).time, u"3/7/2026 11:00 AM"_s);
    }

    void allWebBoxesRetrievesEveryList()
    {
        SchedulerFixture s;
        s.scheduler.load({{u"3/7/2026 9:05 PM"_s, u"All WebBoxes"_s, u"*"_s}});
        QCOMPARE(s.tickAt(at(3, 7, 21, 5, 1)).size(), 2); // one queueing per list
        QCOMPARE(s.f.http.requests().size(), 2);
    }

    void entriesMissedWhileStoppedStartOnePerTick()
    {
        SchedulerFixture s;
        // At 12:00:03 on 7 March two rows are past and one lies ahead on 9 March, so queueMissed
        // counts 2; each tick then starts one, News first, then Sports, then none.
        s.scheduler.load({{u"3/6/2026 8:00 AM"_s, u"News"_s, u"*"_s},
                          {u"3/6/2026 9:00 AM"_s, u"Sports 60 Minute Interval"_s, u"*"_s},
                          {u"3/9/2026 9:00 AM"_s, u"News"_s, u"*"_s}});
        s.clock.set(at(3, 7, 12, 0, 3));
        s.scheduler.queueMissed();
        QCOMPARE(s.scheduler.missedCount(), 2);
        QCOMPARE(s.tickAt(at(3, 7, 12, 0, 3)).size(), 1);
        QCOMPARE(s.f.http.requestCount("/n"), 1);
        QCOMPARE(s.tickAt(at(3, 7, 12, 0, 18)).size(), 1);
        QCOMPARE(s.f.http.requestCount("/s"), 1);
        QCOMPARE(s.tickAt(at(3, 7, 12, 0, 33)).size(), 0);
        // Caught up entries go on from the moment they were caught up.
        QCOMPARE(s.scheduler.table()[0].time, u"3/8/2026 8:00 AM"_s);
        QCOMPARE(s.scheduler.table()[1].time, u"3/7/2026 1:00 PM"_s);
        QCOMPARE(s.scheduler.table()[2].time, u"3/9/2026 9:00 AM"_s);
    }

    void unknownListsAreLoggedAndMoveOn_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("log");
        // A missing list starts no run but still advances: daily by one day, interval by its 30
        // minutes from 9:05 to 9:35. The daily log line names the list, the interval line names
        // the interval.
        QTest::newRow("daily") << u"Gone"_s << u"3/8/2026 9:05 PM"_s
                               << u"ERROR (Not Found) Scheduler Activated Daily (Gone)"_s;
        QTest::newRow("interval") << u"Gone 30 Minute Interval"_s << u"3/7/2026 9:35 PM"_s
                                  << u"ERROR (Not Found) Scheduler Activated (30 Minute Interval)"_s;
    }
    void unknownListsAreLoggedAndMoveOn()
    {
        QFETCH(QString, target);
        QFETCH(QString, next);
        QFETCH(QString, log);
        SchedulerFixture s;
        s.scheduler.load({{u"3/7/2026 9:05 PM"_s, target, u"*"_s}});
        QCOMPARE(s.tickAt(at(3, 7, 21, 5, 9)).size(), 0);
        QCOMPARE(s.scheduler.table().value(0).time, next);
        QCOMPARE(s.f.logMessages(), QStringList{log});
    }

    // The machine sleeps from 9:04 to 9:07: the 9:05 entry starts once, at 9:07.
    void aMinuteWithoutATickIsCaughtUp()
    {
        SchedulerFixture s;
        s.scheduler.load({{u"3/7/2026 9:05 PM"_s, u"News"_s, u"*"_s}});
        // No tick falls within 9:05; the first tick after it, at 9:07:10, runs the entry once and
        // the tick at 9:07:25 does not repeat it.
        QCOMPARE(s.tickAt(at(3, 7, 21, 4, 55)).size(), 0);
        QCOMPARE(s.tickAt(at(3, 7, 21, 7, 10)).size(), 1);
        QCOMPARE(s.tickAt(at(3, 7, 21, 7, 25)).size(), 0);
        QCOMPARE(s.scheduler.table().value(0).time, u"3/8/2026 9:05 PM"_s);
    }

    // An older copy of the table written back by the client: the due time was served
    // already, so the entry moves on without a second run.
    void aServedDueTimeIsNotRunAgain()
    {
        SchedulerFixture s;
        // The third field equals the due time, so the ticks at 9:06 and 9:06:15 start nothing, yet
        // the row still moves to 9:05 PM the next day.
        s.scheduler.load({{u"3/7/2026 9:05 PM"_s, u"News"_s, u"3/7/2026 9:05 PM"_s}});
        QCOMPARE(s.tickAt(at(3, 7, 21, 6, 0)).size(), 0);
        QCOMPARE(s.tickAt(at(3, 7, 21, 6, 15)).size(), 0);
        QCOMPARE(s.scheduler.table().value(0).time, u"3/8/2026 9:05 PM"_s);
        QCOMPARE(s.f.http.requests().size(), 0);
    }

    void reloadKeepsMissedEntriesByTimeAndTarget()
    {
        SchedulerFixture s;
        const pw::ScheduleRow news{u"3/6/2026 8:00 AM"_s, u"News"_s, u"*"_s};
        const pw::ScheduleRow sports{u"3/6/2026 9:00 AM"_s, u"Sports"_s, u"*"_s};
        s.scheduler.load({news, sports});
        // Both rows are missed at noon on 7 March, so queueMissed counts 2 before the reload.
        s.clock.set(at(3, 7, 12, 0));
        s.scheduler.queueMissed();
        // The client saved the table in another order, without the News entry.
        s.scheduler.load({{u"3/9/2026 7:00 AM"_s, u"News"_s, u"*"_s}, sports});
        // News now comes with a new due time, so its missed run is dropped; Sports keeps its time
        // and target and stays queued.
        QCOMPARE(s.scheduler.missedCount(), 1);
        QCOMPARE(s.tickAt(at(3, 7, 12, 0, 5)).size(), 1);
        QCOMPARE(s.f.http.requestCount("/s"), 1);
        QCOMPARE(s.f.http.requestCount("/n"), 0);
    }

    void invalidIntervalsNeverRun()
    {
        SchedulerFixture s;
        const pw::ScheduleRow zero{u"3/7/2026 9:05 PM"_s, u"News 0 Minute Interval"_s, u"*"_s};
        s.scheduler.load({zero});
        // A zero-minute interval is logged as soon as the row is loaded.
        QCOMPARE(s.f.logMessages(),
                 QStringList{u"ERROR Scheduler entry skipped, no valid interval (News 0 Minute Interval)"_s});
        // Every "REFRESHSETUP" loads the table again: the entry is told about once.
        const pw::ScheduleRow negative{u"3/7/2026 9:10 PM"_s, u"Sports -5 Minute Interval"_s, u"*"_s};
        s.scheduler.load({zero});
        s.scheduler.load({zero, negative});
        s.scheduler.load({negative, zero});
        // Loading the zero row again, alone or in either order, adds no log line; only the new
        // negative row adds one, making 2.
        QCOMPARE(s.f.logMessages().size(), 2);
        QVERIFY(s.f.logMessages().last().endsWith(u"(Sports -5 Minute Interval)"_s));
        // Removed and added again, it is a new entry.
        s.scheduler.load({negative});
        s.scheduler.load({negative, zero});
        // After a load without the zero row, loading it again logs it as new, making 3 lines.
        QCOMPARE(s.f.logMessages().size(), 3);
        s.scheduler.load({zero});
        s.clock.set(at(3, 7, 21, 30));
        s.scheduler.queueMissed();
        // At 9:30 the 9:05 row is past yet not counted as missed, and neither tick fetches
        // anything.
        QCOMPARE(s.scheduler.missedCount(), 0);
        QCOMPARE(s.tickAt(at(3, 7, 21, 5, 0)).size(), 0);
        QCOMPARE(s.tickAt(at(3, 7, 21, 30, 0)).size(), 0);
        QCOMPARE(s.f.http.requests().size(), 0);
    }

    void unparseableTimesAreLeftAlone()
    {
        SchedulerFixture s;
        s.scheduler.load({{u"sometime"_s, u"News"_s, u"*"_s}});
        s.clock.set(at(3, 7, 21, 0));
        s.scheduler.queueMissed();
        // A time that cannot be read is neither missed nor run, and the tick leaves its text as it
        // was.
        QCOMPARE(s.scheduler.missedCount(), 0);
        QCOMPARE(s.tickAt(at(3, 7, 21, 0, 5)).size(), 0);
        QCOMPARE(s.scheduler.table().value(0).time, u"sometime"_s);
    }
};

QTEST_MAIN(TestScheduler)
#include "tst_scheduler.moc"
