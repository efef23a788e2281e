#pragma once

#include "client/app/reports/printsetup.h"

#include "store/settings.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace pw::client {

class ClientSettings;
class DefaultsPage;
class NotificationsPage;
class DialUpPage;
class InternetPage;
class PrintingPage;
class ReportsPage;
class SchedulerPage;
class ShortcutsPage;

// "Pagewarden Setup": every setting the client and the server share, on seven
// pages. Created once; it loads the stored values each time it is shown and saves them
// each time it is closed, by OK, Cancel or the close box alike.
class SetupDialog final : public QDialog
{
    Q_OBJECT

public:
    // `knownLists` are the main window's URL List names.
    SetupDialog(ClientSettings &settings, const QStringList &knownLists, QWidget *parent = nullptr);
    ~SetupDialog() override;

    // Shows the dialog on its "Scheduler" page with everything loaded.
    void showSetup();
    // The page with this object name ("shortcutspage"), its first field taking the typing.
    // Found by name, not by its caption, which a translation changes.
    void showPage(const QString &pageName);

    // Checks and writes every setting in the stored order; false (after the message) when a
    // check failed.
    bool saveAllPages();
    // Fills the schedule list from the settings' schedule.
    void loadSchedule();
    // Writes the schedule list and the report list.
    void saveScheduleAndReports();
    void previewFonts();

    PrintSetup &printSetup() { return m_printSetup; }

    void accept() override;
    void reject() override;

Q_SIGNALS:
    // The settings were saved: the server is to read them again.
    void saved();
    // The controls were filled from the stored settings again.
    void settingsLoaded();

private:
    void closeSaving(int result);
    // Writes or removes the login entry as the Defaults page says, and asks once, when a
    // schedule is saved while the server does not start at login, whether it should.
    void applyStartAtLogin();
    void loadControls();
    Settings controlValues() const;

    ClientSettings &m_settings;
    const QStringList &m_knownLists;
    PrintSetup m_printSetup;
    QTabWidget *m_pages = nullptr;
    SchedulerPage *m_scheduler = nullptr;
    DefaultsPage *m_defaults = nullptr;
    NotificationsPage *m_notices = nullptr;
    ReportsPage *m_reports = nullptr;
    DialUpPage *m_dialUp = nullptr;
    ShortcutsPage *m_shortcuts = nullptr;
    InternetPage *m_internet = nullptr;
    PrintingPage *m_printing = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_closing = false;
    bool m_startAtLoginLoaded = false; // as the page showed it when loaded
};

} // namespace pw::client
