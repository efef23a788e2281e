#include "pageworker.h"

#include "server/engine/judge/pagejudgement.h"
#include "server/engine/keep/pagekeeper.h"

#include "store/clock.h"
#include "store/colourtext.h"
#include "store/datetimetext.h"
#include "store/linkframing.h"
#include "store/textlines.h"
#include "store/webbox.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

// One page's way through the worker.
class PageSteps
{
public:
    PageSteps(const PageTask &task, const Highlighter &highlighter, SlotStatus &status)
        : m_task(task)
        , m_page(task.page)
        , m_highlighter(highlighter)
        , m_status(status)
        , m_keeper(task.settings.dataDirectory, task.listName, task.page.url)
    {
    }

    PageResult run();

private:
    bool stopped() const { return m_task.stop && m_task.stop->load(); }
    // Once a stop is asked for, the slot's caption stays as it is.
    void show(const QString &text) const
    {
        if (!stopped())
            m_status.set(text);
    }
    // The page is given up: it counts as an error, with the reason a successful transfer
    // leaves, as the last line.
    PageResult &failed()
    {
        m_result.count = RunCount::Error;
        m_result.fail(u"Transfer error/interrupted on "_s + m_page.url);
        // A check cut short by an abort says nothing about the page.
        m_result.outcome = stopped() ? PageOutcome::None : PageOutcome::Failed;
        return m_result;
    }
    PageResult &discarded()
    {
        m_keeper.discard();
        m_result.webBoxLines.clear();
        return failed();
    }
    void reportLine(const char *suffix) { m_result.reportLine = m_page.url + QString::fromLatin1(suffix); }
    void markPage(const QList<QByteArray> &lines, bool storedCopyUsable);

    const PageTask &m_task;
    const QueuedPage &m_page;
    const Highlighter &m_highlighter;
    SlotStatus &m_status;
    PageKeeper m_keeper;
    PageResult m_result;
    std::shared_ptr<const page::PartRules> m_parts; // none: the whole page is watched
};

PageResult PageSteps::run()
{
    const QList<QByteArray> lines = splitBodyLines(m_task.response.body);
    JudgementBasis basis;
    basis.byText = m_page.rules.byText();
    basis.ignore = IgnoreRules::from(m_page.rules.ignorePatterns);
    if (m_page.rules.hasAlertRules())
        basis.alerts = std::make_shared<const page::AlertRules>(m_page.rules.alertRules());
    if (m_page.rules.watchesParts())
        m_parts = basis.parts = std::make_shared<const page::PartRules>(
            page::PartRules::from(m_page.rules.includeSelectors, m_page.rules.excludeSelectors));
    basis.storedLastModified = m_page.storedLastModified;
    basis.storedSize = m_page.storedSize;
    basis.sizePriority = m_page.sizePriority;
    basis.sizeThreshold = m_page.sizeThreshold;
    basis.sizeProtection = m_task.settings.sizeProtection;
    basis.failScriptOnly = !m_page.byBrowser;
    const QList<QByteArray> storedText = basis.byText ? m_keeper.readStoredCopy() : QList<QByteArray>();
    const Verdict verdict = judgePage(basis, m_task.response, lines, storedText);
    if (!verdict.unreadNumber.isEmpty())
        m_result.log.append(
            u"No number could be read from the %1 text for the alert rule: %2"_s.arg(verdict.unreadNumber, m_page.url));

    const SlotSettings &settings = m_task.settings;
    switch (verdict.kind) {
    case Verdict::Kind::Failed:
        if (verdict.failure == Verdict::Failure::SizeProtection)
            m_result.fail(u"Size protection activated: "_s + m_page.url);
        if (verdict.failure == Verdict::Failure::ScriptOnly) {
            // Said once per run; the page's result keeps saying it until it is rendered.
            m_result.failure = u"The page has no text without JavaScript: "_s + m_page.url;
            m_result.logOncePerRun.append(m_result.failure);
            m_result.count = RunCount::Error;
            m_result.outcome = stopped() ? PageOutcome::None : PageOutcome::Failed;
            return m_result;
        }
        if (verdict.failure == Verdict::Failure::Selector) {
            // The transfer went well: the page lacks what the user watches.
            m_result.fail(verdict.failureText);
            m_result.count = RunCount::Error;
            m_result.outcome = stopped() ? PageOutcome::None : PageOutcome::Failed;
            return m_result;
        }
        return failed();
    case Verdict::Kind::Unchanged:
        return unchangedResult(m_page, verdict, m_task.response, settings);
    case Verdict::Kind::Quiet: {
        // No alert rule holds: the change is taken in without a word, and the next
        // retrieval compares with it.
        m_keeper.replaceStoredCopy({verdict.storedText});
        PageResult quiet = unchangedResult(m_page, verdict, m_task.response, settings);
        quiet.log = m_result.log;
        quiet.outcome = PageOutcome::Quiet;
        return quiet;
    }
    case Verdict::Kind::New:
    case Verdict::Kind::Changed:
        break;
    }

    const QDateTime now = Clock::currentDateTime();
    if (!m_keeper.writePage(lines, now)) {
        m_result.fail(u"There was an error while saving to file "_s + m_keeper.pageFile());
        return failed();
    }
    if (stopped())
        return discarded();

    show(QCoreApplication::translate("pw::server::SlotPool", "Processing %1").arg(m_page.url));
    const FetchResult &response = m_task.response;
    m_result.webBoxLines = {m_task.listName,
                            m_page.description,
                            m_page.url,
                            datetime::fullText(now),
                            link::inboxLastModified(response.lastModified.value_or(QString())),
                            QString::number(response.bytesReceived),
                            m_keeper.pageFile(),
                            m_page.keepOne ? u"TRUE"_s : u"FALSE"_s};

    // Judged by text without change marking: the text the next retrieval is judged
    // against, kept as the change marking would keep it.
    if (basis.byText && !m_page.highlighting)
        m_keeper.replaceStoredCopy({verdict.storedText});
    // An empty stored copy judged by text is replaced, not marked against: the page would
    // be judged new again at every retrieval.
    markPage(lines, !basis.byText || !storedText.isEmpty());
    if (stopped())
        return discarded();

    // With KeepOne the URL's older records leave the WebBox in the same step.
    const QStringList &l = m_result.webBoxLines;
    const WebBoxAddition added = m_keeper.addRecord({l[1], l[2], l[4], l[5], l[6], l[3], false}, m_page.keepOne);
    if (added.result != AppendResult::Done) {
        // A page without its record is not news: it counts as an error, and neither the
        // list's values nor the client hear of it, so the next run tries again.
        m_result.fail(u"The page could not be added to the WebBox: "_s + added.error);
        return discarded();
    }
    m_result.count = RunCount::Modified;
    m_result.outcome = verdict.kind == Verdict::Kind::New ? PageOutcome::New : PageOutcome::Changed;
    if (settings.reportsEnabled)
        reportLine(verdict.reportSuffix());
    m_result.accepted = true;
    return m_result;
}

void PageSteps::markPage(const QList<QByteArray> &lines, bool storedCopyUsable)
{
    if (!m_page.highlighting && !m_page.keywording)
        return;
    HighlightJob job;
    job.pageFile = m_keeper.pageFile();
    job.storedCopy = m_keeper.storedCopyPath();
    job.url = m_page.url;
    if (m_page.highlighting) {
        if (storedCopyUsable && m_keeper.storedCopyExists()) {
            m_keeper.storedCopyWillBeRewritten();
            job.highlighting = true;
            job.highlightColour = colourToHtml(m_page.highlightColor).value_or(QByteArray("#FFFF00"));
            job.textMode = m_page.rules.byText();
            job.ignorePatterns = m_page.rules.ignorePatterns;
            job.watchedParts = m_parts;
        } else {
            // The first retrieval of a highlighted page marks nothing.
            m_keeper.keepPageAsStoredCopy(lines);
        }
    }
    if (m_page.keywording) {
        job.keywording = true;
        job.keywordColour = colourToHtml(m_page.keywordColor).value_or(QByteArray("#FF0000"));
        job.keywords = m_page.keywords;
        job.wordChecked = m_page.wordChecked;
        job.caseSensitive = m_page.caseSensitive;
    }
    job.stopRequest = m_task.stop.get();
    job.log = [this](const QString &text) { m_result.log.append(text); };
    job.status = [this](const QString &text) { show(text); };
    if ((job.highlighting || job.keywording) && m_highlighter && !stopped())
        m_highlighter(job);
}

} // namespace

PageResult unchangedResult(const QueuedPage &page, const Verdict &verdict, const FetchResult &response,
                           const SlotSettings &settings)
{
    PageResult result;
    if (settings.reportsEnabled && settings.reportUnchanged)
        result.reportLine = page.url + QString::fromLatin1(verdict.reportSuffix());
    result.count = RunCount::Unchanged;
    result.outcome = PageOutcome::Unchanged;
    // A page judged unchanged whose server now tags it differently: only the tag moves.
    result.newEtag = !response.etag.isEmpty() && response.etag != page.storedEtag;
    return result;
}

PageWorker::PageWorker(Highlighter highlighter)
    : m_highlighter(std::move(highlighter))
{
}

PageResult PageWorker::work(const PageTask &task) const
{
    return PageSteps(task, m_highlighter, *task.status).run();
}

} // namespace pw::server
