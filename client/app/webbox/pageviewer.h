#pragma once

#include "client/core/linkresolver.h"

#include <QMainWindow>

class QLabel;

namespace pw::client {

class HtmlView;

// The graphic-free browser, a child window that shows one stored page of a
// WebBox entry. Links are resolved against the address the page came from and handed
// to the system's browser; nothing is fetched here.
class PageViewer final : public QMainWindow
{
    Q_OBJECT

public:
    explicit PageViewer(QWidget *parent = nullptr);

    // Shows the stored page; false when it cannot be read.
    bool loadPage(const QString &path);
    // The entry's URL; false (with the error shown) when it holds no "://".
    bool setPageUrl(const QString &url);
    const StoredPageAddress &address() const { return m_address; }
    HtmlView *view() const { return m_view; }
    QString statusText() const;

    int webBoxSlot = 0;
    // Its line in the list of open windows: the caption in English, whatever the
    // interface's language, so the next start finds the page again.
    QString windowListCaption;
    int browserSlot = 0;
    QString pagePath;

    void openInNewViewer();
    void openInActiveViewer();
    // Asks, naming `what` between double quotes, then prints.
    void print(const QString &what);
    void printFromToolbar() { print(m_address.base); }
    // "Close": the child window that shows this page.
    void closeWindow();

    void openLink(const QString &link);
    void showLinkTarget(const QString &link);

Q_SIGNALS:
    void closed(PageViewer *viewer);

protected:
    void closeEvent(QCloseEvent *event) override;

    // Makes the text larger (steps above 0), smaller (below 0) or its own size again (0).
    void zoom(int steps);

private:
    int m_zoom = 0; // steps from the text's own size
    HtmlView *m_view;
    QLabel *m_status;
    StoredPageAddress m_address;
};

} // namespace pw::client
