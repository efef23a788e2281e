#include "pagekeeper.h"

#include "store/fileio.h"
#include "store/paths.h"
#include "store/urllist.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pw::server {

PageKeeper::PageKeeper(const QString &dataDirectory, const QString &listName, const QString &url)
    : m_dataDirectory(dataDirectory)
    , m_listName(listName)
    , m_folder(paths::urlListFolder(dataDirectory, listName))
    , m_storedCopy(paths::storedCopyFile(dataDirectory, listName, url))
    , m_url(url)
{
}

bool PageKeeper::storedCopyExists() const
{
    return QFile::exists(m_storedCopy);
}

const QList<QByteArray> &PageKeeper::readStoredCopy()
{
    if (!m_storedCopyRead) {
        m_previousCopy = readLines(m_storedCopy);
        m_storedCopyRead = true;
    }
    return m_previousCopy;
}

bool PageKeeper::writePage(const QList<QByteArray> &lines, const QDateTime &now)
{
    // Page names tell the second: a second retrieval of the URL within it gets a name of
    // its own instead of replacing the first page.
    m_pageFile = m_folder + pageName(m_url, now);
    std::optional<QString> written = writeLinesNew(m_pageFile, lines);
    // The list's folder is made when the list is loaded; it may have gone since.
    if (!written && !QFileInfo::exists(m_folder) && ensureFolder(m_folder))
        written = writeLinesNew(m_pageFile, lines);
    if (!written)
        return false;
    m_pageFile = *written;
    m_pageWritten = true;
    return true;
}

void PageKeeper::replaceStoredCopy(const QList<QByteArray> &lines)
{
    m_storedCopyReplaced = true;
    writeLines(m_storedCopy, lines);
}

void PageKeeper::keepPageAsStoredCopy(const QList<QByteArray> &lines)
{
    m_storedCopyReplaced = true;
    // Every later change of either file replaces it whole (a new file renamed over it), so
    // the two names never see each other's changes. A name taken meanwhile, or a file
    // system without links, gets a copy.
    if (!m_pageWritten
        || ::link(QFile::encodeName(m_pageFile).constData(), QFile::encodeName(m_storedCopy).constData()) != 0)
        writeLines(m_storedCopy, lines);
}

WebBoxAddition PageKeeper::addRecord(const WebBoxEntry &entry, bool keepOnlyThis)
{
    return addToWebBox(paths::webBoxFile(m_dataDirectory, m_listName), m_listName, entry, keepOnlyThis);
}

void PageKeeper::discard()
{
    if (m_pageWritten)
        QFile::remove(m_pageFile);
    m_pageWritten = false;
    // Only a copy that was read can be put back; the change marking of an entry judged by
    // date and size rewrites its copy without reading it first.
    if (m_storedCopyRead && m_storedCopyReplaced) {
        if (m_previousCopy.isEmpty())
            QFile::remove(m_storedCopy);
        else
            writeLines(m_storedCopy, m_previousCopy);
    }
    m_storedCopyReplaced = false;
}

} // namespace pw::server
