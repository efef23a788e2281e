#pragma once

#include "client/core/urllibrary.h"
#include "store/settings.h"

#include "client/app/wizards/stackedwizard.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace pw::client {

class UrlListEditor;

// The "URL Library": three pages over the ready-made addresses of the
// library folder (categories, titles, the chosen ones) that append the chosen addresses
// to a URL List editor. The Quick Start drives a hidden, quiet one in batch mode.
class UrlLibraryWizard final : public StackedWizard
{
    Q_OBJECT

public:
    UrlLibraryWizard(UrlListEditor &editor, const Settings &settings, bool quiet = false);
    ~UrlLibraryWizard() override;

    // Reads the library: false (after the message) when its folder is missing.
    bool readLibrary();
    const QList<LibraryCategory> &library() const { return m_categories; }
    bool quiet() const { return m_quiet; }

    void nextFromCategories();
    void nextFromTitles();
    void save();
    void back() override;

    // Batch mode: only category `index` selected, all its titles chosen and saved.
    void addCategory(int index);

private:
    QWidget *categoriesPage();
    QWidget *titlesPage();
    QWidget *chosenPage();
    void showHelp() override;

    UrlListEditor &m_editor;
    const Settings &m_settings;
    bool m_quiet = false;
    QList<LibraryCategory> m_categories;
    QStringList m_urls;       // parallel to the titles of page 2
    QStringList m_chosenUrls; // parallel to the titles of page 3

    QListWidget *m_categoryList = nullptr;
    QListWidget *m_urlList = nullptr;
    QLineEdit *m_info = nullptr;
    QListWidget *m_urlsToAdd = nullptr;
};

} // namespace pw::client
