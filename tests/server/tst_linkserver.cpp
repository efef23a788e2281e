/*
 * Tests the server core's line link, a local TCP port where one client at a time gets three status
 * lines as a greeting, sends commands such as RETR, GETALL and REFRESHSETUP, and reads status
 * lines and update blocks back. Each test builds a CoreFixture, which writes two lists of pages
 * served by a scripted HTTP server into a test home and then starts a ServerCore over them. The
 * tests talk to its port through LineClient, raw sockets or a shell client. Other tests cover
 * refusing a second client or another user, reading a socket's owner from the kernel's TCP table,
 * and junk input.
 */
#include "enginefixture.h"
#include "support/lineclient.h"

#include "server/engine/servercore.h"
#include "server/engine/socketowner.h"
#include "store/actionlog.h"
#include "store/linkframing.h"
#include "store/webboxeslist.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Response = pwtest::ScriptedHttpServer::Response;

namespace {

using pwtest::LineClient;

// The greeting of a core with no run active; tests compare whole line lists against it, so an
// extra or reordered greeting line fails them.
const QList<QByteArray> kIdleGreeting{"DUNCONNECTING FALSE", "DUNCONNECTED FALSE", "TRANSFERACTIVE FALSE"};

// A server core over a data home with one or two lists.
struct CoreFixture
{
    // Declared first, so it is built before and destroyed after the HTTP server and the core.
    pwtest::TestHome home;
    pwtest::ScriptedHttpServer http;
    // Created only in the constructor body, after the lists and the WebBox list are written, so
    // the core finds them when it starts.
    std::unique_ptr<pw::server::ServerCore> core;

    // pagesPerList pages in each of News and Sports; delayMs delays every answer so a run stays
    // active. CoreFixture(1, 2000) gives /News/0 and /Sports/0, each answered after 2 s.
    explicit CoreFixture(int pagesPerList = 1, int delayMs = 0)
    {
        Response r;
        r.body = "<p>page</p>";
        r.delayMs = delayMs;
        // The lambda holds its own copy of r, so every request gets the same delay; the path is
        // appended to the body, so /News/0 answers "<p>page</p>/News/0" and no two pages share a
        // body.
        http.setHandler([r](const pwtest::ScriptedHttpServer::Request &req) {
            Response out = r;
            out.body += req.path;
            return out;
        });
        // The settings are loaded only for their dataDir, where the URL lists are written.
        auto store = pw::paths::openSettings();
        pw::Settings s = pw::settings::load(*store, pw::EmptyPhoneBook());
        for (const QString &name : {u"News"_s, u"Sports"_s}) {
            QList<pw::UrlEntry> entries;
            for (int i = 0; i < pagesPerList; ++i)
                entries.append(pwtest::urlEntry(http.url(u"/%1/%2"_s.arg(name).arg(i))));
            pw::writeUrlList(s.dataDir, name, entries);
        }
        // Both lists are registered, which is what GETALL fetches in the commands test.
        pw::saveWebBoxesList(*store, {u"News"_s, u"Sports"_s});
        // Flushed before the core is made, so the settings it reads include the list just written.
        store->sync();
        core = std::make_unique<pw::server::ServerCore>();
        core->engine().setWatchInterval(50);
        // Tests never assume a port number: they always ask port(), which reads it from the link.
        core->start(0);
    }
    quint16 port() const { return core->link().port(); }
    // Polls until the engine has no transfer active; false on timeout, so callers wrap it in
    // QVERIFY.
    bool waitIdle(int timeoutMs = 30000)
    {
        return QTest::qWaitFor([this] { return !core->engine().transferActive(); }, timeoutMs);
    }
};

// The action log's messages so far.
QStringList logMessages()
{
    // Reads the log file afresh on each call and keeps only the message texts.
    QStringList messages;
    for (const pw::LogEntry &entry : pw::loadLog(pw::paths::logFile()).entries)
        messages.append(entry.message);
    return messages;
}

// Connects to the port and resets the connection at once, before the server looks at it.
bool connectAndReset(quint16 port)
{
    // A plain socket rather than a QTcpSocket, so SO_LINGER can be set before closing.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A blocking connect: success means the kernel finished the handshake, whether or not the
    // server has accepted yet. The socket is closed either way, and only the connect result is
    // returned.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    // Linger on with a zero timeout makes close() drop the connection with a reset instead of the
    // normal close.
    const linger reset{1, 0}; // close with a reset, not a goodbye
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd);
    return connected;
}

} // namespace

class TestLinkServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fresh client on an idle core receives exactly the three idle lines and nothing more.
    void greetingWhenIdle()
    {
        CoreFixture f;
        LineClient client(f.port());
        QVERIFY(client.waitConnected());
        QVERIFY(client.waitForLines(3));
        QCOMPARE(client.lines, kIdleGreeting);
    }

    void greetingDuringARun()
    {
        // With a 2000 ms delay the run is still active when the client connects, so its third
        // greeting line reports TRUE.
        CoreFixture f(1, 2000);
        f.core->engine().queueList(u"News"_s);
        // Checked without waiting: queueList makes a transfer active before it returns.
        QVERIFY(f.core->engine().transferActive());
        LineClient client(f.port());
        QVERIFY(client.waitForLines(3));
        QCOMPARE(client.lines.mid(0, 3),
                 (QList<QByteArray>{"DUNCONNECTING FALSE", "DUNCONNECTED FALSE", "TRANSFERACTIVE TRUE"}));
        QVERIFY(f.core->scheduler().isEnabled());
        f.core->engine().abortTransfers();
        // The scheduler is off from the abort until the run has ended.
        QVERIFY(!f.core->scheduler().isEnabled()); // no scheduled start while aborting
        QVERIFY(f.waitIdle());
        QVERIFY(f.core->scheduler().isEnabled()); // back at the end of the run
    }

    void oneClientAtATime()
    {
        CoreFixture f;
        LineClient first(f.port());
        QVERIFY(first.waitForLines(3));
        LineClient second(f.port());
        // The kernel accepts the second connection; the server then closes it without writing a
        // line.
        QVERIFY(second.waitConnected());
        QTRY_VERIFY(!second.isOpen()); // refused
        QVERIFY(second.lines.isEmpty());

        // The goodbye frees the link for a new client even though the old socket stays open.
        first.send("CLIENTCLOSE\n");
        QTest::qWait(50);
        QVERIFY(first.isOpen()); // its socket may stay open ...
        LineClient third(f.port());
        QVERIFY(third.waitForLines(3)); // ... and a new client is served
        QCOMPARE(third.lines, kIdleGreeting);

        // The old client is no longer listened to.
        first.send("GETALL\n");
        QTest::qWait(100);
        // 100 ms after the old client's GETALL, no run has started.
        QVERIFY(!f.core->engine().transferActive());
    }

    // A client that goes, by its goodbye or by closing, and connects again at once gets
    // the greeting every time.
    void reconnectAtOnce_data()
    {
        // When true, CLIENTCLOSE is sent before the old socket is left.
        QTest::addColumn<bool>("sayGoodbye");
        QTest::addColumn<QString>("leave"); // "close", "reset" or "keep" the old socket
        QTest::newRow("CLIENTCLOSE, then close") << true << u"close"_s;
        QTest::newRow("CLIENTCLOSE, socket kept open") << true << u"keep"_s;
        QTest::newRow("plain close") << false << u"close"_s;
        QTest::newRow("reset") << false << u"reset"_s;
    }
    void reconnectAtOnce()
    {
        QFETCH(bool, sayGoodbye);
        QFETCH(QString, leave);
        CoreFixture f;
        // In the keep row, old clients are parked here and stay open to the end of the test, up to
        // 50 of them.
        std::vector<std::unique_ptr<LineClient>> kept;
        auto client = std::make_unique<LineClient>(f.port());
        QVERIFY(client->waitForLines(3));
        // Fifty quick reconnects, to catch the server still treating the old client as connected
        // when the new one arrives.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (sayGoodbye)
                client->send("CLIENTCLOSE\n");
            // With the arrow, LineClient's own reset runs on the open connection; with the dot,
            // the unique_ptr destroys the client and its socket is closed.
            if (leave == u"keep"_s)
                kept.push_back(std::move(client));
            else if (leave == u"reset"_s)
                client->reset();
            else
                client.reset();
            client = std::make_unique<LineClient>(f.port());
            QVERIFY(client->waitConnected()); // the kernel's part, before the server sees anything
            // Each attempt gets 3 s for its greeting; the message names the attempt that was
            // refused.
            QVERIFY2(client->waitForLines(3, 3000), qPrintable(u"refused at attempt %1"_s.arg(attempt + 1)));
            QCOMPARE(client->lines, kIdleGreeting);
        }
        // The last one is the client now.
        client->send("GETALL\n");
        // ABORTING FALSE is the last line of a run, so seeing it proves the newest client's GETALL
        // was obeyed.
        QVERIFY(client->waitForLine("ABORTING FALSE"));
    }

    // Connections reset before the server accepts them leave no trace; a real client after
    // them is served.
    void resetConnectionsAreDroppedSilently()
    {
        CoreFixture f;
        // Ten rounds of twenty reset connections, 20 ms apart: 200 in all.
        for (int round = 0; round < 10; ++round) {
            for (int i = 0; i < 20; ++i)
                QVERIFY(connectAndReset(f.port()));
            QTest::qWait(20);
        }
        LineClient client(f.port());
        QVERIFY(client.waitForLines(3));
        QCOMPARE(client.lines, kIdleGreeting);
        // Unlike the refused other user, these leave no log line at all.
        QCOMPARE(logMessages(), QStringList());
    }

    // Another user of the machine is shown the door with one log line; the server's own
    // user is served. Switching users needs root, as CI has.
    void onlyTheServersUserIsServed_data()
    {
        // A command prefix to run the client as another user; empty runs it as the test's own
        // user.
        QTest::addColumn<QStringList>("asUser"); // what runs the client as that user
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("another user") << QStringList{u"setpriv"_s, u"--reuid=65534"_s, u"--regid=65534"_s,
                                                     u"--clear-groups"_s}
                                      << QByteArray()
                                      << QStringList{u"Connection attempted by another user (uid "
                                                     "65534) was closed"_s};
        QTest::newRow("the same user") << QStringList() << QByteArray(kIdleGreeting.join('\n') + '\n') << QStringList();
    }
    void onlyTheServersUserIsServed()
    {
        QFETCH(QStringList, asUser);
        QFETCH(QByteArray, received);
        QFETCH(QStringList, logged);
        // Only the other-user row needs root; the same-user row always runs.
        if (!asUser.isEmpty() && ::geteuid() != 0)
            QSKIP("connecting as another user needs root");
        CoreFixture f;
        // A tiny client: connect, print the first three lines or what comes before the end.
        QStringList command = asUser;
        // bash's /dev/tcp opens the connection on descriptor 3 and head prints at most three
        // lines, so a server that closes at once leaves the output empty.
        command << u"bash"_s << u"-c"_s << u"exec 3<>/dev/tcp/127.0.0.1/%1 && head -n 3 <&3"_s.arg(f.port());
        QProcess client;
        client.setWorkingDirectory(u"/"_s);
        // The first element (setpriv or bash) is the program; the rest are its arguments.
        client.start(command.takeFirst(), command);
        QVERIFY(client.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(client.state() == QProcess::NotRunning, 10000);
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.readAllStandardOutput(), received);
        QCOMPARE(logMessages(), logged);
        if (!asUser.isEmpty()) {
            // Refused at once, so it locked nobody out.
            QVERIFY(!f.core->link().isConnected());
            LineClient own(f.port());
            QVERIFY(own.waitForLines(3));
            QCOMPARE(own.lines, kIdleGreeting);
        }
    }

    // Rows in the kernel's TCP table format; the owner is the uid column of the row whose local
    // and remote ends are the client's and the server's.
    void socketOwnerFromTheKernelsTable_data()
    {
        // The server listens on 127.0.0.1:7465 (1D29); its client's end is port 40000 (9C40).
        const QByteArray header = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
                                  "timeout inode\n";
        const QByteArray serverEnd =
            "   1: 0100007F:1D29 0100007F:9C40 01 00000000:00000000 00:00000000 00000000     0 "
            "       0 4242 1 0000000000000000 20 4 30 10 -1\n";
        const QByteArray clientEnd =
            "   2: 0100007F:9C40 0100007F:1D29 01 00000000:00000000 00:00000000 00000000  1000 "
            "       0 4243 1 0000000000000000 20 4 30 10 -1\n";
        const QByteArray timeWait = "   3: 0100007F:9C40 0100007F:1D29 06 00000000:00000000 03:00001000 00000000     0 "
                                    "       0 0 3 0000000000000000\n";
        const QByteArray otherPort =
            "   4: 0100007F:9C41 0100007F:1D29 01 00000000:00000000 00:00000000 00000000  1001 "
            "       0 4244 1 0000000000000000 20 4 30 10 -1\n";
        // An IPv6 socket connected to 127.0.0.1 is listed as ::ffff:127.0.0.1.
        const QByteArray mapped =
            "   0: 0000000000000000FFFF00000100007F:9C40 0000000000000000FFFF00000100007F:1D29 01 "
            "00000000:00000000 00:00000000 00000000  1002        0 4245 1 0000000000000000 20 4 "
            "30 10 -1\n";
        QTest::addColumn<QByteArray>("table");
        // Data rows give -1 where no owner should be found.
        QTest::addColumn<int>("owner"); // -1: none found
        // The server's own end (uid 0) and a socket on another port (uid 1001) come first; only
        // the row with local 40000 and remote 7465 matches, giving 1000.
        QTest::newRow("the client's end") << header + serverEnd + otherPort + clientEnd << 1000;
        QTest::newRow("the server's own end is no answer") << header + serverEnd << -1;
        // The TIME_WAIT row (state 06, uid 0) matches the addresses but is passed over for the
        // live row after it.
        QTest::newRow("TIME_WAIT has no owner") << header + timeWait + clientEnd << 1000;
        QTest::newRow("only TIME_WAIT") << header + timeWait << -1;
        QTest::newRow("an IPv6 socket") << header + mapped << 1002;
        QTest::newRow("empty") << QByteArray() << -1;
        // A line without a slot number, an unreadable address and a non-numeric uid: each is
        // skipped, so no owner.
        QTest::newRow("damaged lines") << QByteArray("0100007F:9C40 0100007F:1D29\n   2: 0100007F:9C40 zz:1D29 01 "
                                                     "0 0 0 1000\n   2: 0100007F:9C40 0100007F:1D29 01 0 0 0 x\n")
                                       << -1;
    }
    void socketOwnerFromTheKernelsTable()
    {
        QFETCH(QByteArray, table);
        QFETCH(int, owner);
        const QHostAddress loopback(QHostAddress::LocalHost);
        // The client's end first, then the server's; an empty optional means no owner found.
        const std::optional<uint> found = pw::server::tcpSocketOwner(table, {loopback, 40000}, {loopback, 7465});
        QCOMPARE(found ? int(*found) : -1, owner);
    }

    void commands_data()
    {
        // One command line sent after the greeting, and the paths its run must fetch; empty means
        // no run at all.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("fetched"); // paths the run fetched
        // Commands are matched case-sensitively and RETR needs a known list; list names are
        // matched without case, and RETRIEVE works as RETR.
        QTest::newRow("RETR alone") << QByteArray("RETR") << QStringList();
        QTest::newRow("RETR with unknown name") << QByteArray("RETR Weather") << QStringList();
        QTest::newRow("lower-case retr") << QByteArray("retr News") << QStringList();
        QTest::newRow("lower-case getall") << QByteArray("getall") << QStringList();
        QTest::newRow("GETALL with a blank") << QByteArray("GETALL ") << QStringList();
        QTest::newRow("name in other case") << QByteArray("RETR nEWS") << QStringList{u"/News/0"_s};
        QTest::newRow("RETRIEVE counts as RETR") << QByteArray("RETRIEVE News") << QStringList{u"/News/0"_s};
        QTest::newRow("GETALL") << QByteArray("GETALL") << QStringList{u"/News/0"_s, u"/Sports/0"_s};
    }
    void commands()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, fetched);
        CoreFixture f;
        LineClient client(f.port());
        QVERIFY(client.waitForLines(3));
        client.send(line + "\n");
        // For a rejected command: after 150 ms there is no run and no line beyond the greeting.
        if (fetched.isEmpty()) {
            QTest::qWait(150);
            QVERIFY(!f.core->engine().transferActive());
            QCOMPARE(client.lines, kIdleGreeting);
            return;
        }
        QVERIFY(client.waitForLine("ABORTING FALSE"));
        QStringList paths;
        for (const auto &r : f.http.requests())
            paths.append(QString::fromUtf8(r.path));
        // Sorted, because the slots can fetch in any order.
        paths.sort();
        QCOMPARE(paths, fetched);
    }

    void refreshSetupDuringARunHappensOnceAtItsEnd()
    {
        // Each answer takes 1500 ms, so the REFRESHSETUP lines all arrive during the run; the two
        // are carried out as one reload after it.
        CoreFixture f(1, 1500);
        QSignalSpy reloads(f.core.get(), &pw::server::ServerCore::settingsReloaded);
        LineClient client(f.port());
        QVERIFY(client.waitForLines(3));
        client.send("RETR News\nREFRESHSETUP\nREFRESHSETUP\nREFRESHLIST\n");
        QTRY_VERIFY(f.core->engine().transferActive());
        // 100 ms into the run there is still no reload.
        QTest::qWait(100);
        QCOMPARE(reloads.count(), 0);
        QVERIFY(client.waitForLine("ABORTING FALSE"));
        QCOMPARE(reloads.count(), 1);
        // With no run active the reload follows the command without waiting.
        client.send("REFRESHSETUP\n"); // idle: at once
        QTRY_COMPARE(reloads.count(), 2);
    }

    // Ten slots finishing together: every block arrives whole, its lines together.
    void blocksNeverInterleave()
    {
        // Forty pages per list, 80 pages across News and Sports.
        CoreFixture f(40);
        LineClient client(f.port());
        QVERIFY(client.waitForLines(3));
        client.send("GETALL\n");
        QVERIFY(client.waitForLine("ABORTING FALSE", 60000));
        int inbox = 0;
        int edit = 0;
        for (qsizetype i = 0; i < client.lines.size(); ++i) {
            const QByteArray &line = client.lines[i];
            // An inbox block is BEGIN, eight lines and END at i + 9; a BEGIN or END among the
            // eight would mean another block cut in.
            if (line == "BEGININBOXUPDATE") {
                QCOMPARE(client.lines.value(i + 9), QByteArray("ENDINBOXUPDATE"));
                for (int b = 1; b <= 8; ++b)
                    QVERIFY(!client.lines[i + b].startsWith("BEGIN") && !client.lines[i + b].startsWith("END"));
                ++inbox;
                // Together with the loop's increment this moves past the END line.
                i += 9;
            } else if (line == "BEGINEDITUPDATE") {
                QCOMPARE(client.lines.value(i + 5), QByteArray("ENDEDITUPDATE"));
                ++edit;
                i += 5;
            } else {
                // Outside a block an END line means a block was split.
                QVERIFY2(!line.startsWith("END"), line.constData());
            }
        }
        // One inbox and one edit block per page: 80 each.
        QCOMPARE(inbox, 80);
        QCOMPARE(edit, 80);
        // The end of the run, in order.
        const QList<QByteArray> tail = client.lines.mid(client.lines.size() - 4);
        QCOMPARE(tail[0], QByteArray("ABORTING TRUE"));
        QCOMPARE(tail[1], QByteArray("TRANSFERINFO Last Retrieval: [Completed:80] [New/Modified:80] [Unchanged:0] "
                                     "[Errors:0]"));
        QCOMPARE(tail[2], QByteArray("TRANSFERACTIVE FALSE"));
        QCOMPARE(tail[3], QByteArray("ABORTING FALSE"));
        QCOMPARE(client.lines.count("TRANSFERACTIVE TRUE"), 2); // once per list queued
    }

    void overlongLineIsDroppedAndTheLinkGoesOn()
    {
        CoreFixture f;
        LineClient client(f.port());
        QVERIFY(client.waitForLines(3));
        // The 20000 R's and "ETR News" make one overlong line, which is dropped; the RETR News
        // after it is obeyed, and exactly one request reaches the server.
        client.send(QByteArray(20000, 'R') + "ETR News\nRETR News\n");
        QVERIFY(client.waitForLine("ABORTING FALSE"));
        QCOMPARE(f.http.requests().size(), 1);
    }

    void randomBytesDoNoHarm()
    {
        CoreFixture f;
        {
            LineClient client(f.port());
            QVERIFY(client.waitForLines(3));
            // 200000 random bytes, newlines among them, make many junk lines; the leading newline
            // sent next ends any partial line, so RETR News stands alone.
            QByteArray junk(200000, '\0');
            auto *rng = QRandomGenerator::global();
            for (char &c : junk)
                c = char(rng->bounded(256));
            client.send(junk);
            client.send("\nRETR News\n");
            QVERIFY(client.waitForLine("ABORTING FALSE"));
            // The junk did not make the server close the link.
            QVERIFY(client.isOpen());
        }
        // The client went away without a word: the next one is served.
        QTRY_VERIFY(!f.core->link().isConnected());
        LineClient next(f.port());
        QVERIFY(next.waitForLines(3));
        QCOMPARE(next.lines, kIdleGreeting);
    }
};

QTEST_MAIN(TestLinkServer)
#include "tst_linkserver.moc"
