/*
 * Resolves the program and user-data folders from overrides kept in one static state, falling back
 * to Qt's application and standard paths.
 */
#include "ApplicationFolders.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

struct FolderState {
    QString programFolder;
    QString userDataFolder;
};

FolderState& State() {
    // A function-local static is built on first use, so the overrides need no initialization
    // order.
    static FolderState state;
    return state;
}

} // namespace

QString ProgramFolder() {
    if (!State().programFolder.isEmpty()) {
        return State().programFolder;
    }
    return QCoreApplication::applicationDirPath();
}

QString UserDataFolder() {
    if (!State().userDataFolder.isEmpty()) {
        return State().userDataFolder;
    }
    // The local, non-roaming location: settings describe this machine's serial ports.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without this check, an empty base would yield a folder directly under the file system root.
    if (base.isEmpty()) {
        return {};
    }
    return base + QStringLiteral("/Trevik/");
}

void SetProgramFolder(const QString& folder) {
    State().programFolder = folder;
}

void SetUserDataFolder(const QString& folder) {
    State().userDataFolder = folder;
}
