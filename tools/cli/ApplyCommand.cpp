#include "Commands.h"
#include "DeviceOptions.h"
#include "Recognition.h"
#include "SavedConfigurationFile.h"

#include "comm/CCommunicationController.h"
#include "comm/ModbusFrames.h"
#include "logic/RegisterValueCache.h"
#include "screens/BatchApply.h"
#include "screens/BatchWriting.h"
#include "screens/CommissioningReport.h"
#include "screens/ConfigurationFile.h"
#include "screens/ReportedSeries.h"
#include "screens/WrittenValuesCheck.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/IniFile.h"
#include "services/TextNumbers.h"

#include <optional>

namespace {

// The series of --devices K: the batch screen's own workflow, its questions answered from the
// options. Each device is connected at the configured address when the one before has moved
// away. Like the screen, a device that fails does not end the series; the exit status is that of
// the first failure.
int ApplySeries(const BatchConfiguration& configuration, const QString& path, int devices,
                std::optional<int> firstAddress, bool withReport) {
    // The screen would propose 1, where the next device waits: a series that nobody watches
    // starts where it is told, or where its report ended.
    if (!firstAddress && (!withReport || !CommissioningReport::LastAddress(
                                             CommissioningReport::ReportFile(path).Lines()))) {
        throw CliError(
            QStringLiteral("--new-address N is needed for the first device of a new series"));
    }
    WorkflowHooks hooks;
    QString reported;
    hooks.Report = [&reported](const QString& text) { reported = text; };
    int confirmed = 0;
    hooks.Prompts.AskText = [&firstAddress](const Question& question,
                                            const QString& proposed) -> std::optional<QString> {
        // The other question is the device password, which nobody is there to answer.
        if (question.MessageNumber != TextNumber::NewAddress) {
            return std::nullopt;
        }
        const QString address = firstAddress ? QString::number(*firstAddress) : proposed;
        firstAddress.reset();
        return address;
    };
    hooks.Prompts.Confirm = [&confirmed, devices](const Question& question) {
        return question.MessageNumber == TextNumber::NextDevice && ++confirmed < devices;
    };
    const BatchSeriesResult result = withReport
                                         ? WriteReportedSeries({configuration, path, {}}, hooks)
                                         : WriteBatchSeries(configuration, hooks);
    if (result.Outcome == BatchSeriesOutcome::NotRecorded) {
        throw CliError(reported + QStringLiteral(" (--no-report writes without a report)"));
    }
    if (result.Outcome == BatchSeriesOutcome::PasswordGivenUp) {
        throw CliError(QStringLiteral("the device does not take the password %1 (--password P)")
                           .arg(CConfigurationController::GetPassword()));
    }
    for (const SeriesDevice& device : result.Devices) {
        const ApplyResult& applied = device.Result;
        if (applied.Refusal) {
            throw CliError(applied.Refusal->isEmpty()
                               ? QStringLiteral("a value of the file is outside its limits")
                               : *applied.Refusal);
        }
        const ControllerResult readBack =
            applied.ReadBack ? applied.ReadBack->ResultCode : ControllerResult::Done;
        for (const ControllerResult code :
             {applied.ConfigurationResult, readBack, applied.AddressResult}) {
            if (code != ControllerResult::Done) {
                FailTransfer(code);
            }
        }
        if (applied.ReadBack) {
            for (const ValueReadBack& value : applied.ReadBack->Values) {
                if (!value.Held()) {
                    throw CliError(QStringLiteral("the device given address %1 did not keep %2")
                                       .arg(device.Address)
                                       .arg(value.UniqueIdentifier));
                }
            }
        }
    }
    return 0;
}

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
    if (check.ResultCode != ControllerResult::Done) {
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
// would ask for (the description's default password when absent).
// --devices K writes a series of K devices as the batch screen does, with its commissioning
// report beside FILE.cfg (--no-report: none): the first device moves to --new-address N, or
// without it to the address after the last one in the report, and each further device to the
// next address.
// --verify reads the written values back afterwards and fails with ExitStatusDiffers, naming
// the registers, when one did not hold (a series reads back for its report anyway).
// Prints nothing on success; the exit status is that of the first failure.
int RunApply(CliArguments& arguments) {
    ApplyDeviceOptions(arguments);
    const QString newAddressText = arguments.TakeOption(QStringLiteral("--new-address"));
    const QString password = arguments.TakeOption(QStringLiteral("--password"));
    const bool verify = arguments.TakeFlag(QStringLiteral("--verify"));
    const QString devicesText = arguments.TakeOption(QStringLiteral("--devices"));
    const bool withReport = !arguments.TakeFlag(QStringLiteral("--no-report"));
    const QStringList files = arguments.Positional();
    if (files.size() != 1) {
        throw CliError(QStringLiteral("usage: pandrel-cli apply --port P [device options] "
                                      "[--new-address N] [--password P] [--verify] "
                                      "[--devices K [--no-report]] FILE.cfg"));
    }
    std::optional<int> devices;
    if (!devicesText.isEmpty()) {
        bool number = false;
        devices = devicesText.toInt(&number);
        if (!number || *devices < 1 || *devices > ModbusFrames::kHighestSlaveAddress) {
            throw CliError(QStringLiteral("--devices must be a whole number from 1 to %1")
                               .arg(ModbusFrames::kHighestSlaveAddress));
        }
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

    if (devices) {
        if (!password.isEmpty()) {
            CConfigurationController::SetPassword(password);
        }
        return ApplySeries(configuration, files.front(), *devices, newAddress, withReport);
    }

    const BatchWriting::BatchValues written =
        BatchWriting::ReadBatchValues(configuration.Texts, configuration.Registers);

    // Nobody is asked: a password the device does not take ends the command.
    const ApplyResult result =
        ApplyConfiguration({configuration, true, {password}, newAddress, false}, WorkflowHooks{});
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
    if (verify) {
        VerifyWritten(written, newAddress);
    }
    return 0;
}
