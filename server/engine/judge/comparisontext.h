#pragma once

#include <QByteArrayView>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "page/watchedparts.h"

namespace pw::server {

// The patterns of an entry whose matches take no part in the judgement of its page.
struct IgnoreRules
{
    QList<QRegularExpression> patterns; // the valid ones, in order
    QStringList invalid;                // the texts of those that are not valid

    static IgnoreRules from(const QStringList &patterns);
    bool isEmpty() const { return patterns.isEmpty(); }
};

// What a reader of the page sees, as one line of text: the contents of script and style
// elements, comments and all tags are gone, character references are decoded and every
// run of white space (ASCII white space and the no-break space) is one space, with none
// at either end. Tags that start a new line
// or box on screen (paragraphs, cells, line breaks, ...) count as white space; others
// (links, bold, ...) as nothing, so "<b>2</b>.45" reads "2.45". Never longer than `page`.
QString visibleText(QStringView page);
// The same from a page's UTF-8 bytes, without decoding the whole page first.
QString visibleText(QByteArrayView utf8);

// The text a page is judged by: its visible text without the matches of `rules`, with
// white space collapsed again where a match was taken out. Never longer than `page`.
QString comparisonText(QStringView page, const IgnoreRules &rules);
QString comparisonText(QByteArrayView utf8, const IgnoreRules &rules);
// The stretches of a page that a reader never sees and that may hold a tag, as
// visibleText reads the page: comments, declarations, scripts and styles with their
// contents, and tags with a "<" in them. Sorted and apart.
page::ByteRanges hiddenRanges(QByteArrayView utf8);

// The text of the watched parts of a page, each part's visible text in the order of the
// page, one space apart, without the matches of `rules`.
QString comparisonText(QByteArrayView utf8, const page::ByteRanges &parts, const IgnoreRules &rules);

} // namespace pw::server
