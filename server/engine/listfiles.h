#pragma once

#include "store/urllist.h"
#include "store/webbox.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The server's writes to a list's files after accepted pages.
namespace pw::server {

struct ListValueUpdate
{
    QString url;
    std::optional<QString> lastModified; // unset: left as it is
    std::optional<QString> size;
    std::optional<QString> etag; // an empty text removes the record's ETag line
};

// Stores each update's values in the first record of `content` whose URL equals the
// update's, ignoring case: Last Modified and Size in their lines, the ETag in the record's
// "ETag=" extension line (added after the record's other extension lines when missing).
// Every other byte stays as it is. `changed` tells whether any record matched.
QByteArray applyListUpdates(const QByteArray &content, const QList<ListValueUpdate> &updates, bool *changed);

// Brings the list's file up to date under its lock: the new values go into the file as
// it is now, so what the client saved meanwhile stays. Only when the file is gone is the
// run's loaded copy written.
bool saveListUpdates(const QString &dataDirectory, const QString &listName, const QList<UrlEntry> &loaded,
                     const QList<ListValueUpdate> &updates, QString *error = nullptr);

struct WebBoxAddition
{
    AppendResult result = AppendResult::Failed;
    QString error;
    QStringList removedFiles; // page files of the URL's older records, deleted
};

// Adds the record of an accepted page to the list's WebBox, trying again a few times as
// the other file writers do. With `keepOnlyThis` the URL's other records (case counting)
// leave the file in the same step, under the same lock, so no interleaving of slots can
// leave two records of the URL; their page files are deleted only after the new file has
// replaced the old one, so no record ever names a deleted file.
WebBoxAddition addToWebBox(const QString &webBoxPath, const QString &listName, const WebBoxEntry &entry,
                           bool keepOnlyThis);

} // namespace pw::server
