/*
 * Builds a modal question with a wrapping message, an optional labelled line edit and two buttons.
 * The constructor picks the button texts and hides the input row for message-only layouts. Texts
 * are set afterwards by text number, through the translation tables, or as given; each of these
 * ends in SetShownTexts. The positive button ends the dialog with ResultPositive, and every way of
 * rejecting ends it with ResultNegative.
 */
#include "ui/TDialog.h"

#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/DialogButtons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using CTranslationController::GetText;
using CTranslationController::TranslateText;

TDialog::TDialog(QWidget* owner, Layout layout, Buttons buttons)
    : QDialog(owner) {
    setObjectName(QStringLiteral("TDialog"));
    setMinimumWidth(420);

    LabelText = new QLabel(this);
    LabelText->setObjectName(QStringLiteral("LabelText"));
    LabelText->setWordWrap(true);
    LabelText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelText->setMinimumHeight(40);
    LabelText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    LabelEdit = new QLabel(this);
    LabelEdit->setObjectName(QStringLiteral("LabelEdit"));
    EditInput = new QLineEdit(this);
    EditInput->setObjectName(QStringLiteral("EditInput"));
    EditInput->setMinimumWidth(274);
    // The buddy lets a mnemonic in the label's text move focus to the field.
    LabelEdit->setBuddy(EditInput);

    const bool pairYesNo = buttons == Buttons::YesNo;
    const DialogButtons row = MakeDialogButtons(this, "ButtonPositive", "ButtonNegative");
    ButtonPositive = row.Accept;
    ButtonNegative = row.Reject;
    // YesNo gives Yes and No; any other Buttons value gives OK and Cancel.
    ButtonPositive->setText(GetText(pairYesNo ? TextNumber::Yes : TextNumber::Ok));
    ButtonNegative->setText(GetText(pairYesNo ? TextNumber::No : TextNumber::Cancel));
    // Calling done with the class constant keeps both results within the pair that callers test.
    connect(row.Box, &QDialogButtonBox::accepted, this, [this] { done(ResultPositive); });
    // Rejection runs through the overridden reject, which reports ResultNegative (2) instead of
    // QDialog's 0.
    connect(row.Box, &QDialogButtonBox::rejected, this, &TDialog::reject);

    auto* inputRow = new QHBoxLayout;
    inputRow->addWidget(LabelEdit);
    inputRow->addWidget(EditInput, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 14);
    column->setSpacing(12);
    column->addWidget(LabelText, 1);
    column->addLayout(inputRow);
    column->addSpacing(4);
    AddDialogButtons(column, row);

    // The hidden widgets stay alive, so SetInputText and GetInputText still work on a message-only
    // dialog.
    if (layout == Layout::MessageOnly) {
        LabelEdit->hide();
        EditInput->hide();
    } else {
        EditInput->setFocus();
    }
}

void TDialog::SetTexts(int captionNumber, int messageNumber, int labelNumber) {
    SetShownTexts(GetText(captionNumber), GetText(messageNumber), GetText(labelNumber));
}

void TDialog::SetTranslatedTexts(const QString& caption, const QString& message,
                                 const QString& label) {
    SetShownTexts(TranslateText(caption), TranslateText(message), TranslateText(label));
}

void TDialog::SetInputText(const QString& text) {
    EditInput->setText(text);
    // The preset text is selected so the first keystroke replaces it.
    EditInput->selectAll();
}

QString TDialog::GetInputText() const {
    return EditInput->text();
}

void TDialog::reject() {
    done(ResultNegative);
}

void TDialog::SetShownTexts(const QString& caption, const QString& message, const QString& label) {
    setWindowTitle(caption);
    // Messages come from description files too; they are shown as written, never as markup.
    LabelText->setTextFormat(Qt::PlainText);
    LabelText->setText(message);
    LabelEdit->setText(label);
}
