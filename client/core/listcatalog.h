#pragma once

#include "store/treeindex.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace pw::client {

// The known URL Lists: their names as the settings store keeps them, and the tree index
// ("index.ctl") that arranges them in folders. Windows read the names from here and are
// told of every change; only the catalogue edits them.
class ListCatalog final : public QObject
{
    Q_OBJECT

public:
    // `notifyServer` sends a notification line to the server ("REFRESHLIST").
    explicit ListCatalog(std::function<void(const QString &line)> notifyServer, QObject *parent = nullptr);

    const QStringList &names() const { return m_names; }
    // Both ignore letter case, as list names do everywhere.
    bool contains(const QString &name) const;
    // The stored spelling of `name`; empty when the list is not known.
    QString storedName(const QString &name) const;

    // Adds a name that is not known yet.
    void add(const QString &name);
    void remove(const QString &name);
    void rename(const QString &from, const QString &to);
    void clear();

    // Reads the names from the settings store; false when the stored count is damaged,
    // which leaves no names.
    bool load();
    // Writes the names to the settings store, then tells the server to reread them.
    void save();

    // "index.ctl": read and written whole; a failed write is logged and gives false.
    // Writing tells of a changed arrangement either way.
    TreeRead readIndex() const;
    bool writeIndex(const QList<TreeItem> &items);

Q_SIGNALS:
    // The names or the tree index changed: menus built from them are out of date.
    void changed();

private:
    std::function<void(const QString &line)> m_notifyServer;
    QStringList m_names;
};

} // namespace pw::client
