#pragma once

#include <QSize>
#include <QString>

#include <initializer_list>

class QAbstractItemView;
class QHeaderView;
class QWidget;

namespace pw::client {

// Where a window was and how large, kept in the settings ("Windows/" + key) so it opens
// there again: restore before the window is shown, save when it closes.
bool restoreWindowGeometry(QWidget *window, const QString &key);
void saveWindowGeometry(const QWidget *window, const QString &key);
// Child windows of the main window keep only their size: where each opens is the
// window area's choice, so several do not lie exactly over each other.
QSize rememberedSize(const QString &key);
void rememberSize(const QString &key, const QSize &size);
// The WebBox windows share one size: that of the last one closed.
inline const QString kWebBoxSizeKey = QStringLiteral("WebBox");

// The columns of a list: `stretch` takes the room that is left (the URL, or the last
// column), each of `fitted` is as wide as its title and texts (dates), so neither is cut
// off; the others keep the widths they were given and can be dragged.
void fitColumns(QHeaderView *header, int stretch, std::initializer_list<int> fitted);

// The focus to the first field of `container` (in Tab order) that takes typing or a
// choice: not a push button or a tab, nor anything hidden or disabled. Before the window
// shows, it takes effect when the window becomes active.
void focusFirstInput(QWidget *container);

// A list shown with rows and nothing selected gets its first row selected (and current),
// so the row that carries the focus frame is the one the buttons act on.
void selectFirstRow(QAbstractItemView *view);

} // namespace pw::client
