#pragma once

#include <QString>

// Where the program finds its data (descriptors/, strings/, images/, firmwares/, default.ini) and
// where it keeps the current user's files. Both can be pointed elsewhere, for tests and for the
// command-line tool's --folder.

// The executable's folder, or the folder set with SetProgramFolder.
QString ProgramFolder();
// The per-user local data folder with "/Trevik/" appended, or the folder set with
// SetUserDataFolder; empty when the system names no such folder.
QString UserDataFolder();

// An empty text returns to the executable's folder.
void SetProgramFolder(const QString& folder);
// An empty text returns to the system's per-user folder.
void SetUserDataFolder(const QString& folder);
