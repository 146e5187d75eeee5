/*
 * Sets up the state that the description-based commands share: the current device from
 * --description, cached raw register values from each --value, and the default QLocale from
 * --locale. The options are taken out of CliArguments, so these calls must run before a command
 * checks its remaining positional arguments.
 */
#include "DescriptionSession.h"

#include "descriptions/CDeviceDescriptionController.h"
#include "descriptions/DescriptionError.h"
#include "logic/RegisterValueCache.h"
#include "logic/TypeConversions.h"
#include "services/CConfigurationController.h"

#include <QLocale>

#include <optional>

void OpenDescriptionSession(CliArguments& arguments) {
    const QString path = arguments.TakeOption(QStringLiteral("--description"));
    if (path.isEmpty()) {
        throw CliError(QStringLiteral("--description FILE is required"));
    }
    const QStringList values = arguments.TakeRepeatedOption(QStringLiteral("--value"));
    try {
        CConfigurationController::SetCurrentDevice(
            CDeviceDescriptionController::ReadDeviceDescription(path));
    } catch (const DescriptionError& error) {
        // Errors of the file as a whole name it already; those of an element name only the
        // element.
        const QString message = error.Message();
        // For example, a message that already starts with the path is kept as it is, while
        // "/Device/x: bad" becomes "PATH: /Device/x: bad".
        throw CliError(message.startsWith(path) ? message
                                                : QStringLiteral("%1: %2").arg(path, message));
    }
    // The values are stored only after the current device is set, because setting it empties the
    // value cache; values stored earlier would be lost.
    for (const QString& pair : values) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // equals <= 0 rejects both a missing '=' (-1) and an empty UID such as "=5" (0); an empty
        // raw part still fails in RawValueArgument.
        if (equals <= 0) {
            throw CliError(QStringLiteral("--value needs UID=RAW, not \"%1\"").arg(pair));
        }
        CRegistersLogicController::StoreRegisterValue(
            pair.left(equals), RawValueArgument(pair.mid(equals + 1), pair.left(equals)));
    }
}

void ApplyLocaleOption(CliArguments& arguments) {
    const QString name = arguments.TakeOption(QStringLiteral("--locale"));
    if (name.isEmpty()) {
        // Without the option the C locale is set explicitly, so shown numbers do not depend on the
        // system locale.
        QLocale::setDefault(QLocale::c());
        return;
    }
    const QLocale locale(name);
    // An unknown name gives the C locale silently; say so instead of showing other numbers.
    if (locale == QLocale::c() && name != QLatin1String("C")) {
        throw CliError(QStringLiteral("unknown locale \"%1\"").arg(name));
    }
    QLocale::setDefault(locale);
}

// Converts the text through TypeConversions::ReadInteger and fails with a CliError naming `what`
// when the text does not read as an integer.
std::int64_t RawValueArgument(const QString& text, const QString& what) {
    const std::optional<std::int64_t> value = TypeConversions::ReadInteger(text);
    if (!value) {
        throw CliError(
            QStringLiteral("%1 needs a signed 64-bit integer, not \"%2\"").arg(what, text));
    }
    return *value;
}
