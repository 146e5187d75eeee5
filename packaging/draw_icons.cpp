// Draws the program's icon for the desktop: the logo the main window and the About dialog
// show, as PNG files in the sizes of the hicolor theme, so that the launcher and the window
// carry the same picture.
//
//     pandrel-icons OUTPUT_FOLDER NAME SIZE...
//
// writes OUTPUT_FOLDER/SIZExSIZE/apps/NAME.png for each size.

#include "ui/Artwork.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER NAME SIZE...\n", argv[0]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int index = 3; index < argc; ++index) {
        bool number = false;
        const int side = QString::fromLocal8Bit(argv[index]).toInt(&number);
        if (!number || side < 16 || side > 1024) {
            std::fprintf(stderr, "error: not an icon size: %s\n", argv[index]);
            return 1;
        }
        // Painted at the final size rather than scaled down from a large picture, so that the
        // small icons keep their lines crisp.
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            PaintLogo(painter, QRectF(0, 0, side, side));
        }
        const QString size = QString::number(side);
        const QString appsFolder = folder + QLatin1Char('/') + size + QLatin1Char('x') + size +
                                   QStringLiteral("/apps");
        const QString file = appsFolder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(appsFolder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "error: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
