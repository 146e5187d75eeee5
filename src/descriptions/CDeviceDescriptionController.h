#pragma once

#include "model/Device.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Finds the device description files (*.zdd) in one folder, tells their format versions apart
// and has each read by the reader of its version. Unreadable files are left out silently.
namespace CDeviceDescriptionController {

inline const QString kDeviceDescriptionExtension = QStringLiteral("zdd");

// One device per readable description of `descriptorsFolder` (not its subfolders), in the order
// the file system lists them. Never throws.
std::vector<DevicePtr> LoadDeviceDescriptions(const QString& descriptorsFolder);

// Reads one description file; any failure raises `DescriptionError`.
Device ReadDeviceDescription(const QString& path);

// The same from XML text in memory (tests, fuzzing).
Device ReadDeviceDescriptionText(const QByteArray& text);

} // namespace CDeviceDescriptionController
