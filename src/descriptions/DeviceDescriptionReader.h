#pragma once

#include "descriptions/ReadRegisterList.h"
#include "descriptions/XmlAccess.h"
#include "model/Device.h"

// The element tree of device descriptions of versions 6 and 5. The two differ only in the
// before-write rules and in the read register list that resolves base registers.
struct DeviceDescriptionDialect {
    // Version 5 has no before-write rules: every register gets a plain one, never inherited.
    bool ReadsBeforeWriteRules = true;
    // Finished registers are appended here, and base registers are looked up here.
    ReadRegisterList& ReadRegisters;
};

// Builds the device from the root element "Device"; an unreadable file raises DescriptionError.
// Registers finished before the failure stay in the read register list.
Device ReadDeviceDescriptionTree(const XmlElement& root, const DeviceDescriptionDialect& dialect);
