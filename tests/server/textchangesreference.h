#pragma once

// The change flags and removed texts of an entry judged by its text, worked out the plain
// way: the raw blocks found character by character, each text looked up in maps from text
// to the old blocks that have it. The real pass must give the same flags and the same
// removed texts at the same places.

#include "highlightreference.h"

#include "server/engine/highlight/highlightchanges.h"
#include "server/engine/judge/comparisontext.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace reference {

// A block without what it holds of a hidden stretch (tag, comment, script, style) that
// begins before it or ends after it, checked byte by byte.
inline QByteArray trimmed(const QByteArray &text, qsizetype begin, qsizetype end)
{
    const pw::page::ByteRanges hidden = pw::server::hiddenRanges(text);
    for (const pw::page::ByteRange &r : hidden) {
        if (r.begin < begin && begin < qsizetype(r.end))
            begin = std::min<qsizetype>(r.end, end);
    }
    for (const pw::page::ByteRange &r : hidden) {
        if (r.begin < end && end < qsizetype(r.end))
            end = std::max<qsizetype>(r.begin, begin);
    }
    return text.mid(begin, end - begin);
}

// The raw text of each block as splitBlocks counts them, tags and all, trimmed as above.
inline QList<QByteArray> rawBlocks(const QByteArray &text)
{
    QList<QByteArray> blocks;
    bool inTag = false;
    bool inComment = false;
    QByteArray tagText;
    qsizetype tagStart = -1;
    qsizetype blockStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            inTag = true;
            tagStart = i;
        } else if (c == '>') {
            inTag = false;
            const QByteArray t = tagText.trimmed().toLower();
            tagText.clear();
            if (isBlockTag(t) || inComment) {
                if (t.startsWith("!--") || inComment) {
                    inComment = true;
                    if (i >= 2 && text.mid(i - 2, 2) == "--")
                        inComment = false;
                } else {
                    const qsizetype end = std::max(blockStart, tagStart);
                    blocks.append(trimmed(text, blockStart, end));
                    blockStart = i + 1;
                }
            }
        } else if (inTag) {
            tagText.append(c);
        }
    }
    if (blockStart < text.size())
        blocks.append(trimmed(text, blockStart, text.size()));
    return blocks;
}

inline pw::server::TextChanges markTextChanges(const QByteArray &oldText, const QByteArray &newText,
                                               const pw::server::IgnoreRules &rules)
{
    const QList<QByteArray> oldRaw = rawBlocks(oldText);
    const QList<QByteArray> newRaw = rawBlocks(newText);
    QStringList oldJudged;
    QHash<QString, QList<qsizetype>> oldPlaces;
    for (qsizetype i = 0; i < oldRaw.size(); ++i) {
        oldJudged.append(pw::server::comparisonText(QByteArrayView(oldRaw[i]), rules));
        if (!oldJudged.back().isEmpty())
            oldPlaces[oldJudged.back()].append(i);
    }
    QStringList newJudged;
    QSet<QString> newTexts;
    for (const QByteArray &raw : newRaw) {
        newJudged.append(pw::server::comparisonText(QByteArrayView(raw), rules));
        newTexts.insert(newJudged.back());
    }

    pw::server::TextChanges result;
    for (const QString &text : std::as_const(newJudged))
        result.flags.append(text.isEmpty() || oldPlaces.contains(text) ? '0' : '1');
    result.flags.append("000");

    qsizetype oldNext = 0;
    qsizetype firstChanged = -1;
    const auto closeGap = [&](qsizetype oldUntil, qsizetype at) {
        QByteArray shown;
        for (qsizetype i = oldNext; i < oldUntil; ++i) {
            if (oldJudged[i].isEmpty() || newTexts.contains(oldJudged[i]))
                continue;
            const QString text = pw::server::visibleText(QByteArrayView(oldRaw[i]));
            if (!text.isEmpty())
                shown += "<s><font color=\"#666666\">" + text.toHtmlEscaped().toUtf8() + "</font></s> ";
        }
        const qsizetype place = firstChanged >= 0 ? firstChanged : at;
        if (!shown.isEmpty() && place != 0)
            result.removed[place] += shown;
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
        const QList<qsizetype> places = oldPlaces.value(newJudged[j]);
        const auto later = std::lower_bound(places.begin(), places.end(), oldNext);
        if (later == places.end())
            continue;
        closeGap(*later, j);
        oldNext = *later + 1;
    }
    closeGap(oldRaw.size(), pw::server::kRemovedAtEnd);
    return result;
}

} // namespace reference
