/*
 * Shows a device picture beside a read-only, frameless text box in a grid whose stretched outer
 * rows and columns keep both in the middle. The picture scales itself to fit its cell.
 */
#include "ui/TContainerSearchDevice.h"

#include "ui/ProportionalPicture.h"

#include <QGridLayout>
#include <QTextEdit>

TContainerSearchDevice::TContainerSearchDevice(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TContainerSearchDevice"));

    ImageDevice = new ProportionalPicture(this);
    ImageDevice->setObjectName(QStringLiteral("ImageDevice"));

    EditDevice = new QTextEdit(this);
    EditDevice->setObjectName(QStringLiteral("EditDevice"));
    EditDevice->setReadOnly(true);
    EditDevice->setFrameShape(QFrame::NoFrame);
    EditDevice->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    EditDevice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditDevice->setFont(QFont(QStringLiteral("Tahoma")));
    // The viewport's background is not filled, so the container's surface shows through the text
    // box.
    EditDevice->viewport()->setAutoFillBackground(false);
    EditDevice->setMinimumSize(260, 180);
    EditDevice->setMaximumWidth(420);

    // Picture in the second of four columns, text in the third, both in the middle row.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(28);
    grid->addWidget(ImageDevice, 1, 1, Qt::AlignVCenter);
    grid->addWidget(EditDevice, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    // Spare width is split 1:3:4:1, so the text column gets a third more than the picture's. The
    // text box still stays between 260 and 420 pixels wide.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 4);
    grid->setColumnStretch(3, 1);
}
