/*
 * Paints text as seven-segment digits. PaintSevenSegmentText splits the area into equal cells,
 * turns each character into a mask of lit segments and folds a following '.' into that cell's
 * decimal point. PaintDigit builds the segment shapes for one cell, slants them with a shear, and
 * paints in layers: unlit segments, a two-layer glow, then the lit segments. Cells beyond the text
 * are painted with every segment unlit.
 */
#include "SevenSegment.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>

namespace {

// Segments a to g, in the usual order: top, upper right, lower right, bottom, lower left, upper
// left, middle.
constexpr int kSegments = 7;

// Bit i, counted from the lowest, lights segment i in the order DigitSegments returns them. Any
// character not listed gives 0, a cell with nothing lit.
std::uint8_t SegmentsOf(QChar c) {
    switch (c.unicode()) {
    case '0':
        return 0b0111111;
    case '1':
        return 0b0000110;
    case '2':
        return 0b1011011;
    case '3':
        return 0b1001111;
    case '4':
        return 0b1100110;
    case '5':
        return 0b1101101;
    case '6':
        return 0b1111101;
    case '7':
        return 0b0000111;
    case '8':
        return 0b1111111;
    case '9':
        return 0b1101111;
    case '-':
        return 0b1000000;
    case 'P':
        return 0b1110011;
    case 'r':
        return 0b1010000;
    case 'o':
        return 0b1011100;
    default:
        return 0;
    }
}

// A segment between two points, pointed at both ends, `t` thick.
QPolygonF Segment(QPointF from, QPointF to, qreal t) {
    // `from` and `to` must differ, because the unit vector divides by their distance. The shape is
    // a six-point polygon: its ends are pulled in by `gap`, and it widens to full thickness half a
    // thickness in from each end.
    const QPointF along = to - from;
    const qreal length = std::hypot(along.x(), along.y());
    const QPointF unit = along / length;
    const QPointF normal(-unit.y(), unit.x());
    const qreal half = t / 2.0;
    const qreal gap = t * 0.12; // the thin gap between neighbouring segments
    const QPointF a = from + unit * gap;
    const QPointF b = to - unit * gap;
    return QPolygonF({a, a + unit * half + normal * half, b - unit * half + normal * half, b,
                      b - unit * half - normal * half, a + unit * half - normal * half});
}

// The seven segments of a digit in a cell of width w and height h, before the slant.
std::array<QPolygonF, kSegments> DigitSegments(qreal w, qreal h, qreal t) {
    // Segment centre lines run half a thickness inside the cell edges, so the segment sides stay
    // within the cell. For h = 100 and t = 12, top is 6, middle 50 and bottom 94.
    const qreal left = t / 2.0;
    const qreal right = w - t / 2.0;
    const qreal top = t / 2.0;
    const qreal middle = h / 2.0;
    const qreal bottom = h - t / 2.0;
    return {
        Segment({left, top}, {right, top}, t),        Segment({right, top}, {right, middle}, t),
        Segment({right, middle}, {right, bottom}, t), Segment({left, bottom}, {right, bottom}, t),
        Segment({left, middle}, {left, bottom}, t),   Segment({left, top}, {left, middle}, t),
        Segment({left, middle}, {right, middle}, t)};
}

void PaintDigit(QPainter& painter, const QRectF& cell, std::uint8_t lit, bool point,
                const SevenSegmentStyle& style) {
    const qreal h = cell.height();
    const qreal t = h * style.Thickness;
    // The digit takes 72% of the cell's width, leaving room on the right for the slant and the
    // decimal point.
    const qreal w = cell.width() * 0.72;
    const qreal lean = h * style.Slant;
    QTransform place;
    place.translate(cell.left() + lean, cell.top());
    // Together with the translation, this maps x to x + lean·(1 − y/h) + cell.left(): with h = 100
    // and a slant of 0.1, the top row moves 10 to the right while the bottom row stays at the
    // cell's left edge.
    place.shear(-lean / h, 0);
    const std::array<QPolygonF, kSegments> segments = DigitSegments(w, h, t);

    painter.save();
    painter.setPen(Qt::NoPen);
    // Unlit segments are painted first, and only where their bit is clear, so lit segments never
    // sit on an unlit shape.
    for (int i = 0; i < kSegments; ++i) {
        if ((lit >> i & 1) == 0) {
            painter.setBrush(style.Unlit);
            painter.drawPolygon(place.map(segments[static_cast<std::size_t>(i)]));
        }
    }
    // The glow: the lit segments widened and faint, under the segments themselves.
    QColor glow = style.Lit;
    // Two passes: a wide, faint stroke and then a narrower, stronger one. The pen widens each
    // polygon's outline, and the plain fill that follows covers the middle, leaving only the halo
    // visible.
    for (const auto& [width, alpha] : {std::pair{t * 0.9, 28}, std::pair{t * 0.45, 46}}) {
        glow.setAlpha(alpha);
        painter.setPen(QPen(glow, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(glow);
        for (int i = 0; i < kSegments; ++i) {
            if (lit >> i & 1) {
                painter.drawPolygon(place.map(segments[static_cast<std::size_t>(i)]));
            }
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.Lit);
    for (int i = 0; i < kSegments; ++i) {
        if (lit >> i & 1) {
            painter.drawPolygon(place.map(segments[static_cast<std::size_t>(i)]));
        }
    }
    // The dot goes through the same transform, so it sits right of the digit near the baseline and
    // follows the slant.
    const QPointF dot = place.map(QPointF(w + t * 0.95, h - t * 0.55));
    painter.setBrush(point ? style.Lit : style.Unlit);
    painter.drawEllipse(dot, t * 0.55, t * 0.55);
    painter.restore();
}

} // namespace

void PaintSevenSegmentText(QPainter& painter, const QRectF& area, const QString& text, int cells,
                           const SevenSegmentStyle& style) {
    // `cells` must be positive, since the width is divided by it.
    const qreal cellWidth = area.width() / cells;
    int cell = 0;
    // The character index and the cell advance together, and a '.' after a character is taken as
    // that cell's point: "1.5" fills cell 0 with "1" and its point, and cell 1 with "5". A '.'
    // with no character before it has no mask and shows as a blank cell. Characters beyond `cells`
    // are not painted.
    for (qsizetype i = 0; i < text.size() && cell < cells; ++i, ++cell) {
        const bool point = i + 1 < text.size() && text[i + 1] == QLatin1Char('.');
        const QRectF box(area.left() + cell * cellWidth, area.top(), cellWidth, area.height());
        PaintDigit(painter, box, SegmentsOf(text[i]), point, style);
        if (point) {
            ++i;
        }
    }
    // Cells left over after the text are painted blank, so the display always shows `cells`
    // digits.
    for (; cell < cells; ++cell) {
        const QRectF box(area.left() + cell * cellWidth, area.top(), cellWidth, area.height());
        PaintDigit(painter, box, 0, false, style);
    }
}
