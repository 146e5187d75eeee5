/*
 * Draws the program's feature icons and logo with QPainter instead of loading pictures.
 * FeatureIcon wraps a glyph in an icon engine whose paint and pixmap calls both go through
 * PaintTile. PaintTile fills a gradient rounded square, maps a 64-unit grid onto it and lets
 * PaintSymbol pick one glyph painter. Each painter expects the white, round-capped pen and empty
 * brush that PaintTile sets, and PaintTile restores the painter afterwards. PaintLogo draws a
 * meter dial on the same grid, and LogoPixmap renders it at the screen's pixel ratio.
 */
#include "ui/Artwork.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <array>

namespace {

// Symbols are drawn on a 64 × 64 grid and scaled to the tile.
constexpr qreal kGrid = 64.0;
// Stroke width in grid units: on a 32-pixel tile it becomes 4.4 × 32 / 64 = 2.2 pixels.
constexpr qreal kStroke = 4.4;

// Colours are 0xAARRGGBB with full alpha and apply only to enabled tiles.
QRgb TileColour(Glyph glyph) {
    switch (glyph) {
    case Glyph::Start:
        return 0xFF3E7BD9;
    case Glyph::Communication:
        return 0xFF16A085;
    case Glyph::Search:
        return 0xFF6A5ACD;
    case Glyph::Configure:
        return 0xFFE07B28;
    case Glyph::Write:
        return 0xFFD64545;
    case Glyph::Batch:
        return 0xFF2E9A4E;
    case Glyph::Traffic:
        return 0xFF0E7C86;
    case Glyph::Trend:
        return 0xFFB8860B;
    case Glyph::Options:
        return 0xFF5E6B7D;
    case Glyph::About:
        return 0xFF2D8FD5;
    case Glyph::Firmware:
        return 0xFF8E44AD;
    }
    // Reached only for a Glyph value that matches none of the cases above.
    return Colours::Navy;
}

void PaintHouse(QPainter& p) {
    p.drawPolyline(QPolygonF({{15, 32}, {32, 17}, {49, 32}}));
    // The walls are left open at the top so that the roof line above closes them.
    QPainterPath body;
    body.moveTo(20, 29);
    body.lineTo(20, 47);
    body.lineTo(44, 47);
    body.lineTo(44, 29);
    p.drawPath(body);
    p.drawRect(QRectF(28.5, 36, 7, 11));
}

// A nine-pin serial connector seen from the front.
void PaintConnector(QPainter& p) {
    QPainterPath shell;
    shell.moveTo(12, 23);
    shell.lineTo(52, 23);
    shell.lineTo(46, 42);
    shell.lineTo(18, 42);
    shell.closeSubpath();
    p.drawPath(shell);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The upper row has five pins 6 units apart, from x 20 to 44. The lower row has four pins
    // starting 3 units further in, from 23 to 41, so they sit between the upper ones.
    for (int pin = 0; pin < 5; ++pin) {
        p.drawEllipse(QPointF(20 + pin * 6.0, 29.5), 2.0, 2.0);
    }
    for (int pin = 0; pin < 4; ++pin) {
        p.drawEllipse(QPointF(23 + pin * 6.0, 36), 2.0, 2.0);
    }
    p.restore();
}

void PaintMagnifier(QPainter& p) {
    p.drawEllipse(QPointF(28, 28), 11, 11);
    QPen handle = p.pen();
    // The handle is 4.4 × 1.6 ≈ 7 grid units wide. The pen is changed without save because
    // PaintTile restores the painter after the symbol.
    handle.setWidthF(kStroke * 1.6);
    p.setPen(handle);
    p.drawLine(QPointF(36.5, 36.5), QPointF(47, 47));
}

void PaintSliders(QPainter& p) {
    const std::array<qreal, 3> rows = {20, 32, 44};
    // knobs[i] is the x of the knob on the row at y rows[i]. The knobs are drawn after every line
    // so their white fill covers the line beneath them.
    const std::array<qreal, 3> knobs = {40, 24, 35};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        p.drawLine(QPointF(15, rows[i]), QPointF(49, rows[i]));
    }
    p.save();
    p.setBrush(QColor(Qt::white));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        p.drawEllipse(QPointF(knobs[i], rows[i]), 4.2, 4.2);
    }
    p.restore();
}

void PaintDownload(QPainter& p) {
    p.drawLine(QPointF(32, 14), QPointF(32, 37));
    p.drawPolyline(QPolygonF({{23, 29}, {32, 38}, {41, 29}}));
    p.drawPolyline(QPolygonF({{15, 38}, {15, 48}, {49, 48}, {49, 38}}));
}

void PaintLayers(QPainter& p) {
    QPainterPath top;
    top.moveTo(32, 13);
    top.lineTo(51, 23);
    top.lineTo(32, 33);
    top.lineTo(13, 23);
    top.closeSubpath();
    p.drawPath(top);
    p.drawPolyline(QPolygonF({{13, 32}, {32, 42}, {51, 32}}));
    p.drawPolyline(QPolygonF({{13, 41}, {32, 51}, {51, 41}}));
}

// Frames going out and coming back: two arrows on a line, over a row of bytes.
void PaintFrames(QPainter& p) {
    p.drawLine(QPointF(14, 22), QPointF(46, 22));
    p.drawPolyline(QPolygonF({{40, 16}, {47, 22}, {40, 28}}));
    p.drawLine(QPointF(18, 36), QPointF(50, 36));
    p.drawPolyline(QPolygonF({{24, 30}, {17, 36}, {24, 42}}));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int byte = 0; byte < 4; ++byte) {
        p.drawRoundedRect(QRectF(15 + byte * 9.0, 46, 6, 5), 1, 1);
    }
    p.restore();
}

// Axes with a line that rises, dips and steps, as a recorder draws a process value.
void PaintTrendLine(QPainter& p) {
    p.drawPolyline(QPolygonF({{15, 14}, {15, 49}, {50, 49}}));
    p.drawPolyline(QPolygonF({{20, 40}, {27, 30}, {33, 35}, {39, 22}, {46, 18}}));
}

void PaintGear(QPainter& p) {
    const QPointF centre(32, 32);
    QPainterPath gear;
    constexpr int teeth = 8;
    // The loop walks 32 points, 11.25° apart. The half-step offset puts points 0 and 1 at -5.625°
    // and +5.625°, so the first tooth is centred on the 3 o'clock direction.
    for (int i = 0; i < teeth * 4; ++i) {
        // Each tooth: two points on the outer radius, two on the root radius.
        const qreal angle = (i - 0.5) * M_PI * 2 / (teeth * 4);
        // Positions 0 and 1 of each group of four lie on the outer radius. Positions 2 and 3 lie
        // on the root radius, which forms the gap before the next tooth.
        const qreal radius = (i % 4 == 0 || i % 4 == 1) ? 19.5 : 14.5;
        const QPointF point(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (i == 0) {
            gear.moveTo(point);
        } else {
            gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    p.drawPath(gear);
    p.drawEllipse(centre, 5.5, 5.5);
}

void PaintInformation(QPainter& p) {
    p.drawEllipse(QPointF(32, 32), 17, 17);
    p.drawLine(QPointF(32, 30), QPointF(32, 41));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 23.5), 2.8, 2.8);
    p.restore();
}

void PaintChip(QPainter& p) {
    p.drawRoundedRect(QRectF(21, 21, 22, 22), 3, 3);
    for (int pin = 0; pin < 3; ++pin) {
        const qreal at = 26 + pin * 6.0;
        p.drawLine(QPointF(at, 13), QPointF(at, 19));
        p.drawLine(QPointF(at, 45), QPointF(at, 51));
        p.drawLine(QPointF(13, at), QPointF(19, at));
        p.drawLine(QPointF(45, at), QPointF(51, at));
    }
}

void PaintSymbol(QPainter& p, Glyph glyph) {
    switch (glyph) {
    case Glyph::Start:
        return PaintHouse(p);
    case Glyph::Communication:
        return PaintConnector(p);
    case Glyph::Search:
        return PaintMagnifier(p);
    case Glyph::Configure:
        return PaintSliders(p);
    case Glyph::Write:
        return PaintDownload(p);
    case Glyph::Batch:
        return PaintLayers(p);
    case Glyph::Traffic:
        return PaintFrames(p);
    case Glyph::Trend:
        return PaintTrendLine(p);
    case Glyph::Options:
        return PaintGear(p);
    case Glyph::About:
        return PaintInformation(p);
    case Glyph::Firmware:
        return PaintChip(p);
    }
}

void PaintTile(QPainter& p, const QRectF& area, Glyph glyph, bool enabled) {
    // The tile is the largest centred square in the area: a 40 × 32 area gives a 32-unit square
    // inset 4 on the left and right.
    const qreal side = qMin(area.width(), area.height());
    const QRectF tile(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled tile is grey whatever the glyph, and its symbol pen is slightly translucent.
    const QColor base = enabled ? QColor(TileColour(glyph)) : QColor(0xFFC3C9D2);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, base.lighter(112));
    fill.setColorAt(1, base.darker(108));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The corner radius is 22 % of the side, so a 32-pixel tile has corners of about 7 pixels.
    p.drawRoundedRect(tile, side * 0.22, side * 0.22);

    // Translating before scaling makes grid point (64, 64) land on the tile's bottom-right corner.
    p.translate(tile.topLeft());
    p.scale(side / kGrid, side / kGrid);
    QPen pen(QColor(255, 255, 255, enabled ? 255 : 235), kStroke, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    PaintSymbol(p, glyph);
    p.restore();
}

class FeatureIconEngine : public QIconEngine {
public:
    explicit FeatureIconEngine(Glyph glyph)
        : glyph_(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Every mode other than Disabled draws the coloured tile; the state argument is ignored.
        PaintTile(*painter, rect, glyph_, mode != QIcon::Disabled);
    }

    // The base class leaves the pixmap's corners undefined around the rounded tile.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The pixmap is sized in device pixels and gets no device pixel ratio of its own.
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    // QIcon calls clone when a copy of the icon must own its own engine; the glyph is all the
    // state there is.
    QIconEngine* clone() const override { return new FeatureIconEngine(glyph_); }

private:
    Glyph glyph_;
};

} // namespace

QIcon FeatureIcon(Glyph glyph) {
    // QIcon takes ownership of its engine.
    return QIcon(new FeatureIconEngine(glyph));
}

void PaintLogo(QPainter& painter, const QRectF& area) {
    const qreal side = qMin(area.width(), area.height());
    const QRectF disc(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(disc.topLeft());
    painter.scale(side / kGrid, side / kGrid);

    // The focus sits up and left of centre, so the disc shades toward the navy edge.
    QRadialGradient face(QPointF(26, 22), 40);
    face.setColorAt(0, QColor(0xFF2C4A75));
    face.setColorAt(1, QColor(Colours::Navy));
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.6));
    painter.setBrush(face);
    // The disc is inset by 2 units so its 1.6-wide outline stays inside the grid.
    painter.drawEllipse(QRectF(2, 2, 60, 60));

    // A scale from seven o'clock to five o'clock, as on a panel meter.
    const QRectF scale(12, 12, 40, 40);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 4.5, Qt::SolidLine, Qt::FlatCap));
    // Angles are in sixteenths of a degree, counter-clockwise from 3 o'clock. The arc runs from
    // -45° through 270° to 225°.
    painter.drawArc(scale, -45 * 16, 270 * 16);
    painter.setPen(QPen(QColor(Colours::Accent).lighter(135), 4.5, Qt::SolidLine, Qt::FlatCap));
    // This arc runs from 90° (12 o'clock) counter-clockwise to 225°, so the accent covers the
    // scale from its start up to the top.
    painter.drawArc(scale, 90 * 16, 135 * 16);

    painter.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
    const qreal needle = qDegreesToRadians(90.0 - 30.0);
    // The needle points 60° from 3 o'clock, 30° right of upright. Its y is subtracted because
    // screen y grows downward, and its length of 17 stays inside the arc's radius of 20.
    painter.drawLine(QPointF(32, 32), QPointF(32 + 17 * qCos(needle), 32 - 17 * qSin(needle)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(32, 32), 3.6, 3.6);
    painter.restore();
}

QPixmap LogoPixmap(int side) {
    // The application's ratio is used. For a side of 48 at ratio 2, the pixmap holds 96 × 96
    // pixels, while the logo is painted in 48-unit logical coordinates.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintLogo(painter, QRectF(0, 0, side, side));
    return pixmap;
}
