/*
 * Checks the prompt service from both ends: what each asking function puts into the Prompt a
 * script records, and what it makes of the script's answer. It also checks how message boxes are
 * parented, titled and translated. SetUp loads the languages and selects language 1 for each test.
 * Tests that switch language either rely on that or restore it themselves. The three file choosers
 * share one parameterised test, one row per chooser.
 */
#include "PromptScript.h"
#include "logic/ConfirmationPrompt.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/ProgramIdentity.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using namespace PromptService;
using CTranslationController::GetText;

class PromptServiceTest : public testing::Test {
protected:
    void SetUp() override {
        CTranslationController::LoadLanguages();
        // Languages must be loaded before SetLanguage can pick one. GetText below then returns
        // language 1's texts.
        CConfigurationController::SetLanguage(1);
    }
};

TEST_F(PromptServiceTest, GenericDialogCarriesTheTextsOfItsNumbers) {
    PromptScript script;
    // The answer's text differs from the prompt's input "8", so the test can tell the returned
    // text from the one it sent.
    script.Answer(Accepted, QStringLiteral("9"));
    // The three numbers are text numbers. The recorded prompt must carry the texts GetText gives
    // for them, not the numbers themselves.
    const PromptAnswer answer = AskDialog(TDialog::Layout::WithInput, TDialog::Buttons::OkCancel,
                                          46, 90, 15, QStringLiteral("8"));
    EXPECT_EQ(answer.Result, Accepted);
    EXPECT_EQ(answer.Text, QStringLiteral("9"));
    ASSERT_EQ(script.Asked().size(), 1u);
    const Prompt& asked = script.Asked().front();
    EXPECT_EQ(asked.Kind, PromptKind::Dialog);
    EXPECT_EQ(asked.Caption, GetText(46));
    EXPECT_EQ(asked.Text, GetText(90));
    EXPECT_EQ(asked.Label, GetText(15));
    EXPECT_EQ(asked.Input, QStringLiteral("8"));
    EXPECT_EQ(asked.DialogLayout, TDialog::Layout::WithInput);
    EXPECT_EQ(asked.DialogButtons, TDialog::Buttons::OkCancel);
}

TEST_F(PromptServiceTest, WriteRulesConfirmThroughTheMessageOnlyDialog) {
    // GetConfirmationPrompt holds a callable only after InstallConfirmationPrompt. The ASSERT
    // stops the test if it is still empty.
    InstallConfirmationPrompt();
    const auto& confirm = CRegistersLogicController::GetConfirmationPrompt();
    ASSERT_TRUE(confirm);
    PromptScript script;
    // Two calls get two answers in order: the first refuses and the second accepts. A third prompt
    // or a leftover answer would fail the test.
    script.Answer(Refused).Answer(Accepted);
    const QString message = QStringLiteral("Reset every counter?");
    // A refusal comes back as the logic layer's PromptRefused, while an acceptance compares equal
    // to the service's Accepted.
    EXPECT_EQ(confirm(message), CRegistersLogicController::PromptRefused);
    EXPECT_EQ(confirm(message), Accepted);
    ASSERT_EQ(script.Asked().size(), 2u);
    // Only the first recorded prompt is inspected. It shows the message-only layout with OK and
    // Cancel, and no caption or label.
    const Prompt& asked = script.Asked().front();
    EXPECT_EQ(asked.Kind, PromptKind::Dialog);
    EXPECT_EQ(asked.DialogLayout, TDialog::Layout::MessageOnly);
    EXPECT_EQ(asked.DialogButtons, TDialog::Buttons::OkCancel);
    EXPECT_TRUE(asked.Caption.isEmpty());
    EXPECT_TRUE(asked.Label.isEmpty());
    EXPECT_EQ(asked.Text, message);
}

// name labels the test instance, kind is the PromptKind the chooser must report, and choose runs
// the chooser.
struct ChoiceRow {
    const char* name;
    PromptKind kind;
    std::function<QString()> choose;
};

// Lets GoogleTest print a failing row by its name instead of its raw bytes.
void PrintTo(const ChoiceRow& row, std::ostream* out) {
    *out << row.name;
}

class FileChoice : public PromptServiceTest, public testing::WithParamInterface<ChoiceRow> {};

TEST_P(FileChoice, GivesThePathOrNothingWhenCancelled) {
    const QString path = QStringLiteral("/somewhere/device.cfg");
    PromptScript script;
    // The refused answer still carries the path. So an empty result shows the chooser drops the
    // text on refusal.
    script.Answer(Accepted, path).Answer(Refused, path);
    EXPECT_EQ(GetParam().choose(), path);
    EXPECT_TRUE(GetParam().choose().isEmpty());
    ASSERT_EQ(script.Asked().size(), 2u);
    EXPECT_EQ(script.Asked().front().Kind, GetParam().kind);
    // The start folder each chooser is given reaches the prompt as its Input.
    EXPECT_EQ(script.Asked().front().Input, QStringLiteral("/start"));
}

// The last argument names each instance after its row, as in
// Kinds/FileChoice.GivesThePathOrNothingWhenCancelled/Open.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FileChoice,
    testing::Values(ChoiceRow{"Open", PromptKind::OpenFile,
                              [] {
                                  return ChooseOpenFile({}, QStringLiteral("/start"), {},
                                                        QStringLiteral("cfg"));
                              }},
                    ChoiceRow{"Save", PromptKind::SaveFile,
                              [] {
                                  return ChooseSaveFile({}, QStringLiteral("/start"),
                                                        QStringLiteral("(*.cfg)"),
                                                        QStringLiteral("cfg"));
                              }},
                    ChoiceRow{"Folder", PromptKind::Folder,
                              [] { return ChooseFolder({}, QStringLiteral("/start")); }}),
    [](const testing::TestParamInfo<ChoiceRow>& row) { return std::string(row.param.name); });

TEST_F(PromptServiceTest, ConfirmIsTrueUnlessRefused) {
    PromptScript script;
    script.Answer(Accepted).Answer(Refused);
    // Confirm turns the answer into a bool, while the buttons and icon pass through into the
    // recorded prompt.
    EXPECT_TRUE(Confirm(QStringLiteral("Go on?"), MessageButtons::YesNo, MessageIcon::Warning));
    EXPECT_FALSE(Confirm(QStringLiteral("Go on?"), MessageButtons::OkCancel, MessageIcon::None));
    ASSERT_EQ(script.Asked().size(), 2u);
    EXPECT_EQ(script.Asked()[0].Kind, PromptKind::Message);
    EXPECT_EQ(script.Asked()[0].Buttons, MessageButtons::YesNo);
    EXPECT_EQ(script.Asked()[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(script.Asked()[1].Buttons, MessageButtons::OkCancel);
}

// A box opens over the window the user works in and is centred on it, also where no window is
// active (no window manager, or the user in another program).
TEST_F(PromptServiceTest, BoxesBelongToTheWindowOnTop) {
    QMainWindow main;
    main.show();
    // With no active window, the shown main window is still the parent. Activating it afterwards
    // must give the same result.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(ParentWindow(), &main) << "nothing active: the visible window";
    main.activateWindow();
    QApplication::setActiveWindow(&main);
    EXPECT_EQ(ParentWindow(), &main);
    QDialog dialog(&main);
    dialog.setModal(true);
    dialog.show();
    // A shown modal dialog takes over from its parent window. The box made for an empty Prompt
    // then takes that dialog as its parent.
    EXPECT_EQ(ParentWindow(), &dialog) << "the modal window on top";
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(Prompt{});
    EXPECT_EQ(box->parentWidget(), &dialog);
}

// Each button becomes "role:text", with the role as its number. One list comparison then checks
// order, role and text together.
QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons()) {
        texts << QStringLiteral("%1:%2").arg(box.buttonRole(button)).arg(button->text());
    }
    return texts;
}

// Boxes without a caption carry the program's name; their buttons speak the program's language,
// or the one the prompt asks for.
TEST_F(PromptServiceTest, MessageBoxesTakeTheirTextsFromThePrompt) {
    // Language 2 is set and the prompt gives no ButtonLanguage, so the Yes and No buttons must use
    // language 2's texts 21 and 19.
    CConfigurationController::SetLanguage(2);
    Prompt prompt;
    prompt.Text = QStringLiteral("Go on?");
    prompt.Buttons = MessageButtons::YesNo;
    prompt.Icon = MessageIcon::Warning;
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(prompt);
    EXPECT_EQ(box->windowTitle(), ProgramName());
    EXPECT_EQ(box->text(), prompt.Text);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    const auto spanish = [](int number) {
        return CTranslationController::GetTextInLanguage(number, 2);
    };
    const QString accept = QString::number(QMessageBox::AcceptRole) + QLatin1Char(':');
    const QString reject = QString::number(QMessageBox::RejectRole) + QLatin1Char(':');
    // The accept-role button comes first and the reject-role button second. The first one is also
    // the default.
    EXPECT_EQ(ButtonTexts(*box), (QStringList{accept + spanish(21), reject + spanish(19)}));
    EXPECT_EQ(box->defaultButton()->text(), spanish(21));

    prompt.Caption = QStringLiteral("error.");
    prompt.Buttons = MessageButtons::Ok;
    // ButtonLanguage 1 overrides the program's language 2 for the buttons only. The given caption
    // replaces the program name as the title.
    prompt.ButtonLanguage = 1;
    const std::unique_ptr<QMessageBox> english = MakeMessageBox(prompt);
    EXPECT_EQ(english->windowTitle(), QStringLiteral("error."));
    EXPECT_EQ(ButtonTexts(*english), QStringList{accept + QStringLiteral("OK")});
    EXPECT_EQ(english->escapeButton(), english->defaultButton()) << "Escape closes it as OK";
}

// Qt's own texts (the standard buttons, the file dialogs) follow the program's language and
// change with it, in windows already open too.
TEST_F(PromptServiceTest, QtsOwnTextsSpeakTheProgramsLanguage) {
    // Restores language 1 and its toolkit translations even when an ASSERT ends the test early, so
    // later tests see English Qt texts.
    const auto english = qScopeGuard([] {
        CConfigurationController::SetLanguage(1);
        CTranslationController::UseToolkitTranslations();
    });
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    QFileDialog files;
    // Qt's own dialog rather than the platform's, so that its button box exists as a child widget
    // to read.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    auto* filesButtons = files.findChild<QDialogButtonBox*>();
    ASSERT_NE(filesButtons, nullptr);
    struct Row {
        int Language;
        const char* Cancel;
        const char* Close;
        const char* Save;
    };
    // Language 1 comes last, so the loop itself ends on the texts the other tests expect.
    for (const Row& row : std::vector<Row>{{0, "Cancelar", "Fechar", "Salvar"},
                                           {2, "Cancelar", "Cerrar", "Guardar"},
                                           {3, "Abbrechen", "Schließen", "Speichern"},
                                           {1, "Cancel", "Close", "Save"}}) {
        CConfigurationController::SetLanguage(row.Language);
        EXPECT_TRUE(CTranslationController::UseToolkitTranslations()) << row.Language;
        // Open windows hear of it through a posted event, as the event loop delivers it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // Ampersands are removed because each translation places its shortcut marker differently.
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                  QString::fromUtf8(row.Cancel));
        EXPECT_EQ(box.button(QDialogButtonBox::Close)->text().remove(QLatin1Char('&')),
                  QString::fromUtf8(row.Close));
        EXPECT_EQ(filesButtons->button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')),
                  QString::fromUtf8(row.Save));
    }
    // A language number from a hand-edited settings file leaves Qt in English.
    CConfigurationController::SetLanguage(3);
    ASSERT_TRUE(CTranslationController::UseToolkitTranslations());
    // Language 9 has no toolkit translation, so UseToolkitTranslations reports false. The
    // delivered change then brings the buttons back from language 3's texts to Qt's English ones.
    CConfigurationController::SetLanguage(9);
    EXPECT_FALSE(CTranslationController::UseToolkitTranslations());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
              QStringLiteral("Cancel"));
}

} // namespace
