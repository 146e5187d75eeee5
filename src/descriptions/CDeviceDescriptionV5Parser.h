#pragma once

#include "descriptions/XmlAccess.h"
#include "model/Device.h"

// Reader of version 5 device descriptions.
namespace CDeviceDescriptionV5Parser {

// Builds the device from the root element "Device"; an unreadable file raises DescriptionError.
Device ReadDevice(const XmlElement& root);

} // namespace CDeviceDescriptionV5Parser
