#include "DeviceOptions.h"

#include "comm/CCommunicationController.h"
#include "logic/ValueRepresentation.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"

namespace {

// Eight data bits; a pseudo-terminal and every device of the family take no other.
constexpr int kEightDataBits = 3;
constexpr int kLowestAddress = 1;
constexpr int kHighestAddress = 255;

} // namespace

void ApplyDeviceOptions(CliArguments& arguments) {
    CommunicationSettings settings;
    settings.Port = arguments.TakeOption(QStringLiteral("--port"));
    settings.Address = arguments.TakeIntegerOption(QStringLiteral("--address"), 1);
    settings.BaudRate = arguments.TakeIntegerOption(QStringLiteral("--baud-index"), 7);
    settings.DataBits = kEightDataBits;
    settings.Parity = arguments.TakeIntegerOption(QStringLiteral("--parity-index"), 2);
    settings.StopBits = arguments.TakeIntegerOption(QStringLiteral("--stop-bits-index"), 0);
    settings.Timeout = arguments.TakeIntegerOption(QStringLiteral("--timeout"), 300);
    const QString folder = arguments.TakeOption(QStringLiteral("--folder"));
    if (settings.Port.isEmpty()) {
        throw CliError(QStringLiteral("--port P is required"));
    }
    if (settings.Port.size() > CConfigurationController::MaxPortLength) {
        throw CliError(QStringLiteral("--port takes at most %1 characters")
                           .arg(CConfigurationController::MaxPortLength));
    }
    if (settings.Address < kLowestAddress || settings.Address > kHighestAddress) {
        throw CliError(QStringLiteral("--address must be from %1 to %2")
                           .arg(kLowestAddress)
                           .arg(kHighestAddress));
    }
    if (settings.Timeout < 0) {
        throw CliError(QStringLiteral("--timeout must not be negative"));
    }
    CConfigurationController::SetCommunicationSettings(settings);
    if (!folder.isEmpty()) {
        SetProgramFolder(folder);
    }
}

RegisterIdentificationList RegisterArguments(const QStringList& uniqueIdentifiers) {
    RegisterIdentificationList registers;
    for (const QString& uniqueIdentifier : uniqueIdentifiers) {
        if (!CRegistersLogicController::FindRegister(uniqueIdentifier)->GetInformation()) {
            throw CliError(
                QStringLiteral("the description has no register \"%1\"").arg(uniqueIdentifier));
        }
        registers.push_back({uniqueIdentifier});
    }
    return registers;
}

void FailTransfer(int resultCode) {
    QString message;
    switch (resultCode) {
    case CCommunicationController::ResultPortNotOpened:
        message = QStringLiteral("the serial port could not be opened");
        break;
    case CCommunicationController::ResultPortNotClosed:
        message = QStringLiteral("the serial port could not be closed");
        break;
    case CCommunicationController::ResultReadFailed:
        message = QStringLiteral("the device did not answer a read");
        break;
    case CCommunicationController::ResultWriteFailed:
        message = QStringLiteral("the write failed: no answer, or a value that does not fit");
        break;
    default:
        message = QStringLiteral("communication failed (code %1)").arg(resultCode);
        break;
    }
    throw CliError(message, resultCode);
}
