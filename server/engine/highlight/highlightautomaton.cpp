#include "highlightautomaton.h"

#include <algorithm>

namespace pw::server {

bool KeywordAutomaton::build(const QList<QByteArray> &strings, bool ignoreAsciiCase, qsizetype maxCells)
{
    // Classes: one per byte value the strings use, and class 0 for every other byte.
    std::uint8_t classes[256] = {};
    std::uint32_t count = 1;
    qsizetype totalBytes = 0;
    for (const QByteArray &string : strings) {
        Q_ASSERT(!string.isEmpty());
        totalBytes += string.size();
        for (const char c : string) {
            const auto b = static_cast<std::uint8_t>(c);
            if (classes[b] == 0)
                classes[b] = std::uint8_t(count++);
        }
    }
    // 255 byte values in the strings at most leave class 0 to the rest; 256 would not fit.
    if (count > 256)
        return false;
    if (ignoreAsciiCase) {
        for (int b = 'A'; b <= 'Z'; ++b)
            classes[b] = classes[b + ('a' - 'A')];
    }
    const qsizetype states = totalBytes + 1;
    if (states * qsizetype(count) > maxCells || states * qsizetype(count) >= qsizetype(0x80000000u))
        return false;

    constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::vector<std::uint32_t> table(size_t(count), kNone); // the root's row; rows hold state numbers
    std::vector<std::int32_t> own(1, -1);
    m_lengths.clear();
    m_longest = 0;
    for (qsizetype i = 0; i < strings.size(); ++i) {
        std::uint32_t node = 0;
        for (const char c : strings[i]) {
            std::uint32_t &slot = table[node * count + classes[static_cast<std::uint8_t>(c)]];
            if (slot == kNone) {
                slot = std::uint32_t(own.size());
                own.push_back(-1);
                table.resize(table.size() + count, kNone); // invalidates `slot`, set above
            }
            node = table[node * count + classes[static_cast<std::uint8_t>(c)]];
        }
        Q_ASSERT(own[node] < 0);
        own[node] = std::int32_t(i);
        m_lengths.push_back(int(strings[i].size()));
        m_longest = std::max(m_longest, int(strings[i].size()));
    }

    // Breadth first, so a state's fallback (its longest proper suffix that is a state) is
    // complete before the state itself: a missing transition takes the fallback's.
    const size_t nodes = own.size();
    std::vector<std::uint32_t> fallback(nodes, 0);
    std::vector<std::int32_t> shorter(nodes, -1);
    std::vector<std::uint32_t> queue;
    queue.reserve(nodes);
    for (std::uint32_t c = 0; c < count; ++c) {
        std::uint32_t &slot = table[c];
        if (slot == kNone) {
            slot = 0;
        } else {
            fallback[slot] = 0;
            queue.push_back(slot);
        }
    }
    for (size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t node = queue[head];
        const std::uint32_t back = fallback[node];
        shorter[node] = own[back] >= 0 ? std::int32_t(back) : shorter[back];
        for (std::uint32_t c = 0; c < count; ++c) {
            std::uint32_t &slot = table[node * count + c];
            if (slot == kNone) {
                slot = table[back * count + c];
            } else {
                fallback[slot] = table[back * count + c];
                queue.push_back(slot);
            }
        }
    }

    // Renumbered, the states where no string ends first (the root stays 0), then laid out
    // with their numbers as table offsets.
    std::vector<std::uint32_t> number(nodes);
    std::uint32_t next = 0;
    for (const bool ending : {false, true}) {
        if (ending)
            m_endingFrom = next * count;
        for (size_t node = 0; node < nodes; ++node) {
            if ((own[node] >= 0 || shorter[node] >= 0) == ending)
                number[node] = next++;
        }
    }
    Q_ASSERT(number[0] == 0 && own[0] < 0 && shorter[0] < 0);
    m_table.assign(table.size(), 0);
    m_own.assign(nodes, -1);
    m_shorter.assign(nodes, -1);
    for (size_t node = 0; node < nodes; ++node) {
        const std::uint32_t to = number[node];
        for (std::uint32_t c = 0; c < count; ++c)
            m_table[to * count + c] = number[table[node * count + c]] * count;
        m_own[to] = own[node];
        m_shorter[to] = shorter[node] >= 0 ? std::int32_t(number[size_t(shorter[node])]) : -1;
    }
    std::copy(std::begin(classes), std::end(classes), std::begin(m_class));
    m_classes = count;
    return true;
}

} // namespace pw::server
