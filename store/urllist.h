#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace pw {

// One watched page of a URL List: eighteen text values in a fixed order.
struct UrlEntry
{
    enum Field {
        Description,
        Url,
        LastModified,
        Size,
        Username,
        Password,
        KeepOne,
        SizePriority,
        Highlighting,
        TimeLimit,   // "Delay" in the file: seconds a retrieval may take in all
        SlowTimeout, // "TimeOut" in the file: seconds a retrieval may go without a byte
        HighlightColor,
        KeywordColor,
        Keywording,
        KeywordsToHighlight,
        WordChecked,
        CaseSensitive,
        SizeThreshold,
    };
    static constexpr int kValueCount = 18;

    // The key written before each value, in field order.
    static const std::array<QString, kValueCount> &keys();

    std::array<QString, kValueCount> values;
    // "Key=Value" lines that follow the eighteen values, in file order. Lines this
    // program does not know are kept as they are, so that every writer passes them on.
    QStringList extensionLines;

    QString &operator[](Field f) { return values[f]; }
    const QString &operator[](Field f) const { return values[f]; }

    // True only for the exact text "TRUE".
    bool flag(Field f) const;
    // The value as a whole number, or `fallback` when it is none.
    int number(Field f, int fallback) const;

    // The value of the first extension line with `key`; empty when there is none.
    QString extension(QStringView key) const;
    // The values of every extension line with `key`, in order.
    QStringList extensionValues(QStringView key) const;
    // Replaces the lines with `key` by one line per value, where the first of them stood
    // (at the end when none did); an empty list removes them.
    void setExtensionValues(const QString &key, const QStringList &values);
    void setExtension(const QString &key, const QString &value) { setExtensionValues(key, {value}); }
    void removeExtension(const QString &key) { setExtensionValues(key, {}); }

    // Forgets what the server saw of the page, so its next retrieval counts as new.
    void forgetRetrieval();

    // Changes are judged by the page's text rather than by its server's date and size.
    bool textMode() const;

    friend bool operator==(const UrlEntry &, const UrlEntry &) = default;
};

// Extension keys of a record and the values they take.
inline const QString kChangeDetectionKey = QStringLiteral("ChangeDetection");
inline const QString kIgnoreTextKey = QStringLiteral("IgnoreText");
inline const QString kIncludeSelectorKey = QStringLiteral("IncludeSelector");
inline const QString kExcludeSelectorKey = QStringLiteral("ExcludeSelector");
// Alert rules: when a change of the watched text is worth telling.
inline const QString kAlertWhenAddedKey = QStringLiteral("AlertWhenAdded");
inline const QString kAlertWhenRemovedKey = QStringLiteral("AlertWhenRemoved");
inline const QString kAlertOnKey = QStringLiteral("AlertOn");
inline const QString kAlertWhenNumberKey = QStringLiteral("AlertWhenNumber");
// How the page is fetched: "Browser" renders it in a headless browser, which waits for the
// "WaitFor" selector when there is one.
inline const QString kFetchKey = QStringLiteral("Fetch");
inline const QString kFetchByBrowser = QStringLiteral("Browser");
inline const QString kWaitForKey = QStringLiteral("WaitFor");
inline const QString kEtagKey = QStringLiteral("ETag");
inline const QString kDetectByText = QStringLiteral("Text");
inline const QString kDetectClassic = QStringLiteral("Classic");

// The key of an extension line: the text before its first "=".
QStringView extensionKey(QStringView line);

struct UrlListRead
{
    enum Status {
        Ok,
        Missing,    // no file
        DeadRecord, // the server reader met a record whose URL is "*" and stopped there
        TooLarge,
        Failed,
    };
    Status status = Ok;
    QList<UrlEntry> entries;
    QString error;
    bool truncated = false; // more records than a reader keeps
    // Why the file could not be read whole, when it could not: binary data, an entry cut
    // short, lines that belong to no entry. The entries read are still given.
    QString damage;
};

enum class ReaderSide {
    Server, // stops at damage, keeping what came before
    Client, // passes over damage and goes on
};

// The records of a URL List file's text, in file order.
UrlListRead parseUrlList(QByteArrayView content, ReaderSide side);
UrlListRead readUrlList(const QString &path, ReaderSide side);

// The file's text: the four header lines, then one record per entry.
QByteArray formatUrlList(const QString &listName, const QList<UrlEntry> &entries);
// Replaces the list's file atomically under its lock, creating the folder when missing.
bool writeUrlList(const QString &dataDirectory, const QString &listName, const QList<UrlEntry> &entries,
                  QString *error = nullptr);

// The stored copy's name (without ".tmp"): the URL without its first seven characters,
// cut to 200 bytes, punctuation replaced by "_".
QString urlKey(const QString &url);
// A page file's name: like the key, from the URL, "@" and the date-and-time text.
QString pageName(const QString &url, const QDateTime &now);

} // namespace pw
