/*
 * Draws the stored image scaled to fit the widget, proportions kept and centred, leaving the rest
 * unpainted. SetPicture swaps the image and schedules a repaint.
 */
#include "ui/ProportionalPicture.h"

#include <QPainter>

namespace {

// The device pictures are drawn at 480 × 360 so that they stay sharp at twice this size.
constexpr QSize kPreferredSize(240, 180);

} // namespace

ProportionalPicture::ProportionalPicture(QWidget* parent)
    : QWidget(parent) {
    // The minimum is half the preferred size, 120 × 90, so the picture can shrink but not vanish.
    setMinimumSize(kPreferredSize / 2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ProportionalPicture::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

QSize ProportionalPicture::sizeHint() const {
    return kPreferredSize;
}

void ProportionalPicture::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    if (picture_.isNull()) {
        return;
    }
    // Example: a 480 × 360 image in a 300 × 300 widget becomes 300 × 225, centred with 37.5 pixels
    // above and below.
    const QSizeF shown = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), shown);
    target.moveCenter(QRectF(rect()).center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}
