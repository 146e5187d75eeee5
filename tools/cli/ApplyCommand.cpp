#include "Commands.h"
#include "DeviceOptions.h"
#include "Recognition.h"
#include "SavedConfigurationFile.h"

#include "comm/CCommunicationController.h"
#include "comm/ModbusFrames.h"
#include "logic/RegisterValueCache.h"
#include "screens/BatchApply.h"
#include "screens/BatchWriting.h"
#include "screens/ConfigurationFile.h"
#include "screens/WrittenValuesCheck.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <optional>

namespace {

// Reads back what was written, at the address the device answers at now, and fails naming every
// register whose value did not hold.
void VerifyWritten(const BatchWriting::BatchValues& written, std::optional<int> newAddress) {
    if (newAddress) {
        CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
        settings.Address = *newAddress;
        CConfigurationController::SetCommunicationSettings(settings);
    }
    const WrittenValuesCheck check =
        CheckWrittenValues(written.Registers, written.Values, WorkflowHooks{});
    if (check.ResultCode != CCommunicationController::ResultDone) {
        FailTransfer(check.ResultCode);
    }
    QStringList failures;
    for (std::size_t i = 0; i < written.Registers.size(); ++i) {
        if (!check.Held[i]) {
            const QString& uid = written.Registers[i].uniqueIdentifier;
            const std::int64_t held = CRegistersLogicController::GetRegisterValue(uid);
            failures << QStringLiteral("%1 (written %2, holds %3)")
                            .arg(uid)
                            .arg(written.Values[i])
                            .arg(held == CRegistersLogicController::NoValue
                                     ? QStringLiteral("no value")
                                     : QString::number(held));
        }
    }
    if (!failures.isEmpty()) {
        throw CliError(QStringLiteral("the device did not keep what was written: %1")
                           .arg(failures.join(QStringLiteral(", "))),
                       ExitStatusDiffers);
    }
}

} // namespace

// Recognises the device and writes the saved configuration FILE.cfg to it as the batch screen
// writes it for one device of a series: the file's registers that are shown and writable, their
// values as the screen shows them, checked first, then the components of virtual registers. The
// file's address register is not among them: the device stays where it is unless --new-address N
// moves it to address N, as the screen moves every device of the series, even after its
// configuration was refused or failed. --password P is the device password the batch screen
// would ask for (the description's default password when absent). --verify reads the written
// values back afterwards and fails with ExitStatusDiffers, naming the registers, when one did
// not hold. Prints nothing on success; the exit status is that of the first failure.
int RunApply(CliArguments& arguments) {
    ApplyDeviceOptions(arguments);
    const QString newAddressText = arguments.TakeOption(QStringLiteral("--new-address"));
    const QString password = arguments.TakeOption(QStringLiteral("--password"));
    const bool verify = arguments.TakeFlag(QStringLiteral("--verify"));
    const QStringList files = arguments.Positional();
    if (files.size() != 1) {
        throw CliError(QStringLiteral("usage: pandrel-cli apply --port P [device options] "
                                      "[--new-address N] [--password P] [--verify] FILE.cfg"));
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
    const IniFile file = ReadConfigurationFile(files.front());

    RequireRecognisedDevice();
    const Device device = CConfigurationController::GetCurrentDevice();
    const ConfigurationFile::SavedConfiguration saved =
        CheckedConfiguration(file, files.front(), device.Identification);
    // Texts and refusals in English, and the values pass through them as on the screen.
    CConfigurationController::SetLanguage(1);
    CTranslationController::LoadLanguages();
    BatchWriting::StoreValues(saved.Registers, saved.Values);
    BatchConfiguration configuration{
        device, BatchWriting::BatchRegistersOf(device, saved.Registers), {}};
    for (const ScreenLoading::EditorRow& row :
         BatchWriting::MakeBatchRows(configuration.Registers)) {
        configuration.Texts << row.Value;
    }

    const BatchWriting::BatchValues written =
        BatchWriting::ReadBatchValues(configuration.Texts, configuration.Registers);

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
    for (const int code : {result.ConfigurationResult, result.AddressResult}) {
        if (code != CCommunicationController::ResultDone) {
            FailTransfer(code);
        }
    }
    if (verify) {
        VerifyWritten(written, newAddress);
    }
    return 0;
}
