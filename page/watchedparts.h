#pragma once

#include "htmltree.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace pw::page {

class CssSelector;
class XPathSelector;

// One line of what an entry watches: a CSS selector list or, where it starts with "/",
// "(" or "xpath:" (a prefix that is dropped), an XPath expression.
class PartSelector
{
public:
    explicit PartSelector(const QString &text);
    ~PartSelector();
    PartSelector(const PartSelector &);
    PartSelector &operator=(const PartSelector &);

    const QString &text() const { return m_text; }
    bool isXPath() const { return m_xpath != nullptr; }
    bool isValid() const { return m_error.isEmpty(); }
    // Why it is not valid; empty when it is.
    const QString &error() const { return m_error; }

    // The nodes it selects, in document order. Nothing, with `error` set, when it is not
    // valid or (XPath) gives a value instead of nodes.
    std::vector<HtmlTree::NodeId> matchAll(const HtmlTree &tree, QString *error) const;

private:
    QString m_text;
    QString m_error;
    std::shared_ptr<const CssSelector> m_css;
    std::shared_ptr<const XPathSelector> m_xpath;
};

// What an entry watches of its page: only what its include selectors match (the whole
// page when it has none), without what its exclude selectors match.
struct PartRules
{
    QList<PartSelector> include;
    QList<PartSelector> exclude;

    static PartRules from(const QStringList &include, const QStringList &exclude);
    bool isEmpty() const { return include.isEmpty() && exclude.isEmpty(); }
};

// A stretch of a page's bytes, [begin, end).
struct ByteRange
{
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    friend bool operator==(const ByteRange &, const ByteRange &) = default;
};
using ByteRanges = std::vector<ByteRange>;

// The parts of one page that are watched.
struct WatchedParts
{
    ByteRanges ranges;         // sorted, apart from each other, none empty
    QList<int> includeMatches; // nodes each include selector matched
    QList<int> excludeMatches; // and each exclude selector
    // Why the page cannot be judged: "Selector is not valid: <selector> (<reason>)" or
    // "Selector matched nothing: <selector>". Empty when it can.
    QString failure;
};

// The watched parts of `page`: each matched node's bytes in the page (an element's from
// its start tag to its end tag), together, minus those of the excluded nodes. An include
// selector that matches nothing fails the page; an exclude selector may match nothing.
WatchedParts findWatchedParts(QByteArrayView page, const PartRules &rules);
WatchedParts findWatchedParts(const HtmlTree &tree, std::uint32_t pageSize, const PartRules &rules);

// The bytes of `ranges` within [begin, end) of `page`, as one text.
QByteArray bytesWithin(QByteArrayView page, const ByteRanges &ranges, std::uint32_t begin, std::uint32_t end);

} // namespace pw::page
