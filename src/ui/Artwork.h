#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRgb>

class QPainter;
class QRectF;

// The program's pictures are painted, not loaded: they stay sharp at every scale factor and need
// no image files beside the program.

// The colours every window shares.
namespace Colours {
inline constexpr QRgb Navy = 0xFF1B2F4E;      // title banners
inline constexpr QRgb Accent = 0xFF2F6FD6;    // links, selection, the logo's arc
inline constexpr QRgb Surface = 0xFFF4F6F9;   // window background
inline constexpr QRgb Card = 0xFFFFFFFF;      // panels on the background
inline constexpr QRgb Border = 0xFFD9DEE6;    // panel and bar edges
inline constexpr QRgb MutedText = 0xFF5B6675; // explanations under captions
} // namespace Colours

// The pictures of the feature bar and the start screen.
enum class Glyph {
    Start,
    Communication,
    Search,
    Configure,
    Write,
    Batch,
    Traffic,
    Trend,
    Options,
    About,
    Firmware
};

// A rounded tile in the feature's colour with a white symbol; grey when the button is disabled.
QIcon FeatureIcon(Glyph glyph);

// The program's logo, a dial, filling the square centred in `area`.
void PaintLogo(QPainter& painter, const QRectF& area);

// The logo as a picture of `side` × `side` logical pixels, sharp at the screen's scale factor.
QPixmap LogoPixmap(int side);
