#pragma once

#include "store/settings.h"

#include <QWidget>

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace pw::client {

// The Setup dialog's "Defaults" page: the default address, the server's tray behaviour,
// the sound and the desktop notification after a run with news, the server's start at
// login, the number of retrieval processes and how new entries detect changes.
class DefaultsPage final : public QWidget
{
    Q_OBJECT

public:
    explicit DefaultsPage(QWidget *parent = nullptr);

    void load(const Settings &s);
    void store(Settings &s) const;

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
    QCheckBox *m_notifications = nullptr;
    QCheckBox *m_startAtLogin = nullptr;
    QLineEdit *m_soundEffect = nullptr;
    QPushButton *m_browse = nullptr;
    QSlider *m_threadSlider = nullptr;
    QRadioButton *m_detectByText = nullptr;
    QRadioButton *m_detectByDate = nullptr;
    QLabel *m_threadCount = nullptr;
    QFileDialog *m_soundChooser = nullptr;
};

} // namespace pw::client
