#include "highlightchanges.h"

#include "highlightscan.h"
#include "highlighttags.h"
#include "server/engine/judge/comparisontext.h"

#include <QSet>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace pw::server {

namespace {

const QByteArray kNothing = QByteArrayLiteral("*nada*");

// Nothing a reader could see: the spaces that joining puts after the last block tag (the
// end marker's tags are no text), or the white space between two block tags. Framed, it
// would show as an empty box.
bool isBlank(QByteArrayView block)
{
    return block.trimmed().isEmpty();
}

// The raw text of each block as splitBlocks counts them (one per block tag outside
// comments, then the rest), tags and all, so that scripts can be told from text.
QList<QByteArrayView> rawBlocks(QByteArrayView text)
{
    QList<QByteArrayView> blocks;
    const char *data = text.data();
    const qsizetype size = text.size();
    ByteScanner brackets(data, size, '<', '>');
    TagReader tags;
    qsizetype blockStart = 0;
    qsizetype i = 0;
    while (i < size) {
        const qsizetype hit = brackets.next();
        if (hit < 0)
            break;
        if (tags.inTag() && hit > i)
            tags.addToTag(text.sliced(i, hit - i));
        i = hit + 1;
        if (data[hit] == '<') {
            tags.open(hit);
            continue;
        }
        tags.close();
        if (tags.classify(data, hit) == TagReader::Kind::Block) {
            const qsizetype end = std::max(blockStart, tags.tagStart());
            blocks.append(text.sliced(blockStart, end - blockStart));
            blockStart = hit + 1;
        }
    }
    if (blockStart < size)
        blocks.append(text.sliced(blockStart));
    return blocks;
}

QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray removedMarkup(const QStringList &texts)
{
    QByteArray out;
    for (const QString &text : texts)
        out += "<s><font color=\"#666666\">" + escaped(text) + "</font></s> ";
    return out;
}

// The blocks of `text` without what they hold of a tag, comment, script or style that
// begins before them or ends after them: a block tag inside a script or an attribute
// (where a reader sees none) cuts the script in two, and its pieces must not read as text.
void trimHiddenEdges(QList<QByteArrayView> &blocks, QByteArrayView text, const page::ByteRanges &hidden)
{
    for (QByteArrayView &block : blocks) {
        if (block.isEmpty())
            continue;
        auto begin = std::uint32_t(block.data() - text.data());
        auto end = std::uint32_t(begin + block.size());
        const auto crossing = [&](std::uint32_t at) {
            const auto r =
                std::upper_bound(hidden.begin(), hidden.end(), at,
                                 [](std::uint32_t x, const page::ByteRange &range) { return x < range.end; });
            return r != hidden.end() && r->begin < at ? r : hidden.end();
        };
        if (const auto r = crossing(begin); r != hidden.end())
            begin = std::min(r->end, end);
        if (const auto r = crossing(end); r != hidden.end())
            end = std::max(r->begin, begin);
        block = text.sliced(begin, end - begin);
    }
}

// The blocks of `text` cut down to their bytes within `parts`; a cut block's bytes are
// kept in `store`.
void keepWithin(QList<QByteArrayView> &blocks, QByteArrayView text, const page::ByteRanges &parts,
                std::deque<QByteArray> &store)
{
    for (QByteArrayView &block : blocks) {
        const auto begin = std::uint32_t(block.data() - text.data());
        const auto end = std::uint32_t(begin + block.size());
        const auto inside = std::upper_bound(parts.begin(), parts.end(), begin,
                                             [](std::uint32_t at, const page::ByteRange &r) { return at < r.end; });
        if (inside == parts.end() || inside->begin >= end) {
            block = QByteArrayView();
        } else if (inside->begin > begin || inside->end < end) {
            store.push_back(page::bytesWithin(text, parts, begin, end));
            block = QByteArrayView(store.back());
        }
    }
}

} // namespace

TextChanges markTextChanges(QByteArrayView oldText, QByteArrayView newText, const IgnoreRules &rules,
                            const page::ByteRanges *oldParts, const page::ByteRanges *newParts)
{
    QList<QByteArrayView> oldRaw = rawBlocks(oldText);
    QList<QByteArrayView> newRaw = rawBlocks(newText);
    trimHiddenEdges(oldRaw, oldText, hiddenRanges(oldText));
    trimHiddenEdges(newRaw, newText, hiddenRanges(newText));
    std::deque<QByteArray> cutBlocks;
    if (oldParts && newParts) {
        keepWithin(oldRaw, oldText, *oldParts, cutBlocks);
        keepWithin(newRaw, newText, *newParts, cutBlocks);
    }
    // Every text that is not empty gets a number: per number, how often the old page has it,
    // where (in order), and whether the new page has it. A block's text depends on its
    // bytes alone, and most blocks of the new page are bytes the old page has too (or that
    // repeat on one page): each is judged and numbered once.
    QStringList texts;
    QHash<QStringView, qsizetype> numbers; // of the texts, which stay in `texts`
    struct Bytes
    {
        qsizetype number;
        qsizetype oldPlace; // the last old block of these bytes, or -1
    };
    QHash<QByteArrayView, Bytes> numberOfBytes;
    numbers.reserve(oldRaw.size());
    numberOfBytes.reserve(oldRaw.size());
    const auto numberOf = [&](QByteArrayView raw, qsizetype oldPlace) {
        const auto known = numberOfBytes.find(raw);
        if (known != numberOfBytes.end()) {
            if (oldPlace >= 0)
                known->oldPlace = oldPlace;
            return *known;
        }
        QString text = comparisonText(raw, rules);
        qsizetype number = -1;
        if (!text.isEmpty()) {
            const auto seen = numbers.constFind(QStringView(text));
            if (seen != numbers.constEnd()) {
                number = *seen;
            } else {
                number = texts.size();
                texts.append(std::move(text));
                numbers.insert(QStringView(texts.back()), number);
            }
        }
        return *numberOfBytes.insert(raw, {number, oldPlace});
    };
    std::vector<qsizetype> oldNumber(size_t(oldRaw.size()));
    for (qsizetype i = 0; i < oldRaw.size(); ++i)
        oldNumber[size_t(i)] = numberOf(oldRaw[i], i).number;
    // The new blocks that are the old ones in the same order are known without a lookup:
    // each is first held against the old block after the last one found.
    std::vector<qsizetype> newNumber(size_t(newRaw.size()));
    qsizetype next = 0;
    for (qsizetype j = 0; j < newRaw.size(); ++j) {
        if (next < oldRaw.size() && oldRaw[next] == newRaw[j]) {
            newNumber[size_t(j)] = oldNumber[size_t(next++)];
            continue;
        }
        const Bytes bytes = numberOf(newRaw[j], -1);
        newNumber[size_t(j)] = bytes.number;
        if (bytes.oldPlace >= next)
            next = bytes.oldPlace + 1;
    }
    const size_t count = size_t(texts.size());
    std::vector<qsizetype> placesFrom(count + 1, 0); // the old places of number n: [placesFrom[n], placesFrom[n + 1])
    std::vector<bool> inNew(count, false);
    for (const qsizetype n : oldNumber) {
        if (n >= 0)
            ++placesFrom[size_t(n) + 1];
    }
    for (size_t n = 0; n < count; ++n)
        placesFrom[n + 1] += placesFrom[n];
    std::vector<qsizetype> places(static_cast<size_t>(placesFrom[count]));
    {
        std::vector<qsizetype> next(placesFrom.begin(), placesFrom.end() - 1);
        for (qsizetype i = 0; i < qsizetype(oldNumber.size()); ++i) {
            if (oldNumber[size_t(i)] >= 0)
                places[size_t(next[size_t(oldNumber[size_t(i)])]++)] = i;
        }
    }
    for (const qsizetype n : newNumber) {
        if (n >= 0)
            inNew[size_t(n)] = true;
    }
    const auto inOld = [&](qsizetype n) { return placesFrom[size_t(n) + 1] > placesFrom[size_t(n)]; };

    TextChanges result;
    result.flags.reserve(newRaw.size() + 3);
    for (const qsizetype n : newNumber)
        result.flags.append(n < 0 || inOld(n) ? '0' : '1');
    result.flags.append("000");

    // Walk both pages in order: each new block found further on in the old page closes a
    // gap; the old blocks passed over that the new page lacks were removed there.
    qsizetype oldNext = 0;
    qsizetype firstChanged = -1; // in the current gap
    auto closeGap = [&](qsizetype oldUntil, qsizetype at) {
        QStringList gone;
        for (qsizetype i = oldNext; i < oldUntil; ++i) {
            const qsizetype n = oldNumber[size_t(i)];
            if (n >= 0 && !inNew[size_t(n)])
                gone.append(visibleText(oldRaw[i]));
        }
        gone.removeAll(QString());
        const qsizetype place = firstChanged >= 0 ? firstChanged : at;
        // The text before the first block tag is never framed: nowhere to show it.
        if (!gone.isEmpty() && place != 0)
            result.removed[place] += removedMarkup(gone);
        firstChanged = -1;
    };
    for (qsizetype j = 0; j < qsizetype(newNumber.size()); ++j) {
        const qsizetype n = newNumber[size_t(j)];
        if (n < 0)
            continue;
        if (result.flags[j] == '1') {
            if (firstChanged < 0)
                firstChanged = j;
            continue;
        }
        const auto first = places.begin() + placesFrom[size_t(n)];
        const auto last = places.begin() + placesFrom[size_t(n) + 1];
        const auto later = std::lower_bound(first, last, oldNext);
        if (later == last)
            continue; // moved back: not a place to close a gap at
        closeGap(*later, j);
        oldNext = *later + 1;
    }
    closeGap(oldRaw.size(), kRemovedAtEnd);
    return result;
}

namespace {

// Calls `f(block, nothing)` for each block of a text as splitBlocks counts them: `block` is
// the text of a block as splitBlocks gives it (trimmed, but for the text after the last
// block tag), and `nothing` is set for a block tag with nothing before it. A block that is
// one run of the text is a view of it; one split by tags or comments is joined in a buffer
// that the next block reuses.
template <typename F> void forEachBlock(QByteArrayView text, F f)
{
    const char *data = text.data();
    const qsizetype size = text.size();
    ByteScanner brackets(data, size, '<', '>');
    TagReader tags;
    std::string joined;
    qsizetype runFrom = -1; // the block's one run so far
    qsizetype runTo = -1;
    bool split = false; // the block is in `joined`
    const auto add = [&](qsizetype from, qsizetype to) {
        if (!split && runFrom < 0) {
            runFrom = from;
            runTo = to;
            return;
        }
        if (!split) {
            joined.assign(data + runFrom, size_t(runTo - runFrom));
            split = true;
        }
        joined.append(data + from, size_t(to - from));
    };
    const auto block = [&]() -> QByteArrayView {
        if (split)
            return QByteArrayView(joined.data(), qsizetype(joined.size()));
        return runFrom < 0 ? QByteArrayView() : text.sliced(runFrom, runTo - runFrom);
    };
    qsizetype i = 0;
    while (i < size) {
        const qsizetype hit = brackets.next();
        const qsizetype runEnd = hit < 0 ? size : hit;
        if (runEnd > i) {
            if (tags.inTag())
                tags.addToTag(text.sliced(i, runEnd - i));
            else if (!tags.inComment())
                add(i, runEnd);
        }
        if (hit < 0)
            break;
        if (data[hit] == '<') {
            tags.open(hit);
        } else {
            tags.close();
            if (tags.classify(data, hit) == TagReader::Kind::Block) {
                const QByteArrayView current = block();
                if (!current.isEmpty())
                    f(current.trimmed(), false);
                else
                    f(QByteArrayView(), true);
                runFrom = -1;
                split = false;
            }
        }
        i = hit + 1;
    }
    if (const QByteArrayView rest = block(); !rest.isEmpty())
        f(rest, false);
}

} // namespace

QList<QByteArray> splitBlocks(QByteArrayView text, bool emptyBlocks)
{
    QList<QByteArray> blocks;
    forEachBlock(text, [&](QByteArrayView block, bool nothing) {
        if (!nothing)
            blocks.append(block.toByteArray());
        else if (emptyBlocks)
            blocks.append(kNothing);
    });
    return blocks;
}

QByteArray markChanges(const QList<QByteArray> &oldBlocks, const QList<QByteArray> &newBlocks)
{
    QSet<QByteArray> known;
    known.reserve(oldBlocks.size());
    for (const QByteArray &block : oldBlocks)
        known.insert(block);
    QByteArray flags;
    flags.reserve(newBlocks.size() + 3);
    for (const QByteArray &block : newBlocks)
        flags.append(block == kNothing || isBlank(block) || known.contains(block) ? '0' : '1');
    flags.append("000");
    return flags;
}

QByteArray changeFlags(QByteArrayView oldText, QByteArrayView newText)
{
    // The old blocks as views: of the old text, or of a copy made here of those split by
    // tags. The copies fit in the old text's size, so the buffer never moves.
    std::string copies;
    copies.reserve(size_t(oldText.size()));
    std::vector<QByteArray> spilled; // should the copies not fit after all
    std::vector<QByteArrayView> oldBlocks;
    forEachBlock(oldText, [&](QByteArrayView block, bool nothing) {
        if (nothing)
            return;
        const bool inText =
            block.isEmpty()
            || (block.data() >= oldText.data() && block.data() + block.size() <= oldText.data() + oldText.size());
        if (inText) {
            oldBlocks.push_back(block);
        } else if (copies.size() + size_t(block.size()) <= copies.capacity()) {
            const size_t at = copies.size();
            copies.append(block.data(), size_t(block.size()));
            oldBlocks.push_back(QByteArrayView(copies.data() + at, block.size()));
        } else {
            spilled.push_back(block.toByteArray());
            oldBlocks.push_back(spilled.back());
        }
    });
    // Most new blocks are the old ones in the same order: each is first held against the
    // old block after the last one found, and looked up among all old blocks only when
    // that differs. Where a block was found there, the walk goes on after it.
    QHash<QByteArrayView, size_t> oldPlaces; // the last place of each, made when first needed
    size_t next = 0;
    const auto known = [&](QByteArrayView block) {
        if (next < oldBlocks.size() && oldBlocks[next] == block) {
            ++next;
            return true;
        }
        if (oldPlaces.isEmpty() && !oldBlocks.empty()) {
            oldPlaces.reserve(qsizetype(oldBlocks.size()));
            for (size_t i = 0; i < oldBlocks.size(); ++i)
                oldPlaces.insert(oldBlocks[i], i);
        }
        const auto found = oldPlaces.constFind(block);
        if (found == oldPlaces.constEnd())
            return false;
        if (*found >= next)
            next = *found + 1;
        return true;
    };
    std::string flags;
    forEachBlock(newText, [&](QByteArrayView block, bool nothing) {
        flags.push_back(nothing || block == kNothing || isBlank(block) || known(block) ? '0' : '1');
    });
    flags.append("000");
    return QByteArray(flags.data(), qsizetype(flags.size()));
}

QByteArray wrapChanges(const QByteArray &text, QByteArrayView flags, QByteArrayView colour, MarkupSpans *spans,
                       const RemovedText *removed)
{
    const auto removedAt = [removed](qsizetype index) { return removed ? removed->value(index) : QByteArray(); };
    const auto changed = [&flags](qsizetype index) { return index < flags.size() && flags[index] == '1'; };
    const QByteArray start = frameStart(colour);
    const char *data = text.data();
    const qsizetype size = text.size();
    ByteScanner brackets(data, size, '<', '>');
    MarkedText out(text, spans);
    TagReader tags;
    bool tableOpen = false;
    bool merge = false;
    qsizetype flag = 1; // the text before the first block tag is never framed
    qsizetype i = 0;
    while (i < size) {
        const qsizetype hit = brackets.next();
        if (hit < 0)
            break;
        if (tags.inTag() && hit > i)
            tags.addToTag(QByteArrayView(text).sliced(i, hit - i)); // a view: the tag keeps it
        i = hit + 1;
        if (data[hit] == '<') {
            tags.open(hit);
            continue;
        }
        const QByteArrayView tag = tags.close();
        if (tag == "/eof") {
            if (tableOpen) {
                // Closed here, so the page stays well-formed.
                out.insert(tags.tagStart(), kFrameEnd);
                tableOpen = false;
            }
            if (const QByteArray gone = removedAt(kRemovedAtEnd); !gone.isEmpty()) {
                out.insert(tags.tagStart(), start);
                out.insert(tags.tagStart(), gone);
                out.insert(tags.tagStart(), kFrameEnd);
            }
            break;
        }
        if (tags.classify(data, hit) != TagReader::Kind::Block)
            continue;
        if (tableOpen && !merge) {
            out.insert(tags.tagStart(), kFrameEnd);
            tableOpen = false;
        }
        const QByteArray gone = removedAt(flag);
        if (changed(flag) && !merge) {
            out.insert(hit + 1, start);
            tableOpen = true;
            merge = changed(flag + 1) && tag != "li";
            if (!gone.isEmpty())
                out.insert(hit + 1, gone);
        } else if (!gone.isEmpty() && changed(flag)) {
            out.insert(hit + 1, gone); // inside the frame this block shares
        } else if (!gone.isEmpty()) {
            // A block that vanished: in a frame of its own where it stood.
            out.insert(hit + 1, start);
            out.insert(hit + 1, gone);
            out.insert(hit + 1, kFrameEnd);
        }
        ++flag;
        if (!changed(flag))
            merge = false;
    }
    if (tableOpen)
        out.insert(size, kFrameEnd);
    return out.finish();
}

} // namespace pw::server
