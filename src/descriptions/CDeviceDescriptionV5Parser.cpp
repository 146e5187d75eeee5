#include "CDeviceDescriptionV5Parser.h"

#include "DeviceDescriptionReader.h"
#include "descriptions/DescriptionReader.h"

namespace CDeviceDescriptionV5Parser {

Device ReadDevice(const XmlElement& root) {
    // Version 5 has the version 6 layout without before-write rules.
    return ReadDeviceDescriptionTree(root, {false, CurrentDescriptionReader().Version5Registers});
}

} // namespace CDeviceDescriptionV5Parser
