/*
 * Loads a saved configuration file and checks that it belongs to the given device before its
 * values are used. The file is read as INI, then ReadConfiguration compares it with the device
 * identification.
 */
#include "SavedConfigurationFile.h"

#include "CliCommon.h"

#include <cstdio>
#include <optional>

IniFile ReadConfigurationFile(const QString& path) {
    std::optional<IniFile> file = IniFile::Read(path);
    if (!file) {
        throw CliError(QStringLiteral("%1 could not be read").arg(path));
    }
    // Moved out of the optional so that the parsed file is not copied.
    return std::move(*file);
}

ConfigurationFile::SavedConfiguration CheckedConfiguration(const IniFile& file, const QString& path,
                                                           const DeviceIdentification& device) {
    ConfigurationFile::LoadedConfiguration loaded =
        ConfigurationFile::ReadConfiguration(file, device);
    // A file from another device is refused, while one from another version of the same device
    // only prints a warning on standard error and is still returned.
    if (loaded.TextNumber == ConfigurationFile::TextOtherDevice) {
        throw CliError(QStringLiteral("%1 was saved from another device").arg(path));
    }
    if (loaded.TextNumber == ConfigurationFile::TextOtherVersion) {
        std::fprintf(stderr, "warning: %s was saved from another version of the device\n",
                     qPrintable(path));
    }
    return std::move(loaded.Configuration);
}
