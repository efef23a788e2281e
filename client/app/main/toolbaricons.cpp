/*
 * Builds toolbar icons from vector drawings instead of bitmaps. Each icon's engine holds a
 * function that draws on a 64-unit square. The engine renders it into a transparent square pixmap
 * at the requested size and device pixel ratio. `paint` and `pixmap` both go through
 * `scaledPixmap`, so every path scales the same way, and the style derives the disabled and
 * selected looks from the drawn result. `drawGlobe` is shared: the web icon draws it large, and
 * the new-browser icon puts a smaller one over a window drawing.
 */
#include "toolbaricons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <cmath>
#include <functional>

namespace pw::client {

namespace {

// Draws into a square of 64 units; the engine scales it to the size asked for.
using Drawing = std::function<void(QPainter &)>;

class DrawnIconEngine final : public QIconEngine
{
public:
    explicit DrawnIconEngine(Drawing draw)
        : m_draw(std::move(draw))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The device's pixel ratio makes the pixmap dense enough for high-DPI screens; a painter
        // with no device falls back to a ratio of 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = scaledPixmap(rect.size(), mode, state, ratio);
        painter->drawPixmap(rect, drawn);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // A non-square request uses its smaller side, so 32x24 gives a 24x24 picture; an empty or
        // negative size returns a null pixmap.
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        // Physical pixels are side times scale (24 at ratio 2 gives 48x48), while the device pixel
        // ratio keeps the logical size at `side`.
        QPixmap pixmap(QSize(side, side) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        {
            // The painter lives only in this block, so painting has ended before the pixmap is
            // handed to the style or returned.
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            // Maps the 64-unit drawing onto `side` logical pixels: at side 24 one unit is 0.375
            // pixels.
            painter.scale(side / 64.0, side / 64.0);
            m_draw(painter);
        }
        // Normal and Active use the drawing as is; the other two modes get the style's greyed or
        // highlighted variant of it.
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    // Reports the same square that `scaledPixmap` draws, so layouts reserve exactly the drawn
    // size.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    // The copy shares the drawing function, so a cloned icon draws the same picture.
    QIconEngine *clone() const override { return new DrawnIconEngine(m_draw); }
    QString key() const override { return QStringLiteral("pagewarden-drawn"); }

private:
    Drawing m_draw;
};

// Outline, sea and land colours shared by both icons.
const QColor kOutline(0x2b, 0x4a, 0x6f);
const QColor kSea(0x5b, 0x9b, 0xd5);
const QColor kLand(0x6a, 0xb0, 0x4c);

// A globe of radius r around c: sea, two land masses, the grid of meridians and parallels.
void drawGlobe(QPainter &p, QPointF c, qreal r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kSea);
    p.drawEllipse(c, r, r);
    // The land masses are clipped to the sea disc, and save/restore keeps that clip away from the
    // grid lines and outline drawn afterwards.
    QPainterPath clip;
    clip.addEllipse(c, r, r);
    p.save();
    p.setClipPath(clip);
    p.setBrush(kLand);
    // Land coordinates are written for a radius of 24 units; `u` rescales them, so r = 27 gives u
    // = 1.125.
    const qreal u = r / 24.0;
    QPainterPath land;
    land.moveTo(c + QPointF(-18 * u, -14 * u));
    land.cubicTo(c + QPointF(-8 * u, -22 * u), c + QPointF(2 * u, -12 * u), c + QPointF(-4 * u, -4 * u));
    land.cubicTo(c + QPointF(-10 * u, 4 * u), c + QPointF(-4 * u, 14 * u), c + QPointF(-12 * u, 18 * u));
    land.cubicTo(c + QPointF(-22 * u, 10 * u), c + QPointF(-26 * u, -6 * u), c + QPointF(-18 * u, -14 * u));
    land.moveTo(c + QPointF(8 * u, -6 * u));
    land.cubicTo(c + QPointF(18 * u, -12 * u), c + QPointF(26 * u, 0), c + QPointF(20 * u, 8 * u));
    land.cubicTo(c + QPointF(14 * u, 16 * u), c + QPointF(6 * u, 10 * u), c + QPointF(8 * u, -6 * u));
    p.drawPath(land);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), r / 14.0));
    // A narrowed ellipse (0.45 of the width) gives the two curved meridians beside the straight
    // central one.
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
    p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
    // Parallels sit at half the radius; each reaches the rim at sqrt(r² − (r/2)²) from the centre,
    // about 23.4 for r = 27.
    const qreal latitude = r * 0.5;
    const qreal half = std::sqrt(r * r - latitude * latitude);
    p.drawLine(c + QPointF(-half, -latitude), c + QPointF(half, -latitude));
    p.drawLine(c + QPointF(-half, latitude), c + QPointF(half, latitude));
    // The outline goes last so its stroke covers the ragged edges of land and grid.
    p.setPen(QPen(kOutline, r / 10.0));
    p.drawEllipse(c, r, r);
}

} // namespace

QIcon webIcon()
{
    // Centre 32 with radius 27 keeps the globe and its outline inside the 64-unit square.
    return QIcon(new DrawnIconEngine([](QPainter &p) { drawGlobe(p, QPointF(32, 32), 27); }));
}

QIcon newBrowserIcon()
{
    return QIcon(new DrawnIconEngine([](QPainter &p) {
        // The window: frame, title bar with its three buttons, white page.
        const QRectF frame(4, 8, 50, 42);
        p.setPen(QPen(kOutline, 2.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(frame, 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(kOutline);
        QPainterPath bar;
        // A rounded bar plus a plain rectangle over its lower half squares the bar's bottom
        // corners; `simplified()` merges them into one shape.
        bar.addRoundedRect(QRectF(frame.left(), frame.top(), frame.width(), 10), 4, 4);
        bar.addRect(QRectF(frame.left(), frame.top() + 5, frame.width(), 5));
        p.drawPath(bar.simplified());
        p.setBrush(Qt::white);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(frame.left() + 7 + 6 * i, frame.top() + 5), 1.8, 1.8);
        // Grey lines stand for text on the page.
        p.setPen(QPen(QColor(0x9a, 0xa5, 0xb1), 3));
        for (qreal y : {26.0, 33.0, 40.0})
            p.drawLine(QPointF(11, y), QPointF(30, y));
        // A globe in front: the new window opens the web.
        drawGlobe(p, QPointF(44, 44), 17);
    }));
}

} // namespace pw::client
