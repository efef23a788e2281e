#include "tranthread.h"

#include "listfiles.h"
#include "runengine.h"

#include "judge/comparisontext.h"
#include "highlight/highlightjoin.h"

#include "store/clock.h"
#include "store/colourtext.h"
#include "store/datetimetext.h"
#include "store/fileio.h"
#include "store/linkframing.h"
#include "store/passwordcipher.h"
#include "store/paths.h"
#include "store/reports.h"
#include "store/textlines.h"
#include "store/webbox.h"

#include <QFile>
#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace pw::server {

namespace {

int wholeNumber(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? n : fallback;
}

qint64 wholeNumber64(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    return ok ? n : 0;
}

} // namespace

CurrentUrl CurrentUrl::from(const UrlEntry &e)
{
    CurrentUrl u;
    u.description = e[UrlEntry::Description];
    u.url = e[UrlEntry::Url];
    u.username = e[UrlEntry::Username];
    u.password = e[UrlEntry::Password];
    u.highlightColor = e[UrlEntry::HighlightColor];
    u.keywordColor = e[UrlEntry::KeywordColor];
    u.keywords = e[UrlEntry::KeywordsToHighlight];
    u.storedLastModified = e[UrlEntry::LastModified].trimmed();
    u.storedSize = e[UrlEntry::Size].trimmed();
    u.storedEtag = e.extension(kEtagKey);
    u.textMode = e.textMode();
    u.ignorePatterns = e.extensionValues(kIgnoreTextKey);
    u.keepOne = e.flag(UrlEntry::KeepOne);
    u.sizePriority = e.flag(UrlEntry::SizePriority);
    u.highlighting = e.flag(UrlEntry::Highlighting);
    u.keywording = e.flag(UrlEntry::Keywording);
    u.wordChecked = e.flag(UrlEntry::WordChecked);
    u.caseSensitive = e.flag(UrlEntry::CaseSensitive);
    u.delay = e.number(UrlEntry::Delay, 60);
    u.timeOut = e.number(UrlEntry::TimeOut, 30);
    u.sizeThreshold = e.number(UrlEntry::SizeThreshold, 500);
    return u;
}

TranThread::TranThread(RunEngine &engine, ThreadSettings settings)
    : m_engine(engine)
    , m_settings(std::move(settings))
{
}

TranThread::~TranThread() = default;

template <typename Op> void TranThread::onMain(Op &&op)
{
    QMetaObject::invokeMethod(&m_engine, std::forward<Op>(op), Qt::BlockingQueuedConnection);
}

void TranThread::later(std::function<void()> op)
{
    m_batch.push_back(std::move(op));
}

void TranThread::flush(const std::function<void()> &last)
{
    // The operations queued since the last visit to the main thread run there in one go,
    // in their order; each visit costs a wake-up of the main thread and of this one.
    std::vector<std::function<void()>> batch;
    batch.swap(m_batch);
    if (batch.empty() && !last)
        return;
    onMain([&batch, &last] {
        for (const auto &op : batch)
            op();
        if (last)
            last();
    });
}

void TranThread::logMessage(const QString &text)
{
    later([this, text] {
        message = text;
        m_engine.logAction(*this);
    });
}

void TranThread::count(const char *keyword)
{
    later([this, keyword] { m_engine.countResult(*this, keyword); });
}

void TranThread::showStatus(const QString &text)
{
    later([this, text] {
        statusText = text;
        m_engine.showStatus(*this);
    });
}

void TranThread::addReportLine(const QString &line)
{
    later([this, line] {
        reportLine = line;
        m_engine.addReportLine(*this);
    });
}

void TranThread::run()
{
    while (!m_stopRequest) {
        // The previous URL's closing steps and the hand-out of the next URL share a visit.
        flush([this] {
            hasUrl = false;
            m_engine.dequeueUrl(*this);
        });
        if (m_stopRequest || !hasUrl)
            break;
        try {
            workOnUrl();
        } catch (...) {
            // An unexpected failure ends the work on this URL only.
        }
    }
    flush();
}

void TranThread::logTransferError()
{
    if (!transfer.timedOut) {
        if (transfer.errorText.isEmpty())
            message = u"Transfer error/interrupted on "_s + current.url;
        else
            message = u"Error "_s + transfer.errorText + u" on "_s + current.url;
    }
    // A timed-out URL logs the timer's message once more.
    logFailure(message);
    // A check cut short by an abort says nothing about the page.
    outcome = m_stopRequest ? PageOutcome::None : PageOutcome::Failed;
}

void TranThread::logFailure(const QString &text)
{
    if (failure.isEmpty())
        failure = text;
    logMessage(text);
}

void TranThread::workOnUrl()
{
    showStatus(current.url);
    transfer = TransferResult();
    m_pageLines.clear();
    counted = false;
    message.clear();
    outcome = PageOutcome::None;
    failure.clear();

    // A password that cannot be read: the URL is given up before its request.
    const bool passwordReadable = current.username.isEmpty() || current.password.isEmpty()
                                  || PasswordCipher::decipher(current.password).has_value();
    if (passwordReadable) {
        flush([this] { m_engine.beginTransfer(*this); });
        transferDone.acquire();

        if (!transfer.succeeded || transfer.timedOut) {
            count("DISPRETR");
            count("DISPERR");
            logTransferError();
        } else {
            showStatus(u"Transfer Completed on "_s + current.url);
            count("DISPRETR");
            m_pageLines = splitBodyLines(transfer.body);
            transfer.body = QByteArray();
            const bool sameDate =
                transfer.newLastModified == current.storedLastModified || transfer.newLastModified == u"304"_s;
            // In Text mode only the text decides: a date is no sign of a change, and a
            // page whose server stamps every answer anew is still compared.
            if (transfer.notModified || (!current.textMode && sameDate)) {
                if (m_settings.reportsEnabled && m_settings.reportUnchanged)
                    addReportLine(
                        current.url
                        + QString::fromLatin1(current.textMode ? kReportUnchangedText : kReportUnchangedDate));
                count("DISPNCHG");
                keepNewEtag();
                outcome = PageOutcome::Unchanged;
            } else if (m_pageLines.isEmpty()) {
                count("DISPERR");
                logTransferError();
            } else {
                processPage();
                flush(); // `counted` is the main thread's to set
                if (!counted) {
                    count("DISPERR");
                    logTransferError();
                }
            }
        }
    }
    m_pageLines.clear();

    later([this] {
        // Before the report, which forgets the thread's list.
        m_engine.urlFinished(*this);
        if (reportDue)
            m_engine.processReports(*this);
    });
    showStatus(u"Idle"_s);
}

void TranThread::keepNewEtag()
{
    if (!transfer.etag.isEmpty() && transfer.etag != current.storedEtag)
        later([this] { m_engine.updateListEtag(*this); });
}

void TranThread::processPage()
{
    webBoxLines.clear();
    const QString folder = paths::urlListFolder(m_settings.dataDirectory, listName);
    ensureFolder(folder);
    const QDateTime now = Clock::currentDateTime();
    // Page names tell the second: a second retrieval of the URL within it gets a name of
    // its own instead of replacing the first page.
    const QString wanted = folder + pageName(current.url, now);
    const std::optional<QString> written = writeLinesNew(wanted, m_pageLines);
    if (!written) {
        logFailure(u"There was an error while saving to file "_s + wanted);
        return;
    }
    m_pageFile = *written;
    const QString storedCopy = folder + urlKey(current.url) + u".tmp"_s;
    // Text mode: the stored copy as it was, put back when the page is not kept, so the
    // next retrieval still compares with the last page that was.
    QList<QByteArray> previousCopy;
    bool copyTouched = false;
    // A page that ends up in no WebBox record goes again.
    auto discardPage = [&] {
        QFile::remove(m_pageFile);
        m_pageFile.clear();
        webBoxLines.clear();
        if (current.textMode && copyTouched) {
            if (previousCopy.isEmpty())
                QFile::remove(storedCopy);
            else
                writeLines(storedCopy, previousCopy);
        }
    };
    if (m_stopRequest)
        return discardPage();

    const qint64 newSize = transfer.bytesReceived;
    const double fraction = wholeNumber(m_settings.sizeProtection, 0) / 100.0;
    const qint64 oldSize = wholeNumber64(current.storedSize);
    if (fraction > 0 && oldSize >= 1 && double(newSize) < double(oldSize) * fraction) {
        logFailure(u"Size protection activated: "_s + current.url);
        return;
    }

    // The report line of an accepted page; it is counted once its record is in the WebBox.
    const char *reportSuffix = nullptr;
    const QString &storedDate = current.storedLastModified;
    const bool dateKnown = storedDate != u"Not Available"_s && !storedDate.isEmpty() && storedDate != u"*"_s;
    const bool sizeKnown = current.storedSize != u"*"_s && !current.storedSize.isEmpty();
    QByteArray newJoined; // Text mode: the page as the stored copy keeps it
    bool storedCopyUsable = true;
    if (current.textMode) {
        newJoined = joinPageLines(m_pageLines);
        previousCopy = readLines(storedCopy);
        const QList<QByteArray> &oldLines = previousCopy;
        storedCopyUsable = !oldLines.isEmpty();
        if (oldLines.isEmpty()) {
            // Nothing to compare with: the first retrieval, or the first since a reset.
            reportSuffix = kReportNew;
        } else {
            const IgnoreRules rules = IgnoreRules::from(current.ignorePatterns);
            // Straight from the bytes: both sides are read alike, and no page is decoded whole.
            const QString before = comparisonText(QByteArrayView(joinLines(oldLines)), rules);
            if (before == comparisonText(QByteArrayView(newJoined), rules)) {
                count("DISPNCHG");
                outcome = PageOutcome::Unchanged;
                if (m_settings.reportsEnabled && m_settings.reportUnchanged)
                    addReportLine(current.url + QString::fromLatin1(kReportUnchangedText));
                QFile::remove(m_pageFile);
                m_pageFile.clear();
                keepNewEtag();
                return;
            }
            reportSuffix = kReportChangedText;
        }
    } else if ((dateKnown && !current.sizePriority) || !sizeKnown) {
        reportSuffix = dateKnown ? kReportChangedDate : kReportNew;
    } else {
        bool whole = false;
        current.storedSize.toLongLong(&whole, 10);
        const qint64 low = whole ? oldSize - current.sizeThreshold : 0;
        const qint64 high = whole ? oldSize + current.sizeThreshold : 0;
        if (newSize > high || newSize < low) {
            reportSuffix = kReportChangedSize;
        } else {
            count("DISPNCHG");
            outcome = PageOutcome::Unchanged;
            if (m_settings.reportsEnabled && m_settings.reportUnchanged)
                addReportLine(current.url + QString::fromLatin1(kReportUnchangedSize));
            QFile::remove(m_pageFile);
            keepNewEtag();
            return;
        }
    }
    if (m_stopRequest)
        return discardPage();

    // Accepted as new or changed.
    showStatus(u"Processing "_s + current.url);
    webBoxLines = {listName,
                   current.description,
                   current.url,
                   datetime::fullText(now),
                   link::inboxLastModified(transfer.newLastModified),
                   QString::number(newSize),
                   m_pageFile,
                   current.keepOne ? u"TRUE"_s : u"FALSE"_s};

    copyTouched = true;
    // Text mode without change marking: the text the next retrieval is judged against,
    // kept as the change marking would keep it.
    if (current.textMode && !current.highlighting)
        writeLines(storedCopy, {newJoined});
    if (current.highlighting || current.keywording) {
        HighlightJob job;
        job.pageFile = m_pageFile;
        job.storedCopy = storedCopy;
        job.url = current.url;
        if (current.highlighting) {
            // An empty stored copy in Text mode is replaced, not marked against: the page
            // would be judged new again at every retrieval.
            if (QFile::exists(job.storedCopy) && storedCopyUsable) {
                job.highlighting = true;
                job.highlightColour = colourToHtml(current.highlightColor).value_or(QByteArray("#FFFF00"));
                job.textMode = current.textMode;
                job.ignorePatterns = current.ignorePatterns;
            } else {
                // The first retrieval of a highlighted page marks nothing.
                writeLines(job.storedCopy, m_pageLines);
            }
        }
        if (current.keywording) {
            job.keywording = true;
            job.keywordColour = colourToHtml(current.keywordColor).value_or(QByteArray("#FF0000"));
            job.keywords = current.keywords;
            job.wordChecked = current.wordChecked;
            job.caseSensitive = current.caseSensitive;
        }
        job.stopRequest = &m_stopRequest;
        job.log = [this](const QString &text) { logMessage(text); };
        job.status = [this](const QString &text) {
            showStatus(text);
            flush(); // progress is worth showing while the work goes on
        };
        if ((job.highlighting || job.keywording) && m_engine.highlighter() && !m_stopRequest) {
            flush();
            m_engine.highlighter()(job);
        }
    }
    if (m_stopRequest)
        return discardPage();

    // With KeepOne the URL's older records leave the WebBox in the same step.
    const WebBoxAddition added = addToWebBox(
        paths::webBoxFile(m_settings.dataDirectory, listName), listName,
        {webBoxLines[1], webBoxLines[2], webBoxLines[4], webBoxLines[5], webBoxLines[6], webBoxLines[3], false},
        current.keepOne);
    if (added.result != AppendResult::Done) {
        // A page without its record is not news: it counts as an error, and neither the
        // list's values nor the client hear of it, so the next run tries again.
        logFailure(u"The page could not be added to the WebBox: "_s + added.error);
        return discardPage();
    }
    count("DISPMOD");
    outcome = reportSuffix == kReportNew ? PageOutcome::New : PageOutcome::Changed;
    if (m_settings.reportsEnabled)
        addReportLine(current.url + QString::fromLatin1(reportSuffix));
    later([this] {
        // Each step is skipped once the stop request is set.
        for (auto step : {&RunEngine::updateListEntry, &RunEngine::sendEditUpdate, &RunEngine::saveList,
                          &RunEngine::sendInboxUpdate}) {
            if (m_stopRequest)
                return;
            (m_engine.*step)(*this);
        }
    });
    m_pageFile.clear();
}

} // namespace pw::server
