/*
 * Checks the TDialog form with GoogleTest. The DialogTexts fixture loads the language files and
 * selects language 1 before each test, so every expected caption is read back through GetText in
 * that language. Two parameterised suites build on that fixture. One crosses the two layouts with
 * the two button pairs and checks which input widgets are hidden and which numbered texts the
 * buttons carry. The other shows a dialog, closes it four ways and checks the result code. Plain
 * tests cover SetTexts, SetTranslatedTexts and the round trip of the input text.
 */
#include "ui/TDialog.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using CTranslationController::GetText;

class DialogTexts : public testing::Test {
protected:
    // Loads the language files and selects language 1 for every test built on this fixture,
    // including the DialogShape and DialogResult suites, which derive from it.
    void SetUp() override {
        CTranslationController::LoadLanguages();
        CConfigurationController::SetLanguage(1);
    }
};

// One case of the shape suite: the layout and button pair given to the constructor, whether the
// input field and its label should be visible, and the text numbers expected on the positive and
// negative buttons.
struct ShapeRow {
    TDialog::Layout layout;
    TDialog::Buttons buttons;
    bool inputShown;
    int positiveText;
    int negativeText;
};

class DialogShape : public DialogTexts, public testing::WithParamInterface<ShapeRow> {};

TEST_P(DialogShape, ShowsTheInputAndTheButtonPairAsAsked) {
    const ShapeRow& row = GetParam();
    TDialog dialog(nullptr, row.layout, row.buttons);
    // isHidden is used rather than isVisible because the dialog is never shown here, and isVisible
    // is false for every child of a window that is not shown.
    EXPECT_EQ(!dialog.EditInput->isHidden(), row.inputShown);
    EXPECT_EQ(!dialog.LabelEdit->isHidden(), row.inputShown);
    EXPECT_EQ(dialog.ButtonPositive->text(), GetText(row.positiveText));
    EXPECT_EQ(dialog.ButtonNegative->text(), GetText(row.negativeText));
}

// For example, the first row builds a WithInput, YesNo dialog and expects the input shown, text 21
// on the positive button and text 19 on the negative one; the YesNo rows share 21 and 19 whatever
// the layout, as the OkCancel rows share 36 and 37.
INSTANTIATE_TEST_SUITE_P(
    LayoutsAndPairs, DialogShape,
    testing::Values(ShapeRow{TDialog::Layout::WithInput, TDialog::Buttons::YesNo, true, 21, 19},
                    ShapeRow{TDialog::Layout::WithInput, TDialog::Buttons::OkCancel, true, 36, 37},
                    ShapeRow{TDialog::Layout::MessageOnly, TDialog::Buttons::YesNo, false, 21, 19},
                    ShapeRow{TDialog::Layout::MessageOnly, TDialog::Buttons::OkCancel, false, 36,
                             37}));

// A way of closing the dialog with the result code it should leave; action is also the generated
// test's name and what PrintTo prints, so it must be a valid test-name identifier.
struct ResultRow {
    const char* action;
    std::function<void(TDialog&)> act;
    int result;
};

// Lets GoogleTest print a row by its action name instead of dumping the bytes of the
// std::function.
void PrintTo(const ResultRow& row, std::ostream* out) {
    *out << row.action;
}

// sendEvent delivers the key press synchronously, so the dialog has already reacted when this
// returns.
void PressEscape(TDialog& dialog) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
}

class DialogResult : public DialogTexts, public testing::WithParamInterface<ResultRow> {};

TEST_P(DialogResult, EndsWithTheResultOfHowItWasClosed) {
    TDialog dialog(nullptr, TDialog::Layout::WithInput, TDialog::Buttons::OkCancel);
    // Shown first so that the isVisible check after the action tells whether the action closed it.
    dialog.show();
    GetParam().act(dialog);
    EXPECT_FALSE(dialog.isVisible());
    // Compares the raw result code with the row's number: 1 for the positive button, 2 for every
    // other way of closing.
    EXPECT_EQ(dialog.result(), GetParam().result);
}

// The last argument names each test after its row's action, as in
// DialogResult/EndsWithTheResultOfHowItWasClosed/Escape; the negative button, Escape and the
// window's close all expect the same result 2.
INSTANTIATE_TEST_SUITE_P(
    Closings, DialogResult,
    testing::Values(ResultRow{"Positive", [](TDialog& d) { d.ButtonPositive->click(); }, 1},
                    ResultRow{"Negative", [](TDialog& d) { d.ButtonNegative->click(); }, 2},
                    ResultRow{"Escape", PressEscape, 2},
                    ResultRow{"CloseBox", [](TDialog& d) { d.close(); }, 2}),
    [](const testing::TestParamInfo<ResultRow>& row) { return std::string(row.param.action); });

TEST_F(DialogTexts, SetTextsTakesTheTextsOfTheNumbers) {
    TDialog dialog(nullptr, TDialog::Layout::WithInput, TDialog::Buttons::OkCancel);
    // The three numbers go to the title, the message label and the input label, in that order, as
    // the checks below show.
    dialog.SetTexts(6, 116, 61);
    EXPECT_EQ(dialog.windowTitle(), GetText(6));
    EXPECT_EQ(dialog.LabelText->text(), GetText(116));
    EXPECT_EQ(dialog.LabelEdit->text(), GetText(61));
}

TEST_F(DialogTexts, SetTranslatedTextsShowsTheCurrentLanguage) {
    TDialog dialog(nullptr, TDialog::Layout::MessageOnly, TDialog::Buttons::OkCancel);
    const QString unknown = QStringLiteral("<b>Not a known text</b>");
    // The title is given as text 5 in language 0, yet the check expects text 5 in the current
    // language; the message matches no known text, and the input label is given empty.
    dialog.SetTranslatedTexts(CTranslationController::GetTextInLanguage(5, 0), unknown, {});
    EXPECT_EQ(dialog.windowTitle(), GetText(5));
    // Messages from descriptions are shown as written, markup included.
    EXPECT_EQ(dialog.LabelText->text(), unknown);
    // Plain text format shows the bold tags as characters instead of rendering them.
    EXPECT_EQ(dialog.LabelText->textFormat(), Qt::PlainText);
}

TEST_F(DialogTexts, InputTextGoesInAndComesBack) {
    TDialog dialog(nullptr, TDialog::Layout::WithInput, TDialog::Buttons::OkCancel);
    dialog.SetInputText(QStringLiteral("17"));
    // The second check shows GetInputText follows the field as edited after SetInputText.
    EXPECT_EQ(dialog.GetInputText(), QStringLiteral("17"));
    dialog.EditInput->setText(QStringLiteral("18"));
    EXPECT_EQ(dialog.GetInputText(), QStringLiteral("18"));
}

} // namespace
