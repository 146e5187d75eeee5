#include "Commands.h"
#include "DeviceOptions.h"
#include "Recognition.h"

#include "comm/CCommunicationController.h"
#include "comm/ModbusFrames.h"
#include "screens/BatchApply.h"
#include "screens/BatchWriting.h"
#include "screens/ConfigurationFile.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/IniFile.h"

#include <cstdio>
#include <optional>

// Recognises the device and writes the saved configuration FILE.cfg to it as the batch screen
// writes it for one device of a series: the file's registers that are shown and writable, their
// values as the screen shows them, checked first, then the components of virtual registers. The
// file's address register is not among them: the device stays where it is unless --new-address N
// moves it to address N, as the screen moves every device of the series, even after its
// configuration was refused or failed. --password P is the device password the batch screen
// would ask for (the description's default password when absent).
// Prints nothing on success; the exit status is that of the first failure.
int RunApply(CliArguments& arguments) {
    ApplyDeviceOptions(arguments);
    const QString newAddressText = arguments.TakeOption(QStringLiteral("--new-address"));
    const QString password = arguments.TakeOption(QStringLiteral("--password"));
    const QStringList files = arguments.Positional();
    if (files.size() != 1) {
        throw CliError(QStringLiteral("usage: pandrel-cli apply --port P [device options] "
                                      "[--new-address N] [--password P] FILE.cfg"));
    }
    std::optional<int> newAddress;
    if (!newAddressText.isEmpty()) {
        newAddress = BatchWriting::ParseNewAddress(newAddressText);
        if (!newAddress) {
            throw CliError(QStringLiteral("--new-address must be a whole number from %1 to %2")
                               .arg(ModbusFrames::kLowestSlaveAddress)
                               .arg(ModbusFrames::kHighestSlaveAddress));
        }
    }
    const std::optional<IniFile> file = IniFile::Read(files.front());
    if (!file) {
        throw CliError(QStringLiteral("%1 could not be read").arg(files.front()));
    }

    RequireRecognisedDevice();
    const Device device = CConfigurationController::GetCurrentDevice();
    const ConfigurationFile::LoadedConfiguration loaded =
        ConfigurationFile::ReadConfiguration(*file, device.Identification);
    if (loaded.TextNumber == ConfigurationFile::TextOtherDevice) {
        throw CliError(QStringLiteral("%1 was saved from another device").arg(files.front()));
    }
    if (loaded.TextNumber == ConfigurationFile::TextOtherVersion) {
        std::fprintf(stderr, "warning: %s was saved from another version of the device\n",
                     qPrintable(files.front()));
    }
    // Texts and refusals in English, and the values pass through them as on the screen.
    CConfigurationController::SetLanguage(1);
    CTranslationController::LoadLanguages();
    const ConfigurationFile::SavedConfiguration& saved = loaded.Configuration;
    BatchWriting::StoreValues(saved.Registers, saved.Values);
    BatchConfiguration configuration{
        device, BatchWriting::BatchRegistersOf(device, saved.Registers), {}};
    for (const ScreenLoading::EditorRow& row :
         BatchWriting::MakeBatchRows(configuration.Registers)) {
        configuration.Texts << row.Value;
    }

    // Nobody is asked: a password the device does not take ends the command.
    const ApplyResult result =
        ApplyConfiguration({configuration, true, {password}, newAddress}, WorkflowHooks{});
    if (result.Outcome == ApplyOutcome::PasswordGivenUp) {
        throw CliError(QStringLiteral("the device does not take the password %1 (--password P)")
                           .arg(CConfigurationController::GetPassword()));
    }
    if (result.Refusal) {
        // Without the language files the refusal has no text of its own.
        throw CliError(result.Refusal->isEmpty()
                           ? QStringLiteral("a value of the file is outside its register's limits")
                           : *result.Refusal);
    }
    for (const ControllerResult code : {result.ConfigurationResult, result.AddressResult}) {
        if (code != ControllerResult::Done) {
            FailTransfer(code);
        }
    }
    return 0;
}
