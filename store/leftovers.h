#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pw {

// What a killed program can leave in the data folders: the temporary file of an atomic
// write that never got renamed, and page files whose WebBox record was never appended
// (or whose record went while the file stayed).

// A temporary file of one of our atomic writes of `target`-like files: a name we write,
// "." and the six letters or digits the temporary-file template gets. `knownLists` tells
// report files ("date_time_List") from temporaries of them.
bool isAtomicWriteTemporary(const QString &fileName, const QStringList &knownLists);

// A page file's name: the URL key, then the date and time ("_12_31_1999_11_59_59_PM"),
// perhaps followed by a counter ("_2") that keeps two pages of one second apart.
bool isPageFileName(const QString &fileName);

struct LeftoverFolders
{
    QString dataDirectory;
    QString logDirectory;
    QString reportsDirectory;
    QStringList lists; // the known URL Lists, as stored in the WebBoxes list
};

struct LeftoversRemoved
{
    int temporaryFiles = 0;
    int orphanPages = 0;
};

// Removes temporaries of atomic writes last written more than a minute before `now`, in
// the data, log and reports folders and the URL List folders; and page files last written
// more than an hour before `now` that no WebBox record names, only in URL List folders
// whose WebBox could be read whole. A record names a file by its file name, wherever its
// path points, so a moved data home keeps its pages.
LeftoversRemoved removeLeftovers(const LeftoverFolders &folders, const QDateTime &now);

} // namespace pw
