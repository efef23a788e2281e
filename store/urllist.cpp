/*
 * Reads and writes URL List files: a four-line header, then for each entry an "[ENTRY]" line, one
 * "key=value" line per name in UrlEntry::keys() in that order, and free "Key=Value" extension
 * lines. parseUrlList walks the content with LineReader, reading each record from a copy of the
 * reader, and gathers signs of damage on the way. readUrlList feeds it the bytes of
 * readSharedFile, and writeUrlList creates the list's folder before handing formatUrlList's bytes
 * to writeLocked. urlKey and pageName turn URLs into names that hold only letters, digits and a
 * few punctuation marks.
 */
#include "urllist.h"

#include "datetimetext.h"
#include "fileio.h"
#include "paths.h"
#include "textlines.h"

using namespace Qt::StringLiterals;

namespace pw {

namespace {

const QByteArray kEntryMarker = "[ENTRY]";
// Lines before this index are the header and never count as stray; formatUrlList writes exactly
// four.
constexpr qsizetype kHeaderLines = 4;
constexpr qsizetype kMaxNameSourceBytes = 200;
// A record's extension lines beyond this many are not read (a damaged file could hold
// millions).
constexpr qsizetype kMaxExtensionLines = 1000;

// What is left is ASCII letters, digits, the four kept marks and every byte from 0x80 up, so the
// bytes of non-ASCII characters pass unchanged.
bool replacedInNames(unsigned char c)
{
    // The space and the printable punctuation except ' , - and _; control characters too,
    // so no name holds them.
    return c < 0x20 || (c >= 0x20 && c <= 0x26) || (c >= 0x28 && c <= 0x2B) || c == 0x2E || c == 0x2F
           || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x5E) || c == 0x60 || (c >= 0x7B && c <= 0x7F);
}

QString safeName(QByteArray bytes)
{
    for (char &ch : bytes) {
        if (replacedInNames(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return QString::fromUtf8(bytes);
}

} // namespace

// The position of each name is its Field index and the order of the value lines in a record;
// parsing and formatting both rely on it.
const std::array<QString, UrlEntry::kValueCount> &UrlEntry::keys()
{
    static const std::array<QString, kValueCount> names{
        u"Description"_s,  u"URL"_s,           u"Last Modified"_s,
        u"Size"_s,         u"Username"_s,      u"Password"_s,
        u"KeepOne"_s,      u"SizePriority"_s,  u"Highlighting"_s,
        u"Delay"_s,        u"TimeOut"_s,       u"HighlightColor"_s,
        u"KeywordColor"_s, u"Keywording"_s,    u"KeywordsToHighlight"_s,
        u"WordChecked"_s,  u"CaseSensitive"_s, u"SizeThreshold"_s,
    };
    return names;
}

bool UrlEntry::flag(Field f) const
{
    // Only the exact text "TRUE" counts; "true" or an empty value is false.
    return values[f] == u"TRUE"_s;
}

int UrlEntry::number(Field f, int fallback) const
{
    bool ok = false;
    // Empty, non-numeric or out-of-range text, such as "*", gives the fallback.
    const int n = values[f].toInt(&ok, 10);
    return ok ? n : fallback;
}

QStringView extensionKey(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QStringView() : line.first(eq);
}

QString UrlEntry::extension(QStringView key) const
{
    for (const QString &line : extensionLines) {
        if (extensionKey(line) == key)
            return line.mid(key.size() + 1);
    }
    return {};
}

QStringList UrlEntry::extensionValues(QStringView key) const
{
    QStringList found;
    for (const QString &line : extensionLines) {
        if (extensionKey(line) == key)
            found.append(line.mid(key.size() + 1));
    }
    return found;
}

// The new lines take the place of the first old line with this key, the other lines keep their
// order, and with no old line they go at the end; empty newValues removes every line with the key.
void UrlEntry::setExtensionValues(const QString &key, const QStringList &newValues)
{
    QStringList lines;
    bool placed = false;
    auto place = [&] {
        for (const QString &value : newValues)
            lines.append(key + u'=' + value);
        placed = true;
    };
    for (const QString &line : std::as_const(extensionLines)) {
        if (extensionKey(line) == key) {
            if (!placed)
                place();
            continue;
        }
        lines.append(line);
    }
    if (!placed)
        place();
    extensionLines = lines;
}

void UrlEntry::forgetRetrieval()
{
    values[LastModified] = u"*"_s;
    values[Size] = u"*"_s;
    removeExtension(kEtagKey);
}

bool UrlEntry::textMode() const
{
    return extension(kChangeDetectionKey) == kDetectByText;
}

UrlListRead parseUrlList(QByteArrayView content, ReaderSide side)
{
    UrlListRead result;
    // Signs of damage: a list file as written holds text only, its header, whole records
    // and nothing else, and ends with a line end.
    bool cutShort = !content.isEmpty() && content.back() != '\n' && content.back() != '\r';
    bool stray = false;
    qsizetype index = -1;        // of the line just read
    qsizetype coveredUntil = -1; // the last line that belongs to a record
    LineReader lines(content);
    while (!lines.atEnd()) {
        ++index;
        const QByteArrayView line = lines.next();
        if (line != kEntryMarker) {
            // A non-empty line after the header that no record's value or extension lines cover is
            // stray; empty lines never are.
            if (!line.isEmpty() && index > coveredUntil && index >= kHeaderLines)
                stray = true;
            continue;
        }
        // The record's lines are looked at again afterwards: read them from a copy.
        LineReader record = lines;
        UrlEntry entry;
        int taken = 0;
        for (; taken < UrlEntry::kValueCount && !record.atEnd(); ++taken)
            entry.values[taken] = valueAfterKey(record.next());
        if (taken < UrlEntry::kValueCount) {
            cutShort = true; // by the end of the file
            continue;
        }
        // The marker sits at index and its value lines at index + 1 to index + kValueCount.
        coveredUntil = std::max(coveredUntil, index + UrlEntry::kValueCount);
        // Extension lines: "Key=Value" lines up to the next record.
        qsizetype extensionIndex = index + UrlEntry::kValueCount;
        while (!record.atEnd() && entry.extensionLines.size() < kMaxExtensionLines) {
            const QByteArrayView line = record.next();
            // A line ending the extension lines is read again by the outer loop, where it may
            // count as stray.
            if (line == kEntryMarker || !line.contains('=') || line.startsWith('='))
                break;
            entry.extensionLines.append(QString::fromUtf8(line));
            coveredUntil = std::max(coveredUntil, ++extensionIndex);
        }
        // An entry whose URL is "*" is skipped; the server side instead returns at once with
        // DeadRecord, keeping the entries read before it.
        if (entry[UrlEntry::Url] == u"*"_s) {
            if (side == ReaderSide::Server) {
                result.status = UrlListRead::DeadRecord;
                return result;
            }
            continue;
        }
        // Past kMaxRecords the rest of the file is not read, but the damage checks below still
        // look at the whole content.
        if (result.entries.size() >= kMaxRecords) {
            result.truncated = true;
            break;
        }
        result.entries.append(entry);
    }
    // Only one reason is given, binary data before a cut-off end before stray lines.
    if (content.contains('\0'))
        result.damage = u"it holds binary data"_s;
    else if (cutShort)
        result.damage = u"it ends in the middle of an entry"_s;
    else if (stray)
        result.damage = u"it holds lines that belong to no entry"_s;
    return result;
}

UrlListRead readUrlList(const QString &path, ReaderSide side)
{
    const ReadResult file = readSharedFile(path);
    UrlListRead result;
    switch (file.status) {
    case ReadResult::Ok:
        return parseUrlList(file.content, side);
    case ReadResult::Missing:
        result.status = UrlListRead::Missing;
        break;
    case ReadResult::TooLarge:
        result.status = UrlListRead::TooLarge;
        break;
    case ReadResult::Failed:
        result.status = UrlListRead::Failed;
        break;
    }
    // Every status other than Ok returns no entries, only the file error.
    result.error = file.error;
    return result;
}

QByteArray formatUrlList(const QString &listName, const QList<UrlEntry> &entries)
{
    QByteArray out;
    out += "Pagewarden URL List file. Edit it in Pagewarden, not by hand.\r\n";
    out += "Norvane Software's Pagewarden\r\n";
    out += "URL List: " + recordValue(listName) + "\r\n";
    out += "\r\n";
    const auto &keys = UrlEntry::keys();
    for (const UrlEntry &entry : entries) {
        out += kEntryMarker + "\r\n";
        for (int i = 0; i < UrlEntry::kValueCount; ++i)
            out += keys[i].toUtf8() + '=' + recordValue(entry.values[i]) + "\r\n";
        for (const QString &line : entry.extensionLines) {
            // A line that would not read back as an extension line is left out.
            if (extensionKey(line).isEmpty() || line == u"[ENTRY]"_s)
                continue;
            out += recordValue(line) + "\r\n";
        }
    }
    return out;
}

bool writeUrlList(const QString &dataDirectory, const QString &listName, const QList<UrlEntry> &entries, QString *error)
{
    if (!ensureFolder(paths::urlListFolder(dataDirectory, listName))) {
        if (error)
            *error = u"Cannot create the folder of URL List %1"_s.arg(listName);
        return false;
    }
    return writeLocked(paths::urlListFile(dataDirectory, listName), formatUrlList(listName, entries), error);
}

QString urlKey(const QString &url)
{
    // The URL is cut before the replacement, so different URLs that agree in their first bytes
    // give the same key.
    return safeName(cutUtf8(url.mid(7).toUtf8(), kMaxNameSourceBytes));
}

QString pageName(const QString &url, const QDateTime &now)
{
    // The time text is added after the cut, so it is never shortened; the "@" and any punctuation
    // in the time become "_" like the rest.
    return safeName(cutUtf8(url.mid(7).toUtf8(), kMaxNameSourceBytes) + '@' + datetime::fullText(now).toUtf8());
}

} // namespace pw
