#pragma once

#include <QString>
#include <QStringList>

// Where firmware files are found and which names count as firmware files.

// The firmware folder beside the executable (ProgramFolder), with a trailing separator.
QString DefaultFirmwareFolder();

// True when the name's last three characters are exactly "hex"; the dot is not looked at, so
// "Chex" counts and "B.HEX" does not.
bool IsFirmwareFileName(const QString& name);

// The names of the folder's entries that IsFirmwareFileName accepts, hidden and system entries
// included, sorted by name; empty when the folder cannot be read.
QStringList ListFirmwareFiles(const QString& folder);

// The file to update with: `fileName` in `folder` when it exists there, else in `defaultFolder`.
QString ResolveFirmwarePath(const QString& folder, const QString& fileName,
                            const QString& defaultFolder);
