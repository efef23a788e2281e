// Judging a page by a watched part against judging it by its whole text, on a real page
// of about 1 MB, and the peak memory of watching a part of a 64 MB page.
//
//   bench_watchedparts [PAGE [SELECTOR]]
//
// PAGE is an HTML file (by default the Rust compiler's one-page book, where rustup put
// it); it is cut to its first 1 MiB of whole lines. SELECTOR is the watched part
// ("main" by default, which holds the book's text). Each judgement compares the page with
// a stored copy that differs in one word, as judgePage does at a retrieval: the text
// judgement builds both comparison texts; the judgement by parts also parses both pages
// into trees and matches the selector. Figures: best CPU time of several runs and the
// ratio (goal: at most 3). The 64 MB page is the 1 MB page 64 times over, judged in a
// child process whose peak resident memory is printed with the page's size.

#include "server/engine/judge/pagejudgement.h"

#include "store/textlines.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using namespace pw::server;

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double bestOf(int runs, const std::function<void()> &work)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        const double start = cpuSeconds();
        work();
        best = std::min(best, cpuSeconds() - start);
    }
    return best;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

JudgementBasis basisFor(const QString &selector)
{
    JudgementBasis basis;
    basis.byText = true;
    if (!selector.isEmpty())
        basis.parts = std::make_shared<const pw::page::PartRules>(pw::page::PartRules::from({selector}, {}));
    return basis;
}

Verdict judge(const JudgementBasis &basis, const QList<QByteArray> &page, const QList<QByteArray> &stored, qint64 size)
{
    FetchResult response;
    response.outcome = FetchResult::Outcome::Page;
    response.bytesReceived = size;
    return judgePage(basis, response, page, stored);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : u"/root/.rustup/toolchains/stable-x86_64-unknown-linux-gnu/share/doc/rust/html/"
                                    "rustc/print.html"_s;
    const QString selector = argc > 2 ? QString::fromLocal8Bit(argv[2]) : u"main"_s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_watchedparts: cannot read %s: give an HTML page of about 1 MB\n", qPrintable(path));
        return 1;
    }
    QByteArray page = file.read(1 << 20);
    page.truncate(page.lastIndexOf('\n') + 1);
    // The stored copy: the same page with one word of its text changed.
    QByteArray stored = page;
    const qsizetype word = stored.indexOf(" the ", stored.size() / 2);
    if (word > 0)
        stored.replace(word + 1, 3, "thy");
    const QList<QByteArray> pageLines = pw::splitBodyLines(page);
    const QList<QByteArray> storedLines = pw::splitBodyLines(stored);

    const JudgementBasis whole = basisFor(QString());
    const JudgementBasis part = basisFor(selector);
    const Verdict byText = judge(whole, pageLines, storedLines, page.size());
    const Verdict byPart = judge(part, pageLines, storedLines, page.size());
    if (byPart.kind == Verdict::Kind::Failed) {
        std::fprintf(stderr, "bench_watchedparts: %s\n", qPrintable(byPart.failureText));
        return 1;
    }
    std::printf("page %s: %lld bytes, selector \"%s\"\n", qPrintable(path), qlonglong(page.size()),
                qPrintable(selector));
    std::printf("verdicts: whole text %s, watched part %s\n",
                byText.kind == Verdict::Kind::Changed ? "changed" : "unchanged",
                byPart.kind == Verdict::Kind::Changed ? "changed" : "unchanged");

    const int runs = 7;
    const double textTime = bestOf(runs, [&] { judge(whole, pageLines, storedLines, page.size()); });
    const double partTime = bestOf(runs, [&] { judge(part, pageLines, storedLines, page.size()); });
    const double parseTime = bestOf(runs, [&] { pw::page::HtmlTree::parse(page); });
    std::printf("text judgement     %8.1f ms CPU\n", textTime * 1e3);
    std::printf("watched part       %8.1f ms CPU (%.2fx the text judgement; goal at most 3)\n", partTime * 1e3,
                partTime / textTime);
    std::printf("  of which parsing %8.1f ms per page, two pages (%.1f MB/s)\n", parseTime * 1e3,
                double(page.size()) / parseTime / 1e6);

    // 64 MB: measured in a child, so that the figures above leave no trace in its peak.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        QByteArray large;
        large.reserve(page.size() * 64);
        for (int i = 0; i < 64; ++i)
            large.append(page);
        const QList<QByteArray> lines = pw::splitBodyLines(large);
        const long before = peakKilobytes();
        const Verdict v = judge(part, lines, lines, large.size());
        const long after = peakKilobytes();
        std::printf("64 MB page (%lld bytes, %s): peak resident %ld MB, of which the judgement added %ld MB "
                    "(%.1f times the page)\n",
                    qlonglong(large.size()), v.kind == Verdict::Kind::Unchanged ? "unchanged" : "judged", after / 1024,
                    (after - before) / 1024, double(after - before) * 1024 / double(large.size()));
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
