#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pw::server {

// How the request for a page ended, as a fetcher hands it on.
struct FetchResult
{
    enum class Outcome {
        Page,        // the page's body arrived
        NotModified, // the server answered 304: the page is as it was
        Failed,      // no page: an error status, a failed connection, a time-out or an abort
    };
    Outcome outcome = Outcome::Failed;
    int status = 0; // the HTTP status; 0 when no answer came
    // For a failure: a double quote, the code, ": ", the reason, "." and a double quote.
    QString errorText;
    // A failure that is no transfer error (no browser to render the page) says so in a
    // message of its own, which the log gives once per run and list.
    QString failureMessage;
    std::optional<QString> lastModified; // the Last-Modified header's text, when one came
    QString etag;                        // the ETag header's text; empty when none came
    qint64 bytesReceived = 0;            // body bytes, after decoding
    QByteArray body;

    bool succeeded() const { return outcome != Outcome::Failed; }
};

} // namespace pw::server
