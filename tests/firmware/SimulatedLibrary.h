#pragma once

#include <QString>
#include <QStringList>

// The simulated firmware-update library as the tests use it: where it is, how it is steered, and
// what it was asked.

// The folder of the simulated library.
QString SimulatedLibraryFolder();

// A sample firmware file of data/firmwares.
QString SampleFirmware(const char* name);

// Sets FIRMUPD_SIM_FAIL; an empty step lets every step succeed.
void SetSimulatedFailure(const QByteArray& step);

// The library's calls since its last FirmUpdInit, one per entry.
QStringList SimulatedLibraryTrace();
