/*
 * Frames the client/server link into lines and builds its message texts. LineFramer::feed takes
 * bytes in whatever chunks arrive and keeps the unfinished line, a trailing CR and the discard
 * flag between calls, so one line may span many feeds. The other functions turn values into
 * message lines from the keyword constants; parseProgressLine reads back what progressLine writes,
 * and each update block's body holds as many lines as the matching body-line count.
 */
#include "linkframing.h"

#include "textlines.h"

using namespace Qt::StringLiterals;

namespace pw::link {

QList<QByteArray> LineFramer::feed(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    // Adds line content; a full line that goes on is delivered as it stands.
    auto append = [this, &lines](QByteArrayView data) {
        qsizetype pos = 0;
        while (pos < data.size()) {
            if (m_discarding)
                return;
            if (m_pending.size() == kMaxLine) {
                if (m_overlong == Overlong::Discard) {
                    m_pending.clear();
                    m_discarding = true;
                    return;
                }
                lines.append(m_pending);
                m_pending.clear();
            }
            const qsizetype take = std::min(kMaxLine - m_pending.size(), data.size() - pos);
            m_pending += data.sliced(pos, take);
            pos += take;
        }
    };
    // A CR held back by the previous feed turns out to be content unless this chunk opens with the
    // LF of its CR LF; an empty chunk leaves it held.
    if (m_heldCr && !bytes.isEmpty()) {
        m_heldCr = false;
        if (bytes.front() != '\n')
            append("\r");
    }
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', pos);
        if (newline < 0) {
            qsizetype end = bytes.size();
            // A CR at the end may be the first half of a CR LF: keep it aside until the
            // next byte tells.
            if (bytes[end - 1] == '\r') {
                m_heldCr = true;
                --end;
            }
            append(bytes.sliced(pos, end - pos));
            break;
        }
        qsizetype end = newline;
        if (end > pos && bytes[end - 1] == '\r')
            --end; // the CR of a CR LF is no part of the line
        append(bytes.sliced(pos, end - pos));
        // The newline ends a dropped line: nothing is delivered for it, and the framer goes back
        // to keeping lines.
        if (!m_discarding)
            lines.append(m_pending);
        m_pending.clear();
        m_discarding = false;
        pos = newline + 1;
    }
    return lines;
}

QByteArray frameLine(const QString &text)
{
    // The cut happens before the newline is added, so a framed line is at most kMaxLine + 1 bytes,
    // which a receiving LineFramer delivers whole.
    QByteArray bytes = cutUtf8(recordValue(text), kMaxLine);
    bytes += '\n';
    return bytes;
}

QString stateLine(const char *keyword, bool value)
{
    return QString::fromLatin1(keyword) + (value ? u" TRUE"_s : u" FALSE"_s);
}

QString retrieveLine(const QString &listName)
{
    return QString::fromLatin1(kRetrieve) + u' ' + listName;
}

QString pageStatusLine(const QString &listName)
{
    return QString::fromLatin1(kPageStatus) + u' ' + listName;
}

QString progressLine(const Progress &progress)
{
    return QString::fromLatin1(kProgress) + u" %1 %2 "_s.arg(progress.done).arg(progress.queued) + progress.listName;
}

bool parseProgressLine(const QString &line, Progress &out)
{
    const QString prefix = QString::fromLatin1(kProgress) + u' ';
    if (!line.startsWith(prefix))
        return false;
    const QString rest = line.sliced(prefix.size());
    const qsizetype first = rest.indexOf(u' ');
    const qsizetype second = first < 0 ? -1 : rest.indexOf(u' ', first + 1);
    if (second < 0)
        return false;
    bool doneOk = false;
    bool queuedOk = false;
    const int done = rest.first(first).toInt(&doneOk);
    const int queued = rest.sliced(first + 1, second - first - 1).toInt(&queuedOk);
    if (!doneOk || !queuedOk || done < 0 || queued < 0 || done > queued)
        return false;
    // Everything after the second blank is the name, so list names with blanks survive: "PROGRESS
    // 3 10 My List" gives 3, 10 and "My List".
    out = {done, queued, rest.sliced(second + 1)};
    return true;
}

QString transferInfoLine(int completed, int modified, int unchanged, int errors)
{
    return QString::fromLatin1(kTransferInfo)
           + u" Last Retrieval: [Completed:%1] [New/Modified:%2] [Unchanged:%3] [Errors:%4]"_s.arg(completed)
                 .arg(modified)
                 .arg(unchanged)
                 .arg(errors);
}

QString inboxLastModified(const QString &received)
{
    const QString trimmed = received.trimmed();
    if (trimmed.size() <= 1 || trimmed == u"Not Available"_s)
        return u"*"_s;
    return trimmed;
}

QStringList inboxUpdateBlock(const InboxUpdate &u)
{
    return {QString::fromLatin1(kBeginInboxUpdate),
            u.listName,
            u.description,
            u.url,
            u.dateTime,
            inboxLastModified(u.lastModified),
            u.size,
            u.fileLocation,
            u.keepOne ? u"TRUE"_s : u"FALSE"_s,
            QString::fromLatin1(kEndInboxUpdate)};
}

QStringList editUpdateBlock(const EditUpdate &u)
{
    return {QString::fromLatin1(kBeginEditUpdate),
            u.listName,
            u.url,
            u.lastModified.isEmpty() ? u"*"_s : u.lastModified,
            u.size,
            QString::fromLatin1(kEndEditUpdate)};
}

QStringList reportUpdateBlock(const ReportUpdate &u)
{
    return {QString::fromLatin1(kBeginReportUpdate), u.dateTime, u.listName, u.fileLocation,
            QString::fromLatin1(kEndReportUpdate)};
}

} // namespace pw::link
