/*
 * Builds the list of serial ports the connection dialog offers, starting from QSerialPortInfo. On
 * Windows the port names pass through FilterComPortNames and get their descriptions back by name.
 * Elsewhere each system location is followed by the stable links that resolve to it, then by the
 * configured port when it exists but is not listed. PortDescription makes the text beside each
 * port, PortEntryLabel joins an entry into one line, and IsPortPresent checks a port against a
 * listing made here. The helpers take their vector by value, so the non-Windows path moves one
 * vector through both stages.
 */
#include "comm/PortListing.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

// The registry value that names a port is read into seven bytes with the terminating zero.
constexpr qsizetype kMaxPortNameLength = 6;
// Compared ignoring case; its size, three, is where FilterComPortNames starts reading the number.
const QLatin1String kComPrefix("com");

// Locations are compared exactly, case included, so a port and a link that leads to it count as
// different entries.
bool IsListed(const std::vector<SerialPortEntry>& ports, const QString& location) {
    return std::any_of(ports.begin(), ports.end(), [&location](const SerialPortEntry& entry) {
        return entry.Location == location;
    });
}

} // namespace

std::vector<SerialPortEntry> ListSerialPorts(const QString& configuredPort) {
    std::vector<SerialPortEntry> ports;
#ifdef Q_OS_WIN
    // Windows ports are not files, so a configured port that is not enumerated is never added;
    // IsPortPresent treats it as absent too.
    Q_UNUSED(configuredPort)
    QStringList names;
    // Keyed by port name so the descriptions survive the filtering, which returns names only; a
    // repeated name keeps the description of its last occurrence.
    QHash<QString, QString> descriptions;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        names << port.portName();
        descriptions.insert(port.portName(),
                            PortDescription(port.description(), port.manufacturer()));
    }
    // Keeps availablePorts order up to the point where FilterComPortNames stops.
    for (const QString& name : FilterComPortNames(names)) {
        ports.push_back({name, descriptions.value(name), {}});
    }
    return ports;
#else
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        ports.push_back(
            {port.systemLocation(), PortDescription(port.description(), port.manufacturer()), {}});
    }
    // Links are added first, so a configured port that is already listed as a link is not added a
    // second time.
    return WithConfiguredPort(
        WithStableLinks(std::move(ports), QString::fromLatin1(kStablePortLinkFolder)),
        configuredPort);
#endif
}

QStringList FilterComPortNames(const QStringList& portNames) {
    QStringList result;
    for (const QString& name : portNames) {
        // A name longer than "com" plus three digits, such as "COM1000" with seven characters,
        // stops the scan: every later name is dropped as well, not only this one.
        if (name.size() > kMaxPortNameLength) {
            break;
        }
        // A name without the prefix, such as "LPT1", is skipped and the scan goes on.
        if (!name.startsWith(kComPrefix, Qt::CaseInsensitive)) {
            continue;
        }
        bool isNumber = false;
        // "COM3" gives 3. A bare "COM" leaves an empty rest that does not convert, and "COM0"
        // gives 0; either one ends the listing.
        const int number = name.mid(kComPrefix.size()).toInt(&isNumber);
        if (!isNumber || number < 1) {
            break;
        }
        result << name;
    }
    return result;
}

std::vector<SerialPortEntry> WithStableLinks(std::vector<SerialPortEntry> ports,
                                             const QString& linkFolder) {
    const QDir folder(linkFolder);
    // Name order, which is the order the system made them in no way one could rely on.
    const QFileInfoList links =
        folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    std::vector<SerialPortEntry> result;
    for (SerialPortEntry& port : ports) {
        // canonicalFilePath resolves symbolic links and is empty when the path does not exist, so
        // a port with no file on disk gets no links.
        const QString target = QFileInfo(port.Location).canonicalFilePath();
        // Copied before port is moved into the result, because port is not read again after the
        // move.
        const QString location = port.Location;
        result.push_back(std::move(port));
        if (target.isEmpty()) {
            continue;
        }
        // Every link is tested against every port, so a link appears under each port it resolves
        // to. A broken link or a plain file does not match and is skipped. Link entries carry no
        // description, and their LeadsTo is the port's location.
        for (const QFileInfo& link : links) {
            if (link.isSymLink() && link.canonicalFilePath() == target) {
                result.push_back({link.absoluteFilePath(), {}, location});
            }
        }
    }
    return result;
}

std::vector<SerialPortEntry> WithConfiguredPort(std::vector<SerialPortEntry> ports,
                                                const QString& configuredPort) {
    // An empty setting or an already listed port adds nothing; the file system is only checked for
    // a name that is not listed.
    if (!configuredPort.isEmpty() && !IsListed(ports, configuredPort) &&
        QFileInfo::exists(configuredPort)) {
        ports.push_back({configuredPort, {}, {}});
    }
    return ports;
}

QString PortDescription(const QString& product, const QString& maker) {
    const QString name = product.trimmed();
    const QString by = maker.trimmed();
    // Product "USB Serial" with maker "Abc" gives "USB Serial (Abc)". Product "Abc USB Serial"
    // with maker "abc" gives the product alone, since the check ignores case. An empty maker also
    // returns the product, and both empty give an empty string.
    if (by.isEmpty() || name.contains(by, Qt::CaseInsensitive)) {
        return name;
    }
    // Reached only with a non-empty maker that an empty product cannot contain, so the maker
    // stands alone.
    if (name.isEmpty()) {
        return by;
    }
    return QStringLiteral("%1 (%2)").arg(name, by);
}

QString PortEntryLabel(const SerialPortEntry& entry) {
    // A link entry shows where it leads instead of a description.
    if (!entry.LeadsTo.isEmpty()) {
        return entry.Location + QStringLiteral(" \u2192 ") + entry.LeadsTo;
    }
    if (!entry.Description.isEmpty()) {
        return entry.Location + QStringLiteral(" \u2014 ") + entry.Description;
    }
    return entry.Location;
}

// On Windows only the listing counts. Elsewhere any existing path counts as present, such as a
// pseudo-terminal that appeared after the listing was made.
bool IsPortPresent(const QString& port, const std::vector<SerialPortEntry>& listed) {
    if (IsListed(listed, port)) {
        return true;
    }
#ifdef Q_OS_WIN
    return false;
#else
    return QFileInfo::exists(port);
#endif
}
