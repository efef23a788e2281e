#pragma once

#include "store/fileio.h"

#include <QLocalServer>
#include <QObject>

#include <memory>

namespace pw::gui {

// One instance of a program per settings file, data home and port: a locked file and a
// local server in the user's runtime folder, both named from the program and a hash of
// the three, so isolated tests never meet each other or a real instance. Another instance
// (or the other program) asks the running one to restore its window with the line "3024".
// A line "OPENWEBBOX" and a URL List name may follow it; receivers that do not know it
// only restore.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &program, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and starts listening; false when another instance runs.
    bool becomePrimary();

    // Asks the running instance of `program` to restore its window and, when `webBox` is
    // given, to open that URL List's WebBox.
    static bool sendRestore(const QString &program, const QString &webBox = QString());
    static QString key(const QString &program);

Q_SIGNALS:
    void restoreRequested();
    void openWebBoxRequested(const QString &name);

private:
    QString m_program;
    std::unique_ptr<FileLock> m_lock;
    QLocalServer m_server;
};

} // namespace pw::gui
