/*
 * Locates firmware files. It builds the default folder under the program folder, filters a
 * folder's entries by how their names end, and picks which folder a chosen file is taken from. The
 * given folder is preferred, and the default folder is the fallback.
 */
#include "FirmwareFiles.h"

#include "services/ApplicationFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Appends '/' only when it is missing, so joining never doubles it. An empty folder becomes "/".
QString WithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString DefaultFirmwareFolder() {
    return WithSeparator(ProgramFolder()) + QStringLiteral("firmwares/");
}

bool IsFirmwareFileName(const QString& name) {
    return name.endsWith(QLatin1String("hex"), Qt::CaseSensitive);
}

QStringList ListFirmwareFiles(const QString& folder) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        return {};
    }
    QStringList names;
    const auto filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // Entries come back sorted by name, so the result keeps that order after filtering.
    for (const QString& name : dir.entryList(filters, QDir::Name)) {
        if (IsFirmwareFileName(name)) {
            names.append(name);
        }
    }
    return names;
}

QString ResolveFirmwarePath(const QString& folder, const QString& fileName,
                            const QString& defaultFolder) {
    const QString path = WithSeparator(folder) + fileName;
    if (QFileInfo::exists(path)) {
        return path;
    }
    // The fallback path is returned without checking that it exists, so the result can name a file
    // that is not there.
    return WithSeparator(defaultFolder) + fileName;
}
