/*
 * Keeps the main window's table of WebBox windows in two arrays indexed by slot 1..kSlots, the
 * window pointer and its list name; slot 0 is never used, so 0 can stand for failure. showWebBox
 * checks the list's folder, then either brings an already open window forward or takes the first
 * slot with no name, sizes the frame and loads the rows. Each window's closing signal reaches
 * release, which frees its slot for reuse. reopenWindows reads "window.lst" in two passes: WebBox
 * windows first, then browsers, which are matched against rows of those windows and so need them
 * open already.
 */
#include "webboxwindows.h"

#include "client/app/common/windowstate.h"
#include "client/app/webbox/webboxwindow.h"
#include "client/core/listcatalog.h"

#include "gui/prompt.h"
#include "gui/waitcursor.h"
#include "store/fileio.h"
#include "store/paths.h"
#include "store/textlines.h"
#include "store/webboxeslist.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace pw::client {

WebBoxWindows::WebBoxWindows(const ListCatalog &catalog, QMdiArea *area)
    : QObject(area->window()) // the main window, which outlives its WebBox windows
    , m_catalog(catalog)
    , m_area(area)
{
}

int WebBoxWindows::showWebBox(const QString &name)
{
    // The name is checked with isSafeListName before it is joined to the data folder path, and the
    // folder must exist as a directory.
    if (!isSafeListName(name) || !QFileInfo(paths::dataDir() + name).isDir()) {
        gui::Prompt::error(m_area->window(),
                           tr("The selected WebBox cannot be found. You will need to delete this WebBox from "
                              "your system."));
        return 0;
    }
    gui::WaitCursor wait;
    // This match is case-sensitive, unlike find(). A name slot whose window pointer has gone null
    // is not treated as open.
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (m_names[slot] == name && m_windows[slot]) {
            if (auto *frame = qobject_cast<QMdiSubWindow *>(m_windows[slot]->parentWidget())) {
                frame->showNormal();
                m_area->setActiveSubWindow(frame);
            }
            return slot;
        }
    }
    int slot = 1;
    // A slot is free only while its name is empty. release() clears the name, so a closed window's
    // slot can be taken again.
    while (slot <= kSlots && !m_names[slot].isEmpty())
        ++slot;
    if (slot > kSlots) {
        gui::Prompt::error(m_area->window(), tr("All window handles have been used."));
        return 0;
    }
    auto *window = new WebBoxWindow(m_area, slot, name);
    m_windows[slot] = window;
    m_names[slot] = name;
    connect(window, &WebBoxWindow::closing, this, &WebBoxWindows::release);
    connect(window, &WebBoxWindow::unreadChanged, this, &WebBoxWindows::unreadChanged);
    QMdiSubWindow *frame = m_area->addSubWindow(window);
    const QSize area = m_area->viewport()->size();
    // The width is the area's width less 5, but at least 300. For example, a 1000-pixel viewport
    // gives 995 and a 250-pixel one gives 300.
    const int width = std::max(area.width() - 5, 300);
    frame->resize(width, std::max(frame->sizeHint().height(), 260));
    // The size the user gave the last one, as far as the area holds it.
    if (const QSize remembered = rememberedSize(kWebBoxSizeKey); remembered.isValid())
        frame->resize(remembered.boundedTo(area).expandedTo(QSize(300, 160)));
    // Columns for the size the window has, not the area's: it may be a remembered smaller one.
    window->createColumns(std::min(width, frame->width()));
    window->loadWebBox();
    frame->show();
    return slot;
}

bool WebBoxWindows::isWebBoxOpen(const QString &name) const
{
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (m_names[slot] == name && m_windows[slot])
            return true;
    }
    return false;
}

WebBoxWindow *WebBoxWindows::window(int slot) const
{
    return slot >= 1 && slot <= kSlots ? m_windows[slot].data() : nullptr;
}

WebBoxWindow *WebBoxWindows::find(const QString &name) const
{
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (m_windows[slot] && QString::compare(m_names[slot], name, Qt::CaseInsensitive) == 0)
            return m_windows[slot];
    }
    return nullptr;
}

void WebBoxWindows::closeWebBoxesOf(const QString &name)
{
    const QString caption = u"WebBox ["_s + name + u"]"_s;
    for (QMdiSubWindow *frame : m_area->subWindowList()) {
        if (frame->windowTitle().contains(caption))
            frame->close();
    }
}

void WebBoxWindows::release(WebBoxWindow *window)
{
    const int slot = window->handler();
    // The window check stops a signal from a window that no longer owns this slot from clearing a
    // newer window's entry.
    if (slot >= 1 && slot <= kSlots && m_windows[slot] == window) {
        m_windows[slot] = nullptr;
        m_names[slot].clear();
    }
}

void WebBoxWindows::processInboxUpdate(const link::InboxUpdate &update)
{
    if (WebBoxWindow *window = find(update.listName))
        window->addServerRow(update);
}

void WebBoxWindows::reopenWindows()
{
    const ReadResult read = readFileBounded(paths::windowListFile());
    if (read.status != ReadResult::Ok)
        return;
    gui::WaitCursor wait;
    QStringList lines;
    for (const QByteArray &line : splitLines(read.content))
        lines.append(QString::fromUtf8(line));
    for (const QString &line : std::as_const(lines)) {
        if (!line.startsWith(u"WebBox ["_s) || !line.endsWith(u']'))
            continue;
        // This strips the 8-character "WebBox [" and the closing ']'. For example, "WebBox [Work]"
        // has 13 characters, so mid(8, 4) gives "Work".
        const QString name = line.mid(8, line.size() - 9);
        // A list that is gone reopens nothing, silently.
        if (m_catalog.contains(name))
            showWebBox(m_catalog.storedName(name));
    }
    for (const QString &line : std::as_const(lines)) {
        if (!line.startsWith(u"Graphic-Free ("_s))
            continue;
        // This drops the 14-character "Graphic-Free (" and the line's last character. The list
        // name is then the text up to the first ')'.
        const QString body = line.mid(14, line.size() - 15);
        const qsizetype close = body.indexOf(u')');
        if (close < 0)
            continue;
        const QString name = body.left(close);
        if (!m_catalog.contains(name))
            continue;
        // The text after the ')' starts three characters on. It must hold " ... ", or the line is
        // skipped.
        const QString rest = body.mid(close + 3);
        const qsizetype dots = rest.indexOf(u" ... "_s);
        if (dots < 0)
            continue;
        // The two parts around " ... " are trimmed and joined with one space. They must equal a
        // row's column 0 and column 2 texts joined the same way, and only the first row that
        // matches is opened.
        const QString wanted = rest.left(dots).trimmed() + u' ' + rest.mid(dots + 5).trimmed();
        WebBoxWindow *window = find(name);
        if (!window)
            continue;
        QTreeWidget *inbox = window->inbox();
        for (int row = 0; row < inbox->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = inbox->topLevelItem(row);
            if (item->text(0) + u' ' + item->text(2) == wanted) {
                window->openInViewer(row);
                // Pending events are processed after each browser opens, before the next line is
                // read.
                QCoreApplication::processEvents();
                break;
            }
        }
    }
}

} // namespace pw::client
