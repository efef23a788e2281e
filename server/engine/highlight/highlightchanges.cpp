#include "highlightchanges.h"

#include "server/engine/judge/comparisontext.h"
#include "highlightscan.h"
#include "highlighttags.h"

#include <QSet>

#include <algorithm>

namespace pw::server {

namespace {

const QByteArray kNothing = QByteArrayLiteral("*nada*");

ByteFinder angleBrackets()
{
    ByteSet set;
    set.add('<');
    set.add('>');
    return ByteFinder(set);
}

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
    const ByteFinder angles = angleBrackets();
    const char *data = text.data();
    const qsizetype size = text.size();
    TagReader tags;
    qsizetype blockStart = 0;
    qsizetype i = 0;
    while (i < size) {
        const qsizetype hit = angles.find(data, i, size);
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
        out += "<s><font color=\"#808080\">" + escaped(text) + "</font></s> ";
    return out;
}

} // namespace

TextChanges markTextChanges(QByteArrayView oldText, QByteArrayView newText, const IgnoreRules &rules)
{
    auto judged = [&rules](QByteArrayView raw) { return comparisonText(raw, rules); };
    const QList<QByteArrayView> oldRaw = rawBlocks(oldText);
    const QList<QByteArrayView> newRaw = rawBlocks(newText);
    QStringList oldJudged;
    oldJudged.reserve(oldRaw.size());
    QHash<QString, QList<qsizetype>> oldPlaces;
    for (qsizetype i = 0; i < oldRaw.size(); ++i) {
        oldJudged.append(judged(oldRaw[i]));
        if (!oldJudged.back().isEmpty())
            oldPlaces[oldJudged.back()].append(i);
    }
    QStringList newJudged;
    newJudged.reserve(newRaw.size());
    QSet<QString> newTexts;
    for (const QByteArrayView raw : newRaw) {
        newJudged.append(judged(raw));
        newTexts.insert(newJudged.back());
    }

    TextChanges result;
    result.flags.reserve(newRaw.size() + 3);
    for (const QString &text : std::as_const(newJudged))
        result.flags.append(text.isEmpty() || oldPlaces.contains(text) ? '0' : '1');
    result.flags.append("000");

    // Walk both pages in order: each new block found further on in the old page closes a
    // gap; the old blocks passed over that the new page lacks were removed there.
    qsizetype oldNext = 0;
    qsizetype firstChanged = -1; // in the current gap
    auto closeGap = [&](qsizetype oldUntil, qsizetype at) {
        QStringList gone;
        for (qsizetype i = oldNext; i < oldUntil; ++i) {
            if (!oldJudged[i].isEmpty() && !newTexts.contains(oldJudged[i]))
                gone.append(visibleText(oldRaw[i]));
        }
        gone.removeAll(QString());
        const qsizetype place = firstChanged >= 0 ? firstChanged : at;
        // The text before the first block tag is never framed: nowhere to show it.
        if (!gone.isEmpty() && place != 0)
            result.removed[place] += removedMarkup(gone);
        firstChanged = -1;
    };
    for (qsizetype j = 0; j < newJudged.size(); ++j) {
        if (newJudged[j].isEmpty())
            continue;
        if (result.flags[j] == '1') {
            if (firstChanged < 0)
                firstChanged = j;
            continue;
        }
        const QList<qsizetype> &places = oldPlaces[newJudged[j]];
        const auto later = std::lower_bound(places.begin(), places.end(), oldNext);
        if (later == places.end())
            continue; // moved back: not a place to close a gap at
        closeGap(*later, j);
        oldNext = *later + 1;
    }
    closeGap(oldRaw.size(), kRemovedAtEnd);
    return result;
}

QList<QByteArray> splitBlocks(QByteArrayView text, bool emptyBlocks)
{
    QList<QByteArray> blocks;
    const ByteFinder angles = angleBrackets();
    const char *data = text.data();
    const qsizetype size = text.size();
    TagReader tags;
    QByteArray block;
    qsizetype i = 0;
    while (i < size) {
        const qsizetype hit = angles.find(data, i, size);
        const qsizetype runEnd = hit < 0 ? size : hit;
        if (runEnd > i) {
            if (tags.inTag())
                tags.addToTag(text.sliced(i, runEnd - i));
            else if (!tags.inComment())
                block.append(text.sliced(i, runEnd - i));
        }
        if (hit < 0)
            break;
        if (data[hit] == '<') {
            tags.open(hit);
        } else {
            tags.close();
            if (tags.classify(data, hit) == TagReader::Kind::Block) {
                if (!block.isEmpty())
                    blocks.append(QByteArrayView(block).trimmed().toByteArray());
                else if (emptyBlocks)
                    blocks.append(kNothing);
                block.resize(0);
            }
        }
        i = hit + 1;
    }
    if (!block.isEmpty())
        blocks.append(block);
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

QByteArray wrapChanges(const QByteArray &text, QByteArrayView flags, QByteArrayView colour, MarkupSpans *spans,
                       const RemovedText *removed)
{
    const auto removedAt = [removed](qsizetype index) { return removed ? removed->value(index) : QByteArray(); };
    const auto changed = [&flags](qsizetype index) { return index < flags.size() && flags[index] == '1'; };
    const QByteArray start = frameStart(colour);
    const ByteFinder angles = angleBrackets();
    const char *data = text.data();
    const qsizetype size = text.size();
    MarkedText out(text, spans);
    TagReader tags;
    bool tableOpen = false;
    bool merge = false;
    qsizetype flag = 1; // the text before the first block tag is never framed
    qsizetype i = 0;
    while (i < size) {
        const qsizetype hit = angles.find(data, i, size);
        if (hit < 0)
            break;
        if (tags.inTag() && hit > i)
            tags.addToTag(text.sliced(i, hit - i));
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
