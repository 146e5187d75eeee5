#pragma once

#include <QSplitter>

class QGroupBox;
class QWidget;

// Building blocks of the screens' layouts, named so that tests and style sheets can find them.

// A group box around `content`.
QGroupBox* MakeGroup(const char* name, QWidget* content, QWidget* parent);
// A margin-less panel around `content`.
QWidget* MakePanel(const char* name, QWidget* content, QWidget* parent);
// A splitter whose parts cannot be collapsed away.
QSplitter* MakeSplitter(const char* name, Qt::Orientation orientation, QWidget* parent);
