#pragma once

#include "model/Interface.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

// Register lists written as tests write them, and read back as names.

inline RegisterIdentificationList Registers(std::initializer_list<const char*> names) {
    RegisterIdentificationList registers;
    for (const char* name : names) {
        registers.push_back({QString::fromLatin1(name)});
    }
    return registers;
}

inline QStringList Names(const RegisterIdentificationList& registers) {
    QStringList names;
    for (const RegisterIdentification& entry : registers) {
        names << entry.uniqueIdentifier;
    }
    return names;
}
