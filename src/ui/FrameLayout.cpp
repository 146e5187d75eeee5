/*
 * Creates named container widgets: a group box and a plain panel, each wrapping one content widget
 * in a vertical layout, and a splitter. Every widget is given its parent, which then owns it.
 */
#include "FrameLayout.h"

#include <QGroupBox>
#include <QVBoxLayout>

QGroupBox* MakeGroup(const char* name, QWidget* content, QWidget* parent) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(group);
    // A 4-pixel margin keeps the content off the group's frame; the panel below uses none.
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(content);
    return group;
}

QWidget* MakePanel(const char* name, QWidget* content, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    return panel;
}

QSplitter* MakeSplitter(const char* name, Qt::Orientation orientation, QWidget* parent) {
    auto* splitter = new QSplitter(orientation, parent);
    splitter->setObjectName(QString::fromLatin1(name));
    // A handle cannot be dragged far enough to shrink either side to nothing.
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(5);
    return splitter;
}
