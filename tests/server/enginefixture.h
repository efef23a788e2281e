/*
 * Sets up engine tests with a test home, a scripted HTTP server, a recording link and a RunEngine
 * that talks through that link. It also gives helpers that write URL lists, queue a list and wait
 * for runFinished, and read back the log, web box, list files and newest report. Members are built
 * in declaration order, so home exists before the constructor body opens the settings store, and
 * the engine is made last because it takes a reference to link.
 */
#pragma once

#include "support/httpserver.h"
#include "support/recordinglink.h"
#include "support/testhome.h"
#include "support/urlentries.h"

#include "server/engine/runengine.h"
#include "store/actionlog.h"
#include "store/dialup.h"
#include "store/paths.h"
#include "store/reports.h"
#include "store/settings.h"
#include "store/urllist.h"
#include "store/webbox.h"

#include <QSignalSpy>
#include <QtTest>

namespace pwtest {

// A data home, a scripted web server, a recording client and an engine over them.
struct EngineFixture
{
    TestHome home;
    ScriptedHttpServer http;
    RecordingLink link;
    pw::Settings settings;
    std::unique_ptr<pw::server::RunEngine> engine;

    EngineFixture()
    {
        auto store = pw::paths::openSettings();
        settings = pw::settings::load(*store, pw::EmptyPhoneBook());
        engine = std::make_unique<pw::server::RunEngine>(link);
        engine->setSettings(settings);
        // Both intervals are set to a small value so the engine's timed work happens soon within a
        // test.
        engine->setWatchInterval(50);
        engine->setListSaveInterval(50);
    }

    // Changes a test makes to the settings field reach the engine only through this call.
    void applySettings() { engine->setSettings(settings); }

    QString dataDir() const { return pw::paths::dataDir(); }

    void makeList(const QString &name, const QList<pw::UrlEntry> &entries)
    {
        QVERIFY(pw::writeUrlList(dataDir(), name, entries));
        // The name is added to the engine's known lists once, so calling makeList again for the
        // same list adds no duplicate.
        QStringList known = engine->knownLists();
        if (!known.contains(name))
            known.append(name);
        engine->setKnownLists(known);
    }

    // Runs until the run ends.
    bool waitForRunEnd(int timeoutMs = 30000)
    {
        // With no transfer running there is nothing to wait for, so this counts as ended.
        if (!engine->transferActive())
            return true;
        QSignalSpy finished(engine.get(), &pw::server::RunEngine::runFinished);
        return finished.wait(timeoutMs);
    }

    bool retrieve(const QString &name, int timeoutMs = 30000)
    {
        // The spy is made before queueList so that no runFinished emitted after queueing is
        // missed. count() > 0 covers a finish that was already recorded before the wait.
        QSignalSpy finished(engine.get(), &pw::server::RunEngine::runFinished);
        engine->queueList(name);
        if (!engine->transferActive())
            return false;
        return finished.count() > 0 || finished.wait(timeoutMs);
    }

    QStringList logMessages() const
    {
        QStringList out;
        for (const pw::LogEntry &e : pw::loadLog(pw::paths::logFile()).entries)
            out.append(e.message);
        return out;
    }

    QList<pw::WebBoxEntry> webBox(const QString &name) const
    {
        return pw::readWebBox(pw::paths::webBoxFile(dataDir(), name), pw::ReaderSide::Server).entries;
    }

    QList<pw::UrlEntry> listFile(const QString &name) const
    {
        return pw::readUrlList(pw::paths::urlListFile(dataDir(), name), pw::ReaderSide::Client).entries;
    }

    // The report lines of the newest report of a list.
    QStringList reportLines(const QString &name) const
    {
        const auto index = pw::readReportsIndex(pw::paths::reportsIndexFile());
        // The index is walked from its end, so the first record found for the list is taken as the
        // newest.
        for (qsizetype i = index.records.size() - 1; i >= 0; --i) {
            if (index.records[i].listName != name)
                continue;
            const QList<QByteArray> lines = readAll(index.records[i].fileLocation).split('\n');
            QStringList body;
            // The first four lines are skipped as header, each line is trimmed, and reading stops
            // at the first line starting with "____".
            for (qsizetype l = 4; l < lines.size(); ++l) {
                const QString line = QString::fromUtf8(lines[l]).trimmed();
                if (line.startsWith(QStringLiteral("____")))
                    break;
                body.append(line);
            }
            return body;
        }
        // A list with no report gives an empty list.
        return {};
    }
};

} // namespace pwtest
