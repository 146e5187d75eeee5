/*
 * Reads a version 6 device description through the shared tree reader, with the rule flag on and
 * base registers taken from the current reader's version 6 list.
 */
#include "CDeviceDescriptionV6Parser.h"

#include "DeviceDescriptionReader.h"
#include "descriptions/DescriptionReader.h"

namespace CDeviceDescriptionV6Parser {

Device ReadDevice(const XmlElement& root) {
    return ReadDeviceDescriptionTree(root, {true, CurrentDescriptionReader().Version6Registers});
}

} // namespace CDeviceDescriptionV6Parser
