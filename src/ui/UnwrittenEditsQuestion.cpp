/*
 * Builds the three-way dialog about unwritten edits and turns the result it ends with into an
 * UnwrittenEditsAnswer. The Write and Discard buttons end the dialog with their own result codes
 * and Stay rejects it; AskAboutUnwrittenEdits hands the built dialog, with its title and question,
 * to the prompt service and maps the returned result through AnswerOf.
 */
#include "ui/UnwrittenEditsQuestion.h"

#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/DialogButtons.h"
#include "ui/PromptService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using CTranslationController::GetText;

namespace {

// Wide enough for the question to wrap into a few lines in every language.
constexpr int kQuestionWidth = 380;

} // namespace

TUnwrittenEditsQuestion::TUnwrittenEditsQuestion(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TUnwrittenEditsQuestion"));
    // Object names are fixed, not translated, so tests can find the dialog and its parts by name.
    setWindowTitle(GetText(TextNumber::UnwrittenChanges));

    LabelQuestion = new QLabel(GetText(TextNumber::UnwrittenChangesQuestion), this);
    LabelQuestion->setObjectName(QStringLiteral("LabelQuestion"));
    LabelQuestion->setWordWrap(true);
    LabelQuestion->setMinimumWidth(kQuestionWidth);

    const DialogButtons buttons = MakeDialogButtons(this, "ButtonWrite", "ButtonStay");
    ButtonWrite = buttons.Accept;
    ButtonStay = buttons.Reject;
    ButtonWrite->setText(GetText(TextNumber::Write));
    ButtonStay->setText(GetText(TextNumber::Cancel));
    // The Discard button is added to the same box as the other two, in the destructive role the
    // box places by platform style.
    ButtonDiscard =
        buttons.Box->addButton(GetText(TextNumber::Discard), QDialogButtonBox::DestructiveRole);
    ButtonDiscard->setObjectName(QStringLiteral("ButtonDiscard"));
    // Sized like the Write button so that all three buttons match.
    ButtonDiscard->setMinimumSize(ButtonWrite->minimumSize());

    connect(ButtonWrite, &QPushButton::clicked, this, [this] { done(ResultWrite); });
    connect(ButtonDiscard, &QPushButton::clicked, this, [this] { done(ResultDiscard); });
    // Rejecting gives a result that AnswerOf maps to Stay, as Escape and the close box do.
    connect(ButtonStay, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(LabelQuestion);
    AddDialogButtons(column, buttons);
}

UnwrittenEditsAnswer TUnwrittenEditsQuestion::AnswerOf(int result) {
    // Any result other than the two named ones, a rejection or an unknown script answer among
    // them, keeps the user on the screen.
    switch (result) {
    case ResultWrite:
        return UnwrittenEditsAnswer::Write;
    case ResultDiscard:
        return UnwrittenEditsAnswer::Discard;
    default:
        return UnwrittenEditsAnswer::Stay;
    }
}

UnwrittenEditsAnswer AskAboutUnwrittenEdits() {
    // Parented to the active window, so it is placed over the window the user is working in.
    TUnwrittenEditsQuestion question(QApplication::activeWindow());
    PromptService::Prompt prompt;
    prompt.Kind = PromptService::PromptKind::Window;
    prompt.Caption = question.windowTitle();
    prompt.Text = question.LabelQuestion->text();
    prompt.Window = &question;
    // The prompt service decides how the window is shown or answered; only its result code is used
    // here.
    return TUnwrittenEditsQuestion::AnswerOf(PromptService::Ask(prompt).Result);
}
