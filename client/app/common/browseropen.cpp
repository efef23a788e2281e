/*
 * Opens the address in the desktop's browser under a wait cursor and, when that fails, shows an
 * error naming it; returns whether it opened.
 */
#include "browseropen.h"

#include "client/core/clientmessages.h"
#include "gui/prompt.h"
#include "gui/urlopener.h"
#include "gui/waitcursor.h"

namespace pw::client {

bool openInBrowser(QWidget *parent, const QUrl &url)
{
    bool opened = false;
    {
        gui::WaitCursor wait;
        opened = gui::UrlOpener::open(url);
    }
    if (!opened)
        gui::Prompt::error(parent, text::noBrowser(url.toString()));
    return opened;
}

} // namespace pw::client
