/*
 * Checks a set of description files the way the program reads them and collects findings for their
 * authors. A request lists files plus optional strings and images folders, built either from a
 * program folder or from loose files. CheckDescriptions first parses each XML file with positions
 * and gathers each device version's register identifiers. It then checks the files in passes by
 * kind and finally sorts the findings by file order and position. CheckState carries the findings,
 * the register read order and the checked devices from one pass to the next.
 */
#include "logic/DescriptionCheck.h"

#include "descriptions/CDeviceDescriptionController.h"
#include "descriptions/CInterfaceDescriptionController.h"
#include "descriptions/DescriptionError.h"
#include "descriptions/DescriptionReader.h"
#include "descriptions/PositionedXml.h"
#include "descriptions/TextConversion.h"
#include "descriptions/XmlAccess.h"
#include "logic/DescriptionTextsCheck.h"
#include "logic/DeviceDescriptionCheck.h"
#include "logic/InterfaceDescriptionCheck.h"
#include "services/CTranslationController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

enum class FileKind { Device, Interface, Language, Picture, Other };

// The kind comes from the suffix alone, compared lower-cased. "A.ZDD" is a device description, and
// a name with no suffix is Other.
FileKind KindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("zdd")) {
        return FileKind::Device;
    }
    if (suffix == QLatin1String("zid")) {
        return FileKind::Interface;
    }
    if (suffix == QLatin1String("zsl")) {
        return FileKind::Language;
    }
    return suffix == QLatin1String("bmp") ? FileKind::Picture : FileKind::Other;
}

// What an interface check needs from a device: its identification for matching, and the unique
// identifiers of its registers.
struct CheckedDevice {
    DeviceIdentification Identification;
    QSet<QString> Registers;
};

// Request is held by reference, so the state must not outlive the request passed to
// CheckDescriptions.
struct CheckState {
    const DescriptionCheckRequest& Request;
    CheckFindings Findings;
    RegisterReadOrder Order;
    std::vector<CheckedDevice> Devices;
};

// The reader's message, where it is, and without the file name the finding carries anyway.
void AddUnreadable(CheckState& state, const QString& path, const PositionedXml& xml,
                   QString message) {
    // Example: for path "d/a.zdd" and message "d/a.zdd: bad value", the finding keeps "bad value".
    // A message without that prefix stays whole.
    const QString prefix = path + QStringLiteral(": ");
    if (message.startsWith(prefix)) {
        message = message.mid(prefix.size());
    }
    // When the XML itself parsed, the place is looked up from the reader's message. Otherwise the
    // parser's own error position is used.
    const TextPosition position =
        xml.Error().isEmpty() ? xml.PositionOfMessage(message) : xml.ErrorAt();
    state.Findings.push_back({path, position.Line, position.Column, CheckSeverity::Error,
                              QStringLiteral("unreadable"), message});
}

// The version of a readable device description, or nothing.
std::optional<int> DeviceVersion(const PositionedXml& xml) {
    const pugi::xml_node root = xml.Document().child("Device");
    // A missing Device root or a version that ParseInteger rejects gives nothing.
    return root ? ParseInteger(QString::fromUtf8(root.attribute("version").value())) : std::nullopt;
}

bool HasPicture(const QString& imagesFolder, const QString& productName) {
    // The name comparison ignores case, so product "pump" matches "Pump.BMP". Only files are
    // listed, not folders.
    const QStringList pictures =
        QDir(imagesFolder).entryList({QStringLiteral("*.bmp")}, QDir::Files);
    return std::any_of(pictures.begin(), pictures.end(), [&](const QString& name) {
        return name.compare(productName + QStringLiteral(".bmp"), Qt::CaseInsensitive) == 0;
    });
}

void CheckDeviceFile(CheckState& state, const QString& path, const PositionedXml& xml) {
    Device device;
    try {
        // The root name is checked on a plain load first, so a wrong root is reported as
        // unreadable before the description reader sees the file.
        const auto document = XmlDocument::LoadFile(path);
        if (document->Root().Name() != QLatin1String("Device")) {
            throw DescriptionError(QStringLiteral("/%1: the root element is not \"Device\"")
                                       .arg(document->Root().Name()));
        }
        device = CDeviceDescriptionController::ReadDeviceDescription(path);
    } catch (const DescriptionError& error) {
        AddUnreadable(state, path, xml, error.Message());
        return;
    }
    const pugi::xml_node root = xml.Document().child("Device");
    const CheckReporter report(xml, path, state.Findings);
    const std::optional<int> version = DeviceVersion(xml);
    // Every readable device is recorded, whatever its version, so interfaces can still be matched
    // against it.
    CheckedDevice checked{device.Identification, {}};
    for (const RegisterPtr& entry : *device.Registers.RegisterList) {
        checked.Registers.insert(UniqueIdentifierOf(*entry));
    }
    state.Devices.push_back(checked);
    // Version 1 names its elements otherwise; the reader's acceptance is all it gets.
    if (version == 5 || version == 6) {
        CheckDeviceDescription(root, *version, state.Order, report);
        if (!state.Request.StringsFolder.isEmpty()) {
            CheckDeviceDescriptionTexts(root, *version, report);
        }
    }
    // No warning when no images folder was given or the product name is empty.
    if (!state.Request.ImagesFolder.isEmpty() && !device.About.ProductName.isEmpty() &&
        !HasPicture(state.Request.ImagesFolder, device.About.ProductName)) {
        report.Warning(root.child("About").child("ProductName"), QStringLiteral("missing-picture"),
                       QStringLiteral("there is no picture %1.bmp in %2: the program shows the "
                                      "generic one")
                           .arg(device.About.ProductName, state.Request.ImagesFolder));
    }
}

void CheckInterfaceFile(CheckState& state, const QString& path, const PositionedXml& xml) {
    InterfaceStructure structure;
    try {
        structure = CInterfaceDescriptionController::ReadInterfaceDescription(path);
    } catch (const DescriptionError& error) {
        AddUnreadable(state, path, xml, error.Message());
        return;
    }
    const pugi::xml_node root = xml.Document().child("Interface");
    const CheckReporter report(xml, path, state.Findings);
    const DeviceIdentification& id = structure.deviceIdentification;
    // A match needs all four identification fields equal. The first device checked with them is
    // used, so a later duplicate is never consulted.
    const auto device =
        std::find_if(state.Devices.begin(), state.Devices.end(), [&](const CheckedDevice& d) {
            return d.Identification.DeviceIdentifier == id.DeviceIdentifier &&
                   d.Identification.Version == id.Version &&
                   d.Identification.HardwareVersion == id.HardwareVersion &&
                   d.Identification.FirmwareVersion == id.FirmwareVersion;
        });
    if (device == state.Devices.end()) {
        report.Warning(root.child("Identification").child("DeviceIdentification"),
                       QStringLiteral("unknown-device"),
                       QStringLiteral("no device description checked with it has the device "
                                      "identifier %1, version %2, hardware %3, firmware %4: its "
                                      "registers go unchecked")
                           .arg(id.DeviceIdentifier)
                           .arg(id.Version)
                           .arg(id.HardwareVersion)
                           .arg(id.FirmwareVersion));
    } else {
        CheckInterfaceDescription(root, device->Registers, report);
    }
    // Text checks run whether or not a device matched, but only when a strings folder is known.
    if (!state.Request.StringsFolder.isEmpty()) {
        CheckInterfaceDescriptionTexts(root, report);
    }
}

// The translation tables leave out such a file without a word.
void CheckLanguageFile(CheckState& state, const QString& path, const PositionedXml& xml) {
    try {
        const auto document = XmlDocument::LoadFile(path);
        const XmlElement root = document->Root();
        if (root.Name() != QLatin1String("Strings")) {
            throw DescriptionError(
                QStringLiteral("/%1: the root element is not \"Strings\"").arg(root.Name()));
        }
        const QString language = root.Attribute("language");
        const std::optional<std::int32_t> number = ParseInteger(language);
        // The language must parse as an integer from 0 to LanguageCount - 1. For example, "-1",
        // "LanguageCount" itself or "x" are refused.
        if (!number || *number < 0 || *number >= CTranslationController::LanguageCount) {
            throw DescriptionError(QStringLiteral("/Strings: language \"%1\" is not 0 to %2")
                                       .arg(language)
                                       .arg(CTranslationController::LanguageCount - 1));
        }
    } catch (const DescriptionError& error) {
        AddUnreadable(state, path, xml, error.Message());
    }
}

// Checks only that the path is a readable regular file whose first two bytes are "BM". A shorter
// file reads fewer bytes and fails the comparison.
void CheckPictureFile(CheckState& state, const QString& path) {
    QString problem;
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        problem = QFileInfo::exists(path) ? QStringLiteral("not a regular file")
                                          : QStringLiteral("No such file or directory");
    } else if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else if (file.read(2) != "BM") {
        problem = QStringLiteral("not a BMP picture");
    }
    if (!problem.isEmpty()) {
        // The finding has no place in the file, so line and column stay 0 and it sorts ahead of
        // any positioned finding for the same file.
        state.Findings.push_back(
            {path, 0, 0, CheckSeverity::Error, QStringLiteral("unreadable"), problem});
    }
}

QString ExistingFolder(const QString& path) {
    // An empty string stands for no folder, and the checks read it as a reason to skip the texts
    // or pictures.
    return QFileInfo(path).isDir() ? path : QString();
}

} // namespace

DescriptionCheckRequest FolderCheckRequest(const QString& folder) {
    DescriptionCheckRequest request;
    const QDir home(folder);
    // Hidden files are included and each group is sorted by name ignoring case. A missing
    // subfolder adds nothing.
    const auto add = [&](const QString& subfolder, const QString& pattern) {
        const QDir directory(home.filePath(subfolder));
        for (const QString& name : directory.entryList({pattern}, QDir::Files | QDir::Hidden,
                                                       QDir::Name | QDir::IgnoreCase)) {
            request.Files << directory.filePath(name);
        }
    };
    // Files are listed by group: devices, then interfaces, then languages, then pictures. That
    // list order later decides the order of the findings.
    add(QStringLiteral("descriptors"), QStringLiteral("*.zdd"));
    add(QStringLiteral("descriptors"), QStringLiteral("*.zid"));
    add(QStringLiteral("strings"), QStringLiteral("*.zsl"));
    add(QStringLiteral("images"), QStringLiteral("*.bmp"));
    request.StringsFolder = ExistingFolder(home.filePath(QStringLiteral("strings")));
    request.ImagesFolder = ExistingFolder(home.filePath(QStringLiteral("images")));
    return request;
}

DescriptionCheckRequest FilesCheckRequest(const QStringList& files) {
    DescriptionCheckRequest request{files, {}, {}};
    for (const QString& file : files) {
        const FileKind kind = KindOf(file);
        // The first language file's folder wins. A later one never replaces it, even when a device
        // file filled the folder first.
        if (kind == FileKind::Language && request.StringsFolder.isEmpty()) {
            request.StringsFolder = QFileInfo(file).absolutePath();
        }
        if ((kind == FileKind::Device || kind == FileKind::Interface) &&
            request.ImagesFolder.isEmpty()) {
            // The parent of the file's folder, so "x/descriptors/a.zdd" looks for "x/images" and
            // "x/strings".
            const QDir home(QFileInfo(file).absolutePath() + QStringLiteral("/.."));
            request.ImagesFolder = ExistingFolder(home.filePath(QStringLiteral("images")));
            // Strings come from this sibling only when no earlier language file set them. A later
            // language file can still fill them if the sibling is missing.
            if (request.StringsFolder.isEmpty()) {
                request.StringsFolder = ExistingFolder(home.filePath(QStringLiteral("strings")));
            }
        }
    }
    return request;
}

CheckFindings CheckDescriptions(const DescriptionCheckRequest& request) {
    // The base registers the files find are those of the files checked with them, not of
    // whatever was read before.
    DescriptionReader reader;
    const UseDescriptionReader useReader(reader);
    if (!request.StringsFolder.isEmpty()) {
        // Languages are loaded before any file is checked, so every text check sees them.
        CTranslationController::LoadLanguagesFrom(request.StringsFolder);
    }
    CheckState state{request, {}, {}, {}};

    std::vector<std::unique_ptr<PositionedXml>> documents;
    for (const QString& file : request.Files) {
        const FileKind kind = KindOf(file);
        // One slot per file, null for pictures and other files, so documents[i] lines up with
        // request.Files[i].
        documents.push_back(kind == FileKind::Picture || kind == FileKind::Other
                                ? nullptr
                                : PositionedXml::Load(file));
        const std::optional<int> version =
            kind == FileKind::Device ? DeviceVersion(*documents.back()) : std::nullopt;
        // Runs over the whole list before any check, so the read order for a version holds the
        // registers of device files listed after the one being checked.
        if (version) {
            for (const QString& identifier :
                 DeviceRegisterIdentifiers(documents.back()->Document().child("Device"))) {
                state.Order.Everywhere[*version].insert(identifier);
            }
        }
    }
    // Devices first, as the program reads them before the interfaces that refer to them.
    for (const FileKind pass : {FileKind::Device, FileKind::Interface, FileKind::Language,
                                FileKind::Picture, FileKind::Other}) {
        // Within a pass, files keep their list order, so an interface is matched against every
        // device, wherever it was listed.
        for (qsizetype i = 0; i < request.Files.size(); ++i) {
            const QString& file = request.Files[i];
            if (KindOf(file) != pass) {
                continue;
            }
            switch (pass) {
            case FileKind::Device:
                // Device, interface and language files always have a parsed document, since only
                // pictures and other files got a null slot.
                CheckDeviceFile(state, file, *documents[static_cast<size_t>(i)]);
                break;
            case FileKind::Interface:
                CheckInterfaceFile(state, file, *documents[static_cast<size_t>(i)]);
                break;
            case FileKind::Language:
                CheckLanguageFile(state, file, *documents[static_cast<size_t>(i)]);
                break;
            case FileKind::Picture:
                CheckPictureFile(state, file);
                break;
            case FileKind::Other:
                state.Findings.push_back({file, 0, 0, CheckSeverity::Error,
                                          QStringLiteral("unreadable"),
                                          QStringLiteral("not a device description (.zdd), "
                                                         "interface description (.zid), "
                                                         "language file (.zsl) or picture "
                                                         "(.bmp)")});
                break;
            }
        }
    }
    // Back in the order of the files, each file's findings from its top down.
    std::stable_sort(state.Findings.begin(), state.Findings.end(),
                     [&](const CheckFinding& a, const CheckFinding& b) {
                         return std::tuple(request.Files.indexOf(a.File), a.Line, a.Column) <
                                std::tuple(request.Files.indexOf(b.File), b.Line, b.Column);
                     });
    return state.Findings;
}
