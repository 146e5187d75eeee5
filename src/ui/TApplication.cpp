#include "ui/TApplication.h"

#include "services/ProgramIdentity.h"
#include "ui/Artwork.h"
#include "ui/ErrorDisplay.h"

#include <QPalette>
#include <QStyleFactory>

namespace {

QPalette LightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(Colours::Surface));
    palette.setColor(QPalette::Base, QColor(Colours::Card));
    palette.setColor(QPalette::AlternateBase, QColor(Colours::Surface));
    palette.setColor(QPalette::Button, QColor(0xFFFBFCFD));
    palette.setColor(QPalette::Highlight, QColor(Colours::Accent));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(Colours::Accent));
    palette.setColor(QPalette::WindowText, QColor(0xFF1D2430));
    palette.setColor(QPalette::Text, QColor(0xFF1D2430));
    palette.setColor(QPalette::ButtonText, QColor(0xFF1D2430));
    palette.setColor(QPalette::PlaceholderText, QColor(Colours::MutedText));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xFF9AA3AF));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xFF9AA3AF));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xFF9AA3AF));
    return palette;
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv) {
    // The name of the executable and the desktop file, by which the desktop knows the windows;
    // the display name is what people read in every title, boxes without a caption included.
    setApplicationName(QStringLiteral("pandrel"));
    setApplicationDisplayName(ProgramName());
    setApplicationVersion(ProgramVersion());
    // The same look on every desktop, whatever theme the machine has.
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(LightPalette());
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowEscapedError(error);
        return true;
    }
}
