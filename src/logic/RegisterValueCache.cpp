#include "RegisterValueCache.h"

#include <QHash>

namespace CRegistersLogicController {

namespace {

struct CacheState {
    QHash<QString, std::int64_t> values;
};

CacheState& State() {
    static CacheState state;
    return state;
}

} // namespace

void ClearRegisterValues() {
    State().values.clear();
}

void StoreRegisterValue(const QString& uniqueIdentifier, std::int64_t value) {
    State().values.insert(uniqueIdentifier, value);
}

std::int64_t GetRegisterValue(const QString& uniqueIdentifier) {
    return State().values.value(uniqueIdentifier, NoValue);
}

} // namespace CRegistersLogicController
