#pragma once

#include "comparisontext.h"

#include "server/engine/fetch/fetchresult.h"

#include "store/pagerules.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace pw::server {

// How one entry judges its page: its rules and what it stored of earlier retrievals.
struct JudgementBasis
{
    bool byText = false;
    IgnoreRules ignore; // compiled once per entry, not per page
    // The parts of the page that are watched; none: the whole page.
    std::shared_ptr<const page::PartRules> parts;
    // When a change is told; none: always.
    std::shared_ptr<const page::AlertRules> alerts;
    // A page fetched as sent whose text is nearly all written by its scripts fails, so
    // it is not judged by the little it holds without them.
    bool failScriptOnly = false;
    QString storedLastModified; // trimmed; "*" while unknown
    QString storedSize;         // trimmed; "*" while unknown
    bool sizePriority = false;
    int sizeThreshold = 500;
    int sizeProtection = 0; // a whole percentage of the stored size; 0 switches it off
};

// What the judgement found.
struct Verdict
{
    enum class Kind {
        New,
        Changed,
        Unchanged,
        Quiet, // changed, but no alert rule holds: taken in without being told
        Failed,
    };
    // What the finding rests on, for the report line.
    enum class Basis { None, Date, Size, Text };
    enum class Failure {
        None,
        EmptyPage,      // a body without a line
        SizeProtection, // much smaller than the page stored: more likely broken than changed
        Selector,       // a watched part that is not valid or not on the page: see failureText
        ScriptOnly,     // scripts and almost no text: its text is written by JavaScript
    };

    Kind kind = Kind::Failed;
    Basis basis = Basis::None;
    Failure failure = Failure::None;
    // Judged by text, a new, changed or quiet page: its joined text, as the stored copy
    // keeps it.
    QByteArray storedText;
    // What went wrong, for the log, where the failure has its own text.
    QString failureText;
    // Which text a number rule could not read a number from ("previous" or "current");
    // empty when it could or there is no such rule.
    QString unreadNumber;

    bool accepted() const { return kind == Kind::New || kind == Kind::Changed; }
    // " (New)", " (Changed - Text)", " (No Change - Size)", " (No Alert - Text)" and the
    // like; nullptr for a failure.
    const char *reportSuffix() const;

    friend bool operator==(const Verdict &, const Verdict &) = default;
};

// The judgement of an answer by its head alone, before any body is read: unchanged when
// the server answered 304, or, for an entry judged by date, sent the stored date again.
// Nothing when the body is needed.
std::optional<Verdict> judgeByHead(const JudgementBasis &basis, const FetchResult &response);

// The judgement of a fetched page. `pageLines` are its body's lines; `storedText` the lines
// of its stored copy (judged by text; empty when there is none). Pure: reads no file.
Verdict judgePage(const JudgementBasis &basis, const FetchResult &response, const QList<QByteArray> &pageLines,
                  const QList<QByteArray> &storedText);

// What a judgement by text sees of a page, for a preview: the text it compares, how many
// nodes each include and exclude selector matched, or why the page would fail.
struct JudgedText
{
    QString text;
    QList<int> includeMatches;
    QList<int> excludeMatches;
    QString failure;
};
JudgedText judgedText(const QList<QByteArray> &pageLines, const PageRules &rules);

// Less text than this, whole page, beside a script: the page is written by JavaScript.
inline constexpr int kLeastPageText = 20;
// A page that has scripts and almost no text a reader sees without them.
bool isScriptOnly(QByteArrayView page);

} // namespace pw::server
