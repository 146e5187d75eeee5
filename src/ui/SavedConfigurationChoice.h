#pragma once

#include "screens/ConfigurationFile.h"

#include <QString>

#include <optional>

// The file filter of the configuration file dialogs, in the current language: configuration
// files first, then every file, for a file that was renamed.
QString ConfigurationFileFilter();

struct ChosenConfiguration {
    // The file, beside which the batch series keeps its report.
    QString Path;
    ConfigurationFile::SavedConfiguration Configuration;
};

// Asks for a saved configuration file and checks it against the connected device: a file of
// another device is refused (text 117), one of another version is taken only when the user
// agrees (text 118). Nothing when the user cancels or the file is refused.
std::optional<ChosenConfiguration> ChooseSavedConfiguration(const DeviceIdentification& device);
