#include "Commands.h"
#include "DescriptionSession.h"
#include "DeviceOptions.h"

#include "comm/CCommunicationController.h"
#include "logic/RegisterValueCache.h"

// Prints UID=RAW per register in list order; RAW is empty for a register that is not read from
// the device (a virtual one).
int RunRead(CliArguments& arguments) {
    ApplyDeviceOptions(arguments);
    OpenDescriptionSession(arguments);
    const QStringList uniqueIdentifiers = arguments.Positional();
    if (uniqueIdentifiers.isEmpty()) {
        throw CliError(QStringLiteral("usage: pandrel-cli read --description FILE --port P "
                                      "[device options] UID..."));
    }
    const ControllerResult result =
        CCommunicationController::ReadRegisters(RegisterArguments(uniqueIdentifiers));
    if (result != ControllerResult::Done) {
        FailTransfer(result);
    }
    for (const QString& uniqueIdentifier : uniqueIdentifiers) {
        const std::int64_t value = CRegistersLogicController::GetRegisterValue(uniqueIdentifier);
        PrintLine(
            uniqueIdentifier + QLatin1Char('=') +
            (value == CRegistersLogicController::NoValue ? QString() : QString::number(value)));
    }
    return 0;
}
