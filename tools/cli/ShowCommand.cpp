/*
 * Runs the show command: takes the register and raw-value options, opens a description session,
 * stores the raw value for that register and prints the register's display value, returning 0.
 */
#include "Commands.h"
#include "DescriptionSession.h"

#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"

int RunShow(CliArguments& arguments) {
    ApplyLocaleOption(arguments);
    const QString uniqueIdentifier = arguments.TakeOption(QStringLiteral("--register"));
    const QString raw = arguments.TakeOption(QStringLiteral("--raw"));
    OpenDescriptionSession(arguments);
    if (uniqueIdentifier.isEmpty() || raw.isEmpty() || !arguments.Positional().isEmpty()) {
        throw CliError(QStringLiteral("usage: pandrel-cli show --description FILE --register UID "
                                      "--raw RAW [--value UID=RAW...] [--locale NAME]"));
    }
    // The value is stored before GetDisplayValue is asked, so the printed text is derived from the
    // raw value just given on the command line.
    CRegistersLogicController::StoreRegisterValue(uniqueIdentifier,
                                                  RawValueArgument(raw, QStringLiteral("--raw")));
    PrintLine(CRegistersLogicController::GetDisplayValue(uniqueIdentifier));
    return 0;
}
