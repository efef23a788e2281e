#pragma once

#include "server/engine/fetch/fetchresult.h"

#include "store/pagerules.h"
#include "store/urllist.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

// The values that travel with one page through a slot: what was handed out, what the worker
// gets, and what it hands back.
namespace pw::server {

// An entry as a slot works on it, copied when it is handed out.
struct QueuedPage
{
    QString description;
    QString url;
    QString username;
    QString password; // as stored: enciphered
    QString highlightColor;
    QString keywordColor;
    QString keywords;
    QString storedLastModified; // trimmed
    QString storedSize;         // trimmed
    QString storedEtag;
    PageRules rules;
    bool byBrowser = false; // rendered in a headless browser, not fetched as it is sent
    QString waitFor;        // with byBrowser: the page is taken once this selector matches
    bool keepOne = false;
    bool sizePriority = false;
    bool highlighting = false;
    bool keywording = false;
    bool wordChecked = false;
    bool caseSensitive = false;
    int timeLimit = 60;   // seconds a fetch may take in all
    int slowTimeout = 30; // seconds a fetch may go without a byte
    int sizeThreshold = 500;

    static QueuedPage from(const UrlEntry &entry);
};

// The settings a slot works with, copied when it starts: a settings change during a run
// reaches only slots started afterwards.
struct SlotSettings
{
    QString dataDirectory;
    QString userAgent;
    QString proxyServer;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;
    int sizeProtection = 0; // a whole percentage; 0 is off
    QString browser;        // the "Browser" setting
    int browserRenders = 2; // browsers at a time
    bool reportsEnabled = false;
    bool reportUnchanged = false;
};

// The run's counters a page moves.
enum class RunCount { Completed, Modified, Unchanged, Error };

// How the check of one page ended, for the list's page status.
enum class PageOutcome {
    None, // not judged: given up before its request, or stopped by an abort
    New,
    Changed,
    Unchanged,
    Quiet, // changed, but no alert rule holds
    Failed,
};

// A slot's caption as both threads write it: the main thread at each step of a fetch,
// the worker while it marks a page. Read when a window shows it.
class SlotStatus
{
public:
    void set(const QString &text)
    {
        const std::lock_guard lock(m_mutex);
        m_text = text;
    }
    QString text() const
    {
        const std::lock_guard lock(m_mutex);
        return m_text;
    }

private:
    mutable std::mutex m_mutex;
    QString m_text = QCoreApplication::translate("pw::server::SlotPool", "Idle");
};

// A fetched page for a worker to judge and keep.
struct PageTask
{
    int slot = 0;
    std::shared_ptr<SlotStatus> status; // the slot's caption
    QString listName;
    QueuedPage page;
    FetchResult response; // the body included
    SlotSettings settings;
    // Set on the main thread to make the worker stop between its steps.
    std::shared_ptr<const std::atomic<bool>> stop;
};

// What became of a page, handed back to the main thread to be counted, logged and told.
struct PageResult
{
    // Messages for the action log, in order, each to follow the list's name.
    QStringList log;
    // Messages that go to the log once per run and list, however many pages give them.
    QStringList logOncePerRun;
    // The first message that says why the page failed, for its status.
    QString failure;
    std::optional<RunCount> count; // Modified, Unchanged or Error
    PageOutcome outcome = PageOutcome::None;
    QString reportLine;      // empty: none
    QStringList webBoxLines; // an accepted page's record, as the client is told it
    bool accepted = false;   // the list's values and the client are brought up to date
    bool newEtag = false;    // unchanged, but its server tags it anew: only the tag is kept

    // Logs `message` as the reason the page failed, unless an earlier reason was given.
    void fail(const QString &message)
    {
        if (failure.isEmpty())
            failure = message;
        log.append(message);
    }
};

} // namespace pw::server
