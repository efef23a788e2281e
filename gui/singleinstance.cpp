#include "singleinstance.h"

#include "store/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace pw::gui {

namespace {

constexpr QByteArrayView kOpenWebBox = "OPENWEBBOX ";

// The user's own runtime folder ($XDG_RUNTIME_DIR), never a folder every user can write.
QString runtimeDir()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir;
}

// The local socket's full path; a bare name (in the temporary folder) only when the path
// is too long for a socket address.
QString socketName(const QString &name)
{
    const QString path = runtimeDir() + u'/' + name;
    return QFile::encodeName(path).size() < 100 ? path : name;
}

} // namespace

QString SingleInstance::key(const QString &program)
{
    const QByteArray identity =
        (paths::settingsFile() + u'\n' + paths::dataHome() + u'\n' + QString::number(paths::linkPort())).toUtf8();
    return program + u'-'
           + QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(16));
}

SingleInstance::SingleInstance(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine(4096).trimmed();
                    if (line == "3024")
                        Q_EMIT restoreRequested();
                    else if (line.startsWith(kOpenWebBox) && line.size() > kOpenWebBox.size())
                        Q_EMIT openWebBoxRequested(QString::fromUtf8(line.sliced(kOpenWebBox.size())).trimmed());
                }
            });
        }
    });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::becomePrimary()
{
    const QString name = key(m_program);
    // Held for the instance's whole life. The kernel lets go of it when the process dies,
    // however it dies, so a killed instance never blocks the next start.
    m_lock = std::make_unique<FileLock>(runtimeDir() + u'/' + name, 100);
    if (!m_lock->isLocked())
        return false;
    const QString socket = socketName(name);
    QLocalServer::removeServer(socket); // left over from a killed instance: we hold the lock now
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(socket);
    return true;
}

bool SingleInstance::sendRestore(const QString &program, const QString &webBox)
{
    QLocalSocket socket;
    socket.connectToServer(socketName(key(program)));
    if (!socket.waitForConnected(2000))
        return false;
    QByteArray message = "3024\n";
    if (!webBox.isEmpty())
        message += kOpenWebBox.toByteArray() + webBox.simplified().toUtf8() + '\n';
    socket.write(message);
    const bool ok = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    return ok;
}

} // namespace pw::gui
