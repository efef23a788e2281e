#include "fileio.h"

#include "textlines.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pw {

namespace {

constexpr int kRetryPauseMs = 20;
std::atomic<int> defaultLockTimeoutMs{5000};

void pauseBeforeRetry(int attempt)
{
    if (attempt + 1 < kFileRetries)
        QThread::msleep(kRetryPauseMs);
}

std::shared_ptr<ThreadLock> threadLockFor(const QString &filePath)
{
    static std::mutex registryMutex;
    static QHash<QString, std::weak_ptr<ThreadLock>> registry;
    const std::lock_guard locker(registryMutex);
    std::weak_ptr<ThreadLock> &slot = registry[filePath];
    std::shared_ptr<ThreadLock> lock = slot.lock();
    if (!lock) {
        lock = std::make_shared<ThreadLock>();
        slot = lock;
    }
    return lock;
}

} // namespace

bool ThreadLock::lockFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (!m_free.wait_for(lock, timeout, [this] { return !m_held; }))
        return false;
    m_held = true;
    return true;
}

void ThreadLock::unlock()
{
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_free.notify_one();
}

void FileLock::setDefaultTimeout(int ms)
{
    defaultLockTimeoutMs = ms;
}

int FileLock::defaultTimeout()
{
    return defaultLockTimeoutMs;
}

FileLock::FileLock(const QString &filePath, int timeoutMs)
    : m_threadLock(threadLockFor(filePath))
{
    if (timeoutMs < 0)
        timeoutMs = defaultLockTimeoutMs;
    QElapsedTimer waited;
    waited.start();
    m_threadLocked = m_threadLock->lockFor(std::chrono::milliseconds(timeoutMs));
    if (!m_threadLocked) {
        m_error = u"the file is busy in this program"_s;
        return;
    }
    const QByteArray lockPath = QFile::encodeName(filePath + u".lock"_s);
    m_fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_error = u"the lock file cannot be created: %1"_s.arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    // A holder keeps the lock for milliseconds: poll often rather than block without end.
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited.elapsed() >= timeoutMs) {
            m_error = errno == EWOULDBLOCK ? u"the file is locked by another program"_s
                                           : QString::fromLocal8Bit(strerror(errno));
            return;
        }
        QThread::msleep(2 + QRandomGenerator::global()->bounded(5));
    }
    m_locked = true;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the flock
    if (m_threadLocked)
        m_threadLock->unlock();
}

FileSnapshot FileSnapshot::of(const QByteArray &content)
{
    return {content.size(), QCryptographicHash::hash(content, QCryptographicHash::Sha1)};
}

QByteArray FileSnapshot::appendedSince(const QByteArray &content) const
{
    if (size < 0 || content.size() <= size)
        return {};
    const QByteArrayView head(content.constData(), size);
    if (QCryptographicHash::hash(head, QCryptographicHash::Sha1) != hash)
        return {};
    return content.mid(size);
}

ReadResult readFileBounded(const QString &path, qint64 maxBytes)
{
    ReadResult result;
    QFile file(path);
    if (!file.exists()) {
        result.status = ReadResult::Missing;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = u"Cannot open %1: %2"_s.arg(path, file.errorString());
        return result;
    }
    if (file.size() > maxBytes) {
        result.status = ReadResult::TooLarge;
        result.error = u"%1 is too large to read (%2 bytes, at most %3)"_s.arg(path).arg(file.size()).arg(maxBytes);
        return result;
    }
    // Read at most one byte past the limit, so a file that grows while we read is caught
    // too; size the buffer by the file, not by the limit.
    result.content = file.read(std::min(file.size(), maxBytes) + 1);
    if (result.content.size() > maxBytes) {
        result.content.clear();
        result.status = ReadResult::TooLarge;
        result.error = u"%1 is too large to read (more than %2 bytes)"_s.arg(path).arg(maxBytes);
        return result;
    }
    if (file.error() != QFile::NoError) {
        result.content.clear();
        result.error = u"Cannot read %1: %2"_s.arg(path, file.errorString());
        return result;
    }
    result.status = ReadResult::Ok;
    return result;
}

ReadResult readSharedFile(const QString &path, qint64 maxBytes)
{
    const FileLock lock(path);
    return readFileBounded(path, maxBytes);
}

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(strerror(errno));
}

bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// Creates `path` (which must not exist) with `content`; false with errno set.
bool createFile(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    int failure = writeAll(fd, content) ? 0 : errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(path.constData());
        errno = failure;
        return false;
    }
    return true;
}

// A temporary name beside `path`: six letters and digits after a dot, the form the
// start-up clean-up knows as an interrupted write.
QByteArray temporaryName(const QByteArray &path)
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = path + '.';
    for (int i = 0; i < 6; ++i)
        name += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)];
    return name;
}

// Page files and stored copies are written by the hundred in a run: plain system calls,
// a temporary file renamed over the old one.
bool writeFileUnsynced(const QString &path, const QByteArray &content, QString *error)
{
    const QByteArray target = QFile::encodeName(path);
    constexpr int kMostNames = 100;
    for (int n = 0; n < kMostNames; ++n) {
        const QByteArray temporary = temporaryName(target);
        if (!createFile(temporary, content)) {
            if (errno == EEXIST)
                continue;
            if (error)
                *error = u"Cannot write %1: %2"_s.arg(path, systemError());
            return false;
        }
        if (::rename(temporary.constData(), target.constData()) != 0) {
            if (error)
                *error = u"Cannot save %1: %2"_s.arg(path, systemError());
            ::unlink(temporary.constData());
            return false;
        }
        return true;
    }
    if (error)
        *error = u"Cannot create %1: no free temporary name"_s.arg(path);
    return false;
}

} // namespace

bool writeFileAtomic(const QString &path, const QByteArray &content, QString *error, Durability durability)
{
    if (durability == Durability::Unsynced)
        return writeFileUnsynced(path, content, error);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = u"Cannot create %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    if (file.write(content) != content.size()) {
        if (error)
            *error = u"Cannot write %1: %2"_s.arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = u"Cannot save %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

namespace {

// Reads `size` bytes at `offset`; false with errno set when fewer could be read.
bool readAt(int fd, qint64 offset, qint64 size, QByteArray &out)
{
    out.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO; // the file is shorter than it said
            return false;
        }
        done += n;
    }
    return true;
}

// Drops a record that the end of the open file cut short, and gives the file's size
// after that (-1 on an error). Only the file's tail is read: appends are frequent and
// files can be large.
qint64 dropCutShortRecord(int fd, qint64 size, const QString &path, const AppendOptions &options, QString *error)
{
    if (options.recordMarker.isEmpty() || options.recordLines <= 0)
        return size;
    // Records hold short lines: a tail of megabytes without enough line ends is no record.
    constexpr qint64 kLongestTail = 4 * 1024 * 1024;
    for (qint64 window = 4 * 1024;; window *= 4) {
        if (window > kLongestTail)
            return size;
        const qint64 from = std::max<qint64>(0, size - window);
        QByteArray tail;
        if (!readAt(fd, from, size - from, tail)) {
            if (error)
                *error = u"Cannot read %1: %2"_s.arg(path, systemError());
            return -1;
        }
        bool needMore = false;
        const qsizetype cut =
            cutShortRecordStart(tail, options.recordMarker, options.recordLines, from == 0, &needMore);
        if (needMore)
            continue;
        if (cut < 0)
            return size;
        if (::ftruncate(fd, off_t(from + cut)) != 0) {
            if (error)
                *error = u"Cannot cut the damaged end of %1: %2"_s.arg(path, systemError());
            return -1;
        }
        return from + cut;
    }
}

QString tooLargeText(const QString &path, qint64 maxBytes)
{
    return u"%1 has reached its size limit of %2 bytes"_s.arg(path).arg(maxBytes);
}

} // namespace

AppendResult appendRecord(const QString &path, const QByteArray &record, const AppendOptions &options, QString *error)
{
    FileLock lock(path);
    if (!lock.isLocked()) {
        if (error)
            *error = u"Cannot lock %1: %2"_s.arg(path, lock.errorString());
        return AppendResult::Failed;
    }
    // Plain system calls: a run appends a record per accepted page.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error)
            *error = u"Cannot open %1: %2"_s.arg(path, systemError());
        return AppendResult::Failed;
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        if (error)
            *error = u"Cannot open %1: %2"_s.arg(path, systemError());
        return AppendResult::Failed;
    }
    qint64 size = info.st_size;
    if (size > options.maxBytes) {
        if (error)
            *error = tooLargeText(path, options.maxBytes);
        return AppendResult::TooLarge;
    }
    if (size > 0 && (size = dropCutShortRecord(fd, size, path, options, error)) < 0)
        return AppendResult::Failed;
    QByteArray out;
    if (size == 0) {
        out += options.headerIfNew;
    } else {
        QByteArray last;
        if (!readAt(fd, size - 1, 1, last)) {
            if (error)
                *error = u"Cannot read %1: %2"_s.arg(path, systemError());
            return AppendResult::Failed;
        }
        if (last != "\n" && last != "\r")
            out += "\r\n";
    }
    out += record;
    if (size + out.size() > options.maxBytes) {
        if (error)
            *error = tooLargeText(path, options.maxBytes);
        return AppendResult::TooLarge;
    }
    // One write call: a reader never sees half a record interleaved with another.
    if (!writeAll(fd, out)) {
        if (error)
            *error = u"Cannot append to %1: %2"_s.arg(path, systemError());
        return AppendResult::Failed;
    }
    return AppendResult::Done;
}

bool appendLocked(const QString &path, const QByteArray &record, const QByteArray &headerIfNew, QString *error)
{
    return appendRecord(path, record, {headerIfNew}, error) == AppendResult::Done;
}

bool rewriteLocked(const QString &path, const std::function<QByteArray(const QByteArray &)> &build, QString *error)
{
    FileLock lock(path);
    if (!lock.isLocked()) {
        if (error)
            *error = u"Cannot lock %1: %2"_s.arg(path, lock.errorString());
        return false;
    }
    // A current file that cannot be read is replaced all the same: what it held is
    // lost to every reader anyway, and the caller's content must not be.
    const ReadResult current = readFileBounded(path);
    return writeFileAtomic(path, build(current.content), error);
}

bool writeLocked(const QString &path, const QByteArray &content, QString *error)
{
    FileLock lock(path);
    if (!lock.isLocked()) {
        if (error)
            *error = u"Cannot lock %1: %2"_s.arg(path, lock.errorString());
        return false;
    }
    return writeFileAtomic(path, content, error);
}

bool writeLines(const QString &path, const QList<QByteArray> &lines, QString *error)
{
    return writeText(path, joinCrLf(lines), error);
}

bool writeText(const QString &path, const QByteArray &text, QString *error)
{
    for (int attempt = 0; attempt < kFileRetries; ++attempt) {
        if (writeFileAtomic(path, text, error, Durability::Unsynced))
            return true;
        pauseBeforeRetry(attempt);
    }
    return false;
}

namespace {

// Created under the first free name: creation fails when the name exists, so two writers
// of one name in the same moment each keep their own file. Nothing names a new file
// before it is complete (its WebBox record comes after it), and one cut short by a crash
// is named by nothing and cleared away at the next start.
std::optional<QString> writeNewFile(const QString &path, const QByteArray &content, QString *error)
{
    constexpr int kMostNames = 10000;
    for (int n = 1; n <= kMostNames; ++n) {
        const QString candidate = n == 1 ? path : path + u'_' + QString::number(n);
        if (createFile(QFile::encodeName(candidate), content))
            return candidate;
        if (errno != EEXIST)
            break;
    }
    if (error)
        *error = u"Cannot save %1: %2"_s.arg(path, systemError());
    return std::nullopt;
}

} // namespace

std::optional<QString> writeLinesNew(const QString &path, const QList<QByteArray> &lines, QString *error)
{
    const QByteArray content = joinCrLf(lines);
    for (int attempt = 0; attempt < kFileRetries; ++attempt) {
        if (auto written = writeNewFile(path, content, error))
            return written;
        if (errno == ENOENT || errno == ENOTDIR)
            break; // no folder: trying again cannot help
        pauseBeforeRetry(attempt);
    }
    return std::nullopt;
}

QList<QByteArray> readLines(const QString &path, bool *ok, QString *error)
{
    return splitLines(readText(path, ok, error));
}

QByteArray readText(const QString &path, bool *ok, QString *error)
{
    if (ok)
        *ok = true;
    for (int attempt = 0; attempt < kFileRetries; ++attempt) {
        ReadResult read = readFileBounded(path);
        if (read.status == ReadResult::Missing)
            return {};
        if (read.ok())
            return std::move(read.content);
        if (error)
            *error = read.error;
        if (read.status == ReadResult::TooLarge)
            break; // retrying cannot help
        pauseBeforeRetry(attempt);
    }
    if (ok)
        *ok = false;
    return {};
}

bool ensureFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    return QDir().mkdir(path);
}

} // namespace pw
