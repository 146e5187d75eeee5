/*
 * Builds the foot of the search screen in one column that a trailing stretch pushes to the top. It
 * holds a thin percentage bar, a centred wrapping status line and two command-link buttons that
 * start hidden. Callers fill and show these through the public pointers.
 */
#include "ui/TContainerProgress.h"

#include <QCommandLinkButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TContainerProgress::TContainerProgress(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ContainerProgress1"));

    ProgressStatus = new QProgressBar(this);
    ProgressStatus->setObjectName(QStringLiteral("ProgressStatus"));
    // With a range of 0 to 100, callers set a percentage; the bar shows no text and is 10 pixels
    // tall.
    ProgressStatus->setRange(0, 100);
    ProgressStatus->setTextVisible(false);
    ProgressStatus->setFixedHeight(10);

    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setAlignment(Qt::AlignCenter);
    LabelStatus->setWordWrap(true);

    ButtonConfigure = new QCommandLinkButton(this);
    ButtonConfigure->setObjectName(QStringLiteral("ButtonConfigure"));
    // Unlike the retry button, this one gives up its room while hidden.
    ButtonConfigure->hide();
    ButtonRetry = new QCommandLinkButton(this);
    ButtonRetry->setObjectName(QStringLiteral("ButtonRetry"));
    // The foot keeps its height whether the button shows or not, so the device panel above it
    // does not move.
    QSizePolicy keepRoom = ButtonRetry->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    keepRoom.setHorizontalPolicy(QSizePolicy::Fixed);
    ButtonRetry->setSizePolicy(keepRoom);
    ButtonRetry->hide();

    auto* buttons = new QHBoxLayout;
    // The stretches on both sides centre whichever buttons are visible.
    buttons->addStretch(1);
    buttons->addWidget(ButtonConfigure);
    buttons->addWidget(ButtonRetry);
    buttons->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 14, 24, 10);
    column->setSpacing(8);
    column->addWidget(ProgressStatus);
    column->addWidget(LabelStatus);
    column->addLayout(buttons);
    column->addStretch(1);
}
