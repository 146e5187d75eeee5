#pragma once

#include "screens/ConfigurationFile.h"
#include "services/IniFile.h"

#include <QString>

// The exit status of a command that found the device's values other than a saved
// configuration's: compare with differences, apply --verify with a value that did not hold.
inline constexpr int ExitStatusDiffers = 10;

// FILE.cfg as read before the device is asked anything: an unreadable file is an error.
IniFile ReadConfigurationFile(const QString& path);
// Its configuration for the recognised `device`, checked as the batch screen checks it: a file
// of another device is an error, one of another version a warning on standard error.
ConfigurationFile::SavedConfiguration CheckedConfiguration(const IniFile& file, const QString& path,
                                                           const DeviceIdentification& device);
