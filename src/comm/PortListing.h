#pragma once

#include <QString>
#include <QStringList>

// The serial ports the connection parameters dialog offers.

// The machine's serial ports in the platform's listing order. On Windows only "COM" ports, cut
// off as FilterComPortNames does; elsewhere the system locations (/dev/ttyUSB0, ...) followed by
// `configuredPort` when it exists on disk without being listed (pseudo-terminals, links).
QStringList ListSerialPorts(const QString& configuredPort);

// Names whose first three characters are not "com" in any letter case are skipped; the listing
// ends at a name longer than six characters, and at one whose rest is not a number of at least 1.
QStringList FilterComPortNames(const QStringList& portNames);

// `locations` followed by `configuredPort` when that names an existing file that is not among
// them.
QStringList WithConfiguredPort(QStringList locations, const QString& configuredPort);
