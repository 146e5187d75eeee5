#pragma once

#include "descriptions/XmlAccess.h"
#include "model/Device.h"

// Reader of version 6 device descriptions.
namespace CDeviceDescriptionV6Parser {

// Builds the device from the root element "Device"; an unreadable file raises DescriptionError.
Device ReadDevice(const XmlElement& root);

} // namespace CDeviceDescriptionV6Parser
