/*
 * Checks when TValueListEditor marks a value as edited and when the mark goes. FilledEditor fills
 * two rows through AppendRow, and Type then sets a cell's text as a user's edit would. Marked and
 * Unmarked test the three signs of a mark together: bold font, a background brush and a tooltip.
 * EditEnds runs one edit through each of four endings. Two further tests cover the split of width
 * between the key and value columns, and the tooltip of a value that is cut off.
 */
#include "ui/ValueListEditor.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// The marks of unwritten values: set by the user's edits only, and gone once the edits are
// written, discarded or the rows filled again.

namespace {

// Two rows as a screen fills them, the second read-only with a pick list.
class FilledEditor : public testing::Test {
protected:
    void SetUp() override {
        // The tooltip of an edit names the value it replaces in the user's language.
        CTranslationController::LoadLanguages();
        // Language 1 is English, the language of the tooltip that names the replaced value.
        CConfigurationController::SetLanguage(1);
        editor_.AppendRow(QStringLiteral("OFFS"), QStringLiteral("0.0"));
        // AppendRow returns the new row's index, which the read-only and pick-list settings need.
        const int pick = editor_.AppendRow(QStringLiteral("UNIT"), QStringLiteral("bar"));
        editor_.SetRowReadOnly(pick, true);
        editor_.SetPickList(pick, {QStringLiteral("bar"), QStringLiteral("psi")});
    }

    // All three signs must be present. A value carrying only some of them counts as neither Marked
    // nor Unmarked.
    bool Marked(int row) const {
        const QTableWidgetItem* value = editor_.item(row, 1);
        return value->font().bold() && value->background().style() != Qt::NoBrush &&
               !value->toolTip().isEmpty();
    }

    bool Unmarked(int row) const {
        const QTableWidgetItem* value = editor_.item(row, 1);
        return !value->font().bold() && value->background().style() == Qt::NoBrush &&
               value->toolTip().isEmpty();
    }

    // Unlike AppendRow, setting an item's text counts as an edit.
    void Type(int row, const char* text) { editor_.item(row, 1)->setText(QString::fromUtf8(text)); }

    TValueListEditor editor_;
};

TEST_F(FilledEditor, FillingMarksNothing) {
    EXPECT_FALSE(editor_.HasEditedRows());
    EXPECT_TRUE(Unmarked(0));
    EXPECT_TRUE(Unmarked(1));
}

TEST_F(FilledEditor, AnEditIsMarkedWithTheValueItReplaces) {
    // Replacing "bar" with "psi" must name "bar" in the tooltip, even on a read-only row with a
    // pick list.
    Type(1, "psi");
    EXPECT_TRUE(editor_.IsRowEdited(1));
    EXPECT_TRUE(Marked(1));
    EXPECT_TRUE(editor_.item(1, 1)->toolTip().contains(QStringLiteral("bar")));
    EXPECT_TRUE(Unmarked(0));
    EXPECT_TRUE(editor_.HasEditedRows());
}

// Name labels the case, End finishes the edit on the editor, and Shown is the value expected
// afterwards.
struct EndRow {
    const char* Name;
    std::function<void(TValueListEditor&)> End;
    const char* Shown;
};

// GoogleTest prints a parameter through PrintTo; without it a failing case would show raw bytes.
void PrintTo(const EndRow& row, std::ostream* out) {
    *out << row.Name;
}

class EditEnds : public FilledEditor, public testing::WithParamInterface<EndRow> {};

TEST_P(EditEnds, TakesTheMarkAway) {
    // Typing 1.5 over 0.0, then ending the edit: typing 0.0 back, discarding (0.0), writing (1.5),
    // or filling again (2.0).
    Type(0, "1.5");
    GetParam().End(editor_);
    EXPECT_FALSE(editor_.HasEditedRows());
    EXPECT_TRUE(Unmarked(0));
    EXPECT_EQ(editor_.Value(0), QString::fromUtf8(GetParam().Shown));
}

INSTANTIATE_TEST_SUITE_P(
    , EditEnds,
    testing::Values(
        EndRow{"TypedBack",
               [](TValueListEditor& e) { e.item(0, 1)->setText(QStringLiteral("0.0")); }, "0.0"},
        EndRow{"Discarded", [](TValueListEditor& e) { e.DiscardEdits(); }, "0.0"},
        EndRow{"Written", [](TValueListEditor& e) { e.AcceptEdits(); }, "1.5"},
        EndRow{"FilledAgain",
               [](TValueListEditor& e) {
                   // Filling again starts a new base value, with no edit to compare against.
                   e.ClearRows();
                   e.AppendRow(QStringLiteral("OFFS"), QStringLiteral("2.0"));
               },
               "2.0"}),
    [](const testing::TestParamInfo<EndRow>& row) { return std::string(row.param.Name); });

TEST_F(FilledEditor, DiscardingIsNoEditForThoseWhoListen) {
    Type(0, "1.5");
    int edits = 0;
    // DiscardEdits puts the old values back without emitting ValueEdited, so listeners see no
    // change.
    QObject::connect(&editor_, &TValueListEditor::ValueEdited, [&edits] { ++edits; });
    editor_.DiscardEdits();
    EXPECT_EQ(edits, 0);
}

TEST_F(FilledEditor, AWrittenEditIsTheBaseOfTheNext) {
    Type(0, "1.5");
    // After AcceptEdits, 1.5 becomes the base, so typing 0.0 afterwards is an edit.
    editor_.AcceptEdits();
    Type(0, "0.0");
    EXPECT_TRUE(Marked(0)) << "the value read before the write is gone from the device";
}

struct ColumnRow {
    const char* Name;
    int KeyNeed;
    int ValueNeed;
    int Room;
    int KeyWidth;
};

// Short by a fifth: 120 plus 80 needs 200 and the room is 160, so both are cut to 0.8 and the key
// gets 96. Long values: 100 plus 300 is halved to fit 200, so the key gets 50. With no room, or
// with nothing to show, the key gets 0.
TEST(KeyColumnWidth, GivesKeysTheirRoomAndCutsBothAlikeOnlyWhenTooNarrow) {
    const std::vector<ColumnRow> rows{
        {"both fit", 120, 80, 300, 120},        {"both fit exactly", 120, 80, 200, 120},
        {"short by a fifth", 120, 80, 160, 96}, {"long values take their share", 100, 300, 200, 50},
        {"no room yet", 120, 80, 0, 0},         {"nothing to show", 0, 0, 100, 0},
    };
    for (const ColumnRow& row : rows) {
        EXPECT_EQ(KeyColumnWidth(row.KeyNeed, row.ValueNeed, row.Room), row.KeyWidth) << row.Name;
    }
}

TEST(MonitoringList, ShowsLongKeysAndValuesWholeWhenTheRoomAllowsAndTellsThemWhenNot) {
    TValueListEditor list;
    // At the width of the size hint, both columns must fit the whole key and the whole value.
    list.SetDefaultColumnWidth(90);
    const QString key = QStringLiteral("Valor do processo (PV)");
    const QString value = QStringLiteral("0000000000.0 °C");
    list.AppendRow(key, value);
    list.resize(list.sizeHint().width(), 120);
    list.show();
    const QFontMetrics metrics(list.font());
    EXPECT_GE(list.columnWidth(0), metrics.horizontalAdvance(key));
    EXPECT_GE(list.columnWidth(1), metrics.horizontalAdvance(value));

    // At half that width the value is cut off, and a hover must show it whole in a tooltip.
    list.resize(list.sizeHint().width() / 2, 120);
    const QRect cell = list.visualItemRect(list.item(0, 1));
    // A tooltip help event sent to the viewport at the cell's centre stands for the mouse resting
    // there.
    QHelpEvent help(QEvent::ToolTip, cell.center(), list.viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(list.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), value);
    // QToolTip is shared by the whole application, so it is hidden before the next test.
    QToolTip::hideText();
}

} // namespace
