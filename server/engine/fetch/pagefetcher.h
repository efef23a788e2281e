#pragma once

#include "fetchresult.h"

#include "net/httptransfer.h"

#include <QObject>

#include <functional>

namespace pw::server {

// Fetches one page at a time for a retrieval slot, on the main thread's event loop, so
// the watch timers can end a fetch and see its bytes arrive. A fetch is bounded: a body
// over the fetcher's limit fails it.
class PageFetcher : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts fetching. `done` gets the result once, from the event loop, never from inside
    // start() or abort().
    virtual void start(const net::HttpRequest &request, std::function<void(FetchResult &&)> done) = 0;
    // Ends a fetch in progress at once; it ends as a failure "404: Connection aborted".
    // Nothing happens when none runs.
    virtual void abort() = 0;

    virtual bool busy() const = 0;
    // Held back behind other fetches from the same host: the page's time has not begun.
    virtual bool waitingForHost() const = 0;
    // Body bytes received by the fetch in progress.
    virtual qint64 bytesReceived() const = 0;

Q_SIGNALS:
    void progress(qint64 bytesReceived);
};

} // namespace pw::server
