/*
 * Implements the describe command. Each positional file is first checked for a Device root and a
 * whole-number version attribute, then read into the device model and turned into JSON by
 * DeviceToJson. All the entries are printed as one JSON array. A DescriptionError from any step
 * marks only that file as unreadable with its message, so one bad file does not hide the others.
 */
#include "Commands.h"
#include "DeviceJson.h"

#include "descriptions/CDeviceDescriptionController.h"
#include "descriptions/DescriptionError.h"
#include "descriptions/TextConversion.h"
#include "descriptions/XmlAccess.h"

#include <QJsonArray>

namespace {

// The loader leaves an unreadable file out silently; here the reason is what the user wants.
QJsonObject DescribeFile(const QString& path) {
    // Starting with the file name means an entry that fails before the device is read still names
    // its file.
    QJsonObject json{{QStringLiteral("file"), path}};
    try {
        const auto document = XmlDocument::LoadFile(path);
        const XmlElement root = document->Root();
        if (root.Name() != QLatin1String("Device")) {
            throw DescriptionError(
                QStringLiteral("/%1: the root element is not \"Device\"").arg(root.Name()));
        }
        const QString versionText = root.Attribute("version");
        const std::optional<std::int32_t> version = ParseInteger(versionText);
        if (!version) {
            throw DescriptionError(
                QStringLiteral("/Device: version \"%1\" is not a whole number").arg(versionText));
        }
        const Device device = CDeviceDescriptionController::ReadDeviceDescription(path);
        // DeviceToJson's object replaces the one built so far, so file, readable and version must
        // be set again after it.
        json = DeviceToJson(device);
        json[QStringLiteral("file")] = path;
        json[QStringLiteral("readable")] = true;
        // The version comes from the root attribute parsed above, not from the identification in
        // the device model.
        json[QStringLiteral("version")] = *version;
    } catch (const DescriptionError& error) {
        // On failure the entry holds only file, readable false and the message; no version is
        // reported even when it parsed.
        json[QStringLiteral("readable")] = false;
        json[QStringLiteral("error")] = error.Message();
    }
    return json;
}

} // namespace

// The output array keeps the order of the files, and the exit status is 0 even when some files are
// unreadable.
int RunDescribe(CliArguments& arguments) {
    const QStringList files = arguments.Positional();
    if (files.isEmpty()) {
        throw CliError(QStringLiteral("usage: pandrel-cli describe FILE..."));
    }
    QJsonArray descriptions;
    for (const QString& file : files) {
        descriptions.append(DescribeFile(file));
    }
    PrintJson(QJsonDocument(descriptions));
    return 0;
}
