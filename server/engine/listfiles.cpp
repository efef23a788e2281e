/*
 * Rewrites a URL list file and a list's WebBox file in place, changing only the lines an update
 * touches. Both edits cut the content into line spans, find records by their marker line and fixed
 * value offsets from it, and splice new text between untouched byte ranges, so line ends and
 * unknown lines stay as they were. saveListUpdates and replaceRecordsOfUrl each read, edit and
 * atomically write their file while holding one FileLock on it. addToWebBox repeats a failed
 * WebBox write a few times before giving up.
 */
#include "listfiles.h"

#include "store/fileio.h"
#include "store/paths.h"
#include "store/textlines.h"
#include "store/webbox.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

// Byte offsets of one line: start is where the line begins and end where its text stops, so the
// bytes from end to the next span's start are its line end.
struct LineSpan
{
    qsizetype start;
    qsizetype end; // exclusive, before the line end
};

QList<LineSpan> lineSpans(const QByteArray &content)
{
    QList<LineSpan> spans;
    LineReader reader(content);
    while (!reader.atEnd()) {
        const qsizetype start = reader.position();
        const QByteArrayView line = reader.next();
        spans.append({start, start + line.size()});
    }
    return spans;
}

// A URL as the list compares it, ignoring case: the UTF-8 of its lower case, made without
// a detour through UTF-16 when it is ASCII, as nearly every address is.
QByteArray urlKey(QByteArrayView utf8)
{
    QByteArray key(utf8.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(utf8).toLower().toUtf8();
        key[i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
    }
    return key;
}

// The line with its value replaced: the key is kept as written up to and including the first '=',
// so "size=12" stays keyed "size="; a line without '=' gets defaultKey and '=' instead.
QByteArray withValue(QByteArrayView line, const char *defaultKey, const QString &value)
{
    const qsizetype eq = line.indexOf('=');
    const QByteArray key = eq < 0 ? QByteArray(defaultKey) + '=' : line.first(eq + 1).toByteArray();
    return key + recordValue(value);
}

} // namespace

QByteArray applyListUpdates(const QByteArray &content, const QList<ListValueUpdate> &updates, bool *changed)
{
    if (changed)
        *changed = false;
    const QList<LineSpan> spans = lineSpans(content);
    auto lineAt = [&](qsizetype i) {
        return QByteArrayView(content).sliced(spans[i].start, spans[i].end - spans[i].start);
    };

    // First record of each URL, by lower-cased URL: the line index of its "[ENTRY]".
    QHash<QByteArray, qsizetype> firstRecord;
    firstRecord.reserve(spans.size() / (UrlEntry::kValueCount + 1));
    // Only an "[ENTRY]" with all kValueCount value lines after it is indexed, so a record cut
    // short at the end of the file is never updated and no update reaches past the last line.
    for (qsizetype i = 0; i + UrlEntry::kValueCount < spans.size(); ++i) {
        if (lineAt(i) != "[ENTRY]")
            continue;
        const QByteArrayView line = lineAt(i + 1 + UrlEntry::Url);
        const qsizetype eq = line.indexOf('=');
        const QByteArray key = urlKey(eq < 0 ? line : line.sliced(eq + 1));
        // Later records of the same URL are never indexed, so every update goes to the first one
        // only.
        if (!firstRecord.contains(key))
            firstRecord.insert(key, i);
    }

    // New text per line index (nullopt: the line goes, with its line end); later updates
    // of the same URL win.
    QHash<qsizetype, std::optional<QByteArray>> replaced;
    for (const ListValueUpdate &u : updates) {
        const auto it = firstRecord.constFind(urlKey(u.url.toUtf8()));
        if (it == firstRecord.constEnd())
            continue;
        if (u.lastModified) {
            const qsizetype lm = *it + 1 + UrlEntry::LastModified;
            replaced.insert(lm, withValue(lineAt(lm), "Last Modified", *u.lastModified));
        }
        if (u.size) {
            const qsizetype size = *it + 1 + UrlEntry::Size;
            replaced.insert(size, withValue(lineAt(size), "Size", *u.size));
        }
        if (u.etag) {
            // The record's extension lines, as the reader takes them.
            const qsizetype last = *it + UrlEntry::kValueCount;
            // Extension lines run from just after the last value line until the next "[ENTRY]", a
            // line without '=', or one that begins with '='; end is one past the last of them.
            qsizetype end = last + 1;
            while (end < spans.size()) {
                const QByteArrayView line = lineAt(end);
                if (line == "[ENTRY]" || !line.contains('=') || line.startsWith('='))
                    break;
                ++end;
            }
            bool placed = false;
            for (qsizetype k = last + 1; k < end; ++k) {
                if (!lineAt(k).startsWith("ETag="))
                    continue;
                // The first ETag line takes the new value; further ETag lines go, and with an
                // empty ETag all of them go, so an updated record keeps at most one.
                if (placed || u.etag->isEmpty())
                    replaced.insert(k, std::nullopt);
                else
                    replaced.insert(k, "ETag=" + recordValue(*u.etag));
                placed = true;
            }
            if (!placed && !u.etag->isEmpty()) {
                // With no ETag line yet, the new one is joined onto the record's last line behind
                // a CRLF, and that line's original line end then closes it; a replacement already
                // queued for that line is kept in front.
                const qsizetype anchor = end - 1;
                const QByteArray anchorText =
                    replaced.value(anchor, lineAt(anchor).toByteArray()).value_or(QByteArray());
                replaced.insert(anchor, anchorText + "\r\nETag=" + recordValue(*u.etag));
            }
        }
    }
    // No URL of the updates has a record: the content comes back as it was and changed stays
    // false.
    if (replaced.isEmpty())
        return content;
    if (changed)
        *changed = true;

    QByteArray out;
    out.reserve(content.size() + 64);
    qsizetype copied = 0;
    // Walks the lines in order, copying the untouched bytes since the last edit and then the edit;
    // a replaced line keeps its original line end, because copying resumes at its span end.
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const auto it = replaced.constFind(i);
        if (it == replaced.constEnd())
            continue;
        out += QByteArrayView(content).sliced(copied, spans[i].start - copied);
        if (*it) {
            out += **it;
            copied = spans[i].end;
        } else {
            // Dropped together with its line end.
            copied = i + 1 < spans.size() ? spans[i + 1].start : content.size();
        }
    }
    out += QByteArrayView(content).sliced(copied);
    return out;
}

// When the list file is missing it is rebuilt whole from `loaded` with the updates applied; when
// it is there only the changed lines are rewritten, so edits made to the file after `loaded` was
// read are kept.
bool saveListUpdates(const QString &dataDirectory, const QString &listName, const QList<UrlEntry> &loaded,
                     const QList<ListValueUpdate> &updates, QString *error)
{
    if (!ensureFolder(paths::urlListFolder(dataDirectory, listName))) {
        if (error)
            *error = u"Cannot create the folder of URL List %1"_s.arg(listName);
        return false;
    }
    const QString path = paths::urlListFile(dataDirectory, listName);
    FileLock lock(path);
    if (!lock.isLocked()) {
        if (error)
            *error = u"Cannot lock %1: %2"_s.arg(path, lock.errorString());
        return false;
    }
    const ReadResult current = readFileBounded(path);
    if (current.status == ReadResult::Missing) {
        QList<UrlEntry> entries = loaded;
        QHash<QString, qsizetype> first;
        // value() returns an index already stored, so `first` keeps the lowest index per
        // lower-cased URL and only the first record of a URL is updated, as in applyListUpdates.
        for (qsizetype i = 0; i < entries.size(); ++i)
            first.insert(entries[i][UrlEntry::Url].toLower(), first.value(entries[i][UrlEntry::Url].toLower(), i));
        for (const ListValueUpdate &u : updates) {
            if (const auto it = first.constFind(u.url.toLower()); it != first.constEnd()) {
                UrlEntry &e = entries[*it];
                if (u.lastModified)
                    e[UrlEntry::LastModified] = *u.lastModified;
                if (u.size)
                    e[UrlEntry::Size] = *u.size;
                if (u.etag && u.etag->isEmpty())
                    e.removeExtension(kEtagKey);
                else if (u.etag)
                    e.setExtension(kEtagKey, *u.etag);
            }
        }
        return writeFileAtomic(path, formatUrlList(listName, entries), error);
    }
    if (!current.ok()) {
        if (error)
            *error = current.error;
        return false;
    }
    bool changed = false;
    const QByteArray updated = applyListUpdates(current.content, updates, &changed);
    if (!changed)
        return true; // the client removed these URLs meanwhile
    // The write is tried up to kFileRetries times back to back, still under the lock; error holds
    // the last failure.
    for (int attempt = 0; attempt < kFileRetries; ++attempt) {
        if (writeFileAtomic(path, updated, error))
            return true;
    }
    return false;
}

namespace {

// `content` without the records whose URL is `url` (case counting); their File Locations
// go to `files`. Every other byte stays as it is.
QByteArray withoutRecordsOf(const QByteArray &content, const QByteArray &marker, int recordLines, const QString &url,
                            QStringList *files)
{
    const QList<LineSpan> spans = lineSpans(content);
    auto lineAt = [&](qsizetype i) {
        return QByteArrayView(content).sliced(spans[i].start, spans[i].end - spans[i].start);
    };
    // Offsets from the marker line of a WebBox record's URL line and File Location line.
    constexpr int kUrlLine = 2;
    constexpr int kFileLine = 5;
    QByteArray out;
    out.reserve(content.size());
    qsizetype copied = 0;
    // The loop stops once fewer than recordLines lines follow the current one, so a matched record
    // is always whole; anything after that point is copied as it stands.
    for (qsizetype i = 0; i + recordLines < spans.size();) {
        if (lineAt(i) != marker || valueAfterKey(lineAt(i + kUrlLine)) != url) {
            ++i;
            continue;
        }
        files->append(valueAfterKey(lineAt(i + kFileLine)));
        out += QByteArrayView(content).sliced(copied, spans[i].start - copied);
        // Skips the marker and its recordLines lines; copying resumes at the next line start, so
        // the record goes with its line ends.
        i += recordLines + 1;
        copied = i < spans.size() ? spans[i].start : content.size();
    }
    out += QByteArrayView(content).sliced(copied);
    return out;
}

// Rewrites the WebBox with every record of entry.url replaced by one new unread record, then
// deletes the page files that only the removed records named; `deleted` receives the files
// actually removed.
AppendResult replaceRecordsOfUrl(const QString &path, const QString &listName, WebBoxEntry entry, QStringList *deleted,
                                 QString *error)
{
    const AppendOptions shape = webBoxAppendOptions(listName);
    FileLock lock(path);
    if (!lock.isLocked()) {
        if (error)
            *error = u"Cannot lock %1: %2"_s.arg(path, lock.errorString());
        return AppendResult::Failed;
    }
    const auto tooLarge = [&] {
        if (error)
            *error = u"%1 has reached its size limit of %2 bytes"_s.arg(path).arg(shape.maxBytes);
        return AppendResult::TooLarge;
    };
    // A file over the WebBox size limit is reported as TooLarge and left unchanged.
    const ReadResult file = readFileBounded(path, shape.maxBytes);
    if (file.status == ReadResult::TooLarge)
        return tooLarge();
    if (file.status == ReadResult::Failed) {
        if (error)
            *error = file.error;
        return AppendResult::Failed;
    }
    QByteArray content = file.content;
    // A record cut short at the end would take the new record's lines as its own.
    if (const qsizetype cut = cutShortRecordStart(content, shape.recordMarker, shape.recordLines); cut >= 0)
        content.truncate(cut);
    QStringList dropped;
    // An empty file, or one that held only a cut-short record, starts again from the header a new
    // WebBox gets.
    QByteArray out = content.isEmpty()
                         ? shape.headerIfNew
                         : withoutRecordsOf(content, shape.recordMarker, shape.recordLines, entry.url, &dropped);
    // The new record must begin on a line of its own.
    if (!out.endsWith('\n') && !out.endsWith('\r'))
        out += "\r\n";
    entry.read = false;
    out += formatWebBoxRecord(entry);
    // The limit is checked on the whole new content, after the URL's old records came out.
    if (out.size() > shape.maxBytes)
        return tooLarge();
    if (!writeFileAtomic(path, out, error))
        return AppendResult::Failed;
    // Only now that no record names them may the old pages go; a file that a remaining
    // record still names (two records on one file, from older versions) stays.
    QSet<QString> named;
    for (const WebBoxEntry &e : parseWebBox(out, ReaderSide::Client).entries)
        named.insert(e.fileLocation);
    for (const QString &f : std::as_const(dropped)) {
        if (f != u"*"_s && !named.contains(f) && QFile::exists(f) && QFile::remove(f))
            deleted->append(f);
    }
    return AppendResult::Done;
}

} // namespace

// Only a Failed result is tried again, up to kFileRetries attempts 20 ms apart; TooLarge and Done
// end at once. removedFiles is cleared before each attempt, so it reports only the attempt whose
// result is returned.
WebBoxAddition addToWebBox(const QString &webBoxPath, const QString &listName, const WebBoxEntry &entry,
                           bool keepOnlyThis)
{
    WebBoxAddition added;
    for (int attempt = 0; attempt < kFileRetries; ++attempt) {
        added.removedFiles.clear();
        added.result = keepOnlyThis
                           ? replaceRecordsOfUrl(webBoxPath, listName, entry, &added.removedFiles, &added.error)
                           : appendWebBoxRecord(webBoxPath, listName, entry, &added.error);
        if (added.result != AppendResult::Failed)
            break;
        if (attempt + 1 < kFileRetries)
            QThread::msleep(20);
    }
    return added;
}

} // namespace pw::server
