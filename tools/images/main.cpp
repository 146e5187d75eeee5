// Draws the device pictures of data/images/: one per sample device, named after its product
// name, and generic.bmp for a device without a picture of its own.
//   pandrel-device-pictures OUTPUT_FOLDER
// The pictures are drawn at twice the size the search screen shows them, on the white of the
// panel they sit on, and kept as 8-bit BMP files.

#include "SevenSegment.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr QSize kPictureSize(480, 360);

const QColor kRed(0xFF, 0x2E, 0x1F);
const QColor kRedUnlit(0x3A, 0x13, 0x12);
const QColor kGreen(0x4C, 0xF0, 0x6A);
const QColor kGreenUnlit(0x12, 0x33, 0x1A);
const QColor kAmber(0xFF, 0xB0, 0x20);

// A soft shadow under the housing, as if the device stood a little in front of the page.
void PaintShadow(QPainter& p, const QRectF& housing) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        const qreal grow = 2.0 + i * 1.6;
        p.setBrush(QColor(20, 30, 45, 7));
        p.drawRoundedRect(housing.adjusted(-grow + 4, -grow + 12, grow + 4, grow + 14), 18 + grow,
                          18 + grow);
    }
    p.restore();
}

// The front frame: a dark body with a lighter edge and a faint sheen at the top.
void PaintHousing(QPainter& p, const QRectF& housing, QColor top, QColor bottom) {
    PaintShadow(p, housing);
    p.save();
    QLinearGradient body(housing.topLeft(), housing.bottomLeft());
    body.setColorAt(0, top);
    body.setColorAt(1, bottom);
    p.setPen(QPen(top.lighter(135), 2.0));
    p.setBrush(body);
    p.drawRoundedRect(housing, 16, 16);
    QLinearGradient sheen(housing.topLeft(), housing.topLeft() + QPointF(0, housing.height() / 2));
    sheen.setColorAt(0, QColor(255, 255, 255, 34));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawRoundedRect(housing.adjusted(3, 3, -3, -3), 13, 13);
    p.restore();
}

// The window in front of the digits: nearly black glass with a highlight across its top half.
void PaintDisplayWindow(QPainter& p, const QRectF& window) {
    p.save();
    p.setPen(QPen(QColor(0x0B, 0x0C, 0x0E), 2.0));
    QLinearGradient glass(window.topLeft(), window.bottomLeft());
    glass.setColorAt(0, QColor(0x1E, 0x12, 0x13));
    glass.setColorAt(1, QColor(0x0E, 0x08, 0x09));
    p.setBrush(glass);
    p.drawRoundedRect(window, 6, 6);
    p.restore();
}

void PaintGlassHighlight(QPainter& p, const QRectF& window) {
    p.save();
    QPainterPath highlight;
    highlight.moveTo(window.topLeft() + QPointF(4, 4));
    highlight.lineTo(window.topRight() + QPointF(-4, 4));
    highlight.lineTo(window.topRight() + QPointF(-4, window.height() * 0.28));
    highlight.quadTo(window.center() + QPointF(0, -window.height() * 0.12),
                     window.topLeft() + QPointF(4, window.height() * 0.42));
    highlight.closeSubpath();
    QLinearGradient shine(window.topLeft(), window.topLeft() + QPointF(0, window.height() * 0.4));
    shine.setColorAt(0, QColor(255, 255, 255, 30));
    shine.setColorAt(1, QColor(255, 255, 255, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(highlight);
    p.restore();
}

void PaintLed(QPainter& p, QPointF centre, qreal radius, QColor colour, bool on) {
    p.save();
    p.setPen(Qt::NoPen);
    if (on) {
        QRadialGradient glow(centre, radius * 2.6);
        QColor halo = colour;
        halo.setAlpha(90);
        glow.setColorAt(0, halo);
        glow.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
        p.setBrush(glow);
        p.drawEllipse(centre, radius * 2.6, radius * 2.6);
    }
    QRadialGradient lens(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.2);
    lens.setColorAt(0, on ? colour.lighter(160) : QColor(0x55, 0x58, 0x5E));
    lens.setColorAt(1, on ? colour : QColor(0x2A, 0x2C, 0x30));
    p.setBrush(lens);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void PaintText(QPainter& p, const QRectF& area, const QString& text, qreal pixelSize, bool bold,
               QColor colour, Qt::Alignment alignment) {
    p.save();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setLetterSpacing(QFont::PercentageSpacing, bold ? 108 : 100);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(area, alignment, text);
    p.restore();
}

// A membrane key with a symbol: ▲, ▼, ◄ or a letter.
void PaintKey(QPainter& p, const QRectF& key, const QString& symbol) {
    p.save();
    QLinearGradient face(key.topLeft(), key.bottomLeft());
    face.setColorAt(0, QColor(0x5B, 0x61, 0x6B));
    face.setColorAt(1, QColor(0x3C, 0x41, 0x48));
    p.setPen(QPen(QColor(0x22, 0x25, 0x2A), 1.5));
    p.setBrush(face);
    p.drawRoundedRect(key, 7, 7);
    p.restore();
    PaintText(p, key, symbol, key.height() * 0.5, true, QColor(0xE8, 0xEB, 0xEF), Qt::AlignCenter);
}

void PaintKeys(QPainter& p, const QRectF& row, const QStringList& symbols) {
    const qreal gap = 10;
    const qreal width = (row.width() - gap * (symbols.size() - 1)) / symbols.size();
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        PaintKey(p, QRectF(row.left() + i * (width + gap), row.top(), width, row.height()),
                 symbols[i]);
    }
}

void PaintBrand(QPainter& p, const QRectF& area, const QString& model) {
    const QColor label(0xC9, 0xCE, 0xD6);
    PaintText(p, area, model, 17, true, label, Qt::AlignLeft | Qt::AlignVCenter);
    PaintText(p, area, QStringLiteral("TREVIK"), 13, true, QColor(0x8C, 0x94, 0xA0),
              Qt::AlignRight | Qt::AlignVCenter);
}

const SevenSegmentStyle kRedDigits{kRed, kRedUnlit};
const SevenSegmentStyle kGreenDigits{kGreen, kGreenUnlit};

// NX48: a 96 × 48 process indicator, four digits, four alarm lamps, four keys.
void PaintIndicator(QPainter& p) {
    const QRectF housing(40, 80, 400, 200);
    PaintHousing(p, housing, QColor(0x3B, 0x40, 0x48), QColor(0x22, 0x26, 0x2C));
    const QRectF window(62, 100, 300, 112);
    PaintDisplayWindow(p, window);
    PaintSevenSegmentText(p, window.adjusted(18, 16, -14, -16), QStringLiteral("234.7"), 4,
                          kRedDigits);
    PaintGlassHighlight(p, window);
    const QColor caption(0xC9, 0xCE, 0xD6);
    for (int i = 0; i < 4; ++i) {
        const qreal y = 110 + i * 23;
        PaintLed(p, QPointF(384, y), 6, i == 0 ? kRed : kAmber, i == 0);
        PaintText(p, QRectF(396, y - 10, 40, 20), QStringLiteral("A%1").arg(i + 1), 13, true,
                  caption, Qt::AlignLeft | Qt::AlignVCenter);
    }
    PaintText(p, QRectF(370, 194, 66, 20), QStringLiteral("°C"), 16, true, caption,
              Qt::AlignCenter);
    PaintKeys(p, QRectF(206, 228, 216, 34),
              {QStringLiteral("P"), QStringLiteral("◄"), QStringLiteral("▼"), QStringLiteral("▲")});
    PaintBrand(p, QRectF(64, 228, 128, 34), QStringLiteral("NX48"));
}

// NXG100: a wide housing with four digits of 100 mm and two relay lamps.
void PaintLargeDisplay(QPainter& p) {
    const QRectF housing(20, 92, 440, 176);
    PaintHousing(p, housing, QColor(0x33, 0x37, 0x3E), QColor(0x1C, 0x1F, 0x24));
    const QRectF window(36, 106, 366, 124);
    PaintDisplayWindow(p, window);
    PaintSevenSegmentText(p, window.adjusted(14, 12, -8, -12), QStringLiteral("159.3"), 4,
                          kRedDigits);
    PaintGlassHighlight(p, window);
    const QColor caption(0xC9, 0xCE, 0xD6);
    for (int i = 0; i < 2; ++i) {
        const qreal y = 140 + i * 44;
        PaintLed(p, QPointF(424, y), 7, kRed, i == 1);
        PaintText(p, QRectF(408, y + 10, 32, 18), QStringLiteral("R%1").arg(i + 1), 12, true,
                  caption, Qt::AlignCenter);
    }
    PaintBrand(p, QRectF(40, 236, 362, 26), QStringLiteral("NXG100"));
}

// NXT4: a timer and counter with the count in red above the preset in green.
void PaintTimer(QPainter& p) {
    const QRectF housing(40, 64, 400, 232);
    PaintHousing(p, housing, QColor(0x3B, 0x40, 0x48), QColor(0x22, 0x26, 0x2C));
    const QRectF window(60, 82, 304, 150);
    PaintDisplayWindow(p, window);
    PaintSevenSegmentText(p, QRectF(74, 94, 282, 66), QStringLiteral("00012345"), 8, kRedDigits);
    PaintSevenSegmentText(p, QRectF(122, 176, 226, 44), QStringLiteral("00050000"), 8,
                          kGreenDigits);
    PaintText(p, QRectF(68, 180, 50, 36), QStringLiteral("PRE"), 13, true, kGreen, Qt::AlignCenter);
    PaintGlassHighlight(p, window);
    const QColor caption(0xC9, 0xCE, 0xD6);
    for (int i = 0; i < 2; ++i) {
        const qreal y = 104 + i * 40;
        PaintLed(p, QPointF(388, y), 6, kRed, i == 0);
        PaintText(p, QRectF(372, y + 8, 34, 18), QStringLiteral("O%1").arg(i + 1), 12, true,
                  caption, Qt::AlignCenter);
    }
    PaintText(p, QRectF(368, 190, 66, 26), QStringLiteral("RST"), 13, true, caption,
              Qt::AlignCenter);
    PaintKeys(p, QRectF(206, 248, 216, 34),
              {QStringLiteral("P"), QStringLiteral("◄"), QStringLiteral("▼"), QStringLiteral("▲")});
    PaintBrand(p, QRectF(64, 248, 128, 34), QStringLiteral("NXT4"));
}

// Any other device: a plain panel instrument whose display shows dashes.
void PaintGeneric(QPainter& p) {
    const QRectF housing(40, 80, 400, 200);
    PaintHousing(p, housing, QColor(0x6B, 0x72, 0x7D), QColor(0x4A, 0x50, 0x59));
    const QRectF window(62, 100, 356, 112);
    PaintDisplayWindow(p, window);
    PaintSevenSegmentText(p, window.adjusted(40, 16, -36, -16), QStringLiteral("----"), 4,
                          kRedDigits);
    PaintGlassHighlight(p, window);
    PaintKeys(p, QRectF(206, 228, 212, 34), {QString(), QString(), QString(), QString()});
}

// The 256 colours that cover most of the picture: the picture is cut into buckets of similar
// colours, and the most common buckets give their average colour. White, the background, is
// always among them, so that the background stays free of dither noise.
QList<QRgb> Palette(const QImage& picture) {
    struct Bucket {
        qint64 Count = 0;
        qint64 Red = 0;
        qint64 Green = 0;
        qint64 Blue = 0;
    };
    std::map<int, Bucket> buckets;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = line[x];
            if (pixel == qRgb(255, 255, 255)) {
                continue;
            }
            Bucket& bucket =
                buckets[(qRed(pixel) >> 3) << 10 | (qGreen(pixel) >> 3) << 5 | qBlue(pixel) >> 3];
            ++bucket.Count;
            bucket.Red += qRed(pixel);
            bucket.Green += qGreen(pixel);
            bucket.Blue += qBlue(pixel);
        }
    }
    std::vector<Bucket> common;
    common.reserve(buckets.size());
    for (const auto& [key, bucket] : buckets) {
        common.push_back(bucket);
    }
    std::sort(common.begin(), common.end(),
              [](const Bucket& a, const Bucket& b) { return a.Count > b.Count; });
    QList<QRgb> palette{qRgb(255, 255, 255)};
    for (const Bucket& bucket : common) {
        if (palette.size() == 256) {
            break;
        }
        palette << qRgb(static_cast<int>(bucket.Red / bucket.Count),
                        static_cast<int>(bucket.Green / bucket.Count),
                        static_cast<int>(bucket.Blue / bucket.Count));
    }
    return palette;
}

bool Draw(const QString& path, const std::function<void(QPainter&)>& paint) {
    QImage picture(kPictureSize, QImage::Format_RGB32);
    // White: the panel behind the picture. The search screen treats the colour of the bottom-left
    // corner as transparent.
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paint(painter);
    }
    // 256 colours are plenty for these shapes and keep the files small.
    const QImage indexed =
        picture.convertToFormat(QImage::Format_Indexed8, Palette(picture), Qt::DiffuseDither);
    if (!indexed.save(path, "BMP")) {
        std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: pandrel-device-pictures OUTPUT_FOLDER\n");
        return 1;
    }
    const QDir folder(arguments.front());
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "error: cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    bool done = true;
    done &= Draw(folder.filePath(QStringLiteral("NX48.bmp")), PaintIndicator);
    done &= Draw(folder.filePath(QStringLiteral("NXG100.bmp")), PaintLargeDisplay);
    done &= Draw(folder.filePath(QStringLiteral("NXT4.bmp")), PaintTimer);
    done &= Draw(folder.filePath(QStringLiteral("generic.bmp")), PaintGeneric);
    return done ? 0 : 1;
}
