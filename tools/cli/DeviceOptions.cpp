/*
 * Turns the device options into the program's communication settings and maps failed transfer
 * results to CLI errors. ApplyDeviceOptions must run before any transfer, since the controllers
 * use the settings it stores. FailTransfer later reads those same settings back to explain a port
 * that did not open. RegisterArguments looks names up in the current description, so a description
 * must be loaded first.
 */
#include "DeviceOptions.h"

#include "comm/CCommunicationController.h"
#include "comm/FrameTrace.h"
#include "logic/ValueRepresentation.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"

#include <cstdio>

namespace {

// Eight data bits; a pseudo-terminal and every device of the family take no other.
constexpr int kEightDataBits = 3;

// Settings that are refused before the port is touched say so; the rest is the port's doing.
QString PortNotOpenedMessage(const CommunicationSettings& settings) {
    // The address is checked first, so settings with both a bad address and a long port name
    // report the address.
    if (!CCommunicationController::IsSlaveAddress(settings.Address)) {
        return QStringLiteral("the address %1 is outside 1 to 247: nothing was sent")
            .arg(settings.Address);
    }
    if (settings.Port.size() > CConfigurationController::MaxPortLength) {
        return QStringLiteral("the port name is longer than %1 characters: nothing was sent")
            .arg(CConfigurationController::MaxPortLength);
    }
    return QStringLiteral("the serial port could not be opened");
}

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
    // The sink is installed before the required-option checks, so it is already set even when the
    // command then fails on a missing port.
    if (arguments.TakeFlag(QStringLiteral("--trace"))) {
        FrameTrace::SetSink([](const FrameTrace::Event& event) {
            std::fprintf(stderr, "%s\n", FrameTrace::FormatEvent(event).toUtf8().constData());
        });
    }
    if (settings.Port.isEmpty()) {
        throw CliError(QStringLiteral("--port P is required"));
    }
    // The address and the port length are not checked here; they surface as PortNotOpened on the
    // first transfer.
    if (settings.Timeout < 0) {
        throw CliError(QStringLiteral("--timeout must not be negative"));
    }
    CConfigurationController::SetCommunicationSettings(settings);
    // An empty --folder keeps the default program folder.
    if (!folder.isEmpty()) {
        SetProgramFolder(folder);
    }
}

RegisterIdentificationList RegisterArguments(const QStringList& uniqueIdentifiers) {
    RegisterIdentificationList registers;
    for (const QString& uniqueIdentifier : uniqueIdentifiers) {
        // An unknown UID is detected by the found register having no information, not by a null
        // result; the result is dereferenced directly.
        if (!CRegistersLogicController::FindRegister(uniqueIdentifier)->GetInformation()) {
            throw CliError(
                QStringLiteral("the description has no register \"%1\"").arg(uniqueIdentifier));
        }
        // Duplicates are kept, so a UID named twice is requested twice.
        registers.push_back({uniqueIdentifier});
    }
    return registers;
}

void FailTransfer(ControllerResult result) {
    QString message;
    switch (result) {
    case ControllerResult::PortNotOpened:
        // The stored settings are checked again to tell a refused address or port name from a port
        // that simply failed to open.
        message = PortNotOpenedMessage(CConfigurationController::GetCommunicationSettings());
        break;
    case ControllerResult::PortNotClosed:
        message = QStringLiteral("the serial port could not be closed");
        break;
    case ControllerResult::ReadFailed:
        message = QStringLiteral("the device did not answer a read");
        break;
    case ControllerResult::WriteFailed:
        message = QStringLiteral("the write failed: no answer, or a value that does not fit");
        break;
    default:
        message = QStringLiteral("communication failed (code %1)").arg(ResultNumber(result));
        break;
    }
    // The same ResultNumber becomes the exit status, so scripts can tell the kinds of failure
    // apart.
    throw CliError(message, ResultNumber(result));
}
