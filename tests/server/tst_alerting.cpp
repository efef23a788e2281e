// Alert rules through real runs against a scripted HTTP server: a change that meets no
// rule is taken in quietly and becomes the version the next run compares with.
#include "enginefixture.h"

#include "server/engine/highlight/highlightmarkup.h"
#include "server/engine/highlight/highlightpage.h"
#include "server/engine/judge/comparisontext.h"
#include "store/linkframing.h"
#include "store/pagestatus.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using Response = pwtest::ScriptedHttpServer::Response;

namespace {

// Key=Value lines of alert rules.
pw::UrlEntry entry(const QString &url, const QStringList &rules)
{
    pw::UrlEntry e = pwtest::urlEntry(url);
    e[pw::UrlEntry::Highlighting] = u"TRUE"_s;
    e.setExtension(pw::kChangeDetectionKey, pw::kDetectByText);
    e.extensionLines += rules;
    return e;
}

QByteArray page(const QByteArray &text)
{
    return "<html><body><h1>Kettle</h1>\r\n<p class=\"price\">" + text + "</p>\r\n</body></html>";
}

struct Fixture : pwtest::EngineFixture
{
    QHash<QByteArray, QByteArray> bodies; // by path

    Fixture()
    {
        settings.reportsEnabled = true;
        settings.reportUnchanged = true;
        settings.reportLists = {u"All WebBoxes"_s};
        applySettings();
        engine->setHighlighter(&pw::server::highlightPage);
        http.setHandler([this](const pwtest::ScriptedHttpServer::Request &request) {
            Response r;
            r.body = bodies.value(request.path);
            return r;
        });
    }
    QString url(const QString &path) const { return http.url(path); }

    // The report line of each URL of the run, without the URL.
    QHash<QString, QString> run()
    {
        QHash<QString, QString> found;
        if (!retrieve(u"Shop"_s))
            return found;
        for (const QString &line : reportLines(u"Shop"_s)) {
            const qsizetype space = line.indexOf(u" ("_s);
            if (space > 0)
                found.insert(line.left(space), line.mid(space));
        }
        return found;
    }
    int webBoxRecords(const QString &url) const
    {
        int n = 0;
        for (const pw::WebBoxEntry &e : webBox(u"Shop"_s))
            n += e.url == url;
        return n;
    }
    // The blocks that told the client of a new WebBox record of `url`.
    int inboxBlocks(const QString &url) const
    {
        int n = 0;
        for (const QStringList &block : link.sends) {
            for (qsizetype i = 0; i + 3 < block.size(); ++i)
                n += block[i] == QLatin1StringView(pw::link::kBeginInboxUpdate) && block[i + 3] == url;
        }
        return n;
    }
    // The text the next run compares with.
    QString comparedText(const QString &url) const
    {
        const QString stored = pw::paths::storedCopyFile(dataDir(), u"Shop"_s, url);
        return pw::server::visibleText(QString::fromUtf8(pwtest::readAll(stored)));
    }
    QString status(const QString &url) const
    {
        return pw::readPageStatus(pw::pageStatusFile(dataDir(), u"Shop"_s)).value(url).result;
    }
};

// What one run must have done with one page.
struct Expect
{
    QString report;
    int modified;
    int unchanged;
    int webBoxRecords;
    int inboxBlocks;
};

void check(Fixture &f, const QString &url, const Expect &e, const QHash<QString, QString> &reports)
{
    QCOMPARE(reports.value(url), e.report);
    QCOMPARE(f.webBoxRecords(url), e.webBoxRecords);
    QCOMPARE(f.inboxBlocks(url), e.inboxBlocks);
    const pw::server::Counters c = f.engine->counters();
    QCOMPARE(c.modified, e.modified);
    QCOMPARE(c.unchanged, e.unchanged);
    QCOMPARE(c.errors, 0);
    if (e.report == u" (No Alert - Text)"_s)
        QCOMPARE(f.status(url), u"Changed, no alert"_s);
}

const QString kNew = u" (New)"_s;
const QString kChanged = u" (Changed - Text)"_s;
const QString kSame = u" (No Change - Text)"_s;
const QString kQuiet = u" (No Alert - Text)"_s;

} // namespace

class TestAlerting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Back in stock: the price moves quietly while sold out; "Sold out" gone alerts.
    void restockAlertsWhenSoldOutIsGone()
    {
        Fixture f;
        const QString url = f.url(u"/kettle"_s);
        f.makeList(u"Shop"_s, {entry(url, {u"AlertWhenRemoved=sold out"_s})});
        f.bodies["/kettle"] = page("Sold out, 29,99 €");
        check(f, url, {kNew, 1, 0, 1, 1}, f.run());

        f.bodies["/kettle"] = page("Sold out, 27,99 €");
        check(f, url, {kQuiet, 0, 1, 1, 1}, f.run());
        QVERIFY2(f.comparedText(url).contains(u"27,99"_s), qPrintable(f.comparedText(url)));
        check(f, url, {kSame, 0, 1, 1, 1}, f.run());

        f.bodies["/kettle"] = page("In stock, 27,99 €");
        check(f, url, {kChanged, 1, 0, 2, 2}, f.run());
        // Framed against the quiet version, not the last version told.
        const QByteArray marked = pwtest::readAll(f.webBox(u"Shop"_s).last().fileLocation);
        QVERIFY2(marked.contains("<s><font color=\"#666666\">Sold out, 27,99 €</font></s>"), marked.constData());
        QVERIFY2(!marked.contains("29,99"), marked.constData());
    }

    // A word that appears after two quiet changes alerts, framed against the last of them.
    void wordAppearsAfterTwoQuietChanges()
    {
        Fixture f;
        const QString url = f.url(u"/jobs"_s);
        f.makeList(u"Shop"_s, {entry(url, {u"AlertWhenAdded=\\bQt\\b"_s})});
        f.bodies["/jobs"] = page("Jobs: Java developer");
        check(f, url, {kNew, 1, 0, 1, 1}, f.run());
        f.bodies["/jobs"] = page("Jobs: Java developer, Go developer");
        check(f, url, {kQuiet, 0, 1, 1, 1}, f.run());
        f.bodies["/jobs"] = page("Jobs: Go developer, Rust developer");
        check(f, url, {kQuiet, 0, 1, 1, 1}, f.run());
        QCOMPARE(f.comparedText(url), u"Kettle Jobs: Go developer, Rust developer"_s);
        f.bodies["/jobs"] = page("Jobs: Go developer, Rust developer, Qt developer");
        check(f, url, {kChanged, 1, 0, 2, 2}, f.run());
        const QByteArray marked = pwtest::readAll(f.webBox(u"Shop"_s).last().fileLocation);
        QVERIFY2(!marked.contains("Java"), marked.constData());
        QVERIFY2(marked.contains(pw::server::frameStart("#FFFF00")), marked.constData());
    }

    // Only additions, only removals: two pages of one list, served the same texts.
    void onlyAdditionsOrOnlyRemovals()
    {
        Fixture f;
        const QString adds = f.url(u"/adds"_s);
        const QString removes = f.url(u"/removes"_s);
        f.makeList(u"Shop"_s, {entry(adds, {u"AlertOn=Additions"_s}), entry(removes, {u"AlertOn=Removals"_s})});
        const auto serve = [&f](const QByteArray &text) {
            f.bodies["/adds"] = page(text);
            f.bodies["/removes"] = page(text);
        };
        serve("Releases: 1.0 1.1");
        QHash<QString, QString> r = f.run();
        check(f, adds, {kNew, 2, 0, 1, 1}, r);
        check(f, removes, {kNew, 2, 0, 1, 1}, r);

        serve("Releases: 1.0 1.1 1.2");
        r = f.run();
        check(f, adds, {kChanged, 1, 1, 2, 2}, r);
        check(f, removes, {kQuiet, 1, 1, 1, 1}, r);

        serve("Releases: 1.1 1.2");
        r = f.run();
        check(f, adds, {kQuiet, 1, 1, 2, 2}, r);
        check(f, removes, {kChanged, 1, 1, 2, 2}, r);
        QCOMPARE(f.comparedText(adds), u"Kettle Releases: 1.1 1.2"_s);
    }

    // A price under a value, over four runs: a change above it is quiet, each change
    // below it alerts.
    void priceFallsBelowAValue()
    {
        Fixture f;
        const QString url = f.url(u"/kettle"_s);
        f.makeList(u"Shop"_s, {entry(url, {u"IncludeSelector=.price"_s, u"AlertWhenNumber=< 30"_s})});
        f.bodies["/kettle"] = page("1.040,00 €");
        check(f, url, {kNew, 1, 0, 1, 1}, f.run());
        f.bodies["/kettle"] = page("35,00 €");
        check(f, url, {kQuiet, 0, 1, 1, 1}, f.run());
        f.bodies["/kettle"] = page("28,50 €");
        check(f, url, {kChanged, 1, 0, 2, 2}, f.run());
        f.bodies["/kettle"] = page("31,00 €");
        check(f, url, {kQuiet, 0, 1, 2, 2}, f.run());
        QVERIFY2(f.comparedText(url).contains(u"31,00"_s), qPrintable(f.comparedText(url)));
    }

    // "falls" compares with the last version, quiet ones included: a rise in between moves
    // the mark the next fall is measured from.
    void fallsWithARiseInBetween()
    {
        Fixture f;
        const QString url = f.url(u"/kettle"_s);
        f.makeList(u"Shop"_s, {entry(url, {u"IncludeSelector=.price"_s, u"AlertWhenNumber=falls"_s})});
        f.bodies["/kettle"] = page("$30.00");
        check(f, url, {kNew, 1, 0, 1, 1}, f.run());
        f.bodies["/kettle"] = page("$35.00");
        check(f, url, {kQuiet, 0, 1, 1, 1}, f.run());
        f.bodies["/kettle"] = page("$32.00");
        check(f, url, {kChanged, 1, 0, 2, 2}, f.run());
        check(f, url, {kSame, 0, 1, 2, 2}, f.run());

        // A price that cannot be read is no alert, and the log says so.
        f.bodies["/kettle"] = page("Call us");
        check(f, url, {kQuiet, 0, 1, 2, 2}, f.run());
        QVERIFY2(f.logMessages().contains(u"Shop No number could be read from the current text for the alert rule: "_s
                                          + url),
                 qPrintable(f.logMessages().join(u'\n')));
    }

    // An invalid pattern is logged once per run and left out: the change alerts.
    void invalidPatternNeverHidesAChange()
    {
        Fixture f;
        const QString url = f.url(u"/kettle"_s);
        const QString other = f.url(u"/other"_s);
        f.makeList(u"Shop"_s,
                   {entry(url, {u"AlertWhenAdded=in (stock"_s}), entry(other, {u"AlertWhenAdded=in (stock"_s})});
        f.bodies["/kettle"] = page("Sold out");
        f.bodies["/other"] = page("Sold out");
        check(f, url, {kNew, 2, 0, 1, 1}, f.run());
        const QString message = u"Shop Alert pattern is not valid: in (stock"_s;
        QCOMPARE(f.logMessages().count(message), 1);

        f.bodies["/kettle"] = page("Sold out, back in May");
        check(f, url, {kChanged, 1, 1, 2, 2}, f.run());
        QCOMPARE(f.logMessages().count(message), 2);
    }
};

QTEST_MAIN(TestAlerting)
#include "tst_alerting.moc"
