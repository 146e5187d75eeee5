/*
 * Maps a product name to a bitmap in the program's images folder, falling back to the generic
 * picture, and loads it with its background turned transparent.
 */
#include "ui/DevicePicture.h"

#include "services/ApplicationFolders.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {

const QLatin1String kPictureSuffix(".bmp");
const QLatin1String kGenericPicture("generic.bmp");

// The colour of the bottom-left pixel is taken as the background; every pixel with exactly that
// value becomes fully transparent, including pixels inside the drawing. Converting to ARGB32 first
// gives the image an alpha channel and makes each scan line an array of QRgb.
QImage WithTransparentBackground(const QImage& picture) {
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = result.pixel(0, result.height() - 1);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (line[x] == background) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return result;
}

} // namespace

QString DevicePicturePath(const QString& productName) {
    const QDir folder(ProgramFolder() + QStringLiteral("/images"));
    // A product name comes from a description file; one that would lead out of the folder has
    // no picture of its own.
    const bool plainName = !productName.isEmpty() && !productName.contains(QLatin1Char('/')) &&
                           !productName.contains(QLatin1Char('\\')) &&
                           productName != QLatin1String("..");
    if (plainName) {
        // The model's own file is used only if it exists as a regular file; otherwise, and for a
        // rejected name, the generic path is returned without checking it, so a missing generic
        // picture only fails when it is loaded.
        const QString own = folder.filePath(productName + kPictureSuffix);
        if (QFileInfo(own).isFile()) {
            return own;
        }
    }
    return folder.filePath(kGenericPicture);
}

QImage LoadDevicePicture(const QString& productName) {
    const QString path = DevicePicturePath(productName);
    const QImage picture(path);
    // A null image covers both a missing file and one whose format cannot be decoded.
    if (picture.isNull()) {
        throw std::runtime_error(QStringLiteral("The picture %1 cannot be read.")
                                     .arg(QDir::toNativeSeparators(path))
                                     .toStdString());
    }
    return WithTransparentBackground(picture);
}
