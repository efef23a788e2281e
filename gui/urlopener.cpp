#include "urlopener.h"

#include <QDesktopServices>

namespace pw::gui {

namespace {

bool recording = false;
bool failing = false;
QList<QUrl> openedUrls;

} // namespace

bool UrlOpener::open(const QUrl &url)
{
    if (failing)
        return false;
    if (recording) {
        openedUrls.append(url);
        return url.isValid();
    }
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setRecording(bool on)
{
    recording = on;
}

void UrlOpener::setFailing(bool on)
{
    failing = on;
}

const QList<QUrl> &UrlOpener::opened()
{
    return openedUrls;
}

void UrlOpener::clearOpened()
{
    openedUrls.clear();
}

} // namespace pw::gui
