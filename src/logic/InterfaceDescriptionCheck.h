#pragma once

#include "logic/CheckReporter.h"

#include <QSet>
#include <QString>

// Checks an interface description that the reader accepted: its category and screen identifiers,
// the categories its order names, and the registers its screens and monitoring list name, which
// must be registers of `deviceRegisters` (the description of its device).
void CheckInterfaceDescription(const pugi::xml_node& interface,
                               const QSet<QString>& deviceRegisters, const CheckReporter& report);
