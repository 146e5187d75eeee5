#pragma once

#include "ui/TDialog.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QMessageBox;
class QWidget;

// Every modal question of the user interface: message boxes, file and folder choices, the
// generic dialog and the modal windows. All of them pass through the handler of the current
// service, so that a test can answer from a script instead of a person, and no test waits on a
// window.
namespace PromptService {

// The results of every prompt: the positive button (OK, Yes, a file chosen) and the refusal
// (Cancel, No, Escape, the close box). The generic dialog returns the same two numbers.
inline constexpr int Accepted = TDialog::ResultPositive;
inline constexpr int Refused = TDialog::ResultNegative;

enum class PromptKind {
    Message,  // a message box
    OpenFile, // the open dialog
    SaveFile, // the save dialog
    Folder,   // the folder selection
    Dialog,   // the generic dialog TDialog
    Window,   // any other modal window, such as the options dialog
};

enum class MessageIcon { None, Information, Warning, Error };
enum class MessageButtons { Ok, OkCancel, YesNo };

// One prompt, described as data; the fields a kind does not use stay empty.
struct Prompt {
    PromptKind Kind = PromptKind::Message;
    QString Caption;
    // The message of a message box or of the generic dialog.
    QString Text;
    // The input label of the generic dialog.
    QString Label;
    // The pre-filled input of the generic dialog; the start folder or file of a file or folder
    // choice.
    QString Input;
    // File choices: the name filter ("Configuration (*.cfg)") and the suffix added to a name
    // typed without one.
    QString Filter;
    QString DefaultSuffix;
    MessageIcon Icon = MessageIcon::None;
    MessageButtons Buttons = MessageButtons::Ok;
    // The language of a message box's buttons: the program's own, unless the box belongs to a
    // window that speaks one language only.
    std::optional<std::int32_t> ButtonLanguage;
    TDialog::Layout DialogLayout = TDialog::Layout::MessageOnly;
    TDialog::Buttons DialogButtons = TDialog::Buttons::OkCancel;
    // Dialog and Window kinds: the window, ready to be shown. A script may work its controls.
    QDialog* Window = nullptr;
};

struct PromptAnswer {
    int Result = Refused;
    // The generic dialog's input; the chosen file or folder.
    QString Text;
};

using PromptHandler = std::function<PromptAnswer(const Prompt& prompt)>;

// Where the prompts of a run go: the handler a test or a tool installs, or real windows. The
// application owns one for the whole run and makes it current; every test of the windows gets a
// fresh one, so that no test is answered by a handler an earlier test left behind.
class Service {
public:
    PromptHandler Handler;
};

// Makes `service` the current one for its lifetime, then restores the one before.
class UseService {
public:
    explicit UseService(Service& service);
    UseService(const UseService&) = delete;
    UseService& operator=(const UseService&) = delete;
    ~UseService();

private:
    Service* previous_;
};

// The window a prompt opens over, centred on it: the modal window on top, else the active window,
// else (no window manager, or the user in another program) the program's visible window.
QWidget* ParentWindow();

// The message box a Message prompt shows, over ParentWindow, ready to be run. Its buttons are the
// AcceptRole and RejectRole buttons.
std::unique_ptr<QMessageBox> MakeMessageBox(const Prompt& prompt);

// Replaces the current service's handler; an empty function returns to real windows.
void SetPromptHandler(PromptHandler handler);

// Hands the prompt to the installed handler, or shows it as a real modal window.
PromptAnswer Ask(const Prompt& prompt);

// A message box with the OK button.
void ShowMessage(const QString& text, MessageIcon icon = MessageIcon::Information,
                 const QString& caption = {});
// A message box with two buttons; true unless the user refuses.
bool Confirm(const QString& text, MessageButtons buttons, MessageIcon icon,
             const QString& caption = {});
// The chosen path, or an empty text when the user cancels.
QString ChooseOpenFile(const QString& caption, const QString& folder, const QString& filter,
                       const QString& defaultSuffix);
QString ChooseSaveFile(const QString& caption, const QString& folder, const QString& filter,
                       const QString& defaultSuffix);
QString ChooseFolder(const QString& caption, const QString& folder);

// The generic dialog with its texts given by text number (TDialog::SetTexts).
PromptAnswer AskDialog(TDialog::Layout layout, TDialog::Buttons buttons, int captionNumber,
                       int messageNumber, int labelNumber, const QString& input = {});
// The generic dialog with texts from a description, translated (TDialog::SetTranslatedTexts).
PromptAnswer AskTranslatedDialog(TDialog::Layout layout, TDialog::Buttons buttons,
                                 const QString& caption, const QString& message,
                                 const QString& label, const QString& input = {});

// Shows a modal window and returns its result.
int ShowModal(QDialog& window);

// Makes the generic dialog the write rules' confirmation prompt.
void InstallConfirmationPrompt();

} // namespace PromptService
