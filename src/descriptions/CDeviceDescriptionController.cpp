#include "CDeviceDescriptionController.h"

#include "CDeviceDescriptionV1Parser.h"
#include "CDeviceDescriptionV5Parser.h"
#include "CDeviceDescriptionV6Parser.h"
#include "DescriptionError.h"
#include "TextConversion.h"
#include "XmlAccess.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <optional>

namespace CDeviceDescriptionController {

namespace {

Device ReadRoot(const XmlElement& root) {
    const QString versionText = root.Attribute("version");
    const std::optional<std::int32_t> version = ParseInteger(versionText);
    if (!version) {
        throw DescriptionError(QStringLiteral("%1: version \"%2\" is not a whole number")
                                   .arg(root.Path(), versionText));
    }
    switch (*version) {
    case 1:
        return CDeviceDescriptionV1Parser::ReadDevice(root);
    case 5:
        return CDeviceDescriptionV5Parser::ReadDevice(root);
    default:
        // Versions the program does not know are read as the current one.
        return CDeviceDescriptionV6Parser::ReadDevice(root);
    }
}

// Hidden and system files count; subfolders are not searched.
QStringList CandidatePaths(const QString& folder) {
    const QDir directory(folder);
    const QFileInfoList entries =
        directory.entryInfoList({QStringLiteral("*.") + kDeviceDescriptionExtension},
                                QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    QStringList paths;
    paths.reserve(entries.size());
    for (const QFileInfo& entry : entries) {
        paths.push_back(entry.filePath());
    }
    return paths;
}

} // namespace

std::vector<DevicePtr> LoadDeviceDescriptions(const QString& descriptorsFolder) {
    // The root check and the reading share one parse: a file that fails either is left out
    // without a word, and the others still load in the order they were found.
    std::vector<DevicePtr> devices;
    for (const QString& path : CandidatePaths(descriptorsFolder)) {
        try {
            const auto document = XmlDocument::LoadFile(path);
            const XmlElement root = document->Root();
            if (root.Name() == QLatin1String("Device")) {
                devices.push_back(std::make_shared<const Device>(ReadRoot(root)));
            }
        } catch (const std::exception&) {
        }
    }
    return devices;
}

Device ReadDeviceDescription(const QString& path) {
    return ReadRoot(XmlDocument::LoadFile(path)->Root());
}

Device ReadDeviceDescriptionText(const QByteArray& text) {
    return ReadRoot(XmlDocument::LoadText(text)->Root());
}

} // namespace CDeviceDescriptionController
