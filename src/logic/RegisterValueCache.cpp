/*
 * Reads and writes register values in the current DeviceSession's Values map; an identifier with
 * no entry reads back as NoValue.
 */
#include "RegisterValueCache.h"

#include "logic/DeviceSession.h"

namespace CRegistersLogicController {

void ClearRegisterValues() {
    CurrentSession().Values.clear();
}

void StoreRegisterValue(const QString& uniqueIdentifier, std::int64_t value) {
    CurrentSession().Values.insert(uniqueIdentifier, value);
}

std::int64_t GetRegisterValue(const QString& uniqueIdentifier) {
    return CurrentSession().Values.value(uniqueIdentifier, NoValue);
}

} // namespace CRegistersLogicController
