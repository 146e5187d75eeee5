/*
 * Reads back the registers of a write and pairs each read value with its written one. Only
 * registers whose information is physical are read, and all of them are read in one request. A
 * read value is kept only when the read succeeded and the cache holds a value. Afterwards the
 * cache is set back to the written value, whatever was read.
 */
#include "screens/ValueReadBack.h"

#include "comm/CCommunicationController.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"

namespace {

bool IsPhysical(const QString& uniqueIdentifier) {
    return std::dynamic_pointer_cast<const PhysicalInformation>(
               CRegistersLogicController::FindRegister(uniqueIdentifier)->GetInformation()) !=
           nullptr;
}

// A register holds 16 bits, which read back signed or not as the master takes them: 65535 written
// may come back as -1 and still have held.
std::int64_t AsWritten(std::int64_t read, std::int64_t written) {
    // Equal low 16 bits count as the written value: written 65535 and read -1 differ by -65536,
    // whose low 16 bits are zero.
    return ((read - written) & 0xFFFF) == 0 ? written : read;
}

} // namespace

ReadBackResult ReadBackWritten(const RegisterIdentificationList& registers,
                               const std::vector<std::int64_t>& values) {
    using namespace CRegistersLogicController;
    ReadBackResult result;
    RegisterIdentificationList physical;
    for (std::size_t i = 0; i < registers.size() && i < values.size(); ++i) {
        if (IsPhysical(registers[i].uniqueIdentifier)) {
            physical.push_back(registers[i]);
            result.Values.push_back({registers[i].uniqueIdentifier, values[i], std::nullopt});
        }
    }
    result.ResultCode = CCommunicationController::ReadRegisters(physical);
    for (ValueReadBack& value : result.Values) {
        // Read stays empty when the read failed or the cache holds no value.
        if (result.ResultCode == ControllerResult::Done) {
            const std::int64_t read = GetRegisterValue(value.UniqueIdentifier);
            if (read != NoValue) {
                value.Read = AsWritten(read, value.Written);
            }
        }
        // The written value goes back into the cache even when the read failed or returned
        // something else.
        StoreRegisterValue(value.UniqueIdentifier, value.Written);
    }
    return result;
}
