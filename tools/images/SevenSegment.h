#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// Seven-segment digits as a panel display shows them: slanted segments, dark where unlit, and a
// soft glow around the lit ones.
struct SevenSegmentStyle {
    QColor Lit;
    QColor Unlit;
    // Segment thickness as a share of the digit height.
    qreal Thickness = 0.11;
    // Horizontal lean of the top against the bottom, as a share of the digit height.
    qreal Slant = 0.07;
};

// Paints `text` into `area`: one cell per character of 0-9, '-', ' ', 'P', 'r', 'o', each
// followed optionally by '.' for its decimal point. Cells are as wide as `area` allows for
// `cells` characters.
void PaintSevenSegmentText(QPainter& painter, const QRectF& area, const QString& text, int cells,
                           const SevenSegmentStyle& style);
