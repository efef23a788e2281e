#pragma once

#include "pagework.h"

#include "server/engine/judge/pagejudgement.h"
#include "server/engine/runhooks.h"

namespace pw::server {

// The result of a page judged unchanged: counted, and reported when unchanged pages are.
PageResult unchangedResult(const QueuedPage &page, const Verdict &verdict, const FetchResult &response,
                           const SlotSettings &settings);

// Judges a fetched page and keeps it when it is new or changed: page file, change and
// keyword marking, stored copy, WebBox record. Runs in a worker thread and touches only
// the files of its page and its slot's status; what the run must hear of goes back in the
// result. Between its steps it stops once the task's stop flag is set.
class PageWorker
{
public:
    explicit PageWorker(Highlighter highlighter);

    PageResult work(const PageTask &task) const;

private:
    Highlighter m_highlighter;
};

} // namespace pw::server
