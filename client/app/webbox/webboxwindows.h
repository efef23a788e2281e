#pragma once

#include "client/core/updatetargets.h"

#include <QObject>
#include <QPointer>

#include <array>

class QMdiArea;

namespace pw::client {

class ListCatalog;
class WebBoxWindow;

// The main window's table of WebBox windows: at most one window per URL List, in 1000
// numbered slots. Also restores the open windows of the last session.
class WebBoxWindows final : public QObject, public InboxUpdateTarget
{
    Q_OBJECT

public:
    static constexpr int kSlots = 1000;

    WebBoxWindows(const ListCatalog &catalog, QMdiArea *area);

    // Opens the WebBox window of a URL List or brings its window forward: its slot
    // number, or 0 (the reason shown).
    int showWebBox(const QString &name);
    bool isWebBoxOpen(const QString &name) const;
    WebBoxWindow *window(int slot) const;
    // The open window of a URL List, found ignoring case.
    WebBoxWindow *find(const QString &name) const;
    // Closes every window whose caption names this URL List's WebBox.
    void closeWebBoxesOf(const QString &name);

    // A server row for the open window of its URL List.
    void processInboxUpdate(const link::InboxUpdate &update) override;

    // Reopens the WebBox windows and browsers listed in "window.lst".
    void reopenWindows();

Q_SIGNALS:
    // An open window's unread rows changed.
    void unreadChanged(const QString &name, int count);

private:
    void release(WebBoxWindow *window);

    const ListCatalog &m_catalog;
    QMdiArea *m_area;
    std::array<QPointer<WebBoxWindow>, kSlots + 1> m_windows; // 1..1000
    std::array<QString, kSlots + 1> m_names;
};

} // namespace pw::client
