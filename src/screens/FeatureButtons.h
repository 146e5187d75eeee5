#pragma once

#include "model/Device.h"

// The decisions behind the feature bar's enabled states, apart from any window.

// The screens and windows of the feature bar that the program offers; a button whose screen is
// not offered stays disabled.
struct FeatureAvailability {
    bool Configuration = false;
    bool Batch = false;
    bool FirmwareUpdate = false;
};

// The buttons whose state changes; every other button of the bar is always enabled.
struct FeatureButtonStates {
    bool Configurate = false;
    bool Write = false;
    bool Batch = false;
    bool FirmwareUpdate = false;

    bool operator==(const FeatureButtonStates&) const = default;
};

// A device counts as recognised when the current description names a device identifier.
bool IsDeviceRecognised(const Device& device);

// `screenWrites`: the screen shown takes the write button (configuration and batch screens).
FeatureButtonStates DecideFeatureButtons(bool deviceRecognised, bool screenWrites,
                                         const FeatureAvailability& available);
