#pragma once

#include "comm/ControllerResult.h"
#include "model/Device.h"
#include "model/Interface.h"
#include "screens/WorkflowHooks.h"

#include <QString>

// Saving the connected device's configuration: every register read from the device, then the
// values written to a file with the device's identification.

struct ConfigurationSaveRequest {
    DeviceIdentification Identification;
    RegisterIdentificationList Registers;
    // Asked through Prompts.ChooseConfigurationFile when empty.
    QString Path;
    // Leaving the configuration screen: the user is asked (text 85) before the file.
    bool AskFirst = false;
};

enum class ConfigurationSaveOutcome {
    Declined,   // the user did not want the configuration saved
    Canceled,   // no file was chosen
    ReadFailed, // a register could not be read; nothing was written
    NotWritten, // the file could not be written
    Saved,
};

struct ConfigurationSaveResult {
    ConfigurationSaveOutcome Outcome = ConfigurationSaveOutcome::Canceled;
    // The read's result, for ReadFailed.
    ControllerResult ReadResult = ControllerResult::Done;
    QString Path;
};

// Logs every step and every value saved. A failed read is reported and told in a warning; a
// saved file is told in a message, and the values read are forgotten again.
ConfigurationSaveResult SaveDeviceConfiguration(const ConfigurationSaveRequest& request,
                                                const WorkflowHooks& hooks);
