#pragma once

class QToolButton;
class QWidget;

// A text-only tool button of a docked panel's button row, found by tests under `name`.
QToolButton* MakePanelButton(QWidget* parent, const char* name, bool checkable = false);
