/*
 * Resolves every file and folder location from the install layout and the environment.
 * installLayout decides where the programs and resources are, dataHome picks the writable data
 * root from that layout, and the data, log and reports folders and the named files below them are
 * built by appending to that root. Nothing is cached: each call reads the environment and the file
 * system again. The settings file location and the link's TCP port are resolved here as well.
 */
#include "paths.h"

#include "fileio.h"
#include "urllist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace pw::paths {

namespace {

QString withSlash(QString path)
{
    // cleanPath removes a trailing slash except on the root, so exactly one slash is added and "/"
    // stays "/".
    path = QDir::cleanPath(path);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString envPath(const char *name)
{
    // A variable that is set but empty counts as unset.
    return qEnvironmentVariableIsEmpty(name) ? QString() : qEnvironmentVariable(name);
}

} // namespace

InstallLayout installLayout(const QString &executableDir)
{
    if (const QString overridden = envPath("PAGEWARDEN_INSTALL"); !overridden.isEmpty()) {
        const QString dir = withSlash(QDir(overridden).absolutePath());
        // The override serves as both programs and resources folder and is always portable.
        return {dir, dir, true};
    }
    const QString programs = withSlash(QDir(executableDir).absolutePath());
    // The package puts the programs in PREFIX/bin and the resources in
    // PREFIX/share/pagewarden (the install rules in resources/CMakeLists.txt).
    const QDir bin(programs);
    // The system layout is taken only when the executable's folder is named bin and the sibling
    // share folder exists, e.g. /usr/bin/ gives resources /usr/share/pagewarden/; otherwise the
    // layout is portable.
    if (bin.dirName() == u"bin"_s) {
        const QString shared = QDir::cleanPath(programs + u"../share/pagewarden"_s);
        if (QFileInfo(shared).isDir())
            return {programs, withSlash(shared), false};
    }
    return {programs, programs, true};
}

InstallLayout installLayout()
{
    if (QCoreApplication::instance())
        return installLayout(QCoreApplication::applicationDirPath());
    // Before the application object exists (--help): the executable itself.
    const QFileInfo executable(u"/proc/self/exe"_s);
    // section(u'/', 0, -2) drops the file name, so "/opt/x/bin/prog" gives "/opt/x/bin"; without
    // /proc/self/exe the current directory stands in.
    return installLayout(executable.exists() ? executable.canonicalFilePath().section(u'/', 0, -2)
                                             : QDir::currentPath());
}

QString installDir()
{
    return installLayout().resources;
}

QString programDir()
{
    return installLayout().programs;
}

QString dataHome(const InstallLayout &layout)
{
    if (const QString home = envPath("PAGEWARDEN_HOME"); !home.isEmpty())
        return withSlash(QDir(home).absolutePath());
    // A system installation is never written to, even where it could be (root, or a
    // package unpacked into a folder of the user's).
    if (layout.portable && QFileInfo(layout.programs).isWritable())
        return layout.programs;
    QString xdg = envPath("XDG_DATA_HOME");
    // The XDG default when the variable is unset or empty.
    if (xdg.isEmpty())
        xdg = QDir::homePath() + u"/.local/share"_s;
    return withSlash(xdg + u"/pagewarden"_s);
}

QString dataHome()
{
    return dataHome(installLayout());
}

QString dataDir()
{
    return dataHome() + u"webdata/"_s;
}

QString logDir()
{
    return dataHome() + u"logdata/"_s;
}

QString reportsDir()
{
    return dataHome() + u"reports/"_s;
}

QString logFile()
{
    return logDir() + u"error.log"_s;
}

QString reportsIndexFile()
{
    return reportsDir() + u"reports.dir"_s;
}

QString treeIndexFile()
{
    return dataDir() + u"index.ctl"_s;
}

QString windowListFile()
{
    return dataDir() + u"window.lst"_s;
}

QString urlListFolder(const QString &dataDirectory, const QString &name)
{
    return withSlash(dataDirectory) + name + u'/';
}

QString storedCopyFile(const QString &dataDirectory, const QString &listName, const QString &url)
{
    // urlKey(url) turns the URL into the file's base name, so each page of a list has one stored
    // copy.
    return urlListFolder(dataDirectory, listName) + urlKey(url) + u".tmp"_s;
}

QString urlListFile(const QString &dataDirectory, const QString &name)
{
    return urlListFolder(dataDirectory, name) + name + u".lst"_s;
}

QString webBoxFile(const QString &dataDirectory, const QString &name)
{
    return urlListFolder(dataDirectory, name) + name + u".wbx"_s;
}

void createDataDirectories()
{
    // The data home itself may be a fresh XDG folder; below it, one level each.
    QDir().mkpath(dataHome());
    // mkpath above creates any missing parents of the data home; the three folders below it need
    // only one level each.
    ensureFolder(dataDir());
    ensureFolder(logDir());
    ensureFolder(reportsDir());
}

QString settingsFile()
{
    QString config = envPath("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + u"/.config"_s;
    // cleanPath keeps a trailing slash in XDG_CONFIG_HOME from doubling the separator.
    return QDir::cleanPath(config) + u"/Norvane/Pagewarden.ini"_s;
}

std::unique_ptr<QSettings> openSettings()
{
    auto settings = std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    // With fallbacks off, only this file is consulted, not any system-wide or organization-level
    // settings.
    settings->setFallbacksEnabled(false);
    return settings;
}

quint16 linkPort()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("PAGEWARDEN_PORT", &ok);
    // Unset, non-numeric, zero, negative or above 65535 all give the built-in default port.
    if (ok && port > 0 && port <= 65535)
        return quint16(port);
    return 7465;
}

} // namespace pw::paths
