#pragma once

#include "comm/DeviceSearch.h"

// Builds the catalogue from the descriptions of the program's folder and recognises the device
// on the configured port; when recognised, its description is the current device.
DeviceSearch::Outcome RecogniseConnectedDevice();
// The same for a command that needs the device: raises the exit status and message of a failed
// transfer, or of a device that no description supports.
void RequireRecognisedDevice();
