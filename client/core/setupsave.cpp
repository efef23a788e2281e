/*
 * Checks and writes the Setup dialog's values into QSettings section by section. Most keys go
 * under the "Defaults" group, followed by the shortcut list, the tray and detection keys, the
 * schedule and the report lists. Each section helper writes its keys as it checks them and returns
 * the first refusal. That refusal stops every later section, so a failure can leave part of a
 * section written. sync runs whether or not a check failed.
 */
#include "setupsave.h"

#include "client/core/clientmessages.h"

#include "setuptexts.h"

#include "store/passwordcipher.h"
#include "store/urllist.h"

using namespace Qt::StringLiterals;

namespace pw::client {

using settings::writeFlag;
using settings::writeText;

namespace {

// A TCP port; anything above would wrap around to another port.
constexpr int kMaxPort = 65535;

// Keeps beginGroup and endGroup paired over a scope, so every return path leaves the store outside
// the group; copying is deleted so the group is ended once.
class DefaultsGroup
{
public:
    explicit DefaultsGroup(QSettings &store)
        : m_store(store)
    {
        m_store.beginGroup(u"Defaults"_s);
    }
    ~DefaultsGroup() { m_store.endGroup(); }
    DefaultsGroup(const DefaultsGroup &) = delete;
    DefaultsGroup &operator=(const DefaultsGroup &) = delete;

private:
    QSettings &m_store;
};

std::optional<QString> saveDialUp(QSettings &store, const Settings &s)
{
    // Turning dial-up off writes only the flag; the other DUN keys keep their last values.
    if (!s.dialUpEnabled) {
        writeFlag(store, u"DUN"_s, false);
        return std::nullopt;
    }
    if (s.phoneBookIndex < 0)
        return qs(text::kDunNoEntry);
    // The index is written before the credentials are checked, so a refusal below still leaves it
    // stored.
    writeText(store, u"DUN-Index"_s, QString::number(s.phoneBookIndex));
    if (s.dialUpUser.isEmpty() || s.dialUpPassword.isEmpty())
        return qs(text::kDunNoCredentials);
    writeText(store, u"DUN-User"_s, s.dialUpUser);
    // The password is trimmed before enciphering; the user name is stored as typed.
    writeText(store, u"DUN-Password"_s, PasswordCipher::encipher(s.dialUpPassword.trimmed()));
    if (s.busyRetries.trimmed().isEmpty())
        return qs(text::kDunNoRetries);
    const auto retries = integerValue(s.busyRetries);
    if (!retries)
        return qs(text::kDunBadRetries);
    writeText(store, u"DUN-Retries"_s, QString::number(*retries));
    // The DUN flag is set only after every dial-up check passed, so a failed save never switches
    // dial-up on.
    writeFlag(store, u"DUN"_s, true);
    writeFlag(store, u"DUNDisconnect"_s, s.disconnectDialUp);
    return std::nullopt;
}

std::optional<QString> saveReporting(QSettings &store, const Settings &s)
{
    // Written before any check, so the on/off choice is kept even when a mail check fails.
    writeFlag(store, u"Reporting"_s, s.reportsEnabled);
    if (!s.reportsEnabled)
        return std::nullopt;
    if (s.mailReports) {
        if (s.smtpServer.trimmed().isEmpty())
            return qs(text::kNoSmtpServer);
        if (s.senderAddress.isEmpty())
            return qs(text::kNoFromAddress);
        // For example "me@host" passes, while "me host" and "me@ho st" are refused.
        if (!plausibleMailAddress(s.senderAddress))
            return qs(text::kBadFromAddress);
        if (s.recipientAddress.isEmpty())
            return qs(text::kNoReceiptAddress);
        if (!plausibleMailAddress(s.recipientAddress))
            return qs(text::kBadReceiptAddress);
        writeFlag(store, u"E-Mail Reports"_s, true);
        writeText(store, u"SMTP Server"_s, s.smtpServer.trimmed());
        writeText(store, u"Mail-Originator"_s, s.senderAddress);
        writeText(store, u"Mail-Receipt"_s, s.recipientAddress);
    } else {
        writeFlag(store, u"E-Mail Reports"_s, false);
    }
    // These two flags are written whether or not mail reports are on.
    writeFlag(store, u"EMAIL-Blank"_s, s.mailEmptyReports);
    writeFlag(store, u"Report-Unchanged"_s, s.reportUnchanged);
    return std::nullopt;
}

std::optional<QString> saveProxy(QSettings &store, const Settings &s)
{
    writeFlag(store, u"UseProxy"_s, s.useProxy);
    // With the proxy off the stored proxy values are kept for the next time it is on.
    if (!s.useProxy)
        return std::nullopt;
    const auto port = integerValue(s.proxyPort);
    // "8080" is stored as 8080; "0" or "70000" is refused before any other proxy key but the flag
    // is written.
    if (!port || *port < 1 || *port > kMaxPort)
        return qs(text::kBadProxyPort);
    writeText(store, u"Proxy Port"_s, QString::number(*port));
    if (s.proxyServer.trimmed().isEmpty())
        return qs(text::kBadProxyServer);
    writeText(store, u"Proxy Server"_s, s.proxyServer.trimmed());
    writeText(store, u"Proxy User"_s, s.proxyUser);
    writeText(store, u"Proxy Pass"_s, PasswordCipher::encipher(s.proxyPassword.trimmed()));
    return std::nullopt;
}

std::optional<QString> saveLimits(QSettings &store, const Settings &s)
{
    // Holds a reference to the Settings text, valid while `s` is; the three limits share one
    // check, any integer of 0 or more.
    struct Limit
    {
        const QString &text;
        QString name;
        const char *message;
    };
    const Limit limits[] = {{s.timeLimit, u"HTTPTimeout"_s, text::kBadTimeLimit},
                            {s.slowTimeout, u"SlowTimeout"_s, text::kBadSlowTimeout},
                            {s.byteThreshold, u"ByteThresh"_s, text::kBadByteThreshold}};
    for (const Limit &limit : limits) {
        const auto value = integerValue(limit.text);
        // Zero passes; each limit is written as soon as it passes, so a bad later limit leaves the
        // earlier ones stored.
        if (!value || *value < 0)
            return qs(limit.message);
        writeText(store, limit.name, QString::number(*value));
    }
    const auto sizeProtection = integerValue(s.sizeProtection);
    if (!sizeProtection)
        return qs(text::kBadSizeProtection);
    // "0" or "101" gets the range message, while "abc" got the not-a-number message above.
    if (*sizeProtection < 1 || *sizeProtection > 100)
        return qs(text::kSizeProtectionRange);
    writeText(store, u"SizeProt"_s, QString::number(*sizeProtection));
    return std::nullopt;
}

} // namespace

std::optional<int> integerValue(const QString &text)
{
    bool ok = false;
    // QString::toInt reports failure for non-digits and for values beyond int, so "99999999999"
    // gives nothing.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

bool plausibleMailAddress(const QString &address)
{
    return address.contains(u'@') && !address.contains(u' ');
}

std::optional<QString> saveSetup(QSettings &store, const Settings &s)
{
    std::optional<QString> failure;
    {
        DefaultsGroup group(store);
        const QString url = s.defaultUrl.trimmed();
        writeText(store, u"Default URL"_s,
                  (url.isEmpty() || url == u"http://"_s) ? QString::fromLatin1(kDefaultHomePage) : url);

        failure = saveDialUp(store, s);
        if (!failure) {
            writeFlag(store, u"DispDate"_s, s.printDate);
            writeFlag(store, u"DispName"_s, s.printListName);
            writeText(store, u"Title Font"_s, s.titleFont);
            writeText(store, u"SubTitle Font"_s, s.subtitleFont);
            writeText(store, u"Body Font"_s, s.bodyFont);
            failure = saveReporting(store, s);
        }
        if (!failure)
            failure = saveProxy(store, s);
        if (!failure) {
            writeText(store, u"User Agent"_s, s.userAgent);
            failure = saveLimits(store, s);
        }
        if (!failure) {
            writeFlag(store, u"Sound Effect"_s, s.useSoundEffect);
            // The sound file is written only while the effect is on; otherwise a previously stored
            // file stays.
            if (s.useSoundEffect)
                writeText(store, u"Sound File"_s, s.soundEffect);
            writeFlag(store, u"System Tray"_s, s.showTrayIcon);
            writeFlag(store, u"Notifications"_s, s.notifications);
            // simplified trims the text and collapses each run of whitespace to one blank.
            writeText(store, settings::kNotificationUrls, s.notificationUrls.simplified());
            writeText(store, settings::kLanguage, s.language);
            writeFlag(store, u"Shortcuts"_s, s.shortcutsShown);
            // Clamped rather than refused: a thread count of 0 is stored as 1, and 25 as 10.
            writeText(store, u"Threads"_s, QString::number(std::clamp(s.threadCount, 1, 10)));
            writeText(store, settings::kHostLimit, QString::number(std::clamp(s.hostLimit, 1, 10)));
            writeText(store, settings::kFailingAfter, QString::number(std::clamp(s.failingAfterRuns, 1, 100)));
        }
    }
    if (!failure) {
        QStringList shortcuts;
        for (const UrlShortcut &shortcut : s.urlShortcuts)
            shortcuts.append(shortcut.description + u"&&&"_s + shortcut.url);
        settings::writeList(store, u"Shortcuts"_s, shortcuts);
        {
            // The group opens again for these two keys; the shortcut list above is written outside
            // it.
            DefaultsGroup group(store);
            writeFlag(store, settings::kTrayClose, s.minimizeToTray);
            writeText(store, settings::kChangeDetection, s.textChangeDetection ? kDetectByText : kDetectClassic);
        }
        settings::writeSchedule(store, s.scheduleRows);
        settings::writeList(store, u"Reports"_s, s.reportLists);
    }
    // Runs on failure too, so whatever was written before the refusal is flushed.
    store.sync();
    return failure;
}

} // namespace pw::client
