#pragma once

#include <QDialog>

class QCheckBox;

namespace pw::client {

class MainWindow;

// "Getting Started with Pagewarden": four steps, each with its button
// (tutorial, Quick Start, Setup, help), and the choice not to show it at start, which is
// stored as "ShowFirst" when it closes.
class GettingStartedDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit GettingStartedDialog(MainWindow &main);

    void openTutorial();
    void openQuickStart();
    void openSetup();
    void openHelp();
    QCheckBox *showAgain() const { return m_showAgain; }

protected:
    void done(int result) override;

private:
    MainWindow &m_main;
    QCheckBox *m_showAgain = nullptr;
};

} // namespace pw::client
