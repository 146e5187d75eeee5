#include "CDeviceDescriptionV6Parser.h"

#include "DeviceDescriptionReader.h"
#include "ReadRegisterList.h"

namespace CDeviceDescriptionV6Parser {

namespace {

struct ModuleState {
    // Every version 6 register read in this process, for base-register references.
    ReadRegisterList ReadRegisters;
};

ModuleState& State() {
    static ModuleState state;
    return state;
}

} // namespace

Device ReadDevice(const XmlElement& root) {
    return ReadDeviceDescriptionTree(root, {true, State().ReadRegisters});
}

} // namespace CDeviceDescriptionV6Parser
