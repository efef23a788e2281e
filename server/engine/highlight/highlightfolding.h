#pragma once

// How the keyword scans read characters and compare letters; shared by the scans one
// keyword at a time and the pass that marks all keywords at once, which must agree byte
// for byte.

#include <QByteArrayView>
#include <QChar>

namespace pw::server {

inline char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

inline char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c;
}

// One UTF-8 character at `p`: its length, or 0 when the bytes there start none.
inline int decodeUtf8(const char *p, qsizetype available, char32_t *out)
{
    const auto b0 = static_cast<unsigned char>(p[0]);
    if (b0 < 0x80) {
        *out = b0;
        return 1;
    }
    int length = 0;
    char32_t c = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return 0;
    }
    if (available < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(p[k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    *out = c;
    return length;
}

inline char32_t foldCase(char32_t c)
{
    return c < 0x80 ? char32_t(asciiLower(char(c))) : QChar::toCaseFolded(c);
}

// The no-break space that can stand before a whole word, in any case of ASCII letters
// unless case counts.
inline constexpr QByteArrayView kNbsp = "&nbsp;";

inline bool nbspAt(const char *data, qsizetype size, qsizetype at, bool ignoreCase)
{
    if (at + kNbsp.size() > size)
        return false;
    for (qsizetype k = 0; k < kNbsp.size(); ++k) {
        const char c = ignoreCase ? asciiLower(data[at + k]) : data[at + k];
        if (c != kNbsp[k])
            return false;
    }
    return true;
}

} // namespace pw::server
