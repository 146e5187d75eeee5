#include "Commands.h"
#include "DeviceOptions.h"
#include "Recognition.h"

#include "screens/ConfigurationFile.h"
#include "screens/ConfigurationSave.h"
#include "services/CConfigurationController.h"

// Recognises the device, reads every register of its description and saves them to FILE.cfg as
// the configuration screen saves them; other sections of an existing file are kept. Prints
// nothing on success.
int RunSave(CliArguments& arguments) {
    ApplyDeviceOptions(arguments);
    const QStringList files = arguments.Positional();
    if (files.size() != 1) {
        throw CliError(
            QStringLiteral("usage: pandrel-cli save --port P [device options] FILE.cfg"));
    }
    RequireRecognisedDevice();
    const Device device = CConfigurationController::GetCurrentDevice();
    const ConfigurationSaveResult result = SaveDeviceConfiguration(
        {device.Identification, ConfigurationFile::AllRegisters(device), files.front()},
        WorkflowHooks{});
    if (result.Outcome == ConfigurationSaveOutcome::ReadFailed) {
        FailTransfer(result.ReadResult);
    }
    if (result.Outcome != ConfigurationSaveOutcome::Saved) {
        throw CliError(QStringLiteral("%1 could not be written").arg(files.front()));
    }
    return 0;
}
