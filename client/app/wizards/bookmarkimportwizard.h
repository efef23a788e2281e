#pragma once

#include "client/core/bookmark.h"
#include "store/settings.h"

#include "client/app/wizards/stackedwizard.h"

class QCheckBox;
class QLineEdit;
class QTreeWidget;

namespace pw::client {

class UrlListEditor;

// The "Import Bookmark Wizard": collects the bookmarks of the browsers on
// this computer (or of an exported bookmark file), lets the user tick the ones to watch,
// shows them once more, and appends them to the open URL List editor.
class BookmarkImportWizard final : public StackedWizard
{
    Q_OBJECT

public:
    BookmarkImportWizard(UrlListEditor &editor, const Settings &settings);
    ~BookmarkImportWizard() override;

    // Where the browsers keep their profiles; the user's own folders by default.
    void setProfileRoots(const QString &homeDir, const QString &configDir);

    void nextFromBrowsers();
    void selectAll();
    void nextFromBookmarks();
    void save();

private:
    QWidget *browsersPage();
    QWidget *bookmarksPage();
    QWidget *selectedPage();
    void browseFile();
    void showHelp() override;

    UrlListEditor &m_editor;
    const Settings &m_settings;
    QString m_homeDir;
    QString m_configDir;

    QCheckBox *m_chromium = nullptr;
    QCheckBox *m_firefox = nullptr;
    QCheckBox *m_bookmarkFile = nullptr;
    QLineEdit *m_filePath = nullptr;
    QTreeWidget *m_bookmarkTree = nullptr;
    QTreeWidget *m_selectedTree = nullptr;
};

} // namespace pw::client
