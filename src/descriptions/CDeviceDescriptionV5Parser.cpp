#include "CDeviceDescriptionV5Parser.h"

#include "DeviceDescriptionReader.h"
#include "ReadRegisterList.h"

namespace CDeviceDescriptionV5Parser {

namespace {

struct ModuleState {
    // Every version 5 register read in this process; version 6 registers are never its bases.
    ReadRegisterList ReadRegisters;
};

ModuleState& State() {
    static ModuleState state;
    return state;
}

} // namespace

Device ReadDevice(const XmlElement& root) {
    // Version 5 has the version 6 layout without before-write rules.
    return ReadDeviceDescriptionTree(root, {false, State().ReadRegisters});
}

} // namespace CDeviceDescriptionV5Parser
