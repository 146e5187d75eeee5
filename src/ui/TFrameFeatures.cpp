/*
 * Builds the feature bar: a white panel holding one tool button per feature, with the icon above
 * the caption, laid out in a single row. Thin vertical rules split the row into groups, and a
 * closing stretch keeps the buttons to the left. The constructor creates every button through
 * MakeButton, places them and then calls ApplyTexts. ApplyTexts sets each caption through
 * SetCaption, so a button's minimum width follows its translated caption. ApplyTexts may run again
 * later; it rewrites only captions and widths, while the layout stays as built.
 */
#include "ui/TFrameFeatures.h"

#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/Artwork.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

using CTranslationController::GetText;

namespace {

// Side, in pixels, of the square icon each feature button draws above its caption.
constexpr int kIconSize = 44;
// Floor for a button's width, so that buttons with short captions are still at least this wide.
constexpr int kMinimumButtonWidth = 80;

// Creates one feature button owned by `parent`, with `name` as its object name. Tab focus keeps
// mouse clicks from taking focus. The Minimum horizontal policy lets the row widen a button past
// its hint but never narrow it below, and Fixed vertical keeps every button at its hinted height.
QToolButton* MakeButton(QWidget* parent, const char* name, Glyph glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(FeatureIcon(glyph));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

// Never narrower than the caption: the window grows instead of cutting a caption short. The
// style sheet's rounded frame is not counted in the button's own size hint.
void SetCaption(QToolButton* button, const QString& caption) {
    button->setText(caption);
    // The 18 pixels leave room for the frame and padding. Example: a caption 50 pixels wide gives
    // 68, so the floor of 80 wins; a caption 100 pixels wide gives 118.
    const int captionWidth = button->fontMetrics().horizontalAdvance(caption) + 18;
    button->setMinimumWidth(qMax(kMinimumButtonWidth, captionWidth));
}

QFrame* MakeSeparator(QWidget* parent) {
    auto* separator = new QFrame(parent);
    separator->setFrameShape(QFrame::VLine);
    // A fixed width keeps the rules from taking the row's spare width, which goes to the stretch
    // at the row's end.
    separator->setFixedWidth(9);
    separator->setStyleSheet(QStringLiteral("color: #D9DEE6;"));
    return separator;
}

} // namespace

TFrameFeatures::TFrameFeatures(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TFrameFeatures"));
    PanelFeatures = new QWidget(this);
    PanelFeatures->setObjectName(QStringLiteral("PanelFeatures"));
    // A plain QWidget paints the background and border from its style sheet only with this
    // attribute; without it the panel stays unpainted.
    PanelFeatures->setAttribute(Qt::WA_StyledBackground);
    // Rules in the panel's sheet also reach every tool button inside it, giving each one the
    // rounded hover, pressed or checked, and disabled looks.
    PanelFeatures->setStyleSheet(QStringLiteral(
        "#PanelFeatures { background: #FFFFFF; border-bottom: 1px solid #D9DEE6; }"
        "QToolButton { border: 1px solid transparent; border-radius: 8px; padding: 4px 0px;"
        " color: #1D2430; }"
        "QToolButton:hover { background: #EDF3FC; border-color: #D3E1F7; }"
        "QToolButton:pressed, QToolButton:checked { background: #DCE8FA; }"
        "QToolButton:disabled { color: #9AA3AF; }"));

    ButtonStart = MakeButton(PanelFeatures, "ButtonStart", Glyph::Start);
    ButtonCommunication = MakeButton(PanelFeatures, "ButtonCommunication", Glyph::Communication);
    ButtonSearch = MakeButton(PanelFeatures, "ButtonSearch", Glyph::Search);
    ButtonConfigurate = MakeButton(PanelFeatures, "ButtonConfigurate", Glyph::Configure);
    ButtonWrite = MakeButton(PanelFeatures, "ButtonWrite", Glyph::Write);
    ButtonBatch = MakeButton(PanelFeatures, "ButtonBatch", Glyph::Batch);
    ButtonTraffic = MakeButton(PanelFeatures, "ButtonTraffic", Glyph::Traffic);
    ButtonTrend = MakeButton(PanelFeatures, "ButtonTrend", Glyph::Trend);
    ButtonOptions = MakeButton(PanelFeatures, "ButtonOptions", Glyph::Options);
    ButtonAbout = MakeButton(PanelFeatures, "ButtonAbout", Glyph::About);
    ButtonFirmwareUpdate = MakeButton(PanelFeatures, "ButtonFirmwareUpdate", Glyph::Firmware);

    // The order groups the buttons as start; communication; search, configure and write; batch;
    // traffic and trend; options, about and firmware.
    auto* row = new QHBoxLayout(PanelFeatures);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(2);
    row->addWidget(ButtonStart);
    row->addWidget(MakeSeparator(PanelFeatures));
    row->addWidget(ButtonCommunication);
    row->addWidget(MakeSeparator(PanelFeatures));
    row->addWidget(ButtonSearch);
    row->addWidget(ButtonConfigurate);
    row->addWidget(ButtonWrite);
    row->addWidget(MakeSeparator(PanelFeatures));
    row->addWidget(ButtonBatch);
    row->addWidget(MakeSeparator(PanelFeatures));
    row->addWidget(ButtonTraffic);
    row->addWidget(ButtonTrend);
    row->addWidget(MakeSeparator(PanelFeatures));
    row->addWidget(ButtonOptions);
    row->addWidget(ButtonAbout);
    row->addWidget(ButtonFirmwareUpdate);
    row->addStretch(1);

    // Zero margins let the panel fill the whole widget, so its bottom border lies on the widget's
    // edge.
    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(PanelFeatures);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Runs last because SetCaption sets minimum widths on buttons that must already exist.
    ApplyTexts();
}

// The search button takes the Detect text. The firmware button's caption is a literal, so it is
// the same in every language.
void TFrameFeatures::ApplyTexts() {
    SetCaption(ButtonStart, GetText(TextNumber::Start));
    SetCaption(ButtonCommunication, GetText(TextNumber::Communication));
    SetCaption(ButtonSearch, GetText(TextNumber::Detect));
    SetCaption(ButtonConfigurate, GetText(TextNumber::Configure));
    SetCaption(ButtonWrite, GetText(TextNumber::Write));
    SetCaption(ButtonBatch, GetText(TextNumber::Batch));
    SetCaption(ButtonTraffic, GetText(TextNumber::Traffic));
    SetCaption(ButtonTrend, GetText(TextNumber::Trend));
    SetCaption(ButtonOptions, GetText(TextNumber::Options));
    SetCaption(ButtonAbout, GetText(TextNumber::About));
    SetCaption(ButtonFirmwareUpdate, QStringLiteral("Firmware"));
}
