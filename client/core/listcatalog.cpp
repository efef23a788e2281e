/*
 * Keeps the URL List names in memory and emits changed whenever an edit alters them. load and save
 * move the names to and from the settings store, and save then passes the refresh line to the
 * callback given at construction. The tree index file is read and written here too, and every
 * write of it emits changed.
 */
#include "listcatalog.h"

#include "store/linkframing.h"
#include "store/paths.h"
#include "store/webboxeslist.h"

namespace pw::client {

ListCatalog::ListCatalog(std::function<void(const QString &line)> notifyServer, QObject *parent)
    : QObject(parent)
    , m_notifyServer(std::move(notifyServer))
{
}

bool ListCatalog::contains(const QString &name) const
{
    return containsListName(m_names, name);
}

QString ListCatalog::storedName(const QString &name) const
{
    return storedListName(m_names, name);
}

void ListCatalog::add(const QString &name)
{
    // Since contains ignores case, adding "News" while "news" is known changes nothing and emits
    // no signal.
    if (contains(name))
        return;
    m_names.append(name);
    Q_EMIT changed();
}

void ListCatalog::remove(const QString &name)
{
    // Every case-insensitive match goes, not only the first; removeIf returns how many went, so
    // changed follows only a real removal.
    const qsizetype removed =
        m_names.removeIf([&](const QString &known) { return known.compare(name, Qt::CaseInsensitive) == 0; });
    if (removed > 0)
        Q_EMIT changed();
}

void ListCatalog::rename(const QString &from, const QString &to)
{
    for (QString &known : m_names) {
        // Only the first match of `from` takes the new spelling; an unknown `from` emits nothing.
        if (known.compare(from, Qt::CaseInsensitive) == 0) {
            known = to;
            Q_EMIT changed();
            return;
        }
    }
}

void ListCatalog::clear()
{
    if (m_names.isEmpty())
        return;
    m_names.clear();
    Q_EMIT changed();
}

bool ListCatalog::load()
{
    auto store = paths::openSettings();
    const WebBoxesList lists = loadWebBoxesList(*store, paths::dataDir());
    // A damaged count also drops the names held before; changed is emitted either way, because the
    // list was replaced.
    m_names = lists.countValid ? lists.names : QStringList();
    Q_EMIT changed();
    return lists.countValid;
}

void ListCatalog::save()
{
    auto store = paths::openSettings();
    saveWebBoxesList(*store, m_names);
    // An empty callback is allowed: the names are then stored and the server is not told.
    if (m_notifyServer)
        m_notifyServer(QString::fromLatin1(link::kRefreshList));
}

TreeRead ListCatalog::readIndex() const
{
    return readTreeIndex(paths::treeIndexFile());
}

bool ListCatalog::writeIndex(const QList<TreeItem> &items)
{
    QString error;
    const bool written = writeTreeIndex(paths::treeIndexFile(), items, &error);
    if (!written)
        qWarning("pagewarden: the tree index cannot be written: %s", qPrintable(error));
    // The arrangement changed whether or not the file could take it: menus follow it.
    Q_EMIT changed();
    return written;
}

} // namespace pw::client
