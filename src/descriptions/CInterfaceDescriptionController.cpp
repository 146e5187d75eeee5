#include "CInterfaceDescriptionController.h"

#include "CInterfaceDescriptionV1Parser.h"
#include "CInterfaceDescriptionV2Parser.h"
#include "DescriptionError.h"
#include "TextConversion.h"
#include "XmlAccess.h"

#include <QDir>

#include <exception>
#include <memory>

namespace CInterfaceDescriptionController {

namespace {

const QLatin1String kRootName("Interface");

// Version 1 is the format without monitoring; every other version is read as format 2.
InterfaceStructure ReadRoot(const XmlElement& root) {
    const QString versionText = root.Attribute("version");
    const std::optional<std::int32_t> version = ParseInteger(versionText);
    if (!version) {
        throw DescriptionError(
            QStringLiteral("%1: attribute \"version\" is not a whole number: \"%2\"")
                .arg(root.Path(), versionText));
    }
    return *version == 1 ? CInterfaceDescriptionV1Parser::ReadInterface(root)
                         : CInterfaceDescriptionV2Parser::ReadInterface(root);
}

// Appends the interface of the document `load` gives when it is a readable interface
// description; a document that fails to load, has another root or fails to read is left out.
template <typename Load>
void AppendIfReadable(std::vector<InterfaceStructure>& interfaces, Load load) {
    try {
        const std::unique_ptr<XmlDocument> document = load();
        const XmlElement root = document->Root();
        if (root.Name() == kRootName) {
            interfaces.push_back(ReadRoot(root));
        }
    } catch (const std::exception&) {
        // Nothing about one file may stop the others from loading.
    }
}

} // namespace

std::vector<InterfaceStructure> LoadInterfaceDescriptions(const QString& descriptorsFolder) {
    const QDir folder(descriptorsFolder);
    // Hidden files count; FIFOs and devices (QDir::System) would block the read, so they do not.
    const QStringList names =
        folder.entryList({QStringLiteral("*.") + kInterfaceDescriptionExtension},
                         QDir::Files | QDir::Hidden, QDir::Unsorted);
    std::vector<InterfaceStructure> interfaces;
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        AppendIfReadable(interfaces, [&path] { return XmlDocument::LoadFile(path); });
    }
    return interfaces;
}

std::vector<InterfaceStructure>
LoadInterfaceDescriptionTexts(const std::vector<QByteArray>& texts) {
    std::vector<InterfaceStructure> interfaces;
    for (const QByteArray& text : texts) {
        AppendIfReadable(interfaces, [&text] { return XmlDocument::LoadText(text); });
    }
    return interfaces;
}

InterfaceStructure ReadInterfaceDescription(const QString& path) {
    return ReadRoot(XmlDocument::LoadFile(path)->Root());
}

InterfaceStructure ReadInterfaceDescriptionText(const QByteArray& text) {
    return ReadRoot(XmlDocument::LoadText(text)->Root());
}

} // namespace CInterfaceDescriptionController
