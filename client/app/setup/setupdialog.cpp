/*
 * Implements the Setup dialog, which shows the setting pages as tabs over one `ClientSettings`.
 * `showSetup` loads the stored settings and fills every page through `loadControls`. Any close,
 * whether by OK, Cancel or the close box, runs `closeSaving`: it checks the Defaults input, writes
 * `controlValues` through `saveSetup`, applies the start-at-login choice, emits `saved`, reloads,
 * and only then closes. A failed check or save shows its message and keeps the dialog open. The
 * settings' `scheduleChanged` signal refills the schedule list while the dialog exists.
 */
#include "setupdialog.h"

#include "client/app/common/windowstate.h"
#include "client/app/setup/defaultspage.h"
#include "client/app/setup/dialuppage.h"
#include "client/app/setup/internetpage.h"
#include "client/app/setup/notificationspage.h"
#include "client/app/setup/printingpage.h"
#include "client/app/setup/reportspage.h"
#include "client/app/setup/schedulerpage.h"
#include "client/app/setup/shortcutspage.h"

#include "client/core/autostart.h"
#include "client/core/clientmessages.h"
#include "client/core/clientsettings.h"
#include "client/core/serverstarter.h"
#include "client/core/setupsave.h"
#include "client/core/setuptexts.h"
#include "gui/helpwindow.h"
#include "gui/prompt.h"
#include "gui/waitcursor.h"
#include "store/paths.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {
// The help topic that the Help button opens.
constexpr int kHelpTopic = 1028;
// Set once the user has been asked about starting the server at login, or has chosen.
const QString kStartAtLoginAsked = u"StartAtLoginAsked"_s;
} // namespace

SetupDialog::SetupDialog(ClientSettings &settings, const QStringList &knownLists, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_knownLists(knownLists)
{
    setObjectName(u"setupdialog"_s);
    setWindowTitle(tr("Pagewarden Setup"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"pages"_s);
    m_scheduler = new SchedulerPage(m_pages);
    m_defaults = new DefaultsPage(m_pages);
    m_notices = new NotificationsPage(m_pages);
    m_reports = new ReportsPage(m_pages);
    // The page gets a function rather than a list, so each call reads the phone book's entries as
    // they are at that moment.
    m_dialUp = new DialUpPage([this] { return m_settings.phoneBook().entries(); }, m_pages);
    m_shortcuts = new ShortcutsPage(m_pages);
    m_internet = new InternetPage(m_pages);
    m_printing = new PrintingPage(m_printSetup, m_pages);
    // The tab order differs from the creation order; `showPage` looks tabs up by object name, so
    // it does not depend on either.
    m_pages->addTab(m_scheduler, tr("Scheduler"));
    m_pages->addTab(m_defaults, tr("Defaults"));
    m_pages->addTab(m_reports, tr("Reports"));
    m_pages->addTab(m_dialUp, tr("Dial-Up"));
    m_pages->addTab(m_shortcuts, tr("Web Shortcuts"));
    m_pages->addTab(m_internet, tr("Internet "));
    m_pages->addTab(m_printing, tr("Printing"));
    m_pages->addTab(m_notices, tr("Notifications"));
    layout->addWidget(m_pages, 1);

    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(u"okbtn"_s);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(u"cancelbtn"_s);
    buttons->button(QDialogButtonBox::Help)->setObjectName(u"helpbtn"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &SetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SetupDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        // A new help window is made on each request and deletes itself when closed.
        auto *help = new gui::HelpWindow(this);
        help->setAttribute(Qt::WA_DeleteOnClose);
        help->showTopic(kHelpTopic);
    });
    layout->addWidget(buttons);
    // Wide enough for every page's tab: a tab behind the scroll arrows is never found.
    const int margins = layout->contentsMargins().left() + layout->contentsMargins().right();
    // The width is the larger of 600 and the tab bar's preferred width plus the layout margins and
    // 8. For example, a 700-pixel tab bar with 22 pixels of margins gives 730.
    resize(std::max(600, m_pages->tabBar()->sizeHint().width() + margins + 8), 480);

    // When the stored schedule changes, only the schedule list is refilled; the other pages keep
    // their edits.
    connect(&m_settings, &ClientSettings::scheduleChanged, this, &SetupDialog::loadSchedule);
}

SetupDialog::~SetupDialog() = default;

void SetupDialog::showSetup()
{
    m_pages->setCurrentWidget(m_scheduler);
    m_scheduler->setListNames(m_knownLists);
    m_reports->setListNames(m_knownLists);
    {
        // The wait cursor lasts only for this block, so it is restored before the controls are
        // filled.
        gui::WaitCursor wait;
        m_settings.load();
    }
    loadControls();
    focusFirstInput(m_scheduler);
    // `open` shows the dialog window-modal and returns at once; the result comes through `accept`
    // or `reject`.
    open();
}

void SetupDialog::showPage(const QString &pageName)
{
    // Every tab is checked without stopping early. When no name matches, the current page and
    // focus stay as they were.
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->widget(i)->objectName() == pageName) {
            m_pages->setCurrentIndex(i);
            focusFirstInput(m_pages->widget(i));
        }
    }
}

void SetupDialog::loadControls()
{
    const Settings &s = m_settings.settings();
    m_defaults->load(s);
    // Remembers the real autostart state at load time. `applyStartAtLogin` compares it with the
    // page to tell whether the user changed the box.
    m_startAtLoginLoaded = autostart::isEnabled();
    m_defaults->setStartAtLogin(m_startAtLoginLoaded);
    m_notices->load(s);
    m_reports->load(s);
    m_dialUp->load(s);
    m_shortcuts->load(s);
    m_internet->load(s);
    m_printing->load(s);
    loadSchedule();
    // Done after `m_printing->load`, so the samples show the fonts that were just loaded.
    previewFonts();
    Q_EMIT settingsLoaded();
}

void SetupDialog::loadSchedule()
{
    m_scheduler->setRows(m_settings.settings().scheduleRows);
}

// Updates the in-memory settings first and then writes only the schedule and the report list to
// the store; the other settings are not written.
void SetupDialog::saveScheduleAndReports()
{
    Settings &s = m_settings.settings();
    s.scheduleRows = m_scheduler->rows();
    s.reportLists = m_reports->reportList();
    auto store = paths::openSettings();
    settings::writeSchedule(*store, s.scheduleRows);
    settings::writeList(*store, u"Reports"_s, s.reportLists);
}

void SetupDialog::previewFonts()
{
    m_printing->previewFonts();
}

// Starting from the current settings keeps any values that no page stores. Each page then
// overwrites only its own fields, and the schedule is taken from the tree.
Settings SetupDialog::controlValues() const
{
    Settings values = m_settings.settings();
    m_defaults->store(values);
    m_notices->store(values);
    m_reports->store(values);
    m_dialUp->store(values);
    m_shortcuts->store(values);
    m_internet->store(values);
    m_printing->store(values);
    values.scheduleRows = m_scheduler->rows();
    return values;
}

bool SetupDialog::saveAllPages()
{
    // Checked before anything is written: the stored value is a number, so a text that is
    // none cannot be kept as typed the way the texts of the other pages are.
    std::optional<QString> failure = m_defaults->checkInput();
    if (failure) {
        gui::Prompt::error(this, *failure);
        return false;
    }
    {
        // The wait cursor covers only opening the store and saving, and is restored before any
        // error message is shown.
        gui::WaitCursor wait;
        auto store = paths::openSettings();
        failure = saveSetup(*store, controlValues());
    }
    if (failure) {
        gui::Prompt::error(this, *failure);
        return false;
    }
    return true;
}

void SetupDialog::accept()
{
    closeSaving(QDialog::Accepted);
}

void SetupDialog::reject()
{
    // Cancel and the close box save as OK does.
    closeSaving(QDialog::Rejected);
}

// The "asked" flag is read in the Defaults group, treated as false when missing. The user's own
// change to the box counts as having chosen.
void SetupDialog::applyStartAtLogin()
{
    auto store = paths::openSettings();
    store->beginGroup(u"Defaults"_s);
    const bool asked = settings::readFlag(*store, kStartAtLoginAsked, settings::FlagTest::IsTrue, u"FALSE"_s);
    bool wanted = m_defaults->startAtLogin();
    bool markAsked = wanted != m_startAtLoginLoaded;
    // The question is asked only when the box is off now and was off at load, the user was never
    // asked, and the schedule has rows. For example, a first save with two scheduled times and the
    // box off asks; answering No still marks the question as asked, so it is not repeated.
    if (!wanted && !m_startAtLoginLoaded && !asked && !m_scheduler->rows().isEmpty()) {
        markAsked = true;
        wanted = gui::Prompt::confirm(this, qs(text::kAskStartAtLogin), gui::Prompt::Buttons::YesNo)
                 == gui::Prompt::Answer::Yes;
    }
    if (markAsked && !asked)
        settings::writeFlag(*store, kStartAtLoginAsked, true, settings::FlagTest::IsTrue);
    store->endGroup();
    // The login entry is written or removed only when the wanted state differs from the real one.
    // A failure appends its text to the message.
    if (wanted == autostart::isEnabled())
        return;
    const std::optional<QString> failure =
        wanted ? autostart::enable(ServerStarter::serverProgram()) : autostart::disable();
    if (failure)
        gui::Prompt::error(this, qs(text::kStartAtLoginFailed) + *failure);
}

void SetupDialog::closeSaving(int result)
{
    // Guards against a second close arriving while the save runs, for instance while a message box
    // is open. Both buttons are disabled until the save returns.
    if (m_closing)
        return;
    m_closing = true;
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    const bool savedAll = saveAllPages();
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
    // On failure the dialog stays open with its buttons enabled again. On success the settings are
    // reloaded and the controls refilled before `done`, so they match what was written.
    if (savedAll) {
        applyStartAtLogin();
        Q_EMIT saved();
        {
            gui::WaitCursor wait;
            m_settings.load();
        }
        loadControls();
        QDialog::done(result);
    }
    m_closing = false;
}

} // namespace pw::client
