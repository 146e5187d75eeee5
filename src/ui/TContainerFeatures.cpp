/*
 * Stacks the feature bar above a panel frame that takes all the remaining height. SetContent
 * reparents a screen into that frame's layout.
 */
#include "ui/TContainerFeatures.h"

#include "ui/TFrameFeatures.h"

#include <QVBoxLayout>

TContainerFeatures::TContainerFeatures(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TContainerFeatures"));
    FeaturesBar = new TFrameFeatures(this);
    PanelFrame = new QWidget(this);
    PanelFrame->setObjectName(QStringLiteral("PanelFrame"));
    auto* frameLayout = new QVBoxLayout(PanelFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FeaturesBar);
    column->addWidget(PanelFrame, 1);
}

void TContainerFeatures::SetContent(QWidget* content) {
    // Reparenting first makes the frame own the screen. A second call adds another screen below
    // the first; none is ever removed.
    content->setParent(PanelFrame);
    PanelFrame->layout()->addWidget(content);
}
