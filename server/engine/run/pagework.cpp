/*
 * Copies a list entry's fields, flags, extensions and page rules into the QueuedPage a slot works
 * on.
 */
#include "pagework.h"

namespace pw::server {

QueuedPage QueuedPage::from(const UrlEntry &e)
{
    QueuedPage p;
    p.description = e[UrlEntry::Description];
    p.url = e[UrlEntry::Url];
    p.username = e[UrlEntry::Username];
    p.password = e[UrlEntry::Password];
    p.highlightColor = e[UrlEntry::HighlightColor];
    p.keywordColor = e[UrlEntry::KeywordColor];
    p.keywords = e[UrlEntry::KeywordsToHighlight];
    // Trimmed so that comparisons with the values a fetch returns ignore surrounding spaces.
    p.storedLastModified = e[UrlEntry::LastModified].trimmed();
    p.storedSize = e[UrlEntry::Size].trimmed();
    p.storedEtag = e.extension(kEtagKey);
    p.rules = PageRules::of(e);
    // Rendering is chosen only when the fetch extension, trimmed, equals kFetchByBrowser ignoring
    // case; a missing or other value means a plain fetch.
    p.byBrowser = e.extension(kFetchKey).trimmed().compare(kFetchByBrowser, Qt::CaseInsensitive) == 0;
    p.waitFor = e.extension(kWaitForKey).trimmed();
    p.keepOne = e.flag(UrlEntry::KeepOne);
    p.sizePriority = e.flag(UrlEntry::SizePriority);
    p.highlighting = e.flag(UrlEntry::Highlighting);
    p.keywording = e.flag(UrlEntry::Keywording);
    p.wordChecked = e.flag(UrlEntry::WordChecked);
    p.caseSensitive = e.flag(UrlEntry::CaseSensitive);
    p.timeLimit = e.number(UrlEntry::TimeLimit, 60);
    p.slowTimeout = e.number(UrlEntry::SlowTimeout, 30);
    p.sizeThreshold = e.number(UrlEntry::SizeThreshold, 500);
    return p;
}

} // namespace pw::server
