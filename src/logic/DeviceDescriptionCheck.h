#pragma once

#include "logic/CheckReporter.h"

#include <QHash>
#include <QSet>
#include <QString>

// The registers of the device descriptions being checked together, in the order the loader reads
// them: a base register must be read before the register that names it, and only one of the same
// description format counts.
struct RegisterReadOrder {
    QHash<int, QSet<QString>> ReadSoFar; // by description version
    QHash<int, QSet<QString>> Everywhere;
};

// The unique identifiers of a device description's registers: physical in document order, then
// virtual, as the reader finishes them.
QStringList DeviceRegisterIdentifiers(const pugi::xml_node& device);

// Checks a device description of version 5 or 6 that the reader accepted: identifiers,
// addresses, base registers, the registers its rules and compositions name and its expressions.
// Adds its registers to `order`.
void CheckDeviceDescription(const pugi::xml_node& device, int version, RegisterReadOrder& order,
                            const CheckReporter& report);
