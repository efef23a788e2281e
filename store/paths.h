#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// Where everything lives. Directory paths end in "/".
namespace pw::paths {

// Where an installation keeps its programs and its read-only resources (help/, tutorial/,
// wizdata/). Two layouts are known: a portable one, everything in one folder (the build's
// bin/, `make install`'s opt/pagewarden/), and the system one of the package, programs in
// PREFIX/bin and resources in PREFIX/share/pagewarden.
struct InstallLayout
{
    QString programs;
    QString resources;
    bool portable = true;
};

// The layout around the folder that holds the running executable. PAGEWARDEN_INSTALL, when
// set, names a portable installation and replaces it (tests).
InstallLayout installLayout(const QString &executableDir);
InstallLayout installLayout(); // of the running program

// The installation's read-only resources.
QString installDir();
// The folder that holds both programs, where each finds the other.
QString programDir();

// PAGEWARDEN_HOME when set; else, for a portable installation, its folder when it is
// writable; else $XDG_DATA_HOME/pagewarden. Both programs resolve it the same way.
QString dataHome(const InstallLayout &layout);
QString dataHome();

QString dataDir();    // data home + "webdata/"
QString logDir();     // data home + "logdata/"
QString reportsDir(); // data home + "reports/"

QString logFile();          // "error.log" in the log directory
QString reportsIndexFile(); // "reports.dir" in the reports directory
QString treeIndexFile();    // "index.ctl" in the data directory
QString windowListFile();   // "window.lst" in the data directory

// A URL List's folder and files, from the name as stored in the WebBoxes list.
QString urlListFolder(const QString &dataDirectory, const QString &name);
QString urlListFile(const QString &dataDirectory, const QString &name);
QString webBoxFile(const QString &dataDirectory, const QString &name);
// The stored copy of a page of a list: the text its next retrieval is compared with.
QString storedCopyFile(const QString &dataDirectory, const QString &listName, const QString &url);

// Creates the data home and then the data, log and reports directories, each one level
// deep. Failures are silent: later file operations report them.
void createDataDirectories();

// $XDG_CONFIG_HOME/Norvane/Pagewarden.ini
QString settingsFile();

// A fresh settings object on the shared INI file, so a load sees what the other program
// wrote.
std::unique_ptr<QSettings> openSettings();

// The link's TCP port: 7465, or PAGEWARDEN_PORT when set to a valid port.
quint16 linkPort();

} // namespace pw::paths
