/*
 * Runs the write command: device options and the description session are set up, each positional
 * UID=RAW pair is split at its first '=', and all values go out in one WriteRegisters call in the
 * given order; any result but Done is passed to FailTransfer.
 */
#include "Commands.h"
#include "DescriptionSession.h"
#include "DeviceOptions.h"

#include "comm/CCommunicationController.h"

#include <vector>

// Writes UID=RAW pairs in the order given; prints nothing on success.
int RunWrite(CliArguments& arguments) {
    ApplyDeviceOptions(arguments);
    OpenDescriptionSession(arguments);
    const QStringList pairs = arguments.Positional();
    if (pairs.isEmpty()) {
        throw CliError(QStringLiteral("usage: pandrel-cli write --description FILE --port P "
                                      "[device options] UID=RAW..."));
    }
    QStringList uniqueIdentifiers;
    std::vector<std::int64_t> values;
    for (const QString& pair : pairs) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // This refuses both a pair with no '=' (index -1) and one with an empty identifier, such
        // as "=5" (index 0).
        if (equals <= 0) {
            throw CliError(QStringLiteral("expected UID=RAW, not \"%1\"").arg(pair));
        }
        uniqueIdentifiers << pair.left(equals);
        values.push_back(RawValueArgument(pair.mid(equals + 1), pair.left(equals)));
    }
    const ControllerResult result =
        CCommunicationController::WriteRegisters(RegisterArguments(uniqueIdentifiers), values);
    if (result != ControllerResult::Done) {
        FailTransfer(result);
    }
    return 0;
}
