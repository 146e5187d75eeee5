#pragma once

#include <QFont>

// The font in which register mnemonics stand out: the display font "LiquidCrystalZelkor" when the
// machine has it, else the system's fixed-pitch font in bold, which keeps the mnemonics' columns.
QFont DisplayFont(qreal pointSize);
