/*
 * Shows the recognised device and the firmware files of a folder, and runs a firmware update with
 * the chosen file while reporting its progress. Opening the window lists the default folder; the
 * browse button lists another folder, and selecting a file enables Apply. Apply, a double click or
 * Enter in the list build a request and hand it to RunFirmwareUpdate together with hooks built
 * here. Through those hooks the update writes the log, locks the buttons, asks for confirmation,
 * switches the wait cursor and starts or stops the timer that fills the bar. The updating_ flag is
 * shared by the click handler, the key filter, closeEvent and reject, so that neither a second
 * update nor closing the window can start while one runs.
 */
#include "ui/TFormBootLoader.h"

#include "firmware/FirmwareFiles.h"
#include "firmware/FirmwareLibrary.h"
#include "firmware/FirmwareUpdate.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "services/CTranslationController.h"
#include "ui/Artwork.h"
#include "ui/DevicePicture.h"
#include "ui/ErrorDisplay.h"
#include "ui/PromptService.h"
#include "ui/ProportionalPicture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The bar fills in 20 timer steps of 5 %, 7 s in all, unless the update ends first.
constexpr int kProgressSteps = 20;
// With 20 steps of 5 each, the bar reaches 100, the top of the 0 to 100 range that FormShow sets.
constexpr int kProgressStepPercent = 5;
// Milliseconds between timer steps; 20 steps of 350 ms give the 7 s stated above.
constexpr int kProgressInterval = 350;

// Every widget gets an object name so that it can be found by name; the text is optional because
// the value labels are filled in later by FormShow.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// A heading is bold, 1.15 times the label's usual point size and navy; the colour is set through a
// style sheet.
QLabel* MakeHeading(QWidget* parent, const char* name, const QString& text) {
    QLabel* label = MakeLabel(parent, name, text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(Colours::Navy).name()));
    return label;
}

// The window speaks English only; its boxes speak it too, buttons included, whatever the
// program's language.
PromptService::PromptAnswer AskInWindowLanguage(PromptService::Prompt prompt) {
    // Only the button language is overridden; the caption and text arrive already chosen by the
    // caller.
    prompt.ButtonLanguage = CTranslationController::EnglishLanguage;
    return PromptService::Ask(prompt);
}

// Every button click here goes through Guarded, the same wrapper the other signal connections in
// the constructor use.
template <typename Handler>
void OnClick(QPushButton* button, QObject* context, Handler handler) {
    QObject::connect(button, &QPushButton::clicked, context, Guarded(std::move(handler)));
}

} // namespace

TFormBootLoader::TFormBootLoader(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TFormBootLoader"));

    Image1 = new ProportionalPicture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    LabelTituloDispositivos =
        MakeHeading(this, "LabelTituloDispositivos", QStringLiteral("Device Information"));
    LabelTextoNome = MakeLabel(this, "LabelTextoNome", QStringLiteral("Name:  "));
    LabelNome = MakeLabel(this, "LabelNome");
    LabelTextoModelo = MakeLabel(this, "LabelTextoModelo", QStringLiteral("Model: "));
    LabelModelo = MakeLabel(this, "LabelModelo");
    LabelTextoFirmware =
        MakeLabel(this, "LabelTextoFirmware", QStringLiteral("Firmware Version: "));
    LabelFirmware = MakeLabel(this, "LabelFirmware");
    for (QLabel* value : {LabelNome, LabelModelo, LabelFirmware}) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont font = value->font();
        font.setBold(true);
        value->setFont(font);
    }

    LabelTituloFirmwares =
        MakeHeading(this, "LabelTituloFirmwares", QStringLiteral("Available Firmwares List"));
    LbFirmwares = new QListWidget(this);
    LbFirmwares->setObjectName(QStringLiteral("LbFirmwares"));
    LbFirmwares->setSelectionMode(QAbstractItemView::SingleSelection);
    // Key presses in the list are routed to eventFilter, which turns Return and Enter into Apply.
    LbFirmwares->installEventFilter(this);
    ButtonBrowseFirmwares = new QPushButton(QStringLiteral("..."), this);
    ButtonBrowseFirmwares->setObjectName(QStringLiteral("ButtonBrowseFirmwares"));
    ButtonBrowseFirmwares->setFixedWidth(36);
    ButtonAplicarFirmware = new QPushButton(QStringLiteral("Apply Firmware"), this);
    ButtonAplicarFirmware->setObjectName(QStringLiteral("ButtonAplicarFirmware"));
    ButtonAplicarFirmware->setMinimumSize(120, 28);
    // Enter in the list box is the list box's own key; no button takes it as the default.
    for (QPushButton* button : {ButtonBrowseFirmwares, ButtonAplicarFirmware}) {
        button->setAutoDefault(false);
    }

    prbProgresso = new QProgressBar(this);
    prbProgresso->setObjectName(QStringLiteral("prbProgresso"));
    prbProgresso->setTextVisible(false);
    GroupLog = new QGroupBox(QStringLiteral("Log"), this);
    GroupLog->setObjectName(QStringLiteral("GroupLog"));
    MemoLog = new QPlainTextEdit(GroupLog);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* logColumn = new QVBoxLayout(GroupLog);
    logColumn->addWidget(MemoLog);

    TimerProgresso = new QTimer(this);
    TimerProgresso->setObjectName(QStringLiteral("TimerProgresso"));

    connect(LbFirmwares, &QListWidget::itemSelectionChanged, this,
            Guarded([this] { LbFirmwaresClick(); }));
    connect(LbFirmwares, &QListWidget::itemDoubleClicked, this,
            Guarded([this] { ButtonAplicarFirmwareClick(); }));
    OnClick(ButtonBrowseFirmwares, this, [this] { ButtonBrowseFirmwaresClick(); });
    OnClick(ButtonAplicarFirmware, this, [this] { ButtonAplicarFirmwareClick(); });
    connect(TimerProgresso, &QTimer::timeout, this, Guarded([this] { TimerProgressoTimer(); }));

    // The device on the left: its picture above its name, model and firmware.
    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(4);
    facts->setVerticalSpacing(6);
    facts->addWidget(LabelTextoNome, 0, 0);
    facts->addWidget(LabelNome, 0, 1);
    facts->addWidget(LabelTextoModelo, 1, 0);
    facts->addWidget(LabelModelo, 1, 1);
    facts->addWidget(LabelTextoFirmware, 2, 0);
    facts->addWidget(LabelFirmware, 2, 1);
    facts->setColumnStretch(1, 1);
    auto* deviceColumn = new QVBoxLayout;
    deviceColumn->setSpacing(10);
    deviceColumn->addWidget(LabelTituloDispositivos);
    deviceColumn->addWidget(Image1, 1);
    deviceColumn->addLayout(facts);

    // The files on the right: the list with the folder button beside it, Apply below.
    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(6);
    listRow->addWidget(LbFirmwares, 1);
    listRow->addWidget(ButtonBrowseFirmwares, 0, Qt::AlignTop);
    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch(1);
    applyRow->addWidget(ButtonAplicarFirmware);
    // The gap after Apply is the browse button's fixed width plus the row spacing, 36 + 6 = 42, so
    // that Apply's right edge lines up with the list's right edge and not with the browse
    // button's.
    applyRow->addSpacing(ButtonBrowseFirmwares->width() + listRow->spacing());
    auto* filesColumn = new QVBoxLayout;
    filesColumn->setSpacing(10);
    filesColumn->addWidget(LabelTituloFirmwares);
    filesColumn->addLayout(listRow, 1);
    filesColumn->addLayout(applyRow);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(Colours::Border).name()));
    auto* top = new QHBoxLayout;
    top->setSpacing(18);
    top->addLayout(deviceColumn, 1);
    top->addWidget(divider);
    top->addLayout(filesColumn, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(14);
    // The top part gets three shares of spare height and the log two, so growing the window by 100
    // pixels gives about 60 to the top and 40 to the log.
    column->addLayout(top, 3);
    column->addWidget(prbProgresso);
    column->addWidget(GroupLog, 2);
    resize(640, 520);

    // The window is created each time it is opened, so this is the moment it is shown.
    FormShow();
}

void TFormBootLoader::FormShow() {
    // Apply stays disabled until LbFirmwaresClick sees a selection in the freshly listed folder.
    ButtonAplicarFirmware->setEnabled(false);
    updated_ = false;
    ticks_ = 0;
    // The timer steps assume a 0 to 100 range; ProgressStopped sets the bar to this maximum.
    prbProgresso->setRange(0, 100);
    TimerProgresso->stop();

    const Device device = CConfigurationController::GetCurrentDevice();
    Image1->SetPicture(LoadDevicePicture(device.About.ProductName));
    LabelNome->setText(CTranslationController::TranslateText(device.About.ComercialName));
    LabelModelo->setText(device.About.ProductName);
    LabelFirmware->setText(
        QString::number(CConfigurationController::GetRecognisedFirmwareVersion()));
    setWindowTitle(QStringLiteral("Firmware Update"));

    MemoLog->clear();
    ListFolder(DefaultFirmwareFolder());
}

void TFormBootLoader::ButtonBrowseFirmwaresClick() {
    const QString chosen = PromptService::ChooseFolder({}, DefaultFirmwareFolder());
    // An empty result is taken as a cancelled choice, and the current list and selection are kept.
    if (chosen.isEmpty()) {
        return;
    }
    ButtonAplicarFirmware->setEnabled(false);
    // The old list disappears, so a selection made in it no longer counts; Apply waits for a new
    // one.
    ListFolder(chosen);
}

void TFormBootLoader::LbFirmwaresClick() {
    const QList<QListWidgetItem*> selected = LbFirmwares->selectedItems();
    if (selected.isEmpty()) {
        ButtonAplicarFirmware->setEnabled(false);
        return;
    }
    ButtonAplicarFirmware->setEnabled(true);
    // The list allows single selection only, so the first selected item is the only one.
    selectedFileName_ = selected.constFirst()->text();
}

void TFormBootLoader::ButtonAplicarFirmwareClick() {
    // Guards against re-entry: AddLog processes pending events, so a click, a double click or
    // Enter can arrive while this method is still running.
    if (updating_) {
        return;
    }
    updating_ = true;
    // Whatever way the update ends, the window can be closed again and the cursor is the usual.
    const auto ended = qScopeGuard([this] {
        updating_ = false;
        SetHourglass(false);
    });

    const FirmwareLibrary library(ProgramFolder());
    const FirmwareUpdateRequest request{
        LabelModelo->text(), CConfigurationController::GetCommunicationSettings().Port,
        ResolveFirmwarePath(firmwareFolder_, selectedFileName_, DefaultFirmwareFolder())};
    const FirmwareUpdateResult result = RunFirmwareUpdate(library, request, Hooks());

    if (ClosesForm(result.outcome)) {
        // Only the Updated outcome closes the window with Accepted; every other outcome that
        // closes it gives Rejected.
        updated_ = result.outcome == FirmwareUpdateOutcome::Updated;
        PromptService::Prompt message;
        message.Caption = result.caption;
        message.Text = result.message;
        AskInWindowLanguage(message);
        // The flag is cleared before done() so that the dialog closes as one that is no longer
        // updating; the scope guard clears it again afterwards, which changes nothing.
        updating_ = false;
        done(updated_ ? Accepted : Rejected);
    } else if (ReenablesControls(result.outcome)) {
        EnableButtons(true);
    }
}

void TFormBootLoader::TimerProgressoTimer() {
    // After the 20th step the bar is held at its maximum and the timer stops even if the update is
    // still running.
    if (ticks_ >= kProgressSteps) {
        prbProgresso->setValue(prbProgresso->maximum());
        TimerProgresso->stop();
        return;
    }
    // Tick 0 shows 5 and tick 19 shows 100; the next call stops the timer.
    prbProgresso->setValue(kProgressStepPercent * ticks_ + kProgressStepPercent);
    ++ticks_;
}

bool TFormBootLoader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LbFirmwares && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Even with nothing selected: the update then reports the file as unusable.
            Guarded([this] { ButtonAplicarFirmwareClick(); })();
            // Consuming the key keeps the dialog's own handling of Enter from acting on it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormBootLoader::closeEvent(QCloseEvent* event) {
    if (updating_) {
        // Ignoring the event keeps the window open when the close box is used mid-update.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormBootLoader::reject() {
    if (!updating_) {
        // Escape reaches reject, so while updating_ is set it is swallowed here.
        QDialog::reject();
    }
}

void TFormBootLoader::ListFolder(const QString& folder) {
    // The folder is kept because ButtonAplicarFirmwareClick resolves the selected name against it.
    firmwareFolder_ = folder;
    LbFirmwares->clear();
    LbFirmwares->addItems(ListFirmwareFiles(folder));
}

void TFormBootLoader::AddLog(const QString& text) {
    AddLogText(CLogController::FormatLogLine(QDateTime::currentDateTime(), text));
    // The library blocks between the lines; this is when the bar advances and the window
    // repaints.
    QCoreApplication::processEvents();
}

void TFormBootLoader::AddLogText(const QString& text) {
    // The cursor is moved to the end first so that each line is appended even if the user has
    // clicked or selected inside the log.
    MemoLog->moveCursor(QTextCursor::End);
    MemoLog->insertPlainText(text);
    MemoLog->ensureCursorVisible();
}

void TFormBootLoader::SetHourglass(bool on) {
    if (on == hourglass_) {
        return;
    }
    hourglass_ = on;
    if (on) {
        // Qt keeps override cursors on a stack; hourglass_ ensures each set is matched by exactly
        // one restore, so a repeated call cannot push or pop twice.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void TFormBootLoader::EnableButtons(bool enabled) {
    ButtonAplicarFirmware->setEnabled(enabled);
    ButtonBrowseFirmwares->setEnabled(enabled);
}

FirmwareUpdateHooks TFormBootLoader::Hooks() {
    FirmwareUpdateHooks hooks;
    // The separator goes straight to the log without a time stamp and without processing events.
    hooks.LogSeparator = [this] { AddLogText(CLogController::SeparatorLine()); };
    hooks.Log = [this](const QString& text) { AddLog(text); };
    hooks.ControlsLocked = [this] {
        // Each locked run starts the bar from empty and disables both buttons until
        // ReenablesControls or the closing of the window.
        prbProgresso->setValue(0);
        EnableButtons(false);
    };
    hooks.Confirm = [] {
        PromptService::Prompt warning;
        warning.Caption = FirmwareWarningCaption();
        warning.Text = FirmwareWarningText();
        warning.Icon = PromptService::MessageIcon::Warning;
        warning.Buttons = PromptService::MessageButtons::YesNo;
        // Any answer other than Refused lets the update go on.
        return AskInWindowLanguage(warning).Result != PromptService::Refused;
    };
    hooks.WorkStarted = [this] { SetHourglass(true); };
    hooks.ProgressStarted = [this] {
        // The step count is reset so that a second run fills the bar again from the first step.
        ticks_ = 0;
        TimerProgresso->start(kProgressInterval);
    };
    hooks.ProgressStopped = [this] {
        SetHourglass(false);
        // When the update reports the end of its progress, the bar jumps to full whatever step the
        // timer had reached.
        prbProgresso->setValue(prbProgresso->maximum());
        TimerProgresso->stop();
    };
    return hooks;
}
