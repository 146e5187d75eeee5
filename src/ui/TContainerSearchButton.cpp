/*
 * Places a large search tool button in the middle cell of a grid, with a wrapping prompt under it
 * in a font a quarter larger. The stretched outer rows and columns keep both centred. The button's
 * size limits come from the icon size.
 */
#include "ui/TContainerSearchButton.h"

#include "ui/Artwork.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// This is the icon edge in pixels; the button's minimum and maximum sizes are derived from it.
constexpr int kPictureSize = 128;

} // namespace

TContainerSearchButton::TContainerSearchButton(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TContainerSearchButton"));

    ButtonSearch = new QToolButton(this);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSearch->setIcon(FeatureIcon(Glyph::Search));
    ButtonSearch->setIconSize(QSize(kPictureSize, kPictureSize));
    ButtonSearch->setAutoRaise(true);
    ButtonSearch->setCursor(Qt::PointingHandCursor);
    ButtonSearch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The transparent border at rest keeps the button's size unchanged when hover colours the
    // border.
    ButtonSearch->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 18px; "
                       "padding: 10px; }"
                       "QToolButton:hover { background: #EDF3FC; border-color: #D3E1F7; }"
                       "QToolButton:pressed { background: #DCE8FA; }"));

    LabelSearch = new QLabel(this);
    LabelSearch->setObjectName(QStringLiteral("LabelSearch"));
    LabelSearch->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelSearch->setWordWrap(true);
    QFont prompt = LabelSearch->font();
    prompt.setPointSizeF(prompt.pointSizeF() * 1.25);
    LabelSearch->setFont(prompt);

    // The button fills the middle cell; the cells around it keep it off the edges.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 12);
    grid->setVerticalSpacing(10);
    grid->addWidget(ButtonSearch, 1, 1);
    grid->addWidget(LabelSearch, 2, 1);
    grid->setRowStretch(0, 1);
    // Row 1 gets three times the spare height of rows 0 and 3. Row 2, the label, has no stretch
    // and keeps its own height.
    grid->setRowStretch(1, 3);
    grid->setRowStretch(3, 1);
    // Equal stretches give the middle column a third of the spare width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // Example: the minimum of 152 pixels leaves room for the 128-pixel icon and padding, and the
    // expanding button stops growing at 256, twice the icon.
    ButtonSearch->setMinimumSize(kPictureSize + 24, kPictureSize + 24);
    ButtonSearch->setMaximumSize(2 * kPictureSize, 2 * kPictureSize);
}
