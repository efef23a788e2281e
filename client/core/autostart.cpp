/*
 * Manages the desktop autostart entry that runs the server at login. entryPath() fixes the file's
 * location, so isEnabled(), enable() and disable() all work on the same file. enable() writes the
 * text from entryText(), quoting the program path through execArgument() for the entry's Exec
 * line.
 */
#include "autostart.h"

#include "store/fileio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pw::client::autostart {

QString entryPath()
{
    // GenericConfigLocation is the XDG config folder (usually ~/.config); the file name is fixed.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart/wardserv.desktop"_s;
}

bool isEnabled()
{
    QFile file(entryPath());
    // An absent or unreadable entry counts as off.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A desktop that switches an entry off keeps the file and marks it.
    for (const QByteArray &raw : file.read(64 * 1024).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    return true;
}

QString execArgument(const QString &program)
{
    // Characters that force the whole path into double quotes.
    static const QString reserved = u" \t\n\"'\\><~|&;$*?#()`"_s;
    QString text = program;
    // A literal "%" would be read as a field code.
    text.replace(u'%', u"%%"_s);
    // For example, "/opt/a$b" holds "$", so it becomes "/opt/a\$b" in quotes; the final doubling
    // below then writes "/opt/a\\$b". "50%" only turns into "50%%".
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return reserved.contains(c); })) {
        QString quoted;
        for (QChar c : std::as_const(text)) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        text = u'"' + quoted + u'"';
    }
    // The whole value is a desktop-entry string, where a backslash is written twice.
    return text.replace(u'\\', u"\\\\"_s);
}

QByteArray entryText(const QString &serverProgram)
{
    // X-GNOME-Autostart-enabled=true is written so isEnabled() reads the new entry as on.
    const QString text = u"[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Pagewarden Server\n"
                         "Comment=Retrieves the pages of your URL Lists on schedule\n"
                         "Exec="_s
                         + execArgument(serverProgram)
                         + u" --minimized\n"
                           "Icon=pagewarden\n"
                           "Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n"_s;
    return text.toUtf8();
}

std::optional<QString> enable(const QString &serverProgram)
{
    const QString path = entryPath();
    const QString folder = QFileInfo(path).absolutePath();
    // Both checks must pass before writing.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return QCoreApplication::translate("pw::client::autostart", "The folder %1 cannot be created.").arg(folder);
    QString error;
    // The path is made absolute so the entry runs the same program whatever folder the session
    // starts in.
    if (!writeFileAtomic(path, entryText(QFileInfo(serverProgram).absoluteFilePath()), &error))
        return error;
    return std::nullopt;
}

std::optional<QString> disable()
{
    const QString path = entryPath();
    const QFileInfo info(path);
    // A dangling symlink reports exists() as false but is still removed. Only a truly absent entry
    // succeeds at once.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (!QFile::remove(path))
        return QCoreApplication::translate("pw::client::autostart", "%1 cannot be removed.").arg(path);
    return std::nullopt;
}

} // namespace pw::client::autostart
