/*
 * Creates a tool button owned by `parent`, named for lookup, showing only its text, and checkable
 * when asked.
 */
#include "ui/PanelButton.h"

#include <QString>
#include <QToolButton>

QToolButton* MakePanelButton(QWidget* parent, const char* name, bool checkable) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(checkable);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}
