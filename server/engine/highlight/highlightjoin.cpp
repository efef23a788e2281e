#include "highlightjoin.h"

#include "highlightscan.h"

#include <algorithm>
#include <cstring>

namespace pw::server {

namespace {

bool equalIgnoringCase(const char *at, QByteArrayView lower)
{
    for (qsizetype k = 0; k < lower.size(); ++k) {
        const char c = at[k];
        if ((c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c) != lower[k])
            return false;
    }
    return true;
}

// What the "<" at `at` opens, looked at ignoring case: "<pre>", "</pre>" or neither. The
// bytes it needs must be there; a line end is neither, so one cannot hold a line's end.
struct PreTags
{
    bool opens = false;
    bool closes = false;

    void read(const char *data, qsizetype size, qsizetype at)
    {
        if (at + 5 <= size && equalIgnoringCase(data + at + 1, "pre>"))
            opens = true;
        else if (at + 6 <= size && equalIgnoringCase(data + at + 1, "/pre>"))
            closes = true;
    }
};

PreTags preTagsIn(QByteArrayView line)
{
    PreTags found;
    for (qsizetype i = line.indexOf('<'); i >= 0; i = line.indexOf('<', i + 1))
        found.read(line.data(), line.size(), i);
    return found;
}

// The joined text, written straight into its buffer: each line is preceded by a space, or
// by "<BR>" while a "<pre>" seen on that line or an earlier one has not been followed by
// "</pre>" ("</pre>" winning on a line that holds both).
class Joined
{
public:
    explicit Joined(qsizetype capacity)
        : m_bytes(capacity, Qt::Uninitialized)
    {
    }

    void add(QByteArrayView line, PreTags pre)
    {
        if (pre.opens)
            m_preformatted = true;
        if (pre.closes)
            m_preformatted = false;
        const qsizetype need = m_size + 4 + line.size();
        if (need > m_bytes.size())
            m_bytes.resize(std::max(need, 2 * m_bytes.size()));
        char *to = m_bytes.data() + m_size;
        if (m_preformatted) {
            std::memcpy(to, "<BR>", 4);
            to += 4;
        } else {
            *to++ = ' ';
        }
        if (!line.isEmpty())
            std::memcpy(to, line.data(), size_t(line.size()));
        m_size = (to - m_bytes.constData()) + line.size();
    }
    QByteArray take()
    {
        m_bytes.resize(m_size);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
    bool m_preformatted = false;
};

// The lines of a file's bytes, split as splitLines splits them, joined: one look at each
// line end and each "<", found sixty-four bytes at a time.
QByteArray joinText(QByteArrayView text, bool withEndMarker)
{
    const char *data = text.data();
    const qsizetype size = text.size();
    // Room for a "<BR>" before each line that is longer than its line end, without counting
    // them; more only for pages of many short preformatted lines.
    Joined joined(size + size / 8 + kEndMarker.size() + 16);
    ByteScanner marks(data, size, '\r', '\n', '<');
    qsizetype lineStart = 0;
    PreTags pre;
    for (qsizetype at = marks.next(); at >= 0; at = marks.next()) {
        if (at < lineStart)
            continue; // the LF of a CR LF, taken with it
        if (data[at] == '<') {
            pre.read(data, size, at);
            continue;
        }
        joined.add(text.sliced(lineStart, at - lineStart), pre);
        pre = PreTags();
        lineStart = at + (data[at] == '\r' && at + 1 < size && data[at + 1] == '\n' ? 2 : 1);
    }
    if (lineStart < size)
        joined.add(text.sliced(lineStart), pre);
    if (withEndMarker)
        joined.add(kEndMarker, preTagsIn(kEndMarker));
    return joined.take();
}

} // namespace

QByteArray joinLines(const QList<QByteArray> &lines)
{
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size() + 4;
    Joined joined(size);
    for (const QByteArray &line : lines)
        joined.add(line, preTagsIn(line));
    return joined.take();
}

QByteArray joinPageLines(const QList<QByteArray> &lines)
{
    QList<QByteArray> withMarker;
    withMarker.reserve(lines.size() + 1);
    withMarker.append(lines);
    withMarker.append(kEndMarker.toByteArray());
    return joinLines(withMarker);
}

QByteArray joinTextLines(QByteArrayView text)
{
    return joinText(text, false);
}

QByteArray joinPageText(QByteArrayView text)
{
    return joinText(text, true);
}

} // namespace pw::server
