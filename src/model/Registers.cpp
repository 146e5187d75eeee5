/*
 * Gives a register's unique identifier, or empty text when it has no information.
 */
#include "Registers.h"

QString UniqueIdentifierOf(const Register& reg) {
    const RegisterInformationPtr information = reg.GetInformation();
    return information ? information->UniqueIdentifier : QString();
}
