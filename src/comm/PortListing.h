#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The serial ports the connection parameters dialog offers.

// One port on offer.
struct SerialPortEntry {
    // The name the settings keep and the line opens.
    QString Location;
    // What the port says of itself (USB product and maker); empty when it says nothing.
    QString Description;
    // For a stable link to a port: the system location it leads to; empty otherwise.
    QString LeadsTo;

    friend bool operator==(const SerialPortEntry&, const SerialPortEntry&) = default;
};

// Where the system keeps a link per USB serial adapter, named after the adapter and its serial
// number, so that the name stays when the adapter is plugged into another socket.
inline constexpr const char* kStablePortLinkFolder = "/dev/serial/by-id";

// The machine's serial ports in the platform's listing order. On Windows only "COM" ports, cut
// off as FilterComPortNames does; elsewhere the system locations (/dev/ttyUSB0, ...), each
// followed by the stable links that lead to it, then `configuredPort` when it exists on disk
// without being listed (pseudo-terminals, other links).
std::vector<SerialPortEntry> ListSerialPorts(const QString& configuredPort);

// Names whose first three characters are not "com" in any letter case are skipped; the listing
// ends at a name longer than six characters, and at one whose rest is not a number of at least 1.
QStringList FilterComPortNames(const QStringList& portNames);

// `ports`, each followed by the links of `linkFolder` that lead to it, in name order. Links that
// lead nowhere or to a port not listed are left out.
std::vector<SerialPortEntry> WithStableLinks(std::vector<SerialPortEntry> ports,
                                             const QString& linkFolder);

// `ports` followed by `configuredPort` when that names an existing file that is not among them.
std::vector<SerialPortEntry> WithConfiguredPort(std::vector<SerialPortEntry> ports,
                                                const QString& configuredPort);

// The product a port reports, followed by its maker in parentheses unless the product already
// names it.
QString PortDescription(const QString& product, const QString& maker);

// How the dialog lists an entry: the location, then what it is or where it leads.
QString PortEntryLabel(const SerialPortEntry& entry);

// Whether `port` can be opened now as far as can be told before opening it: it is listed, or,
// where ports are files, the file exists.
bool IsPortPresent(const QString& port, const std::vector<SerialPortEntry>& listed);
