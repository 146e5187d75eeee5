#pragma once

#include "model/Interface.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Finds the interface description files (*.zid) in one folder and has each read by the reader of
// its format. Files that cannot be read are left out silently.
namespace CInterfaceDescriptionController {

inline const QString kInterfaceDescriptionExtension = QStringLiteral("zid");

// One interface per readable description of `descriptorsFolder` (not its subfolders), in the
// order the file system lists them. Never throws.
std::vector<InterfaceStructure> LoadInterfaceDescriptions(const QString& descriptorsFolder);

// The same for documents in memory, in the order given (tests, fuzzing).
std::vector<InterfaceStructure> LoadInterfaceDescriptionTexts(const std::vector<QByteArray>& texts);

// Reads one file whatever its root element is named; any failure raises `DescriptionError`.
InterfaceStructure ReadInterfaceDescription(const QString& path);

// The same from XML text in memory.
InterfaceStructure ReadInterfaceDescriptionText(const QByteArray& text);

} // namespace CInterfaceDescriptionController
