#pragma once

#include "store/settings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStatusBar;

namespace pw::client {

class PageFetch;
class UrlListEditor;

// The "Link Wizard": fetches a page, lists its links, follows a link
// to list that page's links in turn, and appends the ticked links to the open URL List
// editor. Made for one use; the editor waits behind it.
class LinkWizard final : public QDialog
{
    Q_OBJECT

public:
    LinkWizard(UrlListEditor &editor, PageFetch &fetch, const Settings &settings);
    ~LinkWizard() override;

    void fetchTypedUrl();
    void fetchFirstUrl();
    void drillDown();
    void selectAllLinks();
    void abortFetch();
    void addLinksToList();

    // The first address fetched since the wizard opened (empty before).
    QString firstUrl() const { return m_firstUrl; }

private:
    void setBusy(bool busy);
    void showHelp();

    UrlListEditor &m_editor;
    PageFetch &m_fetch;
    const Settings &m_settings;
    QString m_firstUrl;

    QLineEdit *m_urlToGet = nullptr;
    QLineEdit *m_username = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_mask = nullptr;
    QListWidget *m_linkList = nullptr;
    QMenu *m_popup = nullptr;
    QPushButton *m_get = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_drill = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_abort = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QStatusBar *m_status = nullptr;
};

// The address the Link Wizard fetches for what was typed: "http://" in front when the
// text names no scheme; an "https://" address is fetched as it is.
QString linkWizardAddress(const QString &typed);

} // namespace pw::client
