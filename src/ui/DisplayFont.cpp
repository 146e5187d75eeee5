/*
 * Uses the display family when it is installed, else the bold system fixed font, and applies the
 * point size in either case.
 */
#include "ui/DisplayFont.h"

#include <QFontDatabase>

QFont DisplayFont(qreal pointSize) {
    const QString family = QStringLiteral("LiquidCrystalZelkor");
    QFont font;
    if (QFontDatabase::hasFamily(family)) {
        font = QFont(family);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setBold(true);
    }
    font.setPointSizeF(pointSize);
    return font;
}
