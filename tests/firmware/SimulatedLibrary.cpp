/*
 * Implements the helpers the tests use for the simulated library. The folder and sample paths come
 * from build-time macros, a failing step is set through FIRMUPD_SIM_FAIL, and the trace is read
 * from the library's FirmUpdSimGetTrace export.
 */
#include "SimulatedLibrary.h"

#include "firmware/FirmwareLibrary.h"

#include <QDir>
#include <QLibrary>

QString SimulatedLibraryFolder() {
    return QStringLiteral(FIRMUPD_SIM_DIR);
}

// The macro and the literal join at compile time into one path literal.
QString SampleFirmware(const char* name) {
    return QStringLiteral(PANDREL_SOURCE_DIR "/data/firmwares/") + QLatin1String(name);
}

// An empty step removes the variable instead of setting it to an empty value.
void SetSimulatedFailure(const QByteArray& step) {
    if (step.isEmpty()) {
        qunsetenv("FIRMUPD_SIM_FAIL");
    } else {
        qputenv("FIRMUPD_SIM_FAIL", step);
    }
}

QStringList SimulatedLibraryTrace() {
    // The same file as FirmwareLibrary loads, so the same loaded library and its state.
    QLibrary library(QDir(SimulatedLibraryFolder()).filePath(FirmwareLibrary::FileName()));
    const auto trace = reinterpret_cast<const char* (*)()>(library.resolve("FirmUpdSimGetTrace"));
    // Without the export, a one-entry list carrying the loader's error makes any trace comparison
    // fail and show the reason.
    if (trace == nullptr) {
        return {QStringLiteral("no trace: ") + library.errorString()};
    }
    // Entries are split on newlines, and empty ones are dropped, such as the one a trailing
    // newline would leave.
    return QString::fromLocal8Bit(trace()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
