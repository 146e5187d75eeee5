#include "PromptScript.h"
#include "logic/ConfirmationPrompt.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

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
        CConfigurationController::SetLanguage(1);
    }
};

TEST_F(PromptServiceTest, GenericDialogCarriesTheTextsOfItsNumbers) {
    PromptScript script;
    script.Answer(Accepted, QStringLiteral("9"));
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
    InstallConfirmationPrompt();
    const auto& confirm = CRegistersLogicController::GetConfirmationPrompt();
    ASSERT_TRUE(confirm);
    PromptScript script;
    script.Answer(Refused).Answer(Accepted);
    const QString message = QStringLiteral("Reset every counter?");
    EXPECT_EQ(confirm(message), CRegistersLogicController::PromptRefused);
    EXPECT_EQ(confirm(message), Accepted);
    ASSERT_EQ(script.Asked().size(), 2u);
    const Prompt& asked = script.Asked().front();
    EXPECT_EQ(asked.Kind, PromptKind::Dialog);
    EXPECT_EQ(asked.DialogLayout, TDialog::Layout::MessageOnly);
    EXPECT_EQ(asked.DialogButtons, TDialog::Buttons::OkCancel);
    EXPECT_TRUE(asked.Caption.isEmpty());
    EXPECT_TRUE(asked.Label.isEmpty());
    EXPECT_EQ(asked.Text, message);
}

struct ChoiceRow {
    const char* name;
    PromptKind kind;
    std::function<QString()> choose;
};

void PrintTo(const ChoiceRow& row, std::ostream* out) {
    *out << row.name;
}

class FileChoice : public PromptServiceTest, public testing::WithParamInterface<ChoiceRow> {};

TEST_P(FileChoice, GivesThePathOrNothingWhenCancelled) {
    const QString path = QStringLiteral("/somewhere/device.cfg");
    PromptScript script;
    script.Answer(Accepted, path).Answer(Refused, path);
    EXPECT_EQ(GetParam().choose(), path);
    EXPECT_TRUE(GetParam().choose().isEmpty());
    ASSERT_EQ(script.Asked().size(), 2u);
    EXPECT_EQ(script.Asked().front().Kind, GetParam().kind);
    EXPECT_EQ(script.Asked().front().Input, QStringLiteral("/start"));
}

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
    EXPECT_TRUE(Confirm(QStringLiteral("Go on?"), MessageButtons::YesNo, MessageIcon::Warning));
    EXPECT_FALSE(Confirm(QStringLiteral("Go on?"), MessageButtons::OkCancel, MessageIcon::None));
    ASSERT_EQ(script.Asked().size(), 2u);
    EXPECT_EQ(script.Asked()[0].Kind, PromptKind::Message);
    EXPECT_EQ(script.Asked()[0].Buttons, MessageButtons::YesNo);
    EXPECT_EQ(script.Asked()[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(script.Asked()[1].Buttons, MessageButtons::OkCancel);
}

} // namespace
