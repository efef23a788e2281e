#pragma once

#include "client/app/common/listcontext.h"

#include <QDialog>

class QCheckBox;

namespace pw::client {

// "Getting Started with Pagewarden": five steps, each with its button
// (tutorial, first page, Quick Start, Setup, help), and the choice not to show it at start, which is
// stored as "ShowFirst" when it closes.
class GettingStartedDialog final : public QDialog
{
    Q_OBJECT

public:
    GettingStartedDialog(const ListContext &context, QWidget *parent);

    void openTutorial();
    // The first page to watch: the editor on a new list, its entry dialog open.
    void watchFirstPage();
    void openQuickStart();
    void openSetup();
    void openHelp();
    QCheckBox *showAgain() const { return m_showAgain; }

Q_SIGNALS:
    void tutorialRequested();
    void firstPageRequested();
    void setupRequested();

protected:
    void done(int result) override;

private:
    ListContext m_context;
    QCheckBox *m_showAgain = nullptr;
};

} // namespace pw::client
