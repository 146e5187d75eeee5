/*
 * Compares a saved configuration file with the recognised device and prints one JSON object with
 * each register's raw values, shown texts and verdict. The order of steps matters. Device and
 * locale options are taken before the file argument, and the file is read before the device is
 * recognised. The file is then checked against that device's identification, the language is set
 * before the translations load, and only then does the comparison run. The exit status is 0 when
 * every register is the same.
 */
#include "Commands.h"
#include "DescriptionSession.h"
#include "DeviceOptions.h"
#include "Recognition.h"
#include "SavedConfigurationFile.h"

#include "comm/CCommunicationController.h"
#include "logic/RegisterValueCache.h"
#include "screens/CompareWorkflow.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The NoValue sentinel becomes JSON null; any other value is written as a 64-bit integer.
QJsonValue RawJson(std::int64_t value) {
    return value == CRegistersLogicController::NoValue ? QJsonValue()
                                                       : QJsonValue(static_cast<qint64>(value));
}

QJsonObject RegisterJson(const ConfigurationCompare::ComparedRegister& compared) {
    return {
        {QStringLiteral("uniqueIdentifier"), compared.UniqueIdentifier},
        {QStringLiteral("mnemonic"), compared.Mnemonic},
        {QStringLiteral("fileRaw"), RawJson(compared.FileValue)},
        {QStringLiteral("deviceRaw"), RawJson(compared.DeviceValue)},
        {QStringLiteral("fileText"), compared.FileText},
        {QStringLiteral("deviceText"), compared.DeviceText},
        {QStringLiteral("verdict"), ConfigurationCompare::VerdictKey(compared.Outcome)},
    };
}

} // namespace

// Recognises the device, reads the registers of the saved configuration FILE.cfg from it and
// prints per register the file's and the device's values, raw and as the configuration screen
// shows them in English, with the verdict the compare dialog gives. Exits with
// ExitStatusDiffers when a register is not the same.
int RunCompare(CliArguments& arguments) {
    // Both helpers take their options from the list, so they must run before Positional, which
    // rejects leftover options.
    ApplyDeviceOptions(arguments);
    ApplyLocaleOption(arguments);
    const QStringList files = arguments.Positional();
    // Exactly one configuration file is accepted; none or two give the usage error.
    if (files.size() != 1) {
        throw CliError(QStringLiteral(
            "usage: pandrel-cli compare --port P [device options] [--locale NAME] FILE.cfg"));
    }
    const IniFile file = ReadConfigurationFile(files.front());
    RequireRecognisedDevice();
    const ConfigurationFile::SavedConfiguration saved = CheckedConfiguration(
        file, files.front(), CConfigurationController::GetCurrentDevice().Identification);
    // The language is set before the translations are loaded, so the loaded texts follow that
    // choice.
    CConfigurationController::SetLanguage(1);
    CTranslationController::LoadLanguages();

    // Default hooks are passed, so the comparison runs with no callbacks of its own.
    const CompareResult result = CompareWithDevice(saved, WorkflowHooks{});
    // Any result other than Done is handed to FailTransfer, which maps it to a transfer failure.
    if (result.ResultCode != ControllerResult::Done) {
        FailTransfer(result.ResultCode);
    }
    QJsonArray registers;
    int differences = 0;
    for (const ConfigurationCompare::ComparedRegister& compared : result.Comparison) {
        registers.append(RegisterJson(compared));
        // Every verdict other than Same counts, including not-writable, out-of-limits and
        // not-in-description; three such registers give "differences": 3.
        differences += compared.Outcome != ConfigurationCompare::Verdict::Same ? 1 : 0;
    }
    PrintJson(QJsonDocument(QJsonObject{{QStringLiteral("file"), files.front()},
                                        {QStringLiteral("differences"), differences},
                                        {QStringLiteral("registers"), registers}}));
    return differences == 0 ? 0 : ExitStatusDiffers;
}
