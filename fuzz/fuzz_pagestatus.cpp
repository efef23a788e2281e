// Page status reader and the progress line: whatever the bytes, what is read is sound and
// writes back to itself.
#include "fuzzcheck.h"

#include "store/linkframing.h"
#include "store/pagestatus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzz::bytes(data, size);
    const QHash<QString, pw::PageStatus> read = pw::parsePageStatus(bytes);
    for (const pw::PageStatus &s : read) {
        FUZZ_CHECK(!s.url.isEmpty());
        FUZZ_CHECK(s.failuresInRow >= 0);
        FUZZ_CHECK(!s.url.contains(u'\t') && !s.url.contains(u'\n'));
        FUZZ_CHECK(!s.result.contains(u'\t') && !s.result.contains(u'\n'));
        FUZZ_CHECK(!s.newPageFile.contains(u'\t') && !s.newPageFile.contains(u'\n'));
    }
    // Once written, a status reads back as written.
    const QByteArray written = pw::formatPageStatus(read.values());
    const QHash<QString, pw::PageStatus> again = pw::parsePageStatus(written);
    FUZZ_CHECK(pw::parsePageStatus(pw::formatPageStatus(again.values())) == again);

    pw::link::Progress progress;
    if (pw::link::parseProgressLine(QString::fromUtf8(bytes), progress)) {
        FUZZ_CHECK(progress.done >= 0 && progress.done <= progress.queued);
        pw::link::Progress back;
        FUZZ_CHECK(pw::link::parseProgressLine(pw::link::progressLine(progress), back) && back == progress);
    }
    return 0;
}
