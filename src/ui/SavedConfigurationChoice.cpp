/*
 * Asks for a configuration file and loads it against the connected device, then acts on the text
 * number the load reports. A file of another device shows an error and yields nothing. A file of
 * another version needs the user's consent. Any other result returns the path with the loaded
 * configuration.
 */
#include "ui/SavedConfigurationChoice.h"

#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/PromptService.h"

QString ConfigurationFileFilter() {
    using CTranslationController::GetText;
    // Both cases: files saved on Windows may carry the extension in capitals, and the dialog
    // tells case apart here.
    return GetText(TextNumber::Configurations) + QStringLiteral(" (*.cfg *.CFG);;") +
           GetText(TextNumber::AllFiles) + QStringLiteral(" (*)");
}

std::optional<ChosenConfiguration> ChooseSavedConfiguration(const DeviceIdentification& device) {
    using CTranslationController::GetText;
    const QString path =
        PromptService::ChooseOpenFile({}, {}, ConfigurationFileFilter(), QStringLiteral("cfg"));
    // An empty path means the dialog was cancelled, so nothing is loaded.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    ConfigurationFile::LoadedConfiguration loaded =
        ConfigurationFile::LoadConfiguration(path, device);
    // Only these two text numbers stop or question the load; every other value falls to default
    // and the configuration is returned.
    switch (loaded.TextNumber) {
    case ConfigurationFile::TextOtherDevice:
        PromptService::ShowMessage(GetText(loaded.TextNumber), PromptService::MessageIcon::Error);
        return std::nullopt;
    case ConfigurationFile::TextOtherVersion:
        if (!PromptService::Confirm(GetText(loaded.TextNumber),
                                    PromptService::MessageButtons::OkCancel,
                                    PromptService::MessageIcon::Warning)) {
            return std::nullopt;
        }
        break;
    default:
        break;
    }
    // The configuration is moved out because `loaded` is not used again.
    return ChosenConfiguration{path, std::move(loaded.Configuration)};
}
