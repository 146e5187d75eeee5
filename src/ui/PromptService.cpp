/*
 * Routes every prompt through Ask, which copies the current service's handler and calls it;
 * without a handler, ShowRealWindow shows a message box or a file dialog, or runs the window the
 * prompt carries. The current service is a file-wide pointer that UseService sets and later
 * restores. Until one is set, a function-local static service stands in. The convenience functions
 * fill in a Prompt and reduce the answer to a flag, a path or a result number.
 */
#include "ui/PromptService.h"

#include "logic/ConfirmationPrompt.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/ProgramIdentity.h"
#include "services/TextNumbers.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace PromptService {

namespace {

// Not owned: the owner of a service outlives its UseService.
Service* current = nullptr;

// The static service is made on the first call and lasts until the process ends. A handler set
// before any UseService stays on it and is not carried over to a service made current later.
Service& CurrentService() {
    if (!current) {
        // What asks before the application has made its service (start-up code, tools without
        // an application object) still has a handler to consult.
        static Service processService;
        return processService;
    }
    return *current;
}

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    // MessageIcon::None, and any value not listed, falls through to NoIcon.
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

PromptAnswer ShowMessageBox(const Prompt& prompt) {
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(prompt);
    box->exec();
    // A box closed without a button click leaves clickedButton null, which counts as refused; only
    // the AcceptRole button gives Accepted, whatever its caption.
    const bool accepted =
        box->clickedButton() && box->buttonRole(box->clickedButton()) == QMessageBox::AcceptRole;
    return {accepted ? Accepted : Refused, {}};
}

PromptAnswer ShowFileDialog(const Prompt& prompt) {
    QFileDialog dialog(ParentWindow(), prompt.Caption);
    // OpenFile lands in the default branch: the user must pick an existing file.
    switch (prompt.Kind) {
    case PromptKind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case PromptKind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    default:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    }
    if (!prompt.Filter.isEmpty()) {
        dialog.setNameFilter(prompt.Filter);
    }
    dialog.setDefaultSuffix(prompt.DefaultSuffix);
    // The input is either a folder to start in or a file to preselect. For example, an existing
    // folder opens the dialog there, while a path to a file, existing or not, has its name
    // preselected.
    if (!prompt.Input.isEmpty()) {
        const QFileInfo start(prompt.Input);
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            dialog.selectFile(prompt.Input);
        }
    }
    // An accepted dialog with no selected file still counts as refused.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {Refused, {}};
    }
    return {Accepted, dialog.selectedFiles().constFirst()};
}

// For the Dialog and Window kinds, the switch breaks out and prompt.Window is run; its exec result
// goes back unchanged, so such windows report the Accepted and Refused numbers. Only a TDialog
// adds input text; any other window's answer has empty text.
PromptAnswer ShowRealWindow(const Prompt& prompt) {
    switch (prompt.Kind) {
    case PromptKind::Message:
        return ShowMessageBox(prompt);
    case PromptKind::OpenFile:
    case PromptKind::SaveFile:
    case PromptKind::Folder:
        return ShowFileDialog(prompt);
    case PromptKind::Dialog:
    case PromptKind::Window:
        break;
    }
    const int result = prompt.Window->exec();
    QString input;
    if (const auto* dialog = qobject_cast<const TDialog*>(prompt.Window)) {
        input = dialog->GetInputText();
    }
    return {result, input};
}

QString ChooseFile(PromptKind kind, const QString& caption, const QString& folder,
                   const QString& filter, const QString& defaultSuffix) {
    Prompt prompt;
    prompt.Kind = kind;
    prompt.Caption = caption;
    prompt.Input = folder;
    prompt.Filter = filter;
    prompt.DefaultSuffix = defaultSuffix;
    const PromptAnswer answer = Ask(prompt);
    // A refusal always gives an empty path; an accepted answer gives whatever text the handler put
    // in it.
    return answer.Result == Refused ? QString() : answer.Text;
}

// Copies the prepared dialog's texts, layout and buttons into the prompt, so a scripted handler
// can read them without opening the window. Window still points to the dialog, so a script can
// work its controls and a real run shows it.
PromptAnswer AskPreparedDialog(TDialog& dialog, TDialog::Layout layout, TDialog::Buttons buttons) {
    Prompt prompt;
    prompt.Kind = PromptKind::Dialog;
    prompt.Caption = dialog.windowTitle();
    prompt.Text = dialog.LabelText->text();
    prompt.Label = dialog.LabelEdit->text();
    prompt.Input = dialog.GetInputText();
    prompt.DialogLayout = layout;
    prompt.DialogButtons = buttons;
    prompt.Window = &dialog;
    return Ask(prompt);
}

} // namespace

// Services nest: each UseService restores the one before it, so several must be destroyed in the
// reverse order of their creation.
UseService::UseService(Service& service)
    : previous_(current) {
    current = &service;
}

UseService::~UseService() {
    current = previous_;
}

QWidget* ParentWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    // As a last resort, the first visible plain top-level window in the list is used; dialogs and
    // tool windows are skipped because their window type is not Qt::Window.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window) {
            return window;
        }
    }
    return nullptr;
}

std::unique_ptr<QMessageBox> MakeMessageBox(const Prompt& prompt) {
    // An empty caption falls back to the program's name.
    const QString caption = prompt.Caption.isEmpty() ? ProgramName() : prompt.Caption;
    auto box = std::make_unique<QMessageBox>(BoxIcon(prompt.Icon), caption, prompt.Text,
                                             QMessageBox::NoButton, ParentWindow());
    // Plain text, so any markup in a message is shown literally.
    box->setTextFormat(Qt::PlainText);
    // The button captions come from the language files like every other text.
    const std::int32_t language =
        prompt.ButtonLanguage.value_or(CConfigurationController::GetLanguage());
    const auto text = [language](std::int32_t number) {
        return CTranslationController::GetTextInLanguage(number, language);
    };
    // Ok gives a single OK button that also serves Escape; OkCancel gives OK and Cancel; YesNo
    // gives Yes and No, with Escape pressing the negative button.
    const bool yesNo = prompt.Buttons == MessageButtons::YesNo;
    QPushButton* positive =
        box->addButton(text(yesNo ? TextNumber::Yes : TextNumber::Ok), QMessageBox::AcceptRole);
    if (prompt.Buttons == MessageButtons::Ok) {
        box->setEscapeButton(positive);
    } else {
        QPushButton* negative = box->addButton(text(yesNo ? TextNumber::No : TextNumber::Cancel),
                                               QMessageBox::RejectRole);
        box->setEscapeButton(negative);
    }
    // The positive button is the default, so Enter accepts.
    box->setDefaultButton(positive);
    return box;
}

void SetPromptHandler(PromptHandler handler) {
    CurrentService().Handler = std::move(handler);
}

PromptAnswer Ask(const Prompt& prompt) {
    // A copy: a handler may install another while it answers.
    const PromptHandler handler = CurrentService().Handler;
    // An empty handler sends the prompt to a real window.
    if (handler) {
        return handler(prompt);
    }
    return ShowRealWindow(prompt);
}

void ShowMessage(const QString& text, MessageIcon icon, const QString& caption) {
    Prompt prompt;
    prompt.Caption = caption;
    prompt.Text = text;
    prompt.Icon = icon;
    Ask(prompt);
}

bool Confirm(const QString& text, MessageButtons buttons, MessageIcon icon,
             const QString& caption) {
    Prompt prompt;
    prompt.Caption = caption;
    prompt.Text = text;
    prompt.Icon = icon;
    prompt.Buttons = buttons;
    // Any result other than Refused confirms, so a handler returning some third number also counts
    // as yes.
    return Ask(prompt).Result != Refused;
}

QString ChooseOpenFile(const QString& caption, const QString& folder, const QString& filter,
                       const QString& defaultSuffix) {
    return ChooseFile(PromptKind::OpenFile, caption, folder, filter, defaultSuffix);
}

QString ChooseSaveFile(const QString& caption, const QString& folder, const QString& filter,
                       const QString& defaultSuffix) {
    return ChooseFile(PromptKind::SaveFile, caption, folder, filter, defaultSuffix);
}

QString ChooseFolder(const QString& caption, const QString& folder) {
    return ChooseFile(PromptKind::Folder, caption, folder, {}, {});
}

PromptAnswer AskDialog(TDialog::Layout layout, TDialog::Buttons buttons, int captionNumber,
                       int messageNumber, int labelNumber, const QString& input) {
    // The dialog lives on the stack only while Ask runs; handlers must not keep the window
    // pointer.
    TDialog dialog(ParentWindow(), layout, buttons);
    dialog.SetTexts(captionNumber, messageNumber, labelNumber);
    dialog.SetInputText(input);
    return AskPreparedDialog(dialog, layout, buttons);
}

PromptAnswer AskTranslatedDialog(TDialog::Layout layout, TDialog::Buttons buttons,
                                 const QString& caption, const QString& message,
                                 const QString& label, const QString& input) {
    TDialog dialog(ParentWindow(), layout, buttons);
    dialog.SetTranslatedTexts(caption, message, label);
    dialog.SetInputText(input);
    return AskPreparedDialog(dialog, layout, buttons);
}

int ShowModal(QDialog& window) {
    Prompt prompt;
    prompt.Kind = PromptKind::Window;
    prompt.Caption = window.windowTitle();
    prompt.Window = &window;
    // Returns the raw result: a Dialog or Window prompt passes exec's number through.
    return Ask(prompt).Result;
}

void InstallConfirmationPrompt() {
    // The write rules hand over the message already translated.
    CRegistersLogicController::SetConfirmationPrompt([](const QString& message) {
        TDialog dialog(ParentWindow(), TDialog::Layout::MessageOnly, TDialog::Buttons::OkCancel);
        dialog.SetShownTexts({}, message, {});
        return AskPreparedDialog(dialog, TDialog::Layout::MessageOnly, TDialog::Buttons::OkCancel)
            .Result;
    });
}

} // namespace PromptService
