#pragma once

#include "pagework.h"

#include "server/engine/judge/pagejudgement.h"
#include "server/engine/runhooks.h"

#include <QString>

#include <mutex>

namespace pw::server {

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
    QString m_text = QStringLiteral("Idle");
};

// The result of a page judged unchanged: counted, and reported when unchanged pages are.
PageResult unchangedResult(const QueuedPage &page, const Verdict &verdict, const FetchResult &response,
                           const SlotSettings &settings);

// Judges a fetched page and keeps it when it is new or changed: page file, change and
// keyword marking, stored copy, WebBox record. Runs in the worker thread of a slot and
// touches only the files of its page and its slot's status; what the run must hear of
// goes back in the result. Between its steps it stops once the task's stop flag is set.
class PageWorker
{
public:
    PageWorker(Highlighter highlighter, std::shared_ptr<SlotStatus> status);

    PageResult work(const PageTask &task) const;

private:
    Highlighter m_highlighter;
    std::shared_ptr<SlotStatus> m_status;
};

} // namespace pw::server
