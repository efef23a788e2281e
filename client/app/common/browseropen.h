#pragma once

#include <QUrl>

class QWidget;

namespace pw::client {

// Hands an address to the desktop's web browser; when none can be started, says so in a
// message box that names the address (so it can be copied) and what to set up. For the
// commands whose failure has no message of its own.
bool openInBrowser(QWidget *parent, const QUrl &url);

} // namespace pw::client
