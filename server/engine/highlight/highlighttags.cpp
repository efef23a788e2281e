#include "highlighttags.h"

#include <algorithm>
#include <cstring>

namespace pw::server {

namespace {

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

bool containsPAlign(QByteArrayView tag)
{
    constexpr QByteArrayView kAlign = " align";
    const char *data = tag.data();
    // Tags are short: a plain loop beats a call to search them.
    for (qsizetype i = 0, last = tag.size() - 1 - kAlign.size(); i <= last; ++i) {
        if (data[i] == 'p' && std::memcmp(data + i + 1, kAlign.data(), size_t(kAlign.size())) == 0)
            return true;
    }
    return false;
}

} // namespace

// By the first character (the second after "/"), so a tag is held against the few names
// that can fit it: the tags equal to "br", "p", "li", "/th", "/ul", "/ol", "/dl", "/p"; those
// beginning with "table", "/table", "td", "/td", "tr", "/tr", "form", "/form", "blockquote",
// "/blockquote", "div", "/div", "body", "/body", "!--", "h", "/h", "th", "ul", "ol", "dl" or
// "br clear"; and any tag containing "p align".
bool isBlockTag(QByteArrayView tag)
{
    if (tag.isEmpty())
        return false;
    bool block = false;
    switch (tag[0]) {
    case 'h':
        return true;
    case 'b':
        block = tag == "br" || tag.startsWith("blockquote") || tag.startsWith("body") || tag.startsWith("br clear");
        break;
    case 'p':
        block = tag.size() == 1;
        break;
    case 'l':
        block = tag == "li";
        break;
    case 't':
        block = tag.startsWith("table") || tag.startsWith("td") || tag.startsWith("tr") || tag.startsWith("th");
        break;
    case 'f':
        block = tag.startsWith("form");
        break;
    case 'd':
        block = tag.startsWith("div") || tag.startsWith("dl");
        break;
    case 'u':
        block = tag.startsWith("ul");
        break;
    case 'o':
        block = tag.startsWith("ol");
        break;
    case '!':
        block = tag.startsWith("!--");
        break;
    case '/': {
        const QByteArrayView rest = tag.sliced(1);
        if (rest.isEmpty())
            return false;
        switch (rest[0]) {
        case 'h':
            return true;
        case 't':
            block = rest == "th" || rest.startsWith("table") || rest.startsWith("td") || rest.startsWith("tr");
            break;
        case 'u':
            block = rest == "ul";
            break;
        case 'o':
            block = rest == "ol";
            break;
        case 'd':
            block = rest == "dl" || rest.startsWith("div");
            break;
        case 'p':
            block = rest.size() == 1;
            break;
        case 'f':
            block = rest.startsWith("form");
            break;
        case 'b':
            block = rest.startsWith("blockquote") || rest.startsWith("body");
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return block || containsPAlign(tag);
}

void TagReader::addToTag(QByteArrayView bytes)
{
    if (m_stale) {
        m_runs = 0;
        m_stale = false;
    }
    // Most tags are one run of bytes: kept as a view, copied only when a second run comes.
    if (m_runs == 0) {
        m_first = bytes;
        m_runs = 1;
        return;
    }
    if (m_runs == 1)
        lowerInto(m_first, false);
    m_runs = 2;
    lowerInto(bytes, true);
}

void TagReader::lowerInto(QByteArrayView bytes, bool append)
{
    const size_t at = append ? m_text.size() : 0;
    m_text.resize(at + size_t(bytes.size()));
    std::transform(bytes.begin(), bytes.end(), m_text.begin() + std::ptrdiff_t(at), asciiLower);
}

QByteArrayView TagReader::close()
{
    if (m_stale)
        m_runs = 0;
    m_inTag = false;
    m_stale = true;
    if (m_runs == 0) {
        m_tag = QByteArrayView();
    } else if (m_runs == 1) {
        m_tag = m_first.trimmed();
        if (std::any_of(m_tag.begin(), m_tag.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            lowerInto(m_tag, false);
            m_tag = QByteArrayView(m_text.data(), qsizetype(m_text.size()));
        }
    } else {
        m_tag = QByteArrayView(m_text.data(), qsizetype(m_text.size())).trimmed();
    }
    return m_tag;
}

TagReader::Kind TagReader::classify(const char *data, qsizetype at)
{
    if (!m_inComment && !isBlockTag(m_tag))
        return Kind::Other;
    if (m_inComment || m_tag.startsWith("!--")) {
        m_inComment = true;
        if (at >= 2 && data[at - 2] == '-' && data[at - 1] == '-')
            m_inComment = false;
        return Kind::Comment;
    }
    return Kind::Block;
}

} // namespace pw::server
