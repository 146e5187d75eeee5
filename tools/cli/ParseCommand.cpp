/*
 * Converts one shown text back into a raw register value, using the --locale setting and the
 * loaded description, and prints the raw number.
 */
#include "Commands.h"
#include "DescriptionSession.h"

#include "logic/ValueRepresentation.h"

int RunParse(CliArguments& arguments) {
    ApplyLocaleOption(arguments);
    const QString uniqueIdentifier = arguments.TakeOption(QStringLiteral("--register"));
    const QStringList texts = arguments.TakeRepeatedOption(QStringLiteral("--text"));
    OpenDescriptionSession(arguments);
    // --text is taken as a repeated option, so a second occurrence is refused rather than silently
    // replacing the first.
    if (uniqueIdentifier.isEmpty() || texts.size() != 1 || !arguments.Positional().isEmpty()) {
        throw CliError(QStringLiteral("usage: pandrel-cli parse --description FILE --register UID "
                                      "--text TEXT [--value UID=RAW...] [--locale NAME]"));
    }
    PrintLine(
        QString::number(CRegistersLogicController::GetRawValue(uniqueIdentifier, texts.front())));
    return 0;
}
