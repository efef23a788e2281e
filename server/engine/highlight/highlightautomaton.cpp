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
    if (states * qsizetype(count) > maxCells || states >= qsizetype(kEnds / count))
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

    // State numbers become table offsets, marked where a string ends.
    for (std::uint32_t &slot : table)
        slot = slot * count | (own[slot] >= 0 || shorter[slot] >= 0 ? kEnds : 0);
    std::copy(std::begin(classes), std::end(classes), std::begin(m_class));
    m_classes = count;
    m_table = std::move(table);
    m_own = std::move(own);
    m_shorter = std::move(shorter);
    return true;
}

} // namespace pw::server
