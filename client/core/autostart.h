#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pw::client::autostart {

// The server started at login: an entry in the user's XDG autostart folder
// ($XDG_CONFIG_HOME/autostart) that runs the server minimised.
QString entryPath();
// The entry is there and not switched off.
bool isEnabled();
// Writes the entry for `serverProgram` (an absolute path); the error text on failure.
std::optional<QString> enable(const QString &serverProgram);
// Removes the entry; the error text on failure. No entry is no failure.
std::optional<QString> disable();

// The entry's text.
QByteArray entryText(const QString &serverProgram);
// A program path as the Exec line of a desktop entry quotes it.
QString execArgument(const QString &program);

} // namespace pw::client::autostart
