// The URL entry dialog's fetches: Validate, Frames, Preview and Abort.
#include "client/app/editor/framechooser.h"
#include "client/app/editor/urlentrydialog.h"

#include "client/core/pagefetch.h"
#include "client/core/pageparsing.h"
#include "gui/prompt.h"
#include "gui/waitcursor.h"
#include "server/engine/judge/pagejudgement.h"
#include "store/fileio.h"
#include "store/paths.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// The server logs a decision's words in English; the dialog shows them in the user's language.
QString translatedAlertPhrase(const char *english)
{
    return QCoreApplication::translate("pw::page::AlertRules", english);
}

} // namespace

// Pushes the current settings into the shared fetcher before each fetch. It then runs either a
// browser render or a plain transfer, depending on the dialog's checkbox. The URL goes in by
// non-const reference, and chooseFrame resolves relative frames against it after the call.
bool UrlEntryDialog::fetchPage(QString &url, QString &error, QStringList &lines)
{
    m_fetch->setSettings(m_settings);
    // Progress goes to this dialog's status bar for the length of this fetch.
    const QMetaObject::Connection progress = connect(m_fetch, &PageFetch::bytesReceived, this, [this](qint64 bytes) {
        m_status->showMessage(bytesReceivedText(bytes));
    });
    const bool ok =
        m_renderByBrowser->isChecked()
            ? m_fetch->startRender(m_username->text(), m_password->text(), url, m_waitFor->text(), error, lines)
            : m_fetch->startTransfer(m_username->text(), m_password->text(), url, error, lines);
    // The fetcher is shared with the editor's other dialogs and wizards. Without this disconnect,
    // the progress of their later fetches would keep writing into this dialog's status bar.
    disconnect(progress);
    return ok;
}

// Writes the scheme-completed URL back into the field before fetching, so the field shows the
// address that was actually fetched. setFetching(true) and setFetching(false) bracket the fetch on
// every path.
bool UrlEntryDialog::fetchTypedUrl(QString &error, QStringList &lines)
{
    gui::WaitCursor wait;
    setFetching(true);
    m_url->setText(withScheme(m_url->text()));
    QString url = m_url->text();
    const bool ok = fetchPage(url, error, lines);
    setFetching(false);
    return ok;
}

void UrlEntryDialog::validateUrl()
{
    if (m_url->text().isEmpty() || m_url->text() == u"http://"_s) {
        gui::Prompt::error(this, tr("You must first enter a URL to validate."));
        return;
    }
    QString error;
    QStringList lines;
    const bool ok = fetchTypedUrl(error, lines);
    // The rendering offer comes first. If the user accepts it, the dialog switches to its second
    // page instead of reporting success, and the page is not fetched again here.
    if (ok && offerRendering(lines, tr("URL has been validated, but the page has no text without JavaScript.")))
        m_pages->setCurrentIndex(1);
    else if (ok)
        gui::Prompt::information(this, tr("URL has been validated. You may now save."));
    else
        gui::Prompt::error(this, tr("URL could not be validated. Please re-enter and try again: ") + error);
    // Clears the byte count that fetchPage left in the status bar, after the prompt has been
    // answered.
    m_status->clearMessage();
}

bool UrlEntryDialog::offerRendering(const QStringList &lines, const QString &lead)
{
    // Makes no offer when rendering is already on or when the page has text without scripts. The
    // lines are joined with newlines and encoded as UTF-8 for the check.
    if (m_renderByBrowser->isChecked() || !server::isScriptOnly(lines.join(u'\n').toUtf8()))
        return false;
    const gui::Prompt::Answer answer =
        gui::Prompt::confirm(this, lead + tr(" Render the page with a browser?"), gui::Prompt::Buttons::YesNo);
    if (answer != gui::Prompt::Answer::Yes)
        return false;
    // Checking the box makes every later fetchPage call use startRender.
    m_renderByBrowser->setChecked(true);
    return true;
}

void UrlEntryDialog::chooseFrame()
{
    if (m_url->text().isEmpty() || m_url->text() == u"http://"_s) {
        gui::Prompt::error(this, tr("You must enter a URL before continuing."));
        return;
    }
    // The scheme is added before the message, so the message names the address that will be
    // fetched.
    m_url->setText(withScheme(m_url->text()));
    gui::Prompt::information(this, tr("Now retrieving referenced URL(s) for \"%1\"").arg(m_url->text()));

    QStringList frames;
    bool ok = false;
    {
        // This block keeps the wait cursor and the fetching state until the chooser is shown or
        // the outcome has been reported.
        gui::WaitCursor wait;
        setFetching(true);
        QString url = m_url->text();
        QString error;
        QStringList lines;
        ok = fetchPage(url, error, lines);
        if (!ok)
            gui::Prompt::information(this, tr("Transfer was not completed. ") + error);
        else
            PageParsing(lines, frames, true, url); // relative frames resolve against where the fetch ended
        m_status->clearMessage();
        // When the fetch failed, its own message has already been shown, so "No frames" appears
        // only after a successful fetch.
        if (!frames.isEmpty()) {
            // The chooser is not modal and belongs to the dialog. Its choice can arrive later; it
            // replaces the typed URL and is passed on through frameChosen.
            auto *chooser = new FrameChooser(frames, this);
            connect(chooser, &FrameChooser::chosen, this, [this](const QString &chosen) {
                m_url->setText(chosen);
                Q_EMIT frameChosen(chosen);
            });
            chooser->show();
        } else if (ok) {
            gui::Prompt::information(this, tr("No frames were found within the specified URL."));
        }
        setFetching(false);
    }
}

namespace {

// A fetched page's lines as the judgement reads them.
QList<QByteArray> utf8Lines(const QStringList &lines)
{
    QList<QByteArray> utf8;
    utf8.reserve(lines.size());
    for (const QString &line : lines)
        utf8.append(line.toUtf8());
    return utf8;
}

QString elementCount(int count)
{
    // "1 element" is singular; every other count, zero included, takes the plural form.
    return count == 1 ? UrlEntryDialog::tr("1 element") : UrlEntryDialog::tr("%1 elements").arg(count);
}

// What the preview says above the text: per selector, how many elements it matched.
QString previewSummary(const PageRules &rules, const server::JudgedText &judged)
{
    QStringList lines;
    // Each loop stops at the shorter of the selector list and the match counts. For example, three
    // include selectors with two counts give two lines.
    if (!rules.watchesParts())
        lines.append(UrlEntryDialog::tr("Whole page"));
    for (qsizetype i = 0; i < rules.includeSelectors.size() && i < judged.includeMatches.size(); ++i)
        lines.append(UrlEntryDialog::tr("Watch only %1: %2")
                         .arg(rules.includeSelectors[i], elementCount(judged.includeMatches[i])));
    for (qsizetype i = 0; i < rules.excludeSelectors.size() && i < judged.excludeMatches.size(); ++i)
        lines.append(UrlEntryDialog::tr("Leave out %1: %2")
                         .arg(rules.excludeSelectors[i], elementCount(judged.excludeMatches[i])));
    return lines.join(u'\n');
}

} // namespace

void UrlEntryDialog::previewWatchedText()
{
    if (m_url->text().isEmpty() || m_url->text() == u"http://"_s) {
        gui::Prompt::error(this, tr("You must first enter a URL to preview."));
        return;
    }
    // Selectors are checked before any network work, and the first problem found is shown with a
    // full stop added.
    if (const QString problem = checkSelectors(); !problem.isEmpty()) {
        gui::Prompt::error(this, problem + u"."_s);
        return;
    }
    QString error;
    QStringList lines;
    const bool ok = fetchTypedUrl(error, lines);
    m_status->clearMessage();
    if (!ok) {
        gui::Prompt::error(this, tr("The page could not be fetched: ") + error);
        return;
    }
    if (offerRendering(lines, tr("The page has no text without JavaScript."))) {
        // This recursion goes at most one level deep. On the second call the render box is
        // checked, so offerRendering returns false at once and the page is fetched again, this
        // time rendered.
        previewWatchedText(); // again, rendered
        return;
    }
    // The rules come from the fields, so unsaved edits are what the preview shows.
    const PageRules rules = rulesOfFields();
    const server::JudgedText judged = server::judgedText(utf8Lines(lines), rules);

    // The preview is not modal, is deleted when closed, and several previews can be open at once.
    auto *preview = new QDialog(this);
    preview->setObjectName(u"previewdialog"_s);
    preview->setWindowTitle(tr("Preview - ") + m_url->text());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->resize(640, 420);
    auto *layout = new QVBoxLayout(preview);
    auto *summary = new QLabel(previewSummary(rules, judged), preview);
    summary->setObjectName(u"previewsummary"_s);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary);
    // The failure is shown above the text; the judged text is still shown below it.
    if (!judged.failure.isEmpty()) {
        auto *failure = new QLabel(judged.failure, preview);
        failure->setObjectName(u"previewfailure"_s);
        failure->setStyleSheet(u"QLabel { color: #B00000; }"_s);
        failure->setWordWrap(true);
        layout->addWidget(failure);
    }
    layout->addWidget(new QLabel(tr("The text that is compared:"), preview));
    auto *text = new QPlainTextEdit(judged.text, preview);
    text->setObjectName(u"previewtext"_s);
    text->setReadOnly(true);
    text->setPlaceholderText(tr("(no text)"));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, preview);
    connect(buttons, &QDialogButtonBox::rejected, preview, &QDialog::close);
    layout->addWidget(buttons);
    preview->show();
}

void UrlEntryDialog::tryAlertRules()
{
    if (m_url->text().isEmpty() || m_url->text() == u"http://"_s) {
        gui::Prompt::error(this, tr("You must first enter a URL to try the rules on."));
        return;
    }
    // Both checks run when the list is built. Selector problems are reported before alert-rule
    // problems, and only the first problem is shown.
    for (const QString &problem : {checkSelectors(), checkAlertRules()}) {
        if (!problem.isEmpty()) {
            gui::Prompt::error(this, problem + u"."_s);
            return;
        }
    }
    // The previous version is the text the server compares with: the stored copy of the
    // entry as it is saved, so an entry with a new address has none yet.
    const QString storedCopy = m_listName.isEmpty() || withScheme(m_url->text().trimmed()) != m_filledUrl
                                   ? QString()
                                   : paths::storedCopyFile(m_settings.dataDir, m_listName, m_filledUrl);
    const QList<QByteArray> stored = storedCopy.isEmpty() ? QList<QByteArray>() : readLines(storedCopy);
    // With nothing stored, or an empty read, the page is not fetched at all.
    if (stored.isEmpty()) {
        m_tryResult->setText(tr("There is no earlier version of this page to compare with: its next retrieval is "
                                "new and goes to the WebBox."));
        return;
    }
    QString error;
    QStringList lines;
    const bool ok = fetchTypedUrl(error, lines);
    m_status->clearMessage();
    if (!ok) {
        m_tryResult->setText(tr("The page could not be fetched: ") + error);
        return;
    }
    const PageRules rules = rulesOfFields();
    const server::JudgedText now = server::judgedText(utf8Lines(lines), rules);
    // The old text is judged under the current fields' rules too, so both sides are compared on
    // the same terms.
    const server::JudgedText before = server::judgedText(stored, rules);
    if (!now.failure.isEmpty()) {
        m_tryResult->setText(tr("The page would fail: ") + now.failure);
        return;
    }
    // Identical watched text ends the check before the alert rules are consulted.
    if (before.text == now.text) {
        m_tryResult->setText(tr("The watched text has not changed since the last retrieval: nothing would be told."));
        return;
    }
    // The rules' reasons come back already translated through translatedAlertPhrase and are joined
    // with "; ".
    const page::AlertDecision decision = rules.alertRules().decide(before.text, now.text, translatedAlertPhrase);
    m_tryResult->setText(
        decision.alert
            ? tr("This change would alert: %1.").arg(decision.held.join(u"; "_s))
            : tr("This change would not alert: %1. It would be taken in quietly.").arg(decision.notHeld.join(u"; "_s)));
}

void UrlEntryDialog::abortFetch()
{
    // Releases the dialog's controls right away, without waiting for the aborted fetch to report
    // back.
    m_fetch->abort();
    setFetching(false);
}

} // namespace pw::client
