/*
 * Modal exit dialog offering Exit, Tray and Cancel, plus a Help button that only emits
 * helpRequested and leaves the dialog open. Each choice button goes through finish, which records
 * the choice, stops the refresh timer and closes the dialog. A one-second timer asks runActive
 * again on every tick and shows a line with the current time while it returns true. The check box
 * is the inverse of tray placement: it starts unchecked when placeInTray is true, and placeInTray
 * reads it back negated.
 */
#include "closeprompt.h"

#include "store/clock.h"
#include "store/datetimetext.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::server {

ClosePrompt::ClosePrompt(bool placeInTray, std::function<bool()> runActive, QWidget *parent)
    : QDialog(parent)
    , m_runActive(std::move(runActive))
    , m_activeCaption(new QLabel(this))
    , m_dontAskAgain(new QCheckBox(tr("Do not ask this question again."), this))
{
    setObjectName(u"closeprompt"_s);
    setWindowTitle(tr("Exit Pagewarden"));
    setModal(true);
    // Customize plus only the title hint leaves out the close, minimise and maximise buttons where
    // the platform honours these hints.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *text =
        new QLabel(tr("Pagewarden will not be able to automatically monitor web pages if you close the main "
                      "program. To place Pagewarden on your system tray, click 'Tray.' Otherwise, click 'Exit' "
                      "to close the program."),
                   this);
    text->setWordWrap(true);
    m_activeCaption->setObjectName(u"activecap"_s);
    m_dontAskAgain->setObjectName(u"dontaskclose"_s);
    m_dontAskAgain->setChecked(!placeInTray);

    auto *buttons = new QHBoxLayout;
    // The object name decides which handler each button gets; autoDefault is off, so a focused
    // button does not become the default button.
    for (const auto &[caption, name] : {std::pair{tr("Exit"), u"exitbtn"_s}, std::pair{tr("Tray"), u"traybtn"_s},
                                        std::pair{tr("Cancel"), u"cancelbtn"_s}, std::pair{tr("Help"), u"helpbtn"_s}}) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        buttons->addWidget(button);
        if (name == u"exitbtn"_s)
            connect(button, &QPushButton::clicked, this, [this] { finish(Choice::Exit); });
        else if (name == u"traybtn"_s)
            connect(button, &QPushButton::clicked, this, [this] { finish(Choice::Tray); });
        else if (name == u"cancelbtn"_s)
            connect(button, &QPushButton::clicked, this, [this] { finish(Choice::Cancel); });
        else
            connect(button, &QPushButton::clicked, this, [this] { Q_EMIT helpRequested(1065); });
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_activeCaption);
    layout->addWidget(m_dontAskAgain);
    layout->addLayout(buttons);
    setFixedWidth(420);

    // Called once directly, so the caption is right before the first tick a second later.
    refreshRunLine();
    m_refresh.setInterval(1000);
    connect(&m_refresh, &QTimer::timeout, this, &ClosePrompt::refreshRunLine);
    m_refresh.start();
}

bool ClosePrompt::placeInTray() const
{
    return !m_dontAskAgain->isChecked();
}

void ClosePrompt::refreshRunLine()
{
    // With no runActive, or while it returns false, the caption is empty.
    m_activeCaption->setText(m_runActive && m_runActive()
                                 ? tr("Transfer Active: ") + datetime::fullText(Clock::currentDateTime())
                                 : QString());
}

void ClosePrompt::finish(Choice choice)
{
    // The choice is stored before done, so it is already set when the dialog's result is read.
    m_choice = choice;
    m_refresh.stop();
    // Escape and the Cancel button both end here with Cancel.
    done(choice == Choice::Cancel ? QDialog::Rejected : QDialog::Accepted);
}

} // namespace pw::server
