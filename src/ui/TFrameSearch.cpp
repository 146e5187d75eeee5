/*
 * Implements the screen that recognises the connected device. A white body holds either a
 * search-button frame or a recognised-device frame, and below a rule sits a foot with the progress
 * container. ReplaceBody swaps the body's content. ShowSearchButton and ShowDevicePanel build the
 * two contents and set the foot, then emit FeatureButtonsChanged. RecogniseDevice runs the
 * blocking device search and passes each step to ShowProgress, which pauses in a local event loop.
 * Because events run during a search, the screen or the starter may be destroyed meanwhile;
 * QPointer guards keep later steps from touching them.
 */
#include "ui/TFrameSearch.h"

#include "comm/DeviceSearch.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/DevicePicture.h"
#include "ui/ProportionalPicture.h"
#include "ui/TContainerProgress.h"
#include "ui/TContainerSearchButton.h"
#include "ui/TContainerSearchDevice.h"

#include <QCommandLinkButton>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using CTranslationController::GetText;
using CTranslationController::TranslateText;

namespace {

// The foot is never lower than this; it grows when a long status text wraps.
constexpr int kBottomHeight = 120;

// Enables the control that started a search again when the search ends, however it ends; the
// control may have gone with the frame that held it.
class StarterDisabled {
public:
    // Disables the starter at once; the destructor enables it again only while the QPointer is
    // still set. That pointer is cleared if the starter is deleted during the search, for example
    // the button of a body that was replaced meanwhile.
    explicit StarterDisabled(QWidget* starter)
        : starter_(starter) {
        starter->setEnabled(false);
    }
    ~StarterDisabled() {
        if (starter_) {
            starter_->setEnabled(true);
        }
    }
    // Copies are deleted so that exactly one guard enables the starter again.
    StarterDisabled(const StarterDisabled&) = delete;
    StarterDisabled& operator=(const StarterDisabled&) = delete;

private:
    QPointer<QWidget> starter_;
};

// Inserts at the cursor with a format of its own, and the cursor moves past the text, so
// successive calls build the text in call order.
void AppendText(QTextCursor& cursor, const QString& text, qreal pointSize, bool bold) {
    QTextCharFormat format;
    format.setFontPointSize(pointSize);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.insertText(text, format);
}

} // namespace

TFrameSearch::TFrameSearch(QWidget* parent)
    : TFrameScreen(parent) {
    setObjectName(QStringLiteral("TFrameSearch"));

    PanelBody = new QWidget(this);
    PanelBody->setObjectName(QStringLiteral("PanelBody"));
    // White, as the panel the device pictures were drawn on.
    PanelBody->setBackgroundRole(QPalette::Base);
    // The Base background role paints only when auto-fill is on.
    PanelBody->setAutoFillBackground(true);
    auto* bodyLayout = new QVBoxLayout(PanelBody);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #D9DEE6;"));

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setMinimumHeight(kBottomHeight);
    // With a fixed vertical policy and a minimum of kBottomHeight, the foot keeps its own height
    // and the body, added with stretch 1, takes all the rest.
    PanelBottom->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ContainerProgress1 = new TContainerProgress(PanelBottom);
    auto* bottomLayout = new QVBoxLayout(PanelBottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(ContainerProgress1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(PanelBody, 1);
    column->addWidget(rule);
    column->addWidget(PanelBottom);

    // No path of this screen shows the button; its caption is the start screen's way to the
    // configuration.
    ContainerProgress1->ButtonConfigure->setText(GetText(TextNumber::ConfigureDevice));
    connect(ContainerProgress1->ButtonRetry, &QAbstractButton::clicked, this,
            &TFrameSearch::ContainerProgress1ButtonRetryClick);
    connect(ContainerProgress1->ButtonConfigure, &QAbstractButton::clicked, this,
            &TFrameSearch::ContainerProgress1ButtonConfigureClick);
}

void TFrameSearch::ShowSearchButton() {
    // The frame starts without a parent; ReplaceBody adopts it. searchButton_ is set afterwards
    // because ReplaceBody clears both frame pointers. The lambda passes the frame's own button as
    // the starter.
    auto* content = new TContainerSearchButton;
    ReplaceBody(content);
    searchButton_ = content;
    content->LabelSearch->setText(GetText(TextNumber::ClickToDetect));
    connect(content->ButtonSearch, &QAbstractButton::clicked, this,
            [this, button = content->ButtonSearch] { RecogniseDevice(button); });
    // Bar at its minimum and the status cleared, so nothing of an earlier search remains; both
    // foot buttons are hidden.
    ContainerProgress1->ProgressStatus->setValue(ContainerProgress1->ProgressStatus->minimum());
    ContainerProgress1->LabelStatus->clear();
    ContainerProgress1->ButtonConfigure->hide();
    ContainerProgress1->ButtonRetry->hide();
    emit FeatureButtonsChanged();
}

void TFrameSearch::ShowDevicePanel() {
    auto* content = new TContainerSearchDevice;
    ReplaceBody(content);
    searchDevice_ = content;
    FillDevicePanel(CConfigurationController::GetCurrentDevice());
    // A full bar marks the search as done; the retry button becomes the way to search again, while
    // the configure button is left as it was.
    ContainerProgress1->ProgressStatus->setValue(ContainerProgress1->ProgressStatus->maximum());
    ContainerProgress1->ButtonRetry->setText(GetText(TextNumber::SearchAgain));
    ContainerProgress1->ButtonRetry->show();
    emit FeatureButtonsChanged();
}

void TFrameSearch::RecogniseDevice(QWidget* starter) {
    // The guard lives until the return, so the starter is enabled only after ShowDevicePanel too
    // has run.
    const StarterDisabled disabled(starter);
    // Events run at every step, and one of them may close the screen; the search then goes on
    // to its end without a screen to report to.
    const QPointer<TFrameSearch> self(this);
    // Each step delivers a text number and a bar position; the lambda reads `self`, never `this`,
    // so that a destroyed screen is skipped.
    const DeviceSearch::Outcome outcome =
        DeviceSearch::RecogniseDevice([self](std::int32_t textNumber, int position) {
            if (self) {
                self->ShowProgress(GetText(textNumber), position);
            }
        });
    // Only the recognised outcome changes the body; any other outcome leaves the search button and
    // the last step's status in place.
    if (self && outcome.TextNumber == DeviceSearch::TextRecognised) {
        ShowDevicePanel();
    }
}

// The screen itself is the starter, so the whole screen stays disabled during the search.
void TFrameSearch::Restart() {
    ShowSearchButton();
    RecogniseDevice(this);
}

void TFrameSearch::ShowProgress(const QString& text, int position) {
    QProgressBar& bar = *ContainerProgress1->ProgressStatus;
    ContainerProgress1->LabelStatus->setText(text);
    // With many descriptions the positions pass the end of the bar, which then stays full.
    bar.setValue(qBound(bar.minimum(), position, bar.maximum()));
    // The local loop runs pending events, including input that may replace the body or close the
    // screen. The timer, whose context is the loop, ends it after progressWait_.
    QEventLoop pause;
    QTimer::singleShot(progressWait_, &pause, &QEventLoop::quit);
    pause.exec();
}

void TFrameSearch::ApplyTexts() {
    // A language change therefore discards a shown device and starts a new search.
    Restart();
}

void TFrameSearch::SetProgressWait(std::chrono::milliseconds wait) {
    progressWait_ = wait;
}

TContainerSearchButton* TFrameSearch::SearchButton() const {
    return searchButton_;
}

TContainerSearchDevice* TFrameSearch::SearchDevice() const {
    return searchDevice_;
}

void TFrameSearch::FillDevicePanel(const Device& device) {
    // Needs searchDevice_ set, which ShowDevicePanel does just before. The picture is chosen by
    // product name; the name follows at 12 points bold, then headed paragraphs at 10 points, each
    // ending in a blank line.
    searchDevice_->ImageDevice->SetPicture(LoadDevicePicture(device.About.ProductName));
    QTextEdit& edit = *searchDevice_->EditDevice;
    edit.clear();
    QTextCursor cursor(edit.document());
    const QString paragraphEnd = QStringLiteral("\n\n");
    AppendText(cursor, TranslateText(device.About.ComercialName) + paragraphEnd, 12, true);
    AppendText(cursor, GetText(TextNumber::DescriptionHeading), 10, true);
    AppendText(cursor, TranslateText(device.About.Description) + paragraphEnd, 10, false);
    AppendText(cursor, GetText(TextNumber::FirmwareVersionHeading), 10, true);
    AppendText(cursor, QString::number(device.Identification.FirmwareVersion) + paragraphEnd, 10,
               false);
    // Back to the start, so the view opens on the device's name rather than on the end of the
    // text.
    edit.moveCursor(QTextCursor::Start);
    // The configuration controller keeps the firmware version shown here.
    CConfigurationController::SetRecognisedFirmwareVersion(device.Identification.FirmwareVersion);
}

void TFrameSearch::ContainerProgress1ButtonRetryClick() {
    ShowSearchButton();
    // The retry button is the starter, so it stays disabled during the new search.
    RecogniseDevice(ContainerProgress1->ButtonRetry);
}

void TFrameSearch::ContainerProgress1ButtonConfigureClick() {
    emit ConfigurationRequested();
}

void TFrameSearch::ReplaceBody(QWidget* content) {
    // Both are cleared first; the caller then sets the one that matches the new content.
    searchButton_ = nullptr;
    searchDevice_ = nullptr;
    QLayout& layout = *PanelBody->layout();
    // takeAt(0) until it yields null empties the layout; each item is deleted, and its widget is
    // hidden now and deleted later.
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            // The click that replaces the body may come from a button inside it.
            old->deleteLater();
        }
        delete item;
    }
    // Parented to the body before it is added, so that it lies inside the panel whose layout shows
    // it.
    content->setParent(PanelBody);
    layout.addWidget(content);
    content->show();
}
