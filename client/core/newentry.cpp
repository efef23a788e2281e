/*
 * Builds a UrlEntry holding a new entry's starting values: flags as the strings "TRUE" and
 * "FALSE", "*" for the not yet known date and size, colours by name, and the time limits and size
 * threshold copied from the settings.
 */
#include "newentry.h"

using namespace Qt::StringLiterals;

namespace pw::client {

UrlEntry newEntry(const Settings &settings, const QString &url, const QString &description)
{
    UrlEntry e;
    e[UrlEntry::Description] = description;
    e[UrlEntry::Url] = url;
    e[UrlEntry::LastModified] = u"*"_s;
    e[UrlEntry::Size] = u"*"_s;
    e[UrlEntry::KeepOne] = u"FALSE"_s;
    e[UrlEntry::SizePriority] = u"FALSE"_s;
    e[UrlEntry::Highlighting] = u"TRUE"_s;
    e[UrlEntry::TimeLimit] = settings.timeLimit;
    e[UrlEntry::SlowTimeout] = settings.slowTimeout;
    e[UrlEntry::HighlightColor] = u"clYellow"_s;
    e[UrlEntry::KeywordColor] = u"clRed"_s;
    e[UrlEntry::Keywording] = u"FALSE"_s;
    e[UrlEntry::WordChecked] = u"FALSE"_s;
    e[UrlEntry::CaseSensitive] = u"FALSE"_s;
    e[UrlEntry::SizeThreshold] = settings.byteThreshold;
    // The settings flag picks text-based or classic change detection, stored as an extension under
    // kChangeDetectionKey.
    e.setExtension(kChangeDetectionKey, settings.textChangeDetection ? kDetectByText : kDetectClassic);
    return e;
}

} // namespace pw::client
