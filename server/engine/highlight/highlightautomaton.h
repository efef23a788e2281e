#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <vector>

namespace pw::server {

// Finds every occurrence of a set of byte strings in one pass over a text, however they
// overlap (Aho-Corasick): each byte read is one lookup in a table of states by byte class,
// bytes that occur in no string sharing one class.
class KeywordAutomaton
{
public:
    // Builds the table for `strings` (none empty, no two alike); with `ignoreAsciiCase`,
    // "A" to "Z" in the text read as "a" to "z" (the strings then hold no upper-case ASCII
    // letters). False, and nothing built, when the table would have more than `maxCells`
    // entries.
    bool build(const QList<QByteArray> &strings, bool ignoreAsciiCase, qsizetype maxCells);

    // States are offsets into the table, numbered so that those where strings end come
    // last: a scan tells them by a comparison beside the lookup, not within it.
    static constexpr std::uint32_t start() { return 0; }
    std::uint32_t next(std::uint32_t state, unsigned char byte) const { return step(table(), classes(), state, byte); }
    // The same with the table and the classes at hand, for loops that keep them in registers.
    static std::uint32_t step(const std::uint32_t *table, const std::uint8_t *classes, std::uint32_t state,
                              unsigned char byte)
    {
        return table[state + classes[byte]];
    }
    // Strings end at the states from this one on.
    std::uint32_t endingFrom() const { return m_endingFrom; }
    bool ends(std::uint32_t state) const { return state >= m_endingFrom; }
    const std::uint32_t *table() const { return m_table.data(); }
    const std::uint8_t *classes() const { return m_class; }
    int length(int string) const { return m_lengths[size_t(string)]; }
    // The longest string's length.
    int longest() const { return m_longest; }

    // Calls `f` with the index of every string that ends at `state`.
    template <typename F> void forEachEnding(std::uint32_t state, F f) const
    {
        std::int32_t at = std::int32_t(state / m_classes);
        if (m_own[size_t(at)] < 0)
            at = m_shorter[size_t(at)];
        while (at >= 0) {
            f(m_own[size_t(at)]);
            at = m_shorter[size_t(at)];
        }
    }

private:
    std::uint8_t m_class[256] = {};
    std::uint32_t m_classes = 1;
    // Per state and class: the next state, as its offset in this table.
    std::vector<std::uint32_t> m_table;
    std::uint32_t m_endingFrom = 0;
    // Per state number: the string it completes, or -1; the next shorter suffix state that
    // completes one, or -1.
    std::vector<std::int32_t> m_own;
    std::vector<std::int32_t> m_shorter;
    std::vector<int> m_lengths;
    int m_longest = 0;
};

} // namespace pw::server
