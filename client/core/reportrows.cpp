/*
 * Holds the reports window's rows, the records announced since the last read, and a snapshot of
 * the file as read, so that a save can merge. loadReports replaces this state from the file, and
 * appendUpdate adds each announced record to both the rows and the updates. saveReports rewrites
 * the file under its lock from the rows plus the server's later records that were not announced,
 * then rereads it.
 */
#include "reportrows.h"

namespace pw::client {

ReportRows::Load ReportRows::loadReports(const QString &path, QString *error)
{
    ReportsIndexRead read = readReportsIndex(path);
    switch (read.status) {
    case ReportsIndexRead::Ok:
        m_rows = std::move(read.records);
        m_updates.clear();
        m_snapshot = read.snapshot;
        m_readable = true;
        return Load::Ok;
    case ReportsIndexRead::Missing:
        // Whatever the server writes from now on is new to this copy.
        m_updates.clear();
        m_snapshot = read.snapshot;
        m_readable = true;
        return Load::Missing;
    case ReportsIndexRead::TooLarge:
    case ReportsIndexRead::Failed:
        break;
    }
    // A file too large or unreadable blocks saveReports until a later load succeeds; rows and
    // updates are kept.
    m_readable = false;
    if (error)
        *error = read.error;
    return Load::Failed;
}

void ReportRows::appendUpdate(const ReportRecord &record)
{
    m_rows.append(record);
    m_updates.append(record);
}

bool ReportRows::saveReports(const QString &path, QString *error)
{
    if (!m_readable) {
        // Rewriting a file this copy never saw would throw its records away.
        if (error)
            *error = QStringLiteral("the reports index has not been read");
        return false;
    }
    const bool written = rewriteLocked(
        path,
        [this](const QByteArray &current) {
            QByteArray out;
            // The rows come first in their own order, followed by the file's new records that were
            // not announced.
            for (const ReportRecord &record : std::as_const(m_rows))
                out += formatReportRecord(record);
            QList<ReportRecord> announced = m_updates;
            for (const ReportRecord &record : parseReportsIndex(m_snapshot.appendedSince(current)).records) {
                // Matching is one for one: a record announced once but appended twice is skipped
                // once and written once.
                const qsizetype known = announced.indexOf(record);
                if (known >= 0) {
                    announced.removeAt(known);
                    continue;
                }
                out += formatReportRecord(record);
            }
            return out;
        },
        error);
    if (!written)
        return false;
    // If this reread fails, the write still counts as done and the rows stay as they were.
    ReportsIndexRead reread = readReportsIndex(path);
    if (reread.status == ReportsIndexRead::Ok) {
        m_rows = std::move(reread.records);
        m_updates.clear();
        m_snapshot = reread.snapshot;
    }
    return true;
}

} // namespace pw::client
