#pragma once

#include <QList>
#include <QUrl>

#include <functional>

namespace pw::gui {

// Hands an address to the desktop's web browser. Tests switch it to recording so no
// browser starts; what would have opened is kept in order.
class UrlOpener
{
public:
    // False when no opener could be started. An opener that starts and then fails (no
    // browser set up, or the browser refuses to start) is told to the failure handler.
    static bool open(const QUrl &url);
    static void setFailureHandler(std::function<void(const QUrl &)> handler);

    static void setRecording(bool on);
    // Tests: every address fails to open, as on a desktop without a web browser.
    static void setFailing(bool on);
    static const QList<QUrl> &opened();
    static void clearOpened();
};

} // namespace pw::gui
