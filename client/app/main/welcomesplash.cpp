/*
 * Builds the start-up splash: a fixed picture drawn in code with the application icon, the name,
 * the short version and a tagline. The splash is frameless, stays above other windows, is centred
 * on the primary screen and hides itself kShowMs milliseconds after it is constructed.
 */
#include "welcomesplash.h"

#include "gui/version.h"

#include "client/app/main/clientapp.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

QPixmap picture()
{
    // The size matches setFixedSize in the constructor; changing one without the other crops or
    // pads the picture.
    QPixmap pixmap(399, 244);
    pixmap.fill(QColor(0xf4, 0xf6, 0xf8));
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(0x2b, 0x4a, 0x6f), 2));
    // Shrunk by one pixel at the right and bottom so the frame's far edges land on the pixmap's
    // last column and row instead of outside it.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.drawPixmap(28, 66, applicationIcon().pixmap(112, 112));
    QFont title = painter.font();
    title.setPointSize(24);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(160, 70, 230, 44), Qt::AlignLeft | Qt::AlignVCenter, u"Pagewarden"_s);
    QFont small = painter.font();
    small.setPointSize(11);
    small.setBold(false);
    painter.setFont(small);
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(160, 118, 230, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     WelcomeSplash::tr("Version ") + gui::shortVersionText());
    painter.drawText(QRect(160, 144, 230, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     WelcomeSplash::tr("Web-page change monitor"));
    return pixmap;
}

} // namespace

WelcomeSplash::WelcomeSplash()
    : QSplashScreen(picture(), Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"splash"_s);
    setFixedSize(399, 244);
    // Without a primary screen the splash keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // The timer's context is the splash, so it does not fire once the splash is destroyed.
    QTimer::singleShot(kShowMs, this, &QWidget::hide);
}

void WelcomeSplash::showNow()
{
    show();
    // repaint paints at once, and processEvents lets the window appear before the start-up work
    // holds the event loop.
    repaint();
    QCoreApplication::processEvents();
}

} // namespace pw::client
