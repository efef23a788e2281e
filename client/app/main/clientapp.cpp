/*
 * Builds the client's windows in order and reports whether the program may go on. The splash is
 * shown first; then the main window is made, given a painted icon and asked to start up. On
 * success the splash is dropped and the main window shown. On any failure both windows are
 * destroyed, so the caller is left with none. A false startUp has already shown its own message,
 * while an escaping std::exception gets the termination message here. The icon is painted with
 * QPainter at several sizes into one QIcon.
 */
#include "clientapp.h"

#include "client/app/main/mainwindow.h"
#include "client/app/main/welcomesplash.h"

#include "client/core/clientmessages.h"
#include "gui/prompt.h"

#include <QApplication>
#include <QPainter>

#include <exception>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every coordinate is laid out on a 64-unit grid and multiplied by s. At size 16, s is 0.25,
    // so the page's right edge at 54 lands at 13.5 pixels.
    const qreal s = size / 64.0;
    // A page with a folded corner, a framed block and a bold mark: what the program does.
    painter.setPen(QPen(QColor(0x2b, 0x4a, 0x6f), 2 * s));
    painter.setBrush(Qt::white);
    const QPointF page[] = {{12 * s, 4 * s}, {42 * s, 4 * s}, {54 * s, 16 * s}, {54 * s, 60 * s}, {12 * s, 60 * s}};
    painter.drawPolygon(page, 5);
    painter.setPen(QPen(QColor(0x9a, 0xa5, 0xb1), 3 * s));
    for (int y : {16, 24, 48})
        painter.drawLine(QPointF(18 * s, y * s), QPointF(46 * s, y * s));
    painter.setPen(QPen(QColor(0xd9, 0x3b, 0x2b), 2.5 * s));
    painter.setBrush(QColor(0xff, 0xf2, 0x9e));
    painter.drawRect(QRectF(16 * s, 30 * s, 34 * s, 12 * s));
    return pixmap;
}

} // namespace

QIcon applicationIcon()
{
    QIcon icon;
    // One pixmap per size, so the platform can pick the nearest one for title bars, task bars and
    // larger views.
    for (int size : {16, 32, 48, 64, 128})
        icon.addPixmap(drawIcon(size));
    return icon;
}

ClientApp::ClientApp(QObject *parent)
    : QObject(parent)
{
}

ClientApp::~ClientApp() = default;

bool ClientApp::start()
{
    try {
        m_splash = std::make_unique<WelcomeSplash>();
        m_splash->showNow();

        m_main = std::make_unique<MainWindow>();
        m_main->setWindowIcon(applicationIcon());
        if (!m_main->startUp()) {
            m_splash.reset();
            m_main.reset();
            return false;
        }
        // The start is done: the splash goes now if its two seconds have not passed yet.
        m_splash.reset();
        m_main->show();
        return true;
    } catch (const std::exception &) {
        m_splash.reset();
        m_main.reset();
        gui::Prompt::error(nullptr, qs(text::kMustTerminate));
        return false;
    }
}

} // namespace pw::client
