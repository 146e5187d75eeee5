/*
 * Derives the enabled states of the feature bar's changing buttons from device recognition and
 * from what the program offers.
 */
#include "screens/FeatureButtons.h"

bool IsDeviceRecognised(const Device& device) {
    return device.Identification.DeviceIdentifier != 0;
}

FeatureButtonStates DecideFeatureButtons(bool deviceRecognised, bool screenWrites,
                                         const FeatureAvailability& available) {
    FeatureButtonStates states;
    states.Configurate = deviceRecognised && available.Configuration;
    // Write follows the screen alone, so it is enabled even before a device is recognised.
    states.Write = screenWrites;
    states.Batch = deviceRecognised && available.Batch;
    states.FirmwareUpdate = deviceRecognised && available.FirmwareUpdate;
    return states;
}
