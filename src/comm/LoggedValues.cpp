/*
 * Masks both of the device's protection-register values in the log: LoggedValue asks
 * HoldsPassword, which compares the identifier with each of them.
 */
#include "comm/LoggedValues.h"

bool HoldsPassword(const Device& device, const QString& uniqueIdentifier) {
    const auto& protection = device.Registers.ProtectionRegisters;
    // An empty identifier never counts as a password, even if a protection register's identifier
    // is empty.
    return !uniqueIdentifier.isEmpty() && (uniqueIdentifier == protection.Autentication ||
                                           uniqueIdentifier == protection.Personalization);
}

QString LoggedValue(const Device& device, const QString& uniqueIdentifier, std::int64_t value) {
    return HoldsPassword(device, uniqueIdentifier) ? QString::fromLatin1(kMaskedPassword)
                                                   : QString::number(value);
}
