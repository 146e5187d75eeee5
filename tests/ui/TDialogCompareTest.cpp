/*
 * Drives the compare dialog against a simulated sample device, using a saved configuration built
 * in memory or written to a temporary folder. SetUp points the user data folder there, sets the C
 * locale, shows a main window, selects the language, uses the simulator's port, makes the sample
 * current and stores the password. Saved reads the device's own values and overlays the listed
 * changes. The tests then check each row's cells, tick and colour, and what a write leaves in the
 * simulator's registers. They also open the dialog through the configuration screen's compare
 * button.
 */
#include "ui/TDialogCompare.h"
#include "PromptScript.h"
#include "SampleConfiguration.h"
#include "SampleDevice.h"
#include "comm/CCommunicationController.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "screens/ConfigurationFile.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "ui/TFormMain.h"
#include "ui/TFrameConfiguration.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The compare dialog against the simulated sample indicator: each verdict in its row, the ticked
// rows written and read back, and its opening from the configuration screen.

namespace {

using namespace PromptService;
using CTranslationController::GetText;

using Changes = std::vector<std::pair<const char*, std::int64_t>>;

// The language SetUp selects; the verdict texts below are compared in it.
constexpr std::int32_t kEnglish = 1;
// Against the sample's start values: the filter and alarm 1's set point can be written, the
// offset fails its limits, the address is never written, and the description lacks HR_GHOST.
const Changes kSaved{
    {"HR_FILT", 25}, {"HR_SPA1", 2300}, {"HR_OFFS", 5000}, {"HR_ADDR", 5}, {"HR_GHOST", 3}};

// Finds the register by its unique identifier and returns its bus address from its physical
// information. A register without that information fails the test and gives address 0.
std::uint16_t AddressOf(const char* uniqueIdentifier) {
    const auto information = std::dynamic_pointer_cast<const PhysicalInformation>(
        CRegistersLogicController::FindRegister(QString::fromLatin1(uniqueIdentifier))
            ->GetInformation());
    EXPECT_TRUE(information) << uniqueIdentifier;
    return information ? information->Address : 0;
}

class CompareDialog : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        SetUserDataFolder(folder_.filePath(QStringLiteral("Trevik/")));
        // The C locale fixes the decimal point, so expected cells can be written as "2.5 s" or
        // "230.0".
        QLocale::setDefault(QLocale::c());
        form_ = std::make_unique<TFormMain>();
        form_->show();
        CConfigurationController::SetLanguage(kEnglish);
        CConfigurationController::SetAutoWrite(1);
        CConfigurationController::SetAutoSave(2);
        UseLine(device_.Simulator().PortPath());
        MakeSampleCurrent();
        // AWrongPasswordGivenUpWritesNothing replaces this password before it builds its dialog.
        CConfigurationController::SetPassword(QStringLiteral("1234"));
    }

    void TearDown() override {
        // The window is destroyed first, and posted deferred deletions are carried out now rather
        // than during a later test. Only then are the data folder and locale restored.
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUserDataFolder({});
        QLocale::setDefault(locale_);
    }

    // The device's whole configuration with the changes, as the configuration screen saves it.
    static ConfigurationFile::SavedConfiguration Saved(const Changes& changes) {
        // Every register is read first, so the saved values start as the device's own and only the
        // listed changes differ.
        const RegisterIdentificationList registers =
            ConfigurationFile::AllRegisters(CConfigurationController::GetCurrentDevice());
        EXPECT_EQ(CCommunicationController::ReadRegisters(registers), ControllerResult::Done);
        ConfigurationFile::SavedConfiguration saved{registers,
                                                    ConfigurationFile::CachedValues(registers)};
        // The cache is emptied so no value read here stays cached when the dialog compares.
        CRegistersLogicController::ClearRegisterValues();
        for (const auto& [name, value] : changes) {
            const QString uid = QString::fromLatin1(name);
            const auto found = std::find_if(
                saved.Registers.begin(), saved.Registers.end(),
                [&](const RegisterIdentification& e) { return e.uniqueIdentifier == uid; });
            // A name the device lacks, such as HR_GHOST, is appended with its value. A known name
            // has its value replaced at the same index, which keeps Registers and Values in step.
            if (found == saved.Registers.end()) {
                saved.Registers.push_back({uid});
                saved.Values.push_back(value);
            } else {
                saved.Values[static_cast<std::size_t>(found - saved.Registers.begin())] = value;
            }
        }
        return saved;
    }

    QString SaveFile(const Changes& changes, bool anotherDevice = false) {
        DeviceIdentification identification =
            CConfigurationController::GetCurrentDevice().Identification;
        // Adding 1 to the device identifier makes a file for another device with otherwise the
        // same contents.
        identification.DeviceIdentifier += anotherDevice ? 1 : 0;
        // Each test writes under the same name in its own temporary folder.
        const QString path = folder_.filePath(QStringLiteral("nx48.cfg"));
        EXPECT_TRUE(ConfigurationFile::SaveConfiguration(path, identification, Saved(changes)));
        return path;
    }

    static int RowOf(const TDialogCompare& dialog, const char* key) {
        const QTableWidget& grid = *dialog.GridRegisters;
        for (int row = 0; row < grid.rowCount(); ++row) {
            // Rows are matched by the register column's text. A missing key fails the test and
            // falls back to row 0.
            if (grid.item(row, TDialogCompare::ColumnRegister)->text() == QLatin1String(key)) {
                return row;
            }
        }
        ADD_FAILURE() << "no row " << key;
        return 0;
    }

    static QString Cell(const TDialogCompare& dialog, const char* key, int column) {
        return dialog.GridRegisters->item(RowOf(dialog, key), column)->text();
    }

    std::uint16_t Held(const char* uniqueIdentifier) {
        // Returns the value the first simulated device on the bus holds at the register's address;
        // at throws if that address is not held.
        return device_.Simulator().Bus().Devices().front().Registers.at(
            AddressOf(uniqueIdentifier));
    }

    QTemporaryDir folder_;
    QLocale locale_;
    std::unique_ptr<TFormMain> form_;
    SampleDevice device_;
};

struct RowExpectation {
    const char* Key;
    const char* File;
    const char* Device;
    // A text number, compared through GetText.
    std::int32_t Verdict;
    // A tick box, ticked: the row the write button writes.
    bool Ticked;
};

TEST_F(CompareDialog, ShowsEachVerdictWithItsValuesAndColour) {
    TDialogCompare dialog(Saved(kSaved));
    dialog.Compare();
    // Keys are the texts of the register column, where HR_GHOST appears under its identifier. The
    // filter's file value 25 shows as "2.5 s" against the device's 10 as "1.0 s". SPA1's 2300
    // shows as "230.0" against the device's 2200 as "220.0".
    const std::vector<RowExpectation> rows{
        {"FILT", "2.5 s", "1.0 s", TextNumber::CompareWritable, true},
        {"SPA1", "230.0", "220.0", TextNumber::CompareWritable, true},
        {"OFFS", "300.0", "0.0", TextNumber::CompareOutOfLimits, false},
        {"ADDR", "5", "1", TextNumber::CompareNotWritable, false},
        {"HR_GHOST", "3", "", TextNumber::CompareNotInDescription, false},
        {"SPA2", "50.0", "50.0", TextNumber::CompareSame, false},
    };
    for (const RowExpectation& row : rows) {
        EXPECT_EQ(Cell(dialog, row.Key, TDialogCompare::ColumnFile), QString::fromUtf8(row.File))
            << row.Key;
        EXPECT_EQ(Cell(dialog, row.Key, TDialogCompare::ColumnDevice),
                  QString::fromUtf8(row.Device))
            << row.Key;
        EXPECT_EQ(Cell(dialog, row.Key, TDialogCompare::ColumnVerdict), GetText(row.Verdict))
            << row.Key;
        const QTableWidgetItem* tick =
            dialog.GridRegisters->item(RowOf(dialog, row.Key), TDialogCompare::ColumnRegister);
        // Only writable rows get a check box, and those start ticked; every other row has none.
        EXPECT_EQ(tick->flags().testFlag(Qt::ItemIsUserCheckable), row.Ticked) << row.Key;
        EXPECT_EQ(tick->checkState() == Qt::Checked, row.Ticked) << row.Key;
        // The read-back column stays empty until a write.
        EXPECT_TRUE(Cell(dialog, row.Key, TDialogCompare::ColumnReadBack).isEmpty()) << row.Key;
    }
    const auto colour = [&](const char* key) {
        return dialog.GridRegisters->item(RowOf(dialog, key), TDialogCompare::ColumnVerdict)
            ->background()
            .color();
    };
    // Colours are compared between rows rather than against fixed values. Writable, same and out
    // of limits all differ from one another.
    EXPECT_NE(colour("FILT"), colour("SPA2"));
    EXPECT_NE(colour("OFFS"), colour("FILT"));
    EXPECT_NE(colour("OFFS"), colour("SPA2"));
    EXPECT_EQ(colour("ADDR"), colour("HR_GHOST")) << "neither can be written";
    // COUNT is 5, one for each register changed in kSaved, and TOTAL is the size of the whole
    // comparison.
    EXPECT_EQ(dialog.LabelSummary->text(),
              GetText(TextNumber::CompareSummary)
                  .replace(QStringLiteral("[COUNT]"), QStringLiteral("5"))
                  .replace(QStringLiteral("[TOTAL]"), QString::number(dialog.Comparison().size())));
    EXPECT_TRUE(dialog.ButtonWrite->isEnabled());
}

TEST_F(CompareDialog, WritesTheTickedRowsAndMarksThemVerified) {
    TDialogCompare dialog(Saved(kSaved));
    dialog.Compare();
    // Unticking SPA1 leaves FILT as the only ticked row, so only FILT should reach the device.
    dialog.GridRegisters->item(RowOf(dialog, "SPA1"), TDialogCompare::ColumnRegister)
        ->setCheckState(Qt::Unchecked);
    {
        // The device takes the stored password: nothing is asked.
        PromptScript script;
        dialog.ButtonWrite->click();
    }
    EXPECT_TRUE(dialog.Wrote());
    EXPECT_FALSE(dialog.DecimalPointWritten());
    EXPECT_EQ(Held("HR_FILT"), 25);
    EXPECT_EQ(Held("HR_SPA1"), 2200) << "not ticked";
    // After the write the dialog reads the device again. FILT now matches the file and reads back
    // as verified, while SPA1 keeps its verdict, an empty read-back and its cleared tick.
    EXPECT_EQ(Cell(dialog, "FILT", TDialogCompare::ColumnVerdict), GetText(TextNumber::CompareSame))
        << "the device read again";
    EXPECT_EQ(Cell(dialog, "FILT", TDialogCompare::ColumnReadBack),
              GetText(TextNumber::CompareVerified));
    EXPECT_EQ(Cell(dialog, "SPA1", TDialogCompare::ColumnVerdict),
              GetText(TextNumber::CompareWritable));
    EXPECT_TRUE(Cell(dialog, "SPA1", TDialogCompare::ColumnReadBack).isEmpty());
    EXPECT_EQ(dialog.GridRegisters->item(RowOf(dialog, "SPA1"), TDialogCompare::ColumnRegister)
                  ->checkState(),
              Qt::Unchecked)
        << "left as the user left it";
}

TEST_F(CompareDialog, AWrongPasswordGivenUpWritesNothing) {
    // The device refuses this password, so the write asks once and the refused answer ends it.
    CConfigurationController::SetPassword(QStringLiteral("1111"));
    TDialogCompare dialog(Saved(kSaved));
    dialog.Compare();
    {
        PromptScript script;
        script.Answer(Refused);
        dialog.ButtonWrite->click();
        ASSERT_EQ(script.Asked().size(), 1U);
        EXPECT_EQ(script.Asked()[0].Text, GetText(TextNumber::WrongPassword));
    }
    EXPECT_FALSE(dialog.Wrote());
    // 10 is the filter's start value, left untouched by the abandoned write.
    EXPECT_EQ(Held("HR_FILT"), 10);
    EXPECT_TRUE(Cell(dialog, "FILT", TDialogCompare::ColumnReadBack).isEmpty());
}

TEST_F(CompareDialog, TheConfigurationScreenRefusesAnotherDevicesFile) {
    // The file claims another device's identifier.
    const QString path = SaveFile(kSaved, true);
    form_->ShowConfiguration();
    auto* frame = qobject_cast<TFrameConfiguration*>(form_->CurrentFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ButtonCompare->text(), GetText(TextNumber::CompareWithFile));
    {
        PromptScript script;
        // The first answer picks the file in the open dialog; the second dismisses the message
        // about the other device.
        script.Answer(Accepted, path).Answer(Accepted);
        frame->ButtonCompare->click();
        ASSERT_EQ(script.Asked().size(), 2U);
        EXPECT_EQ(script.Asked()[0].Kind, PromptKind::OpenFile);
        EXPECT_EQ(script.Asked()[1].Text, GetText(ConfigurationFile::TextOtherDevice));
    }
    // No comparison opened, so monitoring never stopped.
    EXPECT_TRUE(frame->TimerMonitoring->isActive()) << "the monitoring goes on";
}

TEST_F(CompareDialog, OpensFromTheConfigurationScreenAndShowsItsWrite) {
    const QString path = SaveFile(kSaved);
    form_->ShowConfiguration();
    auto* frame = qobject_cast<TFrameConfiguration*>(form_->CurrentFrame());
    ASSERT_NE(frame, nullptr);
    {
        PromptScript script;
        // This step runs while the compare dialog is open. It checks that monitoring is paused and
        // the comparison is filled, presses write, then closes the dialog with Refused.
        script.Answer(Accepted, path).Then([&](const Prompt& prompt) -> PromptAnswer {
            auto* dialog = qobject_cast<TDialogCompare*>(prompt.Window);
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                EXPECT_FALSE(frame->TimerMonitoring->isActive()) << "no reads meanwhile";
                EXPECT_FALSE(dialog->Comparison().empty())
                    << dialog->LabelSummary->text().toStdString();
                EXPECT_EQ(Cell(*dialog, "FILT", TDialogCompare::ColumnVerdict),
                          GetText(TextNumber::CompareWritable));
                // No third step is scripted, so this write must ask nothing.
                dialog->ButtonWrite->click();
            }
            return PromptAnswer{Refused, {}};
        });
        frame->ButtonCompare->click();
    }
    // Both ticked rows were written, FILT and SPA1. HR_OFFS and HR_ADDR keep the device's own
    // values.
    EXPECT_EQ(Held("HR_FILT"), 25);
    EXPECT_EQ(Held("HR_SPA1"), 2300);
    EXPECT_EQ(Held("HR_OFFS"), 2000) << "outside its limits";
    EXPECT_EQ(Held("HR_ADDR"), 1);
    // Monitoring starts again once the dialog has closed.
    EXPECT_TRUE(frame->TimerMonitoring->isActive());
}

} // namespace
