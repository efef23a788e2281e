// Notification URLs as the setting holds them, and their masked forms: whatever the text,
// the masking ends, keeps its own output as it is, and leaves no URL in a message that
// repeats it.
#include "fuzzcheck.h"

#include "net/apprisesender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::text(data, size);
    for (const QString &url : pw::net::splitNotificationUrls(text)) {
        FUZZ_CHECK(!url.isEmpty());
        for (const QChar c : url)
            FUZZ_CHECK(!c.isSpace());
        const QString masked = pw::net::maskedNotificationUrl(url);
        FUZZ_CHECK(!masked.isEmpty());
        FUZZ_CHECK(pw::net::maskedNotificationUrl(masked) == masked);
        if (!masked.contains(url) && !url.contains(u'*')) {
            const QString said = pw::net::withoutSecrets(QStringLiteral("failed: ") + url + QStringLiteral(" ."), url);
            FUZZ_CHECK(!said.contains(url));
        }
    }
    // The whole text as one URL, blanks and all.
    const QString masked = pw::net::maskedNotificationUrl(text);
    FUZZ_CHECK(pw::net::maskedNotificationUrl(masked) == masked);
    return 0;
}
