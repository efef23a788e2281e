#include "highlightjoin.h"

#include <algorithm>
#include <cstring>

namespace pw::server {

namespace {

// Whether a line holds "<pre>" and whether it holds "</pre>", in any case, in one look at
// each "<".
struct PreTags
{
    bool opens = false;
    bool closes = false;
};

bool equalIgnoringCase(const char *at, QByteArrayView lower)
{
    for (qsizetype k = 0; k < lower.size(); ++k) {
        const char c = at[k];
        if ((c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c) != lower[k])
            return false;
    }
    return true;
}

PreTags preTagsIn(QByteArrayView line)
{
    PreTags found;
    const char *data = line.data();
    const qsizetype size = line.size();
    for (qsizetype i = 0; i + 5 <= size;) {
        const void *hit = std::memchr(data + i, '<', size_t(size - 4 - i));
        if (!hit)
            break;
        i = static_cast<const char *>(hit) - data;
        if (equalIgnoringCase(data + i + 1, "pre>"))
            found.opens = true;
        else if (i + 6 <= size && equalIgnoringCase(data + i + 1, "/pre>"))
            found.closes = true;
        ++i;
    }
    return found;
}

// Appends each line as joinLines joins them; `preformatted` carries the state from line to
// line.
class Joiner
{
public:
    explicit Joiner(qsizetype sizeHint) { m_joined.reserve(sizeHint); }

    void add(QByteArrayView line)
    {
        const PreTags pre = preTagsIn(line);
        if (pre.opens)
            m_preformatted = true;
        if (pre.closes)
            m_preformatted = false;
        m_joined.append(m_preformatted ? QByteArrayView("<BR>") : QByteArrayView(" "));
        m_joined.append(line);
    }
    QByteArray take() { return std::move(m_joined); }

private:
    QByteArray m_joined;
    bool m_preformatted = false;
};

// Calls `f` with each line of `text`, split as splitLines splits them.
template <typename F> void forEachLine(QByteArrayView text, F f)
{
    const char *data = text.data();
    const qsizetype size = text.size();
    // The next CR and LF, each searched for again only once passed.
    qsizetype cr = -1;
    qsizetype lf = -1;
    const auto next = [&](char c, qsizetype from) {
        const void *hit = std::memchr(data + from, c, size_t(size - from));
        return hit ? static_cast<const char *>(hit) - data : size;
    };
    qsizetype pos = 0;
    while (pos < size) {
        if (cr < pos)
            cr = next('\r', pos);
        if (lf < pos)
            lf = next('\n', pos);
        const qsizetype end = std::min(cr, lf);
        f(text.sliced(pos, end - pos));
        pos = end;
        if (pos < size) {
            if (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n')
                ++pos;
            ++pos;
        }
    }
}

} // namespace

QByteArray joinLines(const QList<QByteArray> &lines)
{
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size() + 4;
    Joiner joiner(size);
    for (const QByteArray &line : lines)
        joiner.add(line);
    return joiner.take();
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
    // Room for a "<BR>" before each line that is longer than its line end, without counting
    // them; more only for pages of many short preformatted lines.
    Joiner joiner(text.size() + text.size() / 8 + 16);
    forEachLine(text, [&joiner](QByteArrayView line) { joiner.add(line); });
    return joiner.take();
}

QByteArray joinPageText(QByteArrayView text)
{
    Joiner joiner(text.size() + text.size() / 8 + kEndMarker.size() + 16);
    forEachLine(text, [&joiner](QByteArrayView line) { joiner.add(line); });
    joiner.add(kEndMarker);
    return joiner.take();
}

} // namespace pw::server
