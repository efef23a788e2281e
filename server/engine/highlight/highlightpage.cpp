#include "highlightpage.h"

#include "highlightchanges.h"
#include "highlightjoin.h"
#include "highlightkeywords.h"
#include "server/engine/judge/comparisontext.h"

#include "store/fileio.h"

#include <QCoreApplication>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

enum class PassEnd { Done, Stopped, NoStoredCopy, Failed };

// What both passes share: progress, the stop request, the guard on the stored copy and
// the reading of the page.
class Pass
{
public:
    explicit Pass(const HighlightJob &job)
        : m_job(job)
    {
    }

    bool stopped() const { return m_job.stopRequest && m_job.stopRequest->load(); }

    // Once a stop is asked for, the slot's caption stays as it is.
    void show(QLatin1StringView suffix) const
    {
        if (!stopped() && m_job.status)
            m_job.status(QCoreApplication::translate("pw::server::SlotPool", "Processing %1").arg(m_job.url + suffix));
    }

    // A step's progress; false when the pass ends here.
    bool step(QLatin1StringView suffix) const
    {
        show(suffix);
        return !stopped();
    }

    bool storedCopyHasLines() const
    {
        // A file with bytes has a line.
        if (!readText(m_job.storedCopy).isEmpty())
            return true;
        if (m_job.log)
            m_job.log(u"Highlighter Corruption Error (2)"_s + m_job.url);
        return false;
    }

    // The page's lines and the end marker, joined; nothing when the file cannot be read,
    // so a page is never replaced by what little could be read of it.
    std::optional<QByteArray> readPage() const
    {
        bool ok = false;
        const QByteArray bytes = readText(m_job.pageFile, &ok);
        if (!ok)
            return std::nullopt;
        return joinPageText(bytes);
    }

private:
    const HighlightJob &m_job;
};

// Writes a text as writeLines writes it as one line, with its line end added in place.
bool writeLine(const QString &path, QByteArray &text)
{
    text.append("\r\n");
    const bool written = writeText(path, text);
    text.chop(2);
    return written;
}

// `written` receives the page file's bytes as written, for the keyword pass.
PassEnd changePass(const HighlightJob &job, std::optional<QByteArray> *written)
{
    const Pass pass(job);
    QByteArray oldText;
    {
        // A file with no bytes has no lines.
        const QByteArray stored = readText(job.storedCopy);
        if (stored.isEmpty()) {
            pass.storedCopyHasLines(); // logs
            return PassEnd::NoStoredCopy;
        }
        oldText = joinTextLines(stored);
    }
    pass.show(" 15%"_L1);
    std::optional<QByteArray> newText = pass.readPage();
    if (!newText)
        return PassEnd::Failed;
    if (!pass.step(" 25%"_L1))
        return PassEnd::Stopped;

    QByteArray flags;
    RemovedText removed;
    if (job.textMode) {
        std::optional<page::ByteRanges> oldParts, newParts;
        if (job.watchedParts && !job.watchedParts->isEmpty()) {
            // A page without the parts has none of its text watched.
            page::WatchedParts found = page::findWatchedParts(oldText, *job.watchedParts);
            oldParts = found.failure.isEmpty() ? std::move(found.ranges) : page::ByteRanges();
            found = page::findWatchedParts(*newText, *job.watchedParts);
            newParts = found.failure.isEmpty() ? std::move(found.ranges) : page::ByteRanges();
        }
        TextChanges changes = markTextChanges(oldText, *newText, IgnoreRules::from(job.ignorePatterns),
                                              oldParts ? &*oldParts : nullptr, newParts ? &*newParts : nullptr);
        oldText = QByteArray();
        flags = std::move(changes.flags);
        removed = std::move(changes.removed);
    } else {
        // Both texts' blocks are compared in one go; the steps are shown all the same.
        if (!pass.step(" 30%"_L1) || !pass.step(" 35%"_L1))
            return PassEnd::Stopped;
        flags = changeFlags(std::exchange(oldText, {}), *newText);
    }
    if (!pass.step(" 55%"_L1))
        return PassEnd::Stopped;
    QByteArray marked = wrapChanges(*newText, flags, job.highlightColour, nullptr, &removed);
    if (!pass.step(" 70%"_L1))
        return PassEnd::Stopped;

    // The next retrieval compares against the new page's unmarked text.
    if (!writeLine(job.storedCopy, *newText))
        return PassEnd::Failed;
    newText.reset();
    marked.append("\r\n");
    if (!writeText(job.pageFile, marked))
        return PassEnd::Failed;
    *written = std::move(marked);
    pass.show(" 100%"_L1);
    return PassEnd::Done;
}

// `written`: the page file's bytes as the change pass has just written them, which need
// not be read again.
PassEnd keywordPass(const HighlightJob &job, bool afterChangePass, const std::optional<QByteArray> &written)
{
    const Pass pass(job);
    // Marking needs only the page; the stored copy is checked when the change pass has
    // run, unless it has just written the stored copy.
    if (afterChangePass && !written && !pass.storedCopyHasLines())
        return PassEnd::NoStoredCopy;
    pass.show(" 15%"_L1);
    const std::optional<QByteArray> text = written ? joinPageText(*written) : pass.readPage();
    if (!text)
        return PassEnd::Failed;
    if (!pass.step(" 25%"_L1))
        return PassEnd::Stopped;
    const QList<QByteArray> keywords = keywordList(keywordBytes(job.keywords, *text));
    if (!pass.step(" 85%"_L1))
        return PassEnd::Stopped;
    QByteArray marked = markKeywords(*text, keywords, job.wordChecked, job.caseSensitive, job.keywordColour);
    if (!writeLine(job.pageFile, marked))
        return PassEnd::Failed;
    pass.show(" 100%"_L1);
    return PassEnd::Done;
}

} // namespace

void highlightPage(const HighlightJob &job)
{
    std::optional<QByteArray> written;
    if (job.highlighting) {
        const PassEnd end = changePass(job, &written);
        // A write that failed ends the page's marking; an empty stored copy only ends the
        // change pass (it is logged, and the keyword pass still runs).
        if (end == PassEnd::Stopped || end == PassEnd::Failed)
            return;
    }
    if (job.keywording && !Pass(job).stopped())
        keywordPass(job, job.highlighting, written);
}

} // namespace pw::server
