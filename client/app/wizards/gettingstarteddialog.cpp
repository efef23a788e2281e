/*
 * Builds the welcome window: a title, five numbered steps with one button each, a checkbox and
 * Close. Three of the step buttons only emit a signal for the owner to act on and then close the
 * dialog. Quick Start and Help open their own windows on top and leave this dialog open. Every way
 * of closing passes through done, which writes the checkbox into the settings held by the shared
 * ListContext.
 */
#include "gettingstarteddialog.h"

#include "client/app/setup/setupdialog.h"
#include "client/app/wizards/quickstartdialog.h"
#include "client/core/clientsettings.h"

#include "client/core/urllibrary.h"
#include "gui/helpwindow.h"
#include "gui/prompt.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

GettingStartedDialog::GettingStartedDialog(const ListContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(u"gettingstarteddialog"_s);
    setWindowTitle(tr("Getting Started with Pagewarden"));
    // The dialog is deleted on close, so no pointer to it should be kept after it shuts.
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window and its toolbars wait while it shows.
    setWindowModality(Qt::WindowModal);
    // Without auto-fill, the white Window colour set below would not be painted behind the child
    // widgets.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto *title = new QLabel(tr("Welcome to Pagewarden"), this);
    QFont big = title->font();
    // The font is six points over the default and bold; the same font is reused for the step
    // numbers in the grid.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(u"color: #2b4a6f"_s);
    auto *intro = new QLabel(
        tr("The following is a list of steps to help you take advantage of Pagewarden's many powerful features:"),
        this);
    intro->setWordWrap(true);

    // One row of the grid: its text, the button caption, the button object name, and the member
    // run on click.
    struct Step
    {
        QString text;
        QString button;
        QString name;
        void (GettingStartedDialog::*slot)();
    };
    const Step steps[] = {
        {tr("Take the tutorial: seven short pages that show how Pagewarden watches web pages for you."),
         tr("Open Tutorial"), u"tutorialbtn"_s, &GettingStartedDialog::openTutorial},
        {tr("Watch your first page: type its address, and Pagewarden tells you when it changes."), tr("Watch a Page"),
         u"watchpagebtn"_s, &GettingStartedDialog::watchFirstPage},
        {tr("Create ready-made URL Lists from the URL Library: software releases, security advisories, news, "
            "weather and more."),
         tr("WebBox Quick Start"), u"quickstartbtn"_s, &GettingStartedDialog::openQuickStart},
        {tr("Choose when Pagewarden checks your pages, and set up reports, shortcuts and your connection."),
         tr("Pagewarden Setup"), u"setupbtn"_s, &GettingStartedDialog::openSetup},
        {tr("Read the help pages whenever you want to know more."), tr("Open Help File"), u"helpbtn"_s,
         &GettingStartedDialog::openHelp},
    };
    auto *grid = new QGridLayout;
    int row = 0;
    for (const Step &step : steps) {
        // Numbers run from 1 with the row, so the third step is labelled "3.".
        auto *number = new QLabel(QString::number(row + 1) + u"."_s, this);
        number->setFont(big);
        auto *text = new QLabel(step.text, this);
        text->setWordWrap(true);
        auto *button = new QPushButton(step.button, this);
        button->setObjectName(step.name);
        // Not auto-default, so Enter keeps going to Close, the one default button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, step.slot);
        grid->addWidget(number, row, 0, Qt::AlignTop);
        grid->addWidget(text, row, 1);
        grid->addWidget(button, row, 2);
        ++row;
    }
    grid->setColumnStretch(1, 1);

    m_showAgain = new QCheckBox(tr("Do not show this form at startup"), this);
    m_showAgain->setObjectName(u"showagain"_s);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(u"closebtn"_s);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_showAgain);
    bottom->addStretch();
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(bottom);
    resize(540, 420);
}

void GettingStartedDialog::openTutorial()
{
    // Emitted before reject, so receivers act while the dialog still exists; watchFirstPage and
    // openSetup keep the same order.
    Q_EMIT tutorialRequested();
    reject();
}

void GettingStartedDialog::watchFirstPage()
{
    Q_EMIT firstPageRequested();
    reject();
}

void GettingStartedDialog::openQuickStart()
{
    // Checked first so Quick Start is never opened without its library; this dialog stays open
    // either way.
    if (!QDir(urllibrary::libraryDir()).exists()) {
        gui::Prompt::error(this, tr("Pagewarden could not find the URL Library directory. Please re-install."));
        return;
    }
    // A child of this dialog; it deletes itself on close and blocks the whole application while
    // shown.
    auto *quickStart = new QuickStartDialog(m_context, this);
    quickStart->open();
}

void GettingStartedDialog::openSetup()
{
    Q_EMIT setupRequested();
    reject();
}

void GettingStartedDialog::openHelp()
{
    // Each click opens a new help window, which deletes itself when closed.
    auto *window = new gui::HelpWindow(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showTopic(1000);
}

void GettingStartedDialog::done(int result)
{
    // Reached on every close path (Close, Escape, and the three step buttons that call reject), so
    // the box is stored each time.
    m_context.settings.setShowFirst(m_showAgain->isChecked());
    QDialog::done(result);
}

} // namespace pw::client
