/*
 * Builds the options dialog and moves its values between the controls and
 * CConfigurationController. The constructor lays out two radio groups, the language list and the
 * password field, then calls FormShow, which reads the settings into shown_ and shows them.
 * ShownValues lays what the controls show over shown_; OK stores that through StoreOptions before
 * accepting, and Cancel stores nothing. A radio item's id is its position in its group and the
 * language number is its row in the list, so the stored numbers are those positions.
 */
#include "ui/TFormOptions.h"

#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/DialogButtons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using CTranslationController::GetText;

namespace {

// Each language by its own name, so that anyone can find theirs; in language-number order.
const QStringList& LanguageNames() {
    // The row of each name is its language number, so this order must match the numbers the
    // settings hold.
    static const QStringList names = {QStringLiteral("Português"), QStringLiteral("English"),
                                      QStringLiteral("Español"), QStringLiteral("Deutsch")};
    return names;
}

// Creates each button through the address given and numbers them from 0 in list order: three
// buttons get ids 0, 1 and 2. The QButtonGroup is a child of the group box.
QGroupBox* MakeRadioGroup(QWidget* parent, QButtonGroup*& items,
                          std::initializer_list<QRadioButton**> buttons) {
    auto* group = new QGroupBox(parent);
    items = new QButtonGroup(group);
    auto* column = new QVBoxLayout(group);
    int id = 0;
    for (QRadioButton** button : buttons) {
        *button = new QRadioButton(group);
        items->addButton(*button, id++);
        column->addWidget(*button);
    }
    column->addStretch(1);
    return group;
}

std::int32_t CheckedOr(const QButtonGroup* items, std::int32_t shown) {
    const int id = items->checkedId();
    // checkedId is -1 when nothing is checked; the value that was shown is then kept, so a setting
    // of 5 in a group of three items stays 5.
    return id < 0 ? shown : id;
}

void Check(QButtonGroup* items, std::int32_t id) {
    // A value without an item leaves every item unchecked, as the settings file may hold one.
    items->setExclusive(false);
    for (QAbstractButton* button : items->buttons()) {
        button->setChecked(items->id(button) == id);
    }
    items->setExclusive(true);
}

} // namespace

OptionsValues ReadOptions() {
    // The fields are read in the order AutoWrite, AutoSave, Language, Password.
    return {CConfigurationController::GetAutoWrite(), CConfigurationController::GetAutoSave(),
            CConfigurationController::GetLanguage(), CConfigurationController::GetPassword()};
}

void StoreOptions(const OptionsValues& values) {
    CConfigurationController::SetAutoWrite(values.AutoWrite);
    CConfigurationController::SetAutoSave(values.AutoSave);
    CConfigurationController::SetLanguage(values.Language);
    CConfigurationController::SetPassword(values.Password);
}

TFormOptions::TFormOptions(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TFormOptions"));

    // Ids: write automatically 0, drop changes 1, ask before writing 2; in the files group, save
    // automatically 0, ask before saving 1.
    GroupConfiguration =
        MakeRadioGroup(this, configurationItems_,
                       {&ItemWriteAutomatically, &ItemDropChanges, &ItemAskBeforeWriting});
    GroupConfiguration->setObjectName(QStringLiteral("GroupConfiguration"));
    GroupFiles = MakeRadioGroup(this, fileItems_, {&ItemSaveAutomatically, &ItemAskBeforeSaving});
    GroupFiles->setObjectName(QStringLiteral("GroupFiles"));

    GroupInterface = new QGroupBox(this);
    GroupInterface->setObjectName(QStringLiteral("GroupInterface"));
    LabelLanguage = new QLabel(GroupInterface);
    ComboLanguage = new QComboBox(GroupInterface);
    ComboLanguage->setObjectName(QStringLiteral("ComboLanguage"));
    ComboLanguage->addItems(LanguageNames());
    LabelLanguage->setBuddy(ComboLanguage);
    auto* languageRow = new QFormLayout(GroupInterface);
    languageRow->addRow(LabelLanguage, ComboLanguage);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    LabelPassword = new QLabel(GroupBox1);
    EditPassword = new QLineEdit(GroupBox1);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    // The password is a register value, written in decimal.
    EditPassword->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,10}")), EditPassword));
    LabelPassword->setBuddy(EditPassword);
    auto* passwordRow = new QFormLayout(GroupBox1);
    passwordRow->addRow(LabelPassword, EditPassword);

    const DialogButtons buttons = MakeDialogButtons(this, "ButtonOk", "ButtonCancel");
    ButtonOk = buttons.Accept;
    ButtonCancel = buttons.Reject;
    // The box's accepted and rejected signals go through the click handlers, so the values are
    // stored before the dialog closes.
    connect(buttons.Box, &QDialogButtonBox::accepted, this, &TFormOptions::ButtonOkClick);
    connect(buttons.Box, &QDialogButtonBox::rejected, this, &TFormOptions::ButtonCancelClick);

    auto* groups = new QGridLayout;
    groups->setSpacing(12);
    groups->addWidget(GroupConfiguration, 0, 0);
    groups->addWidget(GroupFiles, 0, 1);
    groups->addWidget(GroupInterface, 1, 0);
    groups->addWidget(GroupBox1, 1, 1);
    groups->setColumnStretch(0, 1);
    groups->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 14);
    column->setSpacing(14);
    column->addLayout(groups);
    AddDialogButtons(column, buttons);
    // The dialog takes its layout's size and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // The dialog is created each time it is opened, so this is the moment it is shown.
    FormShow();
}

void TFormOptions::FormShow() {
    shown_ = ReadOptions();
    Check(configurationItems_, shown_.AutoWrite);
    Check(fileItems_, shown_.AutoSave);
    ComboLanguage->setCurrentIndex(
        shown_.Language >= 0 && shown_.Language < ComboLanguage->count() ? shown_.Language : -1);
    EditPassword->setText(shown_.Password);
    ApplyTexts();
}

void TFormOptions::ApplyTexts() {
    // Every caption comes from its text number, so the dialog shows the language in use when it
    // opens.
    setWindowTitle(GetText(TextNumber::Options));
    GroupConfiguration->setTitle(GetText(TextNumber::UnwrittenChanges));
    ItemWriteAutomatically->setText(GetText(TextNumber::WriteAutomatically));
    ItemDropChanges->setText(GetText(TextNumber::DropChanges));
    ItemAskBeforeWriting->setText(GetText(TextNumber::AskBeforeWriting));
    GroupFiles->setTitle(GetText(TextNumber::Batch));
    ItemSaveAutomatically->setText(GetText(TextNumber::SaveAutomatically));
    ItemAskBeforeSaving->setText(GetText(TextNumber::AskBeforeSaving));
    GroupInterface->setTitle(GetText(TextNumber::Interface));
    LabelLanguage->setText(GetText(TextNumber::LanguageLabel));
    GroupBox1->setTitle(GetText(TextNumber::Protection));
    LabelPassword->setText(GetText(TextNumber::PasswordLabel));
    ButtonOk->setText(GetText(TextNumber::Ok));
    ButtonCancel->setText(GetText(TextNumber::Cancel));
}

OptionsValues TFormOptions::ShownValues() const {
    // Starts from shown_, so each choice left empty keeps its shown value; the password is always
    // taken from the field.
    OptionsValues values = shown_;
    values.AutoWrite = CheckedOr(configurationItems_, shown_.AutoWrite);
    values.AutoSave = CheckedOr(fileItems_, shown_.AutoSave);
    if (ComboLanguage->currentIndex() >= 0) {
        values.Language = ComboLanguage->currentIndex();
    }
    values.Password = EditPassword->text();
    return values;
}

void TFormOptions::ButtonOkClick() {
    // Stored before accept(), while the controls still hold what the user chose.
    StoreOptions(ShownValues());
    accept();
}

void TFormOptions::ButtonCancelClick() {
    // Nothing is stored; the settings keep what ReadOptions read.
    reject();
}
