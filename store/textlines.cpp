/*
 * Splits byte texts into lines and turns values into record lines and back. LineReader ends a line
 * at CR LF, CR or LF and keeps the next position of each end character, so memchr scans each
 * stretch of the text once; cutShortRecordStart and splitLines build on it. splitBodyLines uses
 * its own rule, where only CR ends a line. The rest joins lines with CR LF, flattens line breaks,
 * takes the value after "=" and cuts UTF-8 on a character boundary.
 */
#include "textlines.h"

#include <cstring>
#include <deque>

namespace pw {

qsizetype LineReader::nextOf(char c, qsizetype from, qsizetype &cached) const
{
    // A cached position at or after `from` is still the nearest one, because m_pos only moves
    // forward; the starting -1 forces the first search.
    if (cached >= from)
        return cached;
    const qsizetype size = m_data.size();
    const void *found = from < size ? std::memchr(m_data.data() + from, c, size_t(size - from)) : nullptr;
    // When none is found the size is cached, so later calls return the end without searching
    // again.
    cached = found ? static_cast<const char *>(found) - m_data.data() : size;
    return cached;
}

QByteArrayView LineReader::next()
{
    const qsizetype start = m_pos;
    const qsizetype size = m_data.size();
    // The line ends at whichever end character comes first; with neither left, i is the size and
    // the rest of the text is the line.
    qsizetype i = std::min(nextOf('\r', start, m_nextCr), nextOf('\n', start, m_nextLf));
    const QByteArrayView line = m_data.sliced(start, i - start);
    if (i < size) {
        // CR LF is one line end, so it yields no empty line. Example: "a\r\nb" finds the CR at 1,
        // steps to 2, then to 3, where "b" starts.
        if (m_data[i] == '\r' && i + 1 < size && m_data[i + 1] == '\n')
            ++i;
        ++i;
    }
    m_pos = i;
    return line;
}

qsizetype cutShortRecordStart(QByteArrayView text, QByteArrayView marker, int recordLines, bool atStart, bool *needMore)
{
    if (needMore)
        *needMore = false;
    // The starts of the last recordLines + 1 lines, oldest first.
    std::deque<qsizetype> starts;
    qsizetype count = 0;
    LineReader reader(text);
    while (!reader.atEnd()) {
        starts.push_back(reader.position());
        reader.next();
        ++count;
        if (qsizetype(starts.size()) > recordLines + 1)
            starts.pop_front();
    }
    // Without the text's start, the first line seen may be the end of a longer one.
    if (!atStart && count <= recordLines) {
        if (needMore)
            *needMore = true;
        return -1;
    }
    // Leaves at most the last recordLines starts, so a marker among them has fewer than
    // recordLines lines after it. Example: recordLines 3 and lines L0 to L4 with the marker at L3
    // keep L2 to L4 and return L3's start.
    if (qsizetype(starts.size()) > recordLines)
        starts.pop_front();
    for (const qsizetype start : starts) {
        LineReader line(text.sliced(start));
        // The oldest match wins, so the earliest marker in the tail is the one reported.
        if (line.next() == marker)
            return start;
    }
    return -1;
}

QList<QByteArray> splitLines(QByteArrayView data)
{
    QList<QByteArray> lines;
    LineReader reader(data);
    while (!reader.atEnd())
        lines.append(reader.next().toByteArray());
    return lines;
}

QList<QByteArray> splitBodyLines(QByteArrayView body)
{
    QList<QByteArray> lines;
    qsizetype pos = 0;
    const qsizetype size = body.size();
    const char *data = body.data();
    while (pos < size) {
        const void *cr = std::memchr(data + pos, '\r', size_t(size - pos));
        qsizetype end = cr ? static_cast<const char *>(cr) - data : size;
        QByteArrayView line = body.sliced(pos, end - pos);
        // Everything from the first NUL to the line end is dropped.
        if (const void *nul = std::memchr(line.data(), '\0', size_t(line.size())))
            line = line.first(static_cast<const char *>(nul) - line.data());
        lines.append(line.toByteArray());
        if (end < size) {
            // Steps past the CR and at most one LF after it.
            ++end;
            if (end < size && body[end] == '\n')
                ++end;
        }
        pos = end;
    }
    return lines;
}

QByteArray joinCrLf(const QList<QByteArray> &lines)
{
    qsizetype total = 0;
    for (const QByteArray &line : lines)
        total += line.size() + 2;
    QByteArray out;
    out.reserve(total);
    for (const QByteArray &line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

QByteArray recordValue(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    bytes.replace('\r', ' ').replace('\n', ' ');
    return bytes;
}

QString valueAfterKey(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    // Only the first "=" splits, so "a=b=c" gives "b=c".
    return QString::fromUtf8(eq < 0 ? line : line.sliced(eq + 1));
}

QByteArray cutUtf8(QByteArray bytes, qsizetype limit)
{
    if (bytes.size() <= limit)
        return bytes;
    qsizetype cut = limit;
    // Steps back over UTF-8 continuation bytes, so truncating before `cut` keeps whole characters.
    // Example: limit 2 on the bytes 61 C3 A9 looks at A9, steps back to C3 and keeps only 61.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

} // namespace pw
