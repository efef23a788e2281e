#pragma once

#include "store/settings.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace pw::client {

// The Setup dialog's "Defaults" page: the default address, the server's tray behaviour,
// the sound after a run with news, the server's start at
// login, the number of retrieval processes, after how many failed runs in a row a page
// counts as failing, and how new entries detect changes.
class DefaultsPage final : public QWidget
{
    Q_OBJECT

public:
    explicit DefaultsPage(QWidget *parent = nullptr);

    void load(const Settings &s);
    // A failing threshold that is not a number from 1 to 100 is left as it was: the save
    // refuses it first (`checkInput`).
    void store(Settings &s) const;
    // The message for the first value that cannot be saved, or nothing.
    std::optional<QString> checkInput() const;

    // "Start the Pagewarden server when I log in": not a stored value but whether the
    // login entry exists, so it is loaded and applied apart from the settings.
    void setStartAtLogin(bool on);
    bool startAtLogin() const;

    // "Browse...": the file chooser for the sound.
    void browseSound();
    // A file chosen there: taken when it exists.
    void takeSoundFile(const QString &path);

private:
    void applyCouplings();

    QLineEdit *m_defaultUrl = nullptr;
    QCheckBox *m_minimizeToTray = nullptr;
    QCheckBox *m_showTrayIcon = nullptr;
    QCheckBox *m_useSoundEffect = nullptr;
    QCheckBox *m_startAtLogin = nullptr;
    QLineEdit *m_soundEffect = nullptr;
    QPushButton *m_browse = nullptr;
    QSlider *m_threadSlider = nullptr;
    QRadioButton *m_detectByText = nullptr;
    QRadioButton *m_detectByDate = nullptr;
    QLabel *m_threadCount = nullptr;
    QLineEdit *m_failingAfter = nullptr;
    QComboBox *m_language = nullptr;
    QFileDialog *m_soundChooser = nullptr;
};

} // namespace pw::client
