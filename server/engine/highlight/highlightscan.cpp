/*
 * Finds the bytes of small sets in a text. ByteSet holds up to eight exact values plus an optional
 * flag for every byte from 0xC0 up. ByteFinder searches one set forward or backward, ByteScanner
 * hands out the places of up to three values in order, and PairFinder finds one byte followed by
 * another. With SSE2, ByteLanes tests sixteen bytes at once, and a plain loop handles the tail of
 * fewer than sixteen.
 */
#include "highlightscan.h"

#include <algorithm>

namespace pw::server {

void ByteSet::add(char byte)
{
    const auto value = static_cast<std::uint8_t>(byte);
    // Adding a value twice does nothing, so m_count counts distinct values.
    if (m_table[value])
        return;
    if (m_count == kMaxValues) {
        // Only lead bytes ever overflow a set; taking all of them is a superset.
        Q_ASSERT(value >= 0xC0);
        m_leadBytes = true;
        return;
    }
    m_table[value] = true;
    m_values[m_count++] = value;
}

#if defined(__SSE2__)
ByteLanes::ByteLanes(const ByteSet &set)
    : m_leadFloor(_mm_set1_epi8(static_cast<char>(0xC0)))
    , m_count(set.count())
    , m_leadBytes(set.leadBytes())
{
    for (int k = 0; k < m_count; ++k)
        m_values[k] = _mm_set1_epi8(static_cast<char>(set.values()[k]));
}

namespace {

__m128i load(const char *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

} // namespace
#endif

ByteFinder::ByteFinder(const ByteSet &set)
    : m_set(set)
#if defined(__SSE2__)
    , m_lanes(set)
#endif
{
}

qsizetype ByteFinder::find(const char *data, qsizetype from, qsizetype to) const
{
    qsizetype i = from;
#if defined(__SSE2__)
    for (; i + 16 <= to; i += 16) {
        const int mask = _mm_movemask_epi8(m_lanes.match(load(data + i)));
        // Each lane gives one mask bit, so the lowest set bit is the first match: a mask of 0b100
        // at i = 32 returns 34.
        if (mask)
            return i + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; i < to; ++i) {
        if (m_set.contains(data[i]))
            return i;
    }
    return -1;
}

qsizetype ByteFinder::findLast(const char *data, qsizetype from, qsizetype to) const
{
    qsizetype i = to;
#if defined(__SSE2__)
    for (; i - 16 >= from; i -= 16) {
        const int mask = _mm_movemask_epi8(m_lanes.match(load(data + i - 16)));
        if (mask)
            return i - 16 + (31 - __builtin_clz(static_cast<unsigned>(mask)));
    }
#endif
    // i is an exclusive end, so it steps back once before the first byte is read.
    for (--i; i >= from; --i) {
        if (m_set.contains(data[i]))
            return i;
    }
    return -1;
}

void ByteScanner::fill()
{
    std::uint64_t bits = 0;
    // At most sixty-four bytes are read, so each place fits one bit of the 64-bit mask. Near the
    // end fewer are read, and m_base still moves on by 64, which stops next() once it passes
    // m_size.
    const qsizetype count = std::min<qsizetype>(64, m_size - m_base);
    const char *at = m_data + m_base;
    qsizetype k = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(m_values[0]);
    const __m128i second = _mm_set1_epi8(m_values[1]);
    const __m128i third = _mm_set1_epi8(m_values[2]);
    for (; k + 16 <= count; k += 16) {
        const __m128i v = load(at + k);
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, first), _mm_cmpeq_epi8(v, second)), _mm_cmpeq_epi8(v, third));
        // The sixteen bits of the block starting at k land at bit positions k to k + 15.
        bits |= std::uint64_t(unsigned(_mm_movemask_epi8(found))) << k;
    }
#endif
    for (; k < count; ++k) {
        if (at[k] == m_values[0] || at[k] == m_values[1] || at[k] == m_values[2])
            bits |= std::uint64_t(1) << k;
    }
    m_bits = bits;
    m_base += 64;
}

PairFinder::PairFinder(const ByteSet &first, const ByteSet &second, const ByteSet &otherFirst,
                       const ByteSet &otherSecond)
    : m_first(first)
    , m_second(second)
    , m_otherFirst(otherFirst)
    , m_otherSecond(otherSecond)
#if defined(__SSE2__)
    , m_firstLanes(first)
    , m_secondLanes(second)
    , m_otherFirstLanes(otherFirst)
    , m_otherSecondLanes(otherSecond)
#endif
{
}

qsizetype PairFinder::find(const char *data, qsizetype from, qsizetype to) const
{
    qsizetype i = from;
#if defined(__SSE2__)
    // The second load reaches data[i + 16], which is at most data[to].
    for (; i + 16 <= to; i += 16) {
        const __m128i v0 = load(data + i);
        // Lane j of v1 holds data[i + j + 1], the byte after lane j of v0, so ANDing the two
        // matches marks where a pair starts.
        const __m128i v1 = load(data + i + 1);
        const __m128i pairs = _mm_or_si128(_mm_and_si128(m_firstLanes.match(v0), m_secondLanes.match(v1)),
                                           _mm_and_si128(m_otherFirstLanes.match(v0), m_otherSecondLanes.match(v1)));
        const int mask = _mm_movemask_epi8(pairs);
        if (mask)
            return i + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; i < to; ++i) {
        // startsPair reads data[i + 1], which is at most data[to].
        if (startsPair(data + i))
            return i;
    }
    return -1;
}

} // namespace pw::server
