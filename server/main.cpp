// wardserv: the retrieval server behind its tray icon. Without a display it runs with the
// offscreen platform and no tray, so it can run as a user service; SIGTERM ends it the
// way the close prompt's "Exit" does.
#include "gui/commandline.h"
#include "gui/prompt.h"
#include "gui/singleinstance.h"
#include "gui/terminationsignals.h"
#include "gui/translation.h"
#include "server/app/mainwindow.h"
#include "server/engine/runnotifier.h"
#include "server/engine/servercore.h"
#include "store/paths.h"

#include <QApplication>

#include <exception>
#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

// A message that ends the server. Without a screen it goes to the action log, which stays
// English whatever the interface's language.
void showFatal(const char *text)
{
    pw::gui::Prompt::error(nullptr, pw::gui::Prompt::headless() ? QString::fromLatin1(text)
                                                                : QCoreApplication::translate("wardserv", text));
}

} // namespace

int main(int argc, char *argv[])
{
    // A long-running server that highlights large pages over and over: keep freed memory for
    // the next page instead of giving it back and paying for fresh pages each time.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

    pw::gui::CommandLine commandLine(
        u"wardserv"_s, u"Pagewarden's retrieval server: retrieves the pages of the URL Lists on request of the "
                       "client and on schedule. Without a display it runs headless, as a user service."_s);
    const QCommandLineOption minimized(u"minimized"_s, u"Show the window minimized instead of normally."_s);
    commandLine.addOption(minimized);
    if (const std::optional<int> status = commandLine.parse(argc, argv))
        return *status;

    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"wardserv"_s);
    // Before any window is made: the language is taken once, at the start.
    pw::gui::installConfiguredTranslations();
    // The desktop adds it to window titles that do not end with it: in the window's language.
    QApplication::setApplicationDisplayName(QCoreApplication::translate("wardserv", "Pagewarden Server"));
    QApplication::setQuitOnLastWindowClosed(false);

    pw::gui::SingleInstance instance(u"wardserv"_s);
    if (!instance.becomePrimary()) {
        // Another server runs for these settings: bring it forward and end. A start meant
        // to stay out of sight (login, the client) has nothing to bring forward.
        if (!commandLine.isSet(minimized))
            pw::gui::SingleInstance::sendRestore(u"wardserv"_s);
        return 0;
    }

    std::unique_ptr<pw::server::ServerCore> core;
    std::unique_ptr<pw::server::MainWindow> window;
    std::unique_ptr<pw::server::RunNotifier> notifier;
    try {
        core = std::make_unique<pw::server::ServerCore>();
        pw::gui::Prompt::setLogger([&core](const QString &text) { core->engine().logLine(text); });
        window = std::make_unique<pw::server::MainWindow>(*core);
        notifier = std::make_unique<pw::server::RunNotifier>(core->engine());
        pw::server::MainWindow *w = window.get();
        notifier->setClientActivator([w](const QString &list) { w->activateClientWith(list); });
        notifier->setFallback([w](const QString &summary) { w->showNewsBalloon(summary); });
        core->start(pw::paths::linkPort());
        QObject::connect(&instance, &pw::gui::SingleInstance::restoreRequested, window.get(),
                         &pw::server::MainWindow::restore);
        window->present(commandLine.isSet(minimized));
    } catch (const std::exception &) {
        showFatal(QT_TRANSLATE_NOOP("wardserv", "Pagewarden Server may have difficulty starting due to a system "
                                                "error or low system resources. Please restart."));
        return 1;
    }

    pw::gui::TerminationSignals termination;
    QObject::connect(&termination, &pw::gui::TerminationSignals::terminationRequested, window.get(),
                     &pw::server::MainWindow::shutdownAndQuit);

    try {
        return QApplication::exec();
    } catch (const std::exception &) {
        showFatal(QT_TRANSLATE_NOOP("wardserv", "There was an unrecoverable error during the operation of "
                                                "Pagewarden Server. Please restart."));
        return 1;
    }
}
