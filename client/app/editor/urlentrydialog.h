#pragma once

#include "store/colourtext.h"
#include "store/pagerules.h"
#include "store/settings.h"
#include "store/urllist.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;

namespace pw::client {

class PageFetch;

// Adds one entry to the URL List being edited or edits one, with every
// per-page option. OK checks the input in a fixed order and hands the entry to the
// editor; Validate and Frames fetch the page the user typed.
class UrlEntryDialog final : public QDialog
{
    Q_OBJECT

public:
    UrlEntryDialog(const Settings &settings, PageFetch *fetch, QWidget *parent = nullptr);
    ~UrlEntryDialog() override;

    // The row being edited, or -1 for a new entry; set before the dialog fills itself.
    int EntryIndex = -1;
    // Fills the controls from an entry, or with a new entry's values.
    void fill(const UrlEntry *entry);
    // Whether the URL List already holds a URL (the editor's `urlExists`).
    void setUrlExists(std::function<bool(const QString &)> urlExists) { m_urlExists = std::move(urlExists); }

    // The entry as OK made it; Last Modified and Size are "*".
    const UrlEntry &result() const { return m_result; }

    void saveEntry();
    void validateUrl();
    void chooseFrame();
    void abortFetch();
    // Fetches the page and shows the text a judgement by text would compare.
    void previewWatchedText();
    // Fetches the page and tells whether its change since the last retrieval would alert.
    void tryAlertRules();
    // The list the entry belongs to, for its last retrieved text; empty for a new list.
    void setListName(const QString &name) { m_listName = name; }

    // The colours as the samples show them.
    Rgb changeColour() const { return m_changeColour; }
    Rgb keywordColour() const { return m_keywordColour; }

Q_SIGNALS:
    // The frame chooser took one of the page's frames.
    void frameChosen(const QString &url);

protected:
    void reject() override;

private:
    QWidget *createEnterPage();
    QWidget *createCustomizePage();
    QWidget *createAlertPage();
    void updateCouplings();
    // Tells at once which ignore pattern is not a valid regular expression; the first
    // such line's message, or nothing when all are valid.
    QString checkIgnorePatterns();
    QStringList ignorePatterns() const;
    // Tells at once which selector is not valid, as checkIgnorePatterns does.
    QString checkSelectors();
    // Tells at once which alert rule is not valid, as checkIgnorePatterns does.
    QString checkAlertRules();
    // The rules of the Customize Retrieval and Alert Me pages as the fields hold them.
    PageRules rulesOfFields() const;
    void fillAlertRules(const PageRules &rules);
    void paintSamples();
    void setFetching(bool fetching);
    bool fetchPage(QString &url, QString &error, QStringList &lines);
    // Fetches the URL as typed (with a scheme put in front when it has none), the dialog's
    // controls held while it runs.
    bool fetchTypedUrl(QString &error, QStringList &lines);
    // After a plain fetch of a page written by its scripts: says so and offers to render
    // it; true when the user takes the offer.
    bool offerRendering(const QStringList &lines, const QString &lead);
    // "http://" in front when the URL names no scheme at all.
    QString withScheme(const QString &url) const;

    const Settings &m_settings;
    PageFetch *m_fetch;
    std::function<bool(const QString &)> m_urlExists;
    UrlEntry m_result;
    QString m_filledUrl; // of the entry being edited
    QString m_listName;
    Rgb m_changeColour;
    Rgb m_keywordColour;
    bool m_fetching = false;

    QTabWidget *m_pages = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_url = nullptr;
    QLineEdit *m_username = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_maskPassword = nullptr;
    QPushButton *m_frames = nullptr;
    QPushButton *m_validate = nullptr;
    QPushButton *m_abort = nullptr;
    QRadioButton *m_detectByText = nullptr;
    QRadioButton *m_detectByDate = nullptr;
    QPlainTextEdit *m_ignoreText = nullptr;
    QLabel *m_ignoreStatus = nullptr;
    QPlainTextEdit *m_includeText = nullptr;
    QPlainTextEdit *m_excludeText = nullptr;
    QLabel *m_selectorStatus = nullptr;
    QPushButton *m_preview = nullptr;
    QRadioButton *m_alertAny = nullptr;
    QRadioButton *m_alertOnly = nullptr;
    QCheckBox *m_alertAddedOn = nullptr;
    QPlainTextEdit *m_alertAdded = nullptr;
    QCheckBox *m_alertRemovedOn = nullptr;
    QPlainTextEdit *m_alertRemoved = nullptr;
    QCheckBox *m_alertDirectionOn = nullptr;
    QComboBox *m_alertDirection = nullptr;
    QCheckBox *m_alertNumberOn = nullptr;
    QComboBox *m_alertNumberOp = nullptr;
    QLineEdit *m_alertNumberValue = nullptr;
    QLabel *m_alertStatus = nullptr;
    QPushButton *m_try = nullptr;
    QLabel *m_tryResult = nullptr;
    QCheckBox *m_renderByBrowser = nullptr;
    QLineEdit *m_waitFor = nullptr;
    QCheckBox *m_keepLatest = nullptr;
    QCheckBox *m_sizePriority = nullptr;
    QCheckBox *m_highlighter = nullptr;
    QLineEdit *m_timeLimit = nullptr;
    QLineEdit *m_slowTimeout = nullptr;
    QLineEdit *m_sizeThreshold = nullptr;
    QLabel *m_changeSample = nullptr;
    QLabel *m_keywordSample = nullptr;
    QPushButton *m_changeColourButton = nullptr;
    QPushButton *m_keywordColourButton = nullptr;
    QCheckBox *m_enableKey = nullptr;
    QLineEdit *m_keyList = nullptr;
    QCheckBox *m_word = nullptr;
    QCheckBox *m_caseSensitive = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QStatusBar *m_status = nullptr;
};

} // namespace pw::client
