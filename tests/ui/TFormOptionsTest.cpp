/*
 * Checks the options dialog against the values held by StoreOptions and ReadOptions: what it shows
 * on opening, what Ok and Cancel store, how the password field filters keys and which caption each
 * control takes per language. The fixture loads the languages and stores a known set of values
 * before each test, so each test starts from the same settings.
 */
#include "ui/TFormOptions.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using CTranslationController::GetTextInLanguage;

class OptionsDialog : public testing::Test {
protected:
    void SetUp() override {
        CTranslationController::LoadLanguages();
        // The first value picks the write item: 1 checks ItemDropChanges and 2 checks
        // ItemAskBeforeWriting; a second value of 0 checks ItemSaveAutomatically.
        StoreOptions({2, 1, 1, QStringLiteral("1234")});
    }
};

TEST_F(OptionsDialog, ShowsTheSettings) {
    StoreOptions({1, 0, 3, QStringLiteral("42")});
    TFormOptions options;
    EXPECT_TRUE(options.ItemDropChanges->isChecked());
    EXPECT_TRUE(options.ItemSaveAutomatically->isChecked());
    EXPECT_EQ(options.ComboLanguage->currentIndex(), 3);
    EXPECT_EQ(options.EditPassword->text(), QStringLiteral("42"));
    // What the dialog shows reads back as exactly what is stored.
    EXPECT_EQ(options.ShownValues(), ReadOptions());
}

TEST_F(OptionsDialog, ListsEachLanguageByItsOwnName) {
    TFormOptions options;
    // Four languages in a fixed order, each listed by its own name; LanguageRow in TFormMainTest
    // relies on this order.
    ASSERT_EQ(options.ComboLanguage->count(), 4);
    const QStringList expected = {QStringLiteral("Português"), QStringLiteral("English"),
                                  QStringLiteral("Español"), QStringLiteral("Deutsch")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(options.ComboLanguage->itemText(i), expected[i]);
    }
}

TEST_F(OptionsDialog, OkStoresWhatIsShown) {
    TFormOptions options;
    options.show();
    options.ItemAskBeforeWriting->setChecked(true);
    options.ItemSaveAutomatically->setChecked(true);
    options.ComboLanguage->setCurrentIndex(2);
    options.EditPassword->setText(QStringLiteral("777"));
    options.ButtonOk->click();
    // Ok both stores the values and hides the dialog.
    EXPECT_FALSE(options.isVisible());
    EXPECT_EQ(ReadOptions(), (OptionsValues{2, 0, 2, QStringLiteral("777")}));
}

TEST_F(OptionsDialog, CancelChangesNothing) {
    const OptionsValues before = ReadOptions();
    TFormOptions options;
    options.show();
    options.ItemWriteAutomatically->setChecked(true);
    options.ComboLanguage->setCurrentIndex(0);
    options.EditPassword->setText(QStringLiteral("1"));
    options.ButtonCancel->click();
    EXPECT_FALSE(options.isVisible());
    EXPECT_EQ(ReadOptions(), before);
}

// Values that match no item check none of them and leave the combo at -1; Ok must store them back
// unchanged rather than store what was unchecked.
TEST_F(OptionsDialog, ValuesWithoutAnItemSurviveOk) {
    StoreOptions({7, -1, 9, {}});
    TFormOptions options;
    EXPECT_FALSE(options.ItemWriteAutomatically->isChecked());
    EXPECT_FALSE(options.ItemDropChanges->isChecked());
    EXPECT_FALSE(options.ItemAskBeforeWriting->isChecked());
    EXPECT_EQ(options.ComboLanguage->currentIndex(), -1);
    options.ButtonOk->click();
    EXPECT_EQ(ReadOptions(), (OptionsValues{7, -1, 9, {}}));
}

TEST_F(OptionsDialog, PasswordTakesDigitsOnly) {
    TFormOptions options;
    options.show();
    // The stored password is already "1234", the expected result, so without this clear the test
    // could pass without any key being typed.
    options.EditPassword->clear();
    options.EditPassword->setFocus();
    for (const QChar c : QStringLiteral("1a2-3 .4")) {
        // Each character is sent as its own key press; the letter, dash, space and dot are
        // rejected.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(options.EditPassword, &press);
    }
    EXPECT_EQ(options.EditPassword->text(), QStringLiteral("1234"));
}

class OptionsCaptions : public OptionsDialog, public testing::WithParamInterface<int> {};

TEST_P(OptionsCaptions, ComeFromTheLanguageFiles) {
    const int language = GetParam();
    // The captions are read when the dialog is built, so the language is set first.
    CConfigurationController::SetLanguage(language);
    TFormOptions options;
    const auto text = [language](int number) { return GetTextInLanguage(number, language); };
    EXPECT_EQ(options.windowTitle(), text(3));
    EXPECT_EQ(options.GroupConfiguration->title(), text(51));
    EXPECT_EQ(options.ItemWriteAutomatically->text(), text(52));
    EXPECT_EQ(options.ItemDropChanges->text(), text(53));
    EXPECT_EQ(options.ItemAskBeforeWriting->text(), text(54));
    // The files group uses text 7, the same text as the main window's batch button.
    EXPECT_EQ(options.GroupFiles->title(), text(7));
    EXPECT_EQ(options.ItemSaveAutomatically->text(), text(55));
    EXPECT_EQ(options.ItemAskBeforeSaving->text(), text(56));
    EXPECT_EQ(options.GroupInterface->title(), text(57));
    EXPECT_EQ(options.LabelLanguage->text(), text(58));
    EXPECT_EQ(options.GroupBox1->title(), text(60));
    EXPECT_EQ(options.LabelPassword->text(), text(61));
    EXPECT_EQ(options.ButtonOk->text(), text(36));
    EXPECT_EQ(options.ButtonCancel->text(), text(37));
    // Guards against both sides being empty when no language file is loaded.
    EXPECT_FALSE(text(51).isEmpty());
}

// Range is half-open, so languages 0 to 3 are covered.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, OptionsCaptions, testing::Range(0, 4));

} // namespace
