/*
 * Loads the firmware-update library from one folder and binds each exported call into
 * FirmUpdFunctions. The constructor checks that the file exists, loads it, then resolves every
 * call in a fixed order. A failure at any stage stores its reason in error_, leaves loaded_ false
 * and leaves every pointer null.
 */
#include "FirmwareLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Casts the resolved symbol to the pointer type of the field it fills. On a null symbol it records
// which library lacks which name and returns false.
template <typename Function>
bool Resolve(QLibrary& library, const char* name, Function& function, QString& error) {
    function = reinterpret_cast<Function>(library.resolve(name));
    if (function == nullptr) {
        error = QStringLiteral("%1 lacks %2").arg(library.fileName(), QLatin1String(name));
        return false;
    }
    return true;
}

} // namespace

QString FirmwareLibrary::FileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("FIRMUPDDLL.DLL");
#else
    return QStringLiteral("libfirmupd.so");
#endif
}

FirmwareLibrary::FirmwareLibrary(const QString& folder) {
    const QString path = QDir(folder).filePath(FileName());
    // Checked first so that QLibrary's search for other names and suffixes never picks up a
    // library from elsewhere.
    if (!QFileInfo(path).isFile()) {
        error_ = QStringLiteral("%1 not found").arg(QDir::toNativeSeparators(path));
        return;
    }
    // The full path, not just a name, ties QLibrary to this one file.
    library_.setFileName(path);
    // On a load failure, QLibrary's own message becomes the error and no call is resolved.
    if (!library_.load()) {
        error_ = library_.errorString();
        return;
    }
    loaded_ = ResolveAll();
    if (!loaded_) {
        // The && chain in ResolveAll stops at the first missing call, so only that name is
        // reported. Pointers already set are reset so Functions never hands out a partial table.
        functions_ = {};
    }
}

bool FirmwareLibrary::ResolveAll() {
    FirmUpdFunctions& f = functions_;
    return Resolve(library_, "FirmUpdInit", f.FirmUpdInit, error_) &&
           Resolve(library_, "FirmUpdGetZelkorIDFromName", f.FirmUpdGetZelkorIDFromName, error_) &&
           Resolve(library_, "FirmUpdSetCommPort", f.FirmUpdSetCommPort, error_) &&
           Resolve(library_, "FirmUpdOpen", f.FirmUpdOpen, error_) &&
           Resolve(library_, "FirmUpdGetError", f.FirmUpdGetError, error_) &&
           Resolve(library_, "FirmUpdIsValidFirmwareFile", f.FirmUpdIsValidFirmwareFile, error_) &&
           Resolve(library_, "FirmUpdGetDeviceName", f.FirmUpdGetDeviceName, error_) &&
           Resolve(library_, "FirmUpdGetBootloaderID", f.FirmUpdGetBootloaderID, error_) &&
           Resolve(library_, "FirmUpdEnterBootloaderMode", f.FirmUpdEnterBootloaderMode, error_) &&
           Resolve(library_, "FirmUpdSelectDevice", f.FirmUpdSelectDevice, error_) &&
           Resolve(library_, "FirmUpdInitBootloaderMode", f.FirmUpdInitBootloaderMode, error_) &&
           Resolve(library_, "FirmUpdEraseMemory", f.FirmUpdEraseMemory, error_) &&
           Resolve(library_, "FirmUpdWriteMemory", f.FirmUpdWriteMemory, error_) &&
           Resolve(library_, "FirmUpdWriteProgramSize", f.FirmUpdWriteProgramSize, error_) &&
           Resolve(library_, "FirmUpdWaitDeviceListChange", f.FirmUpdWaitDeviceListChange, error_);
}
