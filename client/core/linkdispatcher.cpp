/*
 * Turns each line the server sends into a signal. State lines update the transfer and abort flags
 * or pass on values. Lines between a begin and an end marker collect in one of three blocks; the
 * end marker turns the block into one update signal if it holds enough lines. Page-status and
 * progress lines are checked only after the block rules.
 */
#include "linkdispatcher.h"

namespace pw::client {

namespace {

using namespace Qt::StringLiterals;

bool startsWith(const QString &line, const char *keyword)
{
    return line.startsWith(QLatin1StringView(keyword));
}

// "KEYWORD value": the line begins with the keyword and holds a blank somewhere.
bool isStateLine(const QString &line, const char *keyword)
{
    // The blank is what separates a state line from a bare keyword line.
    return startsWith(line, keyword) && line.contains(u' ');
}

// The text after the first blank, trimmed.
QString valueOf(const QString &line)
{
    // Without a blank, indexOf gives -1, so the whole line is returned trimmed.
    return line.mid(line.indexOf(u' ') + 1).trimmed();
}

// The first `count` lines, trimmed; the block's lines are consumed either way.
QStringList takeLines(QStringList &buffer, int count)
{
    // Extra lines are ignored. Too few give an empty list, which the callers treat as a dropped
    // block: with a count of 3, two buffered lines yield nothing.
    QStringList taken;
    if (buffer.size() >= count) {
        for (int i = 0; i < count; ++i)
            taken.append(buffer.at(i).trimmed());
    }
    // Always cleared, so the next block starts empty.
    buffer.clear();
    return taken;
}

} // namespace

void LinkDispatcher::handleLine(const QString &line)
{
    if (isStateLine(line, link::kTransferActive)) {
        // Only an exact "TRUE" sets the flag. The signal is sent even when the value is unchanged.
        m_transferActive = valueOf(line) == "TRUE"_L1;
        Q_EMIT transferActiveChanged(m_transferActive);
    } else if (isStateLine(line, link::kAborting)) {
        m_aborting = valueOf(line) == "TRUE"_L1;
        Q_EMIT abortingChanged(m_aborting);
    } else if (isStateLine(line, link::kTransferInfo)) {
        Q_EMIT transferInfo(valueOf(line));
    } else if (startsWith(line, link::kScheduleUpdate)) {
        Q_EMIT scheduleUpdated();
    } else if (isStateLine(line, link::kDunConnected) || isStateLine(line, link::kDunConnecting)) {
        // The keyword passed on is the text before the first blank.
        Q_EMIT dialUpState(line.left(line.indexOf(u' ')), valueOf(line) == "TRUE"_L1);
    } else if (startsWith(line, link::kBeginInboxUpdate)) {
        // Buffered lines are not cleared here; takeLines() and reset() do that.
        m_inbox.open = true;
    } else if (m_inbox.open && !startsWith(line, link::kEndInboxUpdate)) {
        m_inbox.lines.append(line);
    } else if (startsWith(line, link::kEndInboxUpdate)) {
        m_inbox.open = false;
        processInboxUpdate();
    } else if (startsWith(line, link::kBeginReportUpdate)) {
        m_report.open = true;
    } else if (m_report.open && !startsWith(line, link::kEndReportUpdate)) {
        m_report.lines.append(line);
    } else if (startsWith(line, link::kEndReportUpdate)) {
        m_report.open = false;
        processReportUpdate();
    } else if (startsWith(line, link::kBeginEditUpdate)) {
        m_edit.open = true;
    } else if (m_edit.open && !startsWith(line, link::kEndEditUpdate)) {
        m_edit.lines.append(line);
    } else if (startsWith(line, link::kEndEditUpdate)) {
        m_edit.open = false;
        processEditUpdate();
    } else if (isStateLine(line, link::kPageStatus)) {
        // Only outside the blocks: a description inside one may begin with any word.
        if (const QString name = valueOf(line); !name.isEmpty())
            Q_EMIT pageStatusChanged(name);
    } else if (link::Progress p; parseProgressLine(line, p)) {
        Q_EMIT progress(p);
    }
}

void LinkDispatcher::reset()
{
    // The three blocks are closed and their lines dropped; the transfer and abort flags are kept.
    m_inbox = {};
    m_report = {};
    m_edit = {};
}

void LinkDispatcher::setIdle()
{
    // No signal is sent here, unlike handleLine().
    m_transferActive = false;
    m_aborting = false;
}

void LinkDispatcher::processInboxUpdate()
{
    const QStringList f = takeLines(m_inbox.lines, link::kInboxBodyLines);
    if (f.isEmpty())
        return;
    // The eighth line is a flag that is true only when it reads "TRUE".
    Q_EMIT inboxUpdate({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7] == "TRUE"_L1});
}

void LinkDispatcher::processReportUpdate()
{
    const QStringList f = takeLines(m_report.lines, link::kReportBodyLines);
    if (f.isEmpty())
        return;
    Q_EMIT reportUpdate({f[0], f[1], f[2]});
}

void LinkDispatcher::processEditUpdate()
{
    const QStringList f = takeLines(m_edit.lines, link::kEditBodyLines);
    if (f.isEmpty())
        return;
    Q_EMIT editUpdate({f[0], f[1], f[2], f[3]});
}

} // namespace pw::client
