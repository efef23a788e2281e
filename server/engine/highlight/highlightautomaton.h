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
    // Set on a state where at least one string ends.
    static constexpr std::uint32_t kEnds = 0x80000000u;

    // Builds the table for `strings` (none empty, no two alike); with `ignoreAsciiCase`,
    // "A" to "Z" in the text read as "a" to "z" (the strings then hold no upper-case ASCII
    // letters). False, and nothing built, when the table would have more than `maxCells`
    // entries.
    bool build(const QList<QByteArray> &strings, bool ignoreAsciiCase, qsizetype maxCells);

    static constexpr std::uint32_t start() { return 0; }
    std::uint32_t next(std::uint32_t state, unsigned char byte) const
    {
        return m_table[(state & ~kEnds) + m_class[byte]];
    }
    int length(int string) const { return m_lengths[size_t(string)]; }
    // The longest string's length.
    int longest() const { return m_longest; }

    // Calls `f` with the index of every string that ends at `state` (one with kEnds set).
    template <typename F> void forEachEnding(std::uint32_t state, F f) const
    {
        const std::uint32_t node = (state & ~kEnds) / m_classes;
        std::int32_t at = m_own[node] >= 0 ? std::int32_t(node) : m_shorter[node];
        while (at >= 0) {
            f(m_own[size_t(at)]);
            at = m_shorter[size_t(at)];
        }
    }

private:
    std::uint8_t m_class[256] = {};
    std::uint32_t m_classes = 1;
    // Per state and class: the next state as its offset in this table, with kEnds.
    std::vector<std::uint32_t> m_table;
    std::vector<std::int32_t> m_own;     // per state: the string it completes, or -1
    std::vector<std::int32_t> m_shorter; // per state: the next shorter suffix state that completes one, or -1
    std::vector<int> m_lengths;
    int m_longest = 0;
};

} // namespace pw::server
