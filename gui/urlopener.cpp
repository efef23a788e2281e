/*
 * Opens addresses in the desktop's browser, running xdg-open when it is on the path and using
 * QDesktopServices otherwise. Two test switches are checked first: failing makes every call return
 * false, and recording stores the address in order instead of opening it. A failure handler hears
 * about xdg-open runs that end with an error or a nonzero exit.
 */
#include "urlopener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace pw::gui {

namespace {

bool recording = false;
bool failing = false;
QList<QUrl> openedUrls;
std::function<void(const QUrl &)> failureHandler;

// xdg-open run by us, not detached, so that its exit status is heard: it fails when no
// browser is set up or the browser cannot start, after it has started.
bool openWithXdgOpen(const QString &program, const QUrl &url)
{
    // Parented to the application object so the process outlives this call; it deletes itself once
    // finished.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, url](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        if ((status != QProcess::NormalExit || exitCode != 0) && failureHandler)
            failureHandler(url);
    });
    process->start();
    // Not started within five seconds: the process is deleted and the call returns false, so the
    // handler hears nothing of it.
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    return true;
}

} // namespace

bool UrlOpener::open(const QUrl &url)
{
    // failing wins over recording: nothing is recorded while both are on.
    if (failing)
        return false;
    if (recording) {
        openedUrls.append(url);
        // Invalid addresses are recorded too, but reported as not opened.
        return url.isValid();
    }
    if (const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open")); !xdgOpen.isEmpty())
        return openWithXdgOpen(xdgOpen, url);
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setFailureHandler(std::function<void(const QUrl &)> handler)
{
    failureHandler = std::move(handler);
}

void UrlOpener::setRecording(bool on)
{
    recording = on;
}

void UrlOpener::setFailing(bool on)
{
    failing = on;
}

const QList<QUrl> &UrlOpener::opened()
{
    return openedUrls;
}

void UrlOpener::clearOpened()
{
    openedUrls.clear();
}

} // namespace pw::gui
