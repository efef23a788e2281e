// pagewarden: the client. One copy runs per settings file, data home and port; a second
// start brings the first forward and ends.
#include "client/app/main/clientapp.h"
#include "client/app/main/mainwindow.h"
#include "gui/commandline.h"
#include "gui/prompt.h"
#include "gui/singleinstance.h"
#include "gui/terminationsignals.h"
#include "gui/translation.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

#include <malloc.h>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // Link extraction over a large page needs tens of MB for a moment: keep freed memory
    // for the next page instead of giving it back and faulting it in again each time.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

    pw::gui::CommandLine commandLine(
        u"pagewarden"_s, u"Pagewarden, the web page change monitor: keeps URL Lists in a folder tree and shows the "
                         "new and changed pages that the server wardserv files in their WebBoxes."_s);
    const QCommandLineOption webBox(u"webbox"_s, u"Open the WebBox of this URL List once the window is up."_s,
                                    u"name"_s);
    commandLine.addOption(webBox);
    if (const std::optional<int> status = commandLine.parse(argc, argv))
        return *status;

    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QTextStream(stderr) << "pagewarden: no display: start it from a desktop session (DISPLAY or "
                               "WAYLAND_DISPLAY is unset).\n";
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"pagewarden"_s);
    // Before any window is made: the language is taken once, at the start.
    pw::gui::installConfiguredTranslations();
    // No display name: the desktop would add it to every window title that does not end
    // with it ("Pagewarden - [WebBox [News]] — Pagewarden", "Pagewarden Reports —
    // Pagewarden"), and the captions say it where it belongs. Message boxes take it here.
    pw::gui::Prompt::setTitle(u"Pagewarden"_s);
    QApplication::setWindowIcon(pw::client::applicationIcon());

    pw::gui::SingleInstance instance(u"pagewarden"_s);
    if (!instance.becomePrimary()) {
        pw::gui::SingleInstance::sendRestore(u"pagewarden"_s, commandLine.value(webBox));
        return 0;
    }

    // A logout or kill ends the client the way its own close does; one that comes while
    // the client starts is taken once the window exists.
    pw::gui::TerminationSignals termination;
    pw::client::ClientApp client;
    if (!client.start())
        return 1;
    pw::client::MainWindow *window = client.mainWindow();
    QObject::connect(&instance, &pw::gui::SingleInstance::restoreRequested, window,
                     &pw::client::MainWindow::restoreFromMinimized);
    QObject::connect(&instance, &pw::gui::SingleInstance::openWebBoxRequested, window,
                     &pw::client::MainWindow::showWebBoxOnRequest);
    if (commandLine.isSet(webBox)) {
        // After the windows of the last session are back, so this one ends up in front.
        QTimer::singleShot(0, window,
                           [window, name = commandLine.value(webBox)] { window->showWebBoxOnRequest(name); });
    }
    QObject::connect(&termination, &pw::gui::TerminationSignals::terminationRequested, window, &QWidget::close);
    return QApplication::exec();
}
