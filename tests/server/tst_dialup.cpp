// Dial-up networking of the server, against a scripted dial-up layer: the real server core,
// its link on a TCP socket, real settings, list and log files.
#include "support/fakedialup.h"
#include "support/httpserver.h"
#include "support/lineclient.h"
#include "support/testhome.h"
#include "support/urlentries.h"

#include "gui/prompt.h"
#include "server/app/mainwindow.h"
#include "server/engine/servercore.h"
#include "store/actionlog.h"
#include "store/nmdialup.h"
#include "store/passwordcipher.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/webboxeslist.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using pw::server::Dialer;
using pw::server::ServerCore;
using pwtest::FakeDialUp;
using pwtest::LineClient;
using Response = pwtest::ScriptedHttpServer::Response;

// Tests the server's dial-up handling against a scripted dial-up layer. Each test builds a
// DialFixture, which writes dial-up defaults and the lists "News" and "Sports" into the test home,
// starts a ServerCore over a FakeDialUp (or over a device it is given) and records every status
// text of the dialer. The test then drives the core through a LineClient on the link port, or by
// queueing lists directly. It waits until waitSettled reports no dialling and no run, and compares
// the dial attempts, the status texts, the log file, the client's lines and the paths the web
// server was asked for. The metatype declaration lets pw::DialOutcome serve as a QTest data
// column.
Q_DECLARE_METATYPE(pw::DialOutcome)

namespace {

// The dialer's status texts, compared as whole ordered lists against DialFixture::statuses, so
// their wording must match the server's character for character.
const QString kConnecting = u"Dial-Up Networking: Connecting..."_s;
const QString kConnected = u"Dial-Up Networking: Connected."_s;
const QString kRedialing = u"Dial-Up Networking: Unable to connect, Redialing..."_s;
const QString kDisconnecting = u"Dial-Up Networking: Disconnecting..."_s;
const QString kDisconnected = u"Dial-Up Networking: Disconnected."_s;
const QString kAborted = u"Dial-Up Networking: Aborted."_s;

// Log messages, compared exactly with pw::loadLog's messages, case and spelling included.
const QString kNotEstablished = u"Dial-Up Networking Error: DUN connect could not be established."_s;
const QString kNoEntry = u"Dial-Up Networking error: Mo DUN connection selected."_s;

// The log line of a list whose retrieval was refused for want of a connection: refused("News")
// gives Unable to establish Dial-Up networking connection for "News" in quotes.
QString refused(const QString &list)
{
    return u"Unable to establish Dial-Up networking connection for \""_s + list + u"\""_s;
}

// The three state lines a client gets on connecting while nothing dials, is connected or
// transfers; tests that send commands compare client->lines from index 3 on.
const QList<QByteArray> kGreeting{"DUNCONNECTING FALSE", "DUNCONNECTED FALSE", "TRANSFERACTIVE FALSE"};

// Options of one fixture: the settings it writes, the phone book the fake lists, and the size and
// speed of "News".
struct DialOptions
{
    QString user = u"user"_s;
    QString password = u"secret"_s;
    // A string so that a non-number can be tried: "x" yields a single dial attempt.
    QString retries = u"5"_s;
    QString disconnect = u"On"_s;
    QStringList book{u"ISP"_s};
    bool bookFails = false;
    // "News" holds this many pages, /News/0 upward; "Sports" always holds one.
    int newsPages = 1;
    int newsDelayMs = 0; // each page of "News"
};

// A server core with dial-up on, the entry "ISP" chosen, and two lists, "News" and
// "Sports", of pages on a scripted web server.
struct DialFixture
{
    // Declared first, so it is destroyed last, after core and http are gone.
    pwtest::TestHome home;
    pwtest::ScriptedHttpServer http;
    // Null when the second constructor is given a device, so tests built that way must not use it.
    FakeDialUp *dialUp = nullptr; // owned by the core
    // Declared after http, so the core is destroyed before the web server.
    std::unique_ptr<ServerCore> core;
    QStringList statuses; // the second status panel's texts, in order

    // Passes a null device, which makes the other constructor create a FakeDialUp.
    explicit DialFixture(const DialOptions &o = {})
        : DialFixture(o, nullptr)
    {
    }

    // A core over the given dial-up layer instead of the fake.
    DialFixture(const DialOptions &o, std::unique_ptr<pw::DialUpDevice> device)
    {
        // Copied so the handler captures a value and not o, a reference that does not outlive this
        // constructor.
        const int newsDelay = o.newsDelayMs;
        // Each answer is "<p>page</p>" followed by the path, for example "<p>page</p>/News/0".
        http.setHandler([newsDelay](const pwtest::ScriptedHttpServer::Request &req) {
            Response r;
            r.body = "<p>page</p>" + req.path;
            // Only pages of "News" are held back, so an abort can land while a News page is
            // outstanding while Sports answers at once.
            if (req.path.startsWith("/News/"))
                r.delayMs = newsDelay;
            return r;
        });
        // Written under "Defaults/" before the core exists. The password is stored enciphered, and
        // dialledConnectionAtTheEndOfARun checks that the dial request carries it deciphered.
        auto store = pw::paths::openSettings();
        const QList<std::pair<QString, QString>> values{
            {u"DUN"_s, u"On"_s},           {u"DUN-Index"_s, u"0"_s},
            {u"DUN-User"_s, o.user},       {u"DUN-Password"_s, pw::PasswordCipher::encipher(o.password)},
            {u"DUN-Retries"_s, o.retries}, {u"DUNDisconnect"_s, o.disconnect},
            {u"Threads"_s, u"1"_s}};
        for (const auto &[name, value] : values)
            store->setValue(u"Defaults/"_s + name, value);
        // Loaded here only for dataDir, where the list files go; the phone-book test shows the
        // core's own settings list the fake's entries.
        const pw::Settings s = pw::settings::load(*store, pw::EmptyPhoneBook());
        for (const QString &name : {u"News"_s, u"Sports"_s}) {
            QList<pw::UrlEntry> entries;
            // For example, newsPages 3 writes /News/0, /News/1 and /News/2.
            const int pages = name == u"News"_s ? o.newsPages : 1;
            for (int i = 0; i < pages; ++i)
                entries.append(pwtest::urlEntry(http.url(u"/%1/%2"_s.arg(name).arg(i))));
            pw::writeUrlList(s.dataDir, name, entries);
        }
        // Synced so the core reads both lists and the dial-up values when it is built below.
        pw::saveWebBoxesList(*store, {u"News"_s, u"Sports"_s});
        store->sync();

        // With no device given, a fake is built from the options.
        if (!device) {
            auto fake = std::make_unique<FakeDialUp>();
            fake->book = o.book;
            fake->bookFails = o.bookFails;
            // The raw pointer is taken before the move, since fake is empty afterwards.
            dialUp = fake.get();
            device = std::move(fake);
        }
        core = std::make_unique<ServerCore>(std::move(device));
        core->engine().setWatchInterval(50);
        // A failing hang-up is tried again without a pause, so failingDisconnectIsRetriedAFewTimes
        // runs through every try quickly.
        core->dialer().setDisconnectRetryPause(0);
        // The dialer is the connection's context, so the slot is dropped with the dialer. It
        // captures this, so the fixture must not be copied.
        QObject::connect(&core->dialer(), &Dialer::statusChanged, &core->dialer(),
                         [this](const QString &text) { statuses.append(text); });
        core->start(0);
        // Cleared after start so Prompt::shown() holds only prompts from the test itself;
        // abortWhileDialling expects it empty.
        pw::gui::Prompt::clearShown();
    }

    ~DialFixture()
    {
        // Shuts down only when a run or dialling is still going on, as after a failed check, so
        // nothing is left running when the core is destroyed.
        if (core->engine().transferActive() || core->dialer().isBusy())
            core->engine().shutdown();
    }

    quint16 port() const { return core->link().port(); }

    // Only the messages of the log file, in order. Tests compare the whole list, so any extra line
    // fails them.
    QStringList log() const
    {
        QStringList out;
        for (const pw::LogEntry &e : pw::loadLog(pw::paths::logFile()).entries)
            out.append(e.message);
        return out;
    }

    // Request paths in arrival order; an empty list shows that a retrieval was refused before any
    // page was asked for.
    QStringList fetched() const
    {
        QStringList paths;
        for (const auto &r : http.requests())
            paths.append(QString::fromUtf8(r.path));
        return paths;
    }

    // Until no dialling or hang-up is going on and no run is active.
    bool waitSettled(int timeoutMs = 30000)
    {
        // qWaitFor returns false on timeout, so callers wrap this in QVERIFY.
        return QTest::qWaitFor([this] { return !core->dialer().isBusy() && !core->engine().transferActive(); },
                               timeoutMs);
    }
};

// A connected client that has had its greeting.
std::unique_ptr<LineClient> connectClient(const DialFixture &f)
{
    // Null unless the three greeting lines arrive. They stay in client->lines, which is why later
    // checks index from 3.
    auto client = std::make_unique<LineClient>(f.port());
    if (!client->waitForLines(3))
        return nullptr;
    return client;
}

bool waitForCount(const LineClient &client, const QByteArray &line, int count, int timeoutMs = 30000)
{
    // Counts equal lines, since "DUNCONNECTING FALSE" is already in the greeting: a count of 2
    // waits for the one sent when dialling ends.
    return QTest::qWaitFor([&] { return client.lines.count(line) >= count; }, timeoutMs);
}

} // namespace

class TestDialUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void busyLineOrNoAnswerIsRedialled_data()
    {
        QTest::addColumn<pw::DialOutcome>("outcome");
        QTest::addColumn<QString>("retries");
        QTest::addColumn<int>("attempts");
        QTest::newRow("busy, 5 attempts") << FakeDialUp::busy() << u"5"_s << 5;
        QTest::newRow("no answer, 5 attempts") << FakeDialUp::noAnswer() << u"5"_s << 5;
        QTest::newRow("busy, 2 attempts") << FakeDialUp::busy() << u"2"_s << 2;
        // A Retries value that is not a number gives one attempt and no redial.
        QTest::newRow("retries not a number: one attempt") << FakeDialUp::busy() << u"x"_s << 1;
    }
    void busyLineOrNoAnswerIsRedialled()
    {
        QFETCH(pw::DialOutcome, outcome);
        QFETCH(QString, retries);
        QFETCH(int, attempts);
        DialOptions o;
        o.retries = retries;
        DialFixture f(o);
        // Ten scripted outcomes, more than any row's attempts, so every dial meets the outcome
        // under test.
        for (int i = 0; i < 10; ++i)
            f.dialUp->script.append(outcome);
        auto client = connectClient(f);
        QVERIFY(client);
        client->send("RETR News\n");
        QVERIFY(waitForCount(*client, "DUNCONNECTING FALSE", 2));
        QVERIFY(f.waitSettled());

        QCOMPARE(f.dialUp->dials.size(), attempts);
        QStringList expected;
        for (int i = 1; i <= attempts; ++i) {
            // Each failed attempt is connecting, disconnecting, disconnected, followed by
            // Redialing except after the last, which adds disconnected, disconnecting,
            // disconnected. With 2 attempts that is 4 + 6 = 10 texts.
            expected << kConnecting << kDisconnecting << kDisconnected; // the busy line is hung up
            if (i < attempts)
                expected << kRedialing;
            else
                expected << kDisconnected << kDisconnecting << kDisconnected;
        }
        QCOMPARE(f.statuses, expected);

        // One kNotEstablished per attempt, then the refusal: 5 attempts give 6 lines.
        QStringList expectedLog(attempts, kNotEstablished);
        expectedLog << refused(u"News"_s);
        QCOMPARE(f.log(), expectedLog); // no "Error/Message" line for a busy line
        QCOMPARE(client->lines.mid(0, 3), kGreeting);
        // After the greeting exactly three lines and no "TRANSFERACTIVE TRUE": the run never
        // started.
        QCOMPARE(client->lines.mid(3),
                 (QList<QByteArray>{"DUNCONNECTING TRUE", "DUNCONNECTED FALSE", "DUNCONNECTING FALSE"}));
        QVERIFY(f.fetched().isEmpty()); // the retrieval was refused
        QVERIFY(f.dialUp->active.isEmpty());
    }

    void connectionAlreadyUpIsAdoptedAndLeftUp()
    {
        DialFixture f;
        f.dialUp->bringUp(u"ISP"_s);
        auto client = connectClient(f);
        QVERIFY(client);
        client->send("RETR News\n");
        // Taken here as the sign that the run has ended.
        QVERIFY(client->waitForLine("ABORTING FALSE"));

        QVERIFY(f.dialUp->dials.isEmpty()); // no dialling
        // Even an adopted connection is reported as connecting, then connected, before the
        // transfer starts.
        QCOMPARE(client->lines.mid(3, 5),
                 (QList<QByteArray>{"DUNCONNECTING TRUE", "DUNCONNECTED FALSE", "DUNCONNECTED TRUE",
                                    "DUNCONNECTING FALSE", "TRANSFERACTIVE TRUE"}));
        QCOMPARE(f.fetched(), QStringList{u"/News/0"_s});
        // The end of the run does not hang up a connection the server did not dial.
        QVERIFY(!f.core->dialer().isBusy());
        // Only "Connected.": nothing was dialled and nothing was hung up.
        QCOMPARE(f.statuses, QStringList{kConnected});
        QVERIFY(f.dialUp->isUp(u"ISP"_s));
        // filter matches any recorded call containing "hangup".
        QVERIFY(f.dialUp->calls.filter(u"hangup"_s).isEmpty());
        QVERIFY(f.log().isEmpty());
    }

    void noEntrySelectedRefusesTheRetrieval_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("book");
        QTest::newRow("no user name") << QString() << QStringList{u"ISP"_s};
        QTest::newRow("empty phone book") << u"user"_s << QStringList();
    }
    void noEntrySelectedRefusesTheRetrieval()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, book);
        DialOptions o;
        o.user = user;
        o.book = book;
        DialFixture f(o);
        // Either a missing user name or an empty phone book leaves no entry selected.
        QCOMPARE(f.core->engine().settings().phoneBookIndex, -1);
        auto client = connectClient(f);
        QVERIFY(client);
        // GETALL asks for every list, yet the log shows only "News" refused, so "Sports" was never
        // tried.
        client->send("GETALL\n");
        QVERIFY(waitForCount(*client, "DUNCONNECTING FALSE", 2));
        QVERIFY(f.waitSettled());

        // "Retrieve all" stops after the first list: no connection, no further attempt.
        QCOMPARE(f.log(), (QStringList{kNoEntry, refused(u"News"_s)}));
        QVERIFY(f.dialUp->dials.isEmpty());
        QVERIFY(f.fetched().isEmpty());
        QVERIFY(!client->lines.contains("DUNCONNECTED TRUE"));
        QVERIFY(!client->lines.contains("TRANSFERACTIVE TRUE"));
    }

    void otherFailureIsNotRedialled()
    {
        DialFixture f;
        // The busy outcome is never reached, since a failure with a message is not redialled.
        f.dialUp->script = {FakeDialUp::failure(u"No dial tone"_s), FakeDialUp::busy()};
        auto client = connectClient(f);
        QVERIFY(client);
        client->send("RETR News\n");
        QVERIFY(waitForCount(*client, "DUNCONNECTING FALSE", 2));
        QVERIFY(f.waitSettled());

        QCOMPARE(f.dialUp->dials.size(), 1);
        // A failure with its own message logs that message as "Error/Message" before the usual two
        // lines, which a busy line does not.
        QCOMPARE(f.log(), (QStringList{u"Dial-Up Networking Error/Message: No dial tone"_s, kNotEstablished,
                                       refused(u"News"_s)}));
        // No "Disconnecting..." between the first two texts, unlike a busy line, which is hung up.
        QCOMPARE(f.statuses, (QStringList{kConnecting, kDisconnected, kDisconnecting, kDisconnected}));
        QVERIFY(f.fetched().isEmpty());
    }

    void entryThatCannotBeOpenedIsNotDialled()
    {
        DialFixture f;
        // An entry that cannot be opened is refused without a dial; the list is queued directly,
        // with no client.
        f.dialUp->inaccessible = {u"ISP"_s};
        f.core->engine().queueList(u"News"_s);
        // No client is connected, so the log line is the only thing to wait for.
        QVERIFY(QTest::qWaitFor([&] { return f.log().contains(refused(u"News"_s)); }));
        QVERIFY(f.waitSettled());
        QCOMPARE(f.log(),
                 (QStringList{u"Dial-Up Networking error: Failed to access DUN entry."_s, refused(u"News"_s)}));
        QVERIFY(f.dialUp->dials.isEmpty());
    }

    void abortWhileDialling()
    {
        DialFixture f;
        // Keeps the dial pending, so the test can act while the line is dialled.
        f.dialUp->holdDials = true;
        // Its status panel and Abort action are found by object name.
        pw::server::MainWindow window(*f.core);
        auto *panel = window.findChild<QLabel *>(u"statusPanel1"_s);
        auto *abortAction = window.findChild<QAction *>(u"abortbtn"_s);
        QVERIFY(panel && abortAction);
        auto client = connectClient(f);
        QVERIFY(client);
        client->send("RETR News\n");
        QVERIFY(QTest::qWaitFor([&] { return f.dialUp->dialPending(); }));
        QCOMPARE(panel->text(), kConnecting);
        // The busy cursor is set while dialling and must be gone once the abort has settled.
        QVERIFY(QApplication::overrideCursor()); // busy cursor, yet the window is usable

        // The link is served while the line is dialled; "DUN" meanwhile is ignored.
        QSignalSpy reloads(f.core.get(), &ServerCore::settingsReloaded);
        // The settingsReloaded answer to REFRESHSETUP shows the link is served during the dial,
        // and the unchanged dial count shows "DUN" did nothing.
        client->send("DUN\nREFRESHSETUP\n");
        QVERIFY(reloads.wait());
        QCOMPARE(f.dialUp->dials.size(), 1);
        // A client that connects meanwhile is told a dialling is going on.
        client->send("CLIENTCLOSE\n");
        QVERIFY(QTest::qWaitFor([&] { return !f.core->link().isConnected(); }));
        client = connectClient(f);
        QVERIFY(client);
        QCOMPARE(client->lines,
                 (QList<QByteArray>{"DUNCONNECTING TRUE", "DUNCONNECTED FALSE", "TRANSFERACTIVE FALSE"}));

        QVERIFY(abortAction->isEnabled());
        abortAction->trigger();
        QVERIFY(f.waitSettled());
        QCOMPARE(panel->text(), kAborted);
        // An aborted dial shows no prompt.
        QVERIFY(pw::gui::Prompt::shown().isEmpty()); // nothing to say: the dialling was stopped
        QVERIFY(f.dialUp->active.isEmpty());         // the line was hung up while it was dialled
        QVERIFY(f.log().contains(refused(u"News"_s)));
        QVERIFY(f.fetched().isEmpty());
        QVERIFY(client->waitForLine("DUNCONNECTING FALSE"));
        QVERIFY(!client->lines.contains("DUNCONNECTED TRUE"));
        QVERIFY(!QApplication::overrideCursor());
    }

    void dialledConnectionAtTheEndOfARun_data()
    {
        // DUNDisconnect decides whether a connection the server dialled is hung up after the run.
        QTest::addColumn<QString>("disconnect");
        QTest::addColumn<bool>("hungUp");
        QTest::newRow("DUNDisconnect on: hung up") << u"On"_s << true;
        QTest::newRow("DUNDisconnect off: left up") << u"Off"_s << false;
    }
    void dialledConnectionAtTheEndOfARun()
    {
        QFETCH(QString, disconnect);
        QFETCH(bool, hungUp);
        DialOptions o;
        o.disconnect = disconnect;
        DialFixture f(o);
        auto client = connectClient(f);
        QVERIFY(client);
        client->send("RETR News\n");
        QVERIFY(client->waitForLine("ABORTING FALSE"));
        QVERIFY(f.waitSettled());

        QCOMPARE(f.dialUp->dials.size(), 1);
        // Stays valid: nothing dials again once the fixture has settled.
        const pw::DialRequest &request = f.dialUp->dials.first();
        QCOMPARE(request.entry, u"ISP"_s);
        QCOMPARE(request.user, u"user"_s);
        QCOMPARE(request.password, u"secret"_s); // deciphered
        QCOMPARE(client->lines.mid(3, 5),
                 (QList<QByteArray>{"DUNCONNECTING TRUE", "DUNCONNECTED FALSE", "DUNCONNECTED TRUE",
                                    "DUNCONNECTING FALSE", "TRANSFERACTIVE TRUE"}));
        QCOMPARE(f.fetched(), QStringList{u"/News/0"_s});
        // Up exactly when DUNDisconnect is off.
        QCOMPARE(f.dialUp->isUp(u"ISP"_s), !hungUp);
        QStringList expected{kConnecting, kConnected};
        if (hungUp)
            expected << kDisconnecting << kDisconnected;
        QCOMPARE(f.statuses, expected);
        QVERIFY(f.log().isEmpty());
    }

    void failingDisconnectIsRetriedAFewTimes()
    {
        DialFixture f;
        // More failures than Dialer::kDisconnectTries, so every hang-up try fails.
        f.dialUp->failingHangUps = 1000; // the connection never goes
        f.core->engine().queueList(u"News"_s);
        QVERIFY(QTest::qWaitFor([&] { return f.core->engine().transferActive(); }));
        QVERIFY(f.waitSettled());

        // Exactly kDisconnectTries hang-ups, then the single log line below.
        QCOMPARE(f.dialUp->calls.filter(u"hangup"_s).size(), Dialer::kDisconnectTries);
        QCOMPARE(f.log(), QStringList{u"Dial-Up Networking error: DUN connection could not be disconnected. "
                                      "The connection could not be disconnected."_s});
        QVERIFY(f.dialUp->isUp(u"ISP"_s));
        QCOMPARE(f.statuses.last(), kConnected);
        // It is still the server's connection: the next chance hangs it up.
        QVERIFY(f.core->dialer().serverDialled());
        f.dialUp->failingHangUps = 0;
        f.core->dialer().hangUpAfterRun();
        QVERIFY(f.waitSettled());
        QVERIFY(!f.dialUp->isUp(u"ISP"_s));
    }

    // Abort during a run on a connection the server dialled: the run ends and the line is
    // hung up; the next retrieval dials afresh, not "aborted" by the earlier Abort.
    void abortOfARunOnADialledConnection()
    {
        DialOptions o;
        o.newsPages = 3;
        // Three pages each held 5 s, so the abort falls while /News/0 is outstanding.
        o.newsDelayMs = 5000;
        DialFixture f(o);
        auto client = connectClient(f);
        QVERIFY(client);
        client->send("RETR News\n");
        QVERIFY(client->waitForLine("TRANSFERACTIVE TRUE"));
        QVERIFY(f.core->dialer().dialled());

        QVERIFY(f.core->abort());
        QVERIFY(client->waitForLine("ABORTING FALSE"));
        QVERIFY(f.waitSettled());
        QVERIFY(!f.dialUp->isUp(u"ISP"_s));
        // Only /News/0 was asked for before the abort.
        QCOMPARE(f.fetched(), QStringList{u"/News/0"_s}); // the rest of the list was not fetched

        client->send("RETR Sports\n");
        // The second "ABORTING FALSE" marks the end of the Sports run.
        QVERIFY(waitForCount(*client, "ABORTING FALSE", 2));
        QVERIFY(f.waitSettled());
        // A second dial: the aborted run left no connection to reuse.
        QCOMPARE(f.dialUp->dials.size(), 2);
        QCOMPARE(client->lines.count("DUNCONNECTED TRUE"), 2);
        // Aborting a run is not reported as "Aborted.", which belongs to an aborted dial.
        QVERIFY(!f.statuses.contains(kAborted));
        QVERIFY(f.fetched().contains(u"/Sports/0"_s));
    }

    // A retrieval whose dialling failed while a run went on leaves no connection known to
    // be up; Abort still aborts that run.
    void abortOfARunAfterTheLineWasLost()
    {
        DialOptions o;
        o.newsPages = 3;
        o.newsDelayMs = 5000;
        DialFixture f(o);
        auto client = connectClient(f);
        QVERIFY(client);
        client->send("RETR News\n");
        QVERIFY(client->waitForLine("TRANSFERACTIVE TRUE"));
        // The first page is on its way (its answer is held back) before the line drops.
        QVERIFY(QTest::qWaitFor([&] { return !f.fetched().isEmpty(); }));

        // Emptying the fake's active connections stands for the dropped line; the next dial then
        // fails with "No carrier".
        f.dialUp->active.clear(); // the line dropped
        f.dialUp->script = {FakeDialUp::failure(u"No carrier"_s)};
        client->send("RETR Sports\n");
        QVERIFY(QTest::qWaitFor([&] { return f.log().contains(refused(u"Sports"_s)); }));
        // After the failed dial no connection counts as dialled, yet the News run goes on.
        QVERIFY(!f.core->dialer().dialled());
        QVERIFY(f.core->engine().transferActive());

        QVERIFY(f.core->abort());
        // Once aborted, the engine accepts no more work.
        QVERIFY(!f.core->engine().acceptingWork()); // aborting
        QVERIFY(client->waitForLine("ABORTING FALSE"));
        QCOMPARE(f.fetched(), QStringList{u"/News/0"_s});
        QVERIFY(pw::gui::Prompt::shown().isEmpty());
    }

    // A connection whose name merely contains the entry's is another connection.
    void onlyTheEntrysOwnConnectionCounts()
    {
        DialOptions o;
        // "ISP 2" contains "ISP", so only an exact name match keeps "ISP" from being taken as up.
        o.book = {u"ISP"_s, u"ISP 2"_s};
        DialFixture f(o);
        // Only the other connection is up when the list is queued.
        f.dialUp->bringUp(u"ISP 2"_s);
        f.core->engine().queueList(u"News"_s);
        QVERIFY(QTest::qWaitFor([&] { return f.core->engine().transferActive(); }));
        QVERIFY(f.waitSettled());
        QCOMPARE(f.dialUp->dials.size(), 1); // "ISP" was dialled, not taken for up
        QCOMPARE(f.dialUp->dials.first().entry, u"ISP"_s);
        QVERIFY(!f.dialUp->isUp(u"ISP"_s));  // hung up at the end of the run ...
        QVERIFY(f.dialUp->isUp(u"ISP 2"_s)); // ... and only that one
    }

    void dunLineFromTheLink()
    {
        DialFixture f;
        auto client = connectClient(f);
        QVERIFY(client);
        // "DUN" from the link dials without any run.
        client->send("DUN\n");
        QVERIFY(client->waitForLine("DUNCONNECTED TRUE"));
        QVERIFY(f.waitSettled());
        // A second "DUN" with the line already dialled adds no dial, as the count of 1 below
        // shows.
        client->send("DUN\n"); // dialled already: nothing
        client->send("CLIENTCLOSE\n");
        QVERIFY(QTest::qWaitFor([&] { return !f.core->link().isConnected(); }));
        QCOMPARE(f.dialUp->dials.size(), 1);
        QVERIFY(!f.core->engine().transferActive());

        // A client connecting now is told the connection is up.
        auto next = connectClient(f);
        QVERIFY(next);
        // The new client's greeting reports the connection as up.
        QCOMPARE(next->lines, (QList<QByteArray>{"DUNCONNECTING FALSE", "DUNCONNECTED TRUE", "TRANSFERACTIVE FALSE"}));
    }

    void settingsLoadListsThePhoneBook_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selected");
        // Listing works: both entries, and DUN-Index 0 selects "ISP". Listing fails: no entries
        // and no selection.
        QTest::newRow("listed") << false << QStringList{u"ISP"_s, u"Backup"_s} << 0;
        QTest::newRow("listing fails") << true << QStringList() << -1;
    }
    void settingsLoadListsThePhoneBook()
    {
        QFETCH(bool, fails);
        QFETCH(QStringList, entries);
        QFETCH(int, selected);
        DialOptions o;
        o.book = {u"ISP"_s, u"Backup"_s};
        o.bookFails = fails;
        DialFixture f(o);
        QCOMPARE(f.core->engine().settings().phoneBookEntries, entries);
        QCOMPARE(f.core->engine().settings().phoneBookIndex, selected);
        // Only the settings are checked; a listing failure writes nothing to the log at load.
        QVERIFY(f.log().isEmpty()); // a failing phone book is not reported at load time
    }

    void closingWhileDialling()
    {
        DialFixture f;
        f.dialUp->holdDials = true;
        f.core->engine().queueList(u"News"_s);
        // Queued while the News dial is held, so it waits for the line.
        f.core->engine().queueList(u"Sports"_s); // waits for the line
        QVERIFY(QTest::qWaitFor([&] { return f.dialUp->dialPending(); }));
        // Shutdown returns with the dial stopped and the line hung up.
        f.core->engine().shutdown();
        QVERIFY(!f.core->dialer().isBusy());
        QVERIFY(f.dialUp->active.isEmpty()); // hung up before the end
        QCOMPARE(f.dialUp->dials.size(), 1); // the waiting request never dialled
        QVERIFY(f.fetched().isEmpty());
    }

    // The real NetworkManager layer where there is none: nothing to choose, a clear line in
    // the log when a retrieval asks for the connection, and the server goes on.
    void withoutNetworkManager()
    {
        // NetworkManager's layer pointed at an nmcli that does not exist, so no phone book can be
        // listed.
        DialFixture f({}, std::make_unique<pw::NmDialUp>(u"/nonexistent/pagewarden-test/nmcli"_s));
        QVERIFY(f.core->engine().settings().dialUpEnabled);
        QVERIFY(f.core->engine().settings().phoneBookEntries.isEmpty());
        auto client = connectClient(f);
        QVERIFY(client);
        client->send("RETR News\n");
        QVERIFY(waitForCount(*client, "DUNCONNECTING FALSE", 2));
        QVERIFY(f.waitSettled());
        // The same two lines as with no entry selected, and the client's link stays open.
        QCOMPARE(f.log(), (QStringList{kNoEntry, refused(u"News"_s)}));
        QVERIFY(f.fetched().isEmpty());
        QVERIFY(client->isOpen());
    }
};

// With the widgets module linked, QTEST_MAIN creates a QApplication, which MainWindow and the
// override-cursor checks need.
QTEST_MAIN(TestDialUp)
#include "tst_dialup.moc"
