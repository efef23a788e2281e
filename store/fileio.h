#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace pw {

// Largest data file the readers load. Anything bigger is refused with a clear error
// instead of being pulled into memory whole.
inline constexpr qint64 kMaxDataFileBytes = 64 * 1024 * 1024;

// Most records a reader keeps from one file; a damaged file cannot make a reader
// allocate without bound.
inline constexpr qsizetype kMaxRecords = 100000;

// How many times writeLines/readLines and the shared-file helpers try before giving up.
inline constexpr int kFileRetries = 5;

// A lock between the threads of this program that waits a bounded time. A mutex and a
// condition variable rather than a timed mutex, whose timed wait the thread sanitizer
// does not follow.
class ThreadLock
{
public:
    bool lockFor(std::chrono::milliseconds timeout);
    void unlock();

private:
    std::mutex m_mutex;
    std::condition_variable m_free;
    bool m_held = false;
};

// Holds the lock of a file shared by both programs: an exclusive flock() on the file
// "path.lock" beside it, against the other program, and a mutex per path against the
// other threads of this one. The kernel drops the lock when its holder dies, so no lock
// outlives a crash; the lock file itself stays, so two holders never lock different
// files of one name. Held briefly around an append or a read-modify-write; gives up
// after a bounded wait.
class FileLock
{
public:
    // A negative timeout waits the default time (5 s).
    explicit FileLock(const QString &filePath, int timeoutMs = -1);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return m_locked; }
    QString errorString() const { return m_error; }

    // The default wait of this process; tests shorten it.
    static void setDefaultTimeout(int ms);
    static int defaultTimeout();

private:
    std::shared_ptr<ThreadLock> m_threadLock;
    bool m_threadLocked = false;
    int m_fd = -1;
    bool m_locked = false;
    QString m_error;
};

// What a reader saw of a file, so that a later rewrite from memory can tell which
// bytes the other program appended in between.
struct FileSnapshot
{
    qint64 size = -1;
    QByteArray hash;

    static FileSnapshot of(const QByteArray &content);
    // The bytes appended to `content` since this snapshot, or nothing when the file
    // was rewritten (its beginning no longer matches) or is unchanged.
    QByteArray appendedSince(const QByteArray &content) const;
};

struct ReadResult
{
    enum Status { Ok, Missing, TooLarge, Failed };
    Status status = Failed;
    QByteArray content;
    QString error;

    bool ok() const { return status == Ok; }
};

// Reads a whole file of at most maxBytes.
ReadResult readFileBounded(const QString &path, qint64 maxBytes = kMaxDataFileBytes);

// Reads a file that both programs write, under its lock, so no half-written append is
// seen. When the lock cannot be had in time the file is read all the same.
ReadResult readSharedFile(const QString &path, qint64 maxBytes = kMaxDataFileBytes);

enum class Durability {
    Synced,   // on disk before the new file replaces the old: for the shared data files
    Unsynced, // left to the system: for page files and stored copies, written by the hundred
};

// Replaces a file atomically: readers see the old content or the new, never a part.
bool writeFileAtomic(const QString &path, const QByteArray &content, QString *error = nullptr,
                     Durability durability = Durability::Synced);

struct AppendOptions
{
    QByteArray headerIfNew; // written first when the file is missing or empty
    // Records start with the line `recordMarker`, followed by `recordLines` lines. A record
    // cut short at the end of the file (a crash, a full disk) is dropped before the append:
    // readers would take the appended lines as its missing ones.
    QByteArray recordMarker;
    int recordLines = 0;
    // Readers refuse larger files, so an append must not grow a file past this.
    qint64 maxBytes = kMaxDataFileBytes;
};

enum class AppendResult {
    Done,
    Failed,   // lock, open or write failed; trying again may help
    TooLarge, // the file would grow past its limit
};

// Appends under the file's lock. A file whose last line lacks its end gets one, so the
// record starts on a line of its own.
AppendResult appendRecord(const QString &path, const QByteArray &record, const AppendOptions &options,
                          QString *error = nullptr);

// appendRecord for files without a record shape.
bool appendLocked(const QString &path, const QByteArray &record, const QByteArray &headerIfNew = {},
                  QString *error = nullptr);

// Rewrites a shared file under its lock. `build` gets the file's current content
// (empty when missing) and returns the new content.
bool rewriteLocked(const QString &path, const std::function<QByteArray(const QByteArray &current)> &build,
                   QString *error = nullptr);

// Replaces a shared file atomically under its lock.
bool writeLocked(const QString &path, const QByteArray &content, QString *error = nullptr);

// Writes the lines, each ended by CR LF, replacing the file atomically (not synced to
// disk: page files are many and can be fetched again); retries a bounded number of times.
bool writeLines(const QString &path, const QList<QByteArray> &lines, QString *error = nullptr);
// The same for bytes that hold their line ends already (joinCrLf of the lines).
bool writeText(const QString &path, const QByteArray &text, QString *error = nullptr);

// Writes the lines as writeLines does, to a new file that replaces nothing: `path`, or
// when that exists `path` + "_2", "_3" and so on. The path written, or nothing.
std::optional<QString> writeLinesNew(const QString &path, const QList<QByteArray> &lines, QString *error = nullptr);

// The lines of a text file (CR LF, CR or LF end a line); nothing when it does not
// exist. Retries a bounded number of times; `ok` is false when it gave up.
QList<QByteArray> readLines(const QString &path, bool *ok = nullptr, QString *error = nullptr);
// The bytes readLines splits into lines, for a reader that walks them itself.
QByteArray readText(const QString &path, bool *ok = nullptr, QString *error = nullptr);

// Creates the folder when missing, one level deep.
bool ensureFolder(const QString &path);

} // namespace pw
