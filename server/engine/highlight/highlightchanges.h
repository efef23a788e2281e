#pragma once

#include "highlightmarkup.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include "page/watchedparts.h"

namespace pw::server {

// Cuts a joined text into blocks at block tags outside comments: each block is the text
// between two block tags with every tag left out, trimmed. With `emptyBlocks` a block tag
// with nothing before it gives "*nada*", so the list holds one entry per block tag;
// without, such places give nothing. Text after the last block tag is added untrimmed.
QList<QByteArray> splitBlocks(QByteArrayView text, bool emptyBlocks);

// One flag per block of the new page, "1" where no block of the old page has the same
// text ("*nada*" and a block of only white space are never changed), followed by three
// "0".
QByteArray markChanges(const QList<QByteArray> &oldBlocks, const QList<QByteArray> &newBlocks);

// markChanges(splitBlocks(oldText, false), splitBlocks(newText, true)), without making a
// copy of every block.
QByteArray changeFlags(QByteArrayView oldText, QByteArrayView newText);

struct IgnoreRules;

// Where the text that a changed page no longer holds is shown: by the index of the new
// page's block (as in the flags) that it goes before, or kRemovedAtEnd. The markup is
// struck-through text in a muted colour.
inline constexpr qsizetype kRemovedAtEnd = -1;
using RemovedText = QHash<qsizetype, QByteArray>;

struct TextChanges
{
    QByteArray flags; // as markChanges gives them
    RemovedText removed;
};

// The change flags by what a reader sees: blocks are compared by their text with tags,
// scripts and the matches of `rules` taken out and white space collapsed, so a block whose
// only difference lies in such things is not changed. The blocks of the old page that no
// longer occur are placed before the changed blocks that took their place, or where they
// stood when nothing did.
// With `oldParts` and `newParts`, each page's watched parts, a block counts only with its
// bytes within them: nothing outside them is changed, framed or shown as removed.
TextChanges markTextChanges(QByteArrayView oldText, QByteArrayView newText, const IgnoreRules &rules,
                            const page::ByteRanges *oldParts = nullptr, const page::ByteRanges *newParts = nullptr);

// Frames the blocks flagged changed: the block after the n-th block tag is framed when
// flags[n] is '1' (so the text before the first block tag never is). Consecutive changed
// blocks share one frame, except after an "li" tag. The scan ends at the first "</eof>";
// a frame still open there is closed before it (or at the end of a text without one).
// With `removed`, its texts go in at their places: inside the frame of a changed block,
// or in a frame of their own after the block tag where a block vanished.
QByteArray wrapChanges(const QByteArray &text, QByteArrayView flags, QByteArrayView colour,
                       MarkupSpans *spans = nullptr, const RemovedText *removed = nullptr);

} // namespace pw::server
