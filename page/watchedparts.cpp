/*
 * Turns include and exclude selector lines into byte ranges of a page. PartSelector compiles each
 * line once, as CSS or XPath depending on its first characters; when a line does not compile, it
 * keeps the reason instead. findWatchedParts refuses rules that hold any invalid selector.
 * Otherwise it maps each matched node to its source bytes, joins the include ranges and the
 * exclude ranges, and subtracts the second from the first. bytesWithin then reads the watched
 * bytes that fall inside a window of the page.
 */
#include "watchedparts.h"

#include "cssselector.h"
#include "xpathselector.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pw::page {

namespace {

bool startsXPath(const QString &text)
{
    return text.startsWith(u'/') || text.startsWith(u'(') || text.startsWith(u"xpath:"_s);
}

// Sorts and joins ranges that touch or overlap; drops empty ones.
ByteRanges joined(ByteRanges ranges)
{
    std::erase_if(ranges, [](const ByteRange &r) { return r.end <= r.begin; });
    std::sort(ranges.begin(), ranges.end(), [](const ByteRange &a, const ByteRange &b) { return a.begin < b.begin; });
    ByteRanges out;
    for (const ByteRange &r : ranges) {
        if (!out.empty() && r.begin <= out.back().end)
            out.back().end = std::max(out.back().end, r.end);
        else
            out.push_back(r);
    }
    return out;
}

// `from` without `cut`, both joined.
ByteRanges without(const ByteRanges &from, const ByteRanges &cut)
{
    ByteRanges out;
    std::size_t c = 0;
    for (ByteRange r : from) {
        while (c < cut.size() && cut[c].end <= r.begin)
            ++c;
        for (std::size_t k = c; k < cut.size() && cut[k].begin < r.end; ++k) {
            if (cut[k].begin > r.begin)
                out.push_back({r.begin, cut[k].begin});
            r.begin = std::max(r.begin, cut[k].end);
        }
        if (r.begin < r.end)
            out.push_back(r);
    }
    return out;
}

// The document node stands for the whole page. Other offsets are clamped to pageSize, so a page
// shortened to the offsets' reach never yields a range past its end.
ByteRange rangeOf(const HtmlTree &tree, HtmlTree::NodeId id, std::uint32_t pageSize)
{
    if (id == HtmlTree::kDocument)
        return {0, pageSize};
    const HtmlTree::Node &n = tree.node(id);
    return {std::min(n.sourceBegin, pageSize), std::min(n.sourceEnd, pageSize)};
}

} // namespace

PartSelector::PartSelector(const QString &text)
    : m_text(text)
{
    std::string error;
    if (startsXPath(text)) {
        // The six-character "xpath:" prefix is dropped and the rest trimmed; text starting with
        // "/" or "(" is passed on unchanged.
        const QString expression = text.startsWith(u"xpath:"_s) ? text.mid(6).trimmed() : text;
        std::string utf8 = expression.toStdString();
        if (XPathSelector::check(utf8, &error))
            m_xpath = std::make_shared<XPathSelector>(std::move(utf8));
        else
            m_error = QString::fromStdString(error);
    } else {
        m_css = CssSelector::parse(text.trimmed().toStdString(), &error);
        if (!m_css)
            m_error = QString::fromStdString(error);
    }
    // Afterwards a selector is valid exactly when one of m_css and m_xpath is set; a parse that
    // fails without giving a reason still gets a message.
    if (!m_error.isEmpty() || (!m_css && !m_xpath)) {
        m_css.reset();
        m_xpath.reset();
        if (m_error.isEmpty())
            m_error = u"not a selector"_s;
    }
}

// Copies share the same compiled selector through the shared_ptr to const.
PartSelector::~PartSelector() = default;
PartSelector::PartSelector(const PartSelector &) = default;
PartSelector &PartSelector::operator=(const PartSelector &) = default;

std::vector<HtmlTree::NodeId> PartSelector::matchAll(const HtmlTree &tree, QString *error) const
{
    // A CSS match never sets `error`, while XPath can still fail here on a valid expression, for
    // example one that gives a number.
    if (m_css)
        return m_css->matchAll(tree);
    if (m_xpath) {
        std::string why;
        std::vector<HtmlTree::NodeId> found = m_xpath->matchAll(tree, &why);
        if (!why.empty() && error)
            *error = QString::fromStdString(why);
        return found;
    }
    if (error)
        *error = m_error;
    return {};
}

// Blank lines are dropped; invalid lines are kept, and findWatchedParts fails on them.
PartRules PartRules::from(const QStringList &include, const QStringList &exclude)
{
    PartRules rules;
    for (const QString &text : include) {
        if (!text.trimmed().isEmpty())
            rules.include.append(PartSelector(text));
    }
    for (const QString &text : exclude) {
        if (!text.trimmed().isEmpty())
            rules.exclude.append(PartSelector(text));
    }
    return rules;
}

WatchedParts findWatchedParts(QByteArrayView page, const PartRules &rules)
{
    // A page larger than the tree's offsets reach is watched as far as they do.
    const QByteArrayView reach = page.first(std::min<qsizetype>(page.size(), 0xFFFFFFF0));
    return findWatchedParts(HtmlTree::parse(reach), std::uint32_t(reach.size()), rules);
}

WatchedParts findWatchedParts(const HtmlTree &tree, std::uint32_t pageSize, const PartRules &rules)
{
    WatchedParts parts;
    // Every selector is checked before any matching, so the first invalid one, with include before
    // exclude, is reported and nothing is matched.
    for (const QList<PartSelector> *list : {&rules.include, &rules.exclude}) {
        for (const PartSelector &selector : *list) {
            if (!selector.isValid()) {
                parts.failure = u"Selector is not valid: %1 (%2)"_s.arg(selector.text(), selector.error());
                return parts;
            }
        }
    }
    // Counts are appended in selector order, so includeMatches[i] belongs to rules.include[i]; the
    // first evaluation error stops the work and sets failure.
    const auto rangesOf = [&](const QList<PartSelector> &selectors, QList<int> &counts, ByteRanges &ranges) {
        for (const PartSelector &selector : selectors) {
            QString error;
            const std::vector<HtmlTree::NodeId> found = selector.matchAll(tree, &error);
            if (!error.isEmpty()) {
                parts.failure = u"Selector is not valid: %1 (%2)"_s.arg(selector.text(), error);
                return false;
            }
            counts.append(int(found.size()));
            for (const HtmlTree::NodeId id : found)
                ranges.push_back(rangeOf(tree, id, pageSize));
        }
        return true;
    };
    ByteRanges included;
    ByteRanges excluded;
    if (!rangesOf(rules.include, parts.includeMatches, included)
        || !rangesOf(rules.exclude, parts.excludeMatches, excluded))
        return parts;
    // Runs only after both lists have matched, so both counts are filled in even when this fails.
    for (qsizetype i = 0; i < parts.includeMatches.size(); ++i) {
        if (parts.includeMatches[i] == 0) {
            parts.failure = u"Selector matched nothing: "_s + rules.include[i].text();
            return parts;
        }
    }
    if (rules.include.isEmpty())
        included.push_back({0, pageSize});
    // Both sides are joined first, because without expects sorted ranges that are apart from each
    // other.
    parts.ranges = without(joined(std::move(included)), joined(std::move(excluded)));
    return parts;
}

// `ranges` must be sorted and apart, as WatchedParts.ranges is. Example: [0,4) [5,12) with begin 3
// and end 7 starts at [0,4) because 3 < 4, and gives "3" and "5, 6", that is 3 bytes with nothing
// between them.
QByteArray bytesWithin(QByteArrayView page, const ByteRanges &ranges, std::uint32_t begin, std::uint32_t end)
{
    QByteArray out;
    const auto first = std::upper_bound(ranges.begin(), ranges.end(), begin,
                                        [](std::uint32_t at, const ByteRange &r) { return at < r.end; });
    for (auto r = first; r != ranges.end() && r->begin < end; ++r) {
        const std::uint32_t from = std::max(r->begin, begin);
        const std::uint32_t to = std::min({r->end, end, std::uint32_t(page.size())});
        if (from < to)
            out.append(page.sliced(from, to - from));
    }
    return out;
}

} // namespace pw::page
