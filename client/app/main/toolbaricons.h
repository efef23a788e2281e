#pragma once

#include <QIcon>

namespace pw::client {

// Toolbar pictures drawn with lines and shapes at whatever size is asked for, so they are
// as large as the style's own pictures and sharp at any scale (the style's globe exists
// only in small pixel sizes).
QIcon webIcon();        // "Web": a globe
QIcon newBrowserIcon(); // "New Browser": a browser window over a globe

} // namespace pw::client
