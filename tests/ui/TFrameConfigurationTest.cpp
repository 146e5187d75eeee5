/*
 * Runs the configuration screen through the main window against one simulated sample device. Open
 * shows the screen, records whether its monitoring timer was running and at what interval, then
 * stops it, so a monitoring tick happens only when a test calls TimerMonitoringTimer. Choose
 * selects a category node the way a click would, and prompts are answered in order by a
 * PromptScript. Held, Frames and the cache functions read back what reached the device and what
 * the screen remembers. Serve replaces the simulator, optionally with register overrides, and the
 * parameterized suites repeat one scenario per auto-write, auto-save or password row.
 */
#include "ui/TFrameConfiguration.h"
#include "../firmware/TextPrinting.h"
#include "PromptScript.h"
#include "QuickMainWindow.h"
#include "SampleConfiguration.h"
#include "SampleDevice.h"
#include "descriptions/CDescriptionsController.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "screens/ConfigurationFile.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/CategoryPanels.h"
#include "ui/TFormMain.h"
#include "ui/TFrameFeatures.h"
#include "ui/UnwrittenEditsQuestion.h"
#include "ui/ValueListEditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

// The configuration screen against the simulated sample indicator: what it shows, what it
// writes, what it refuses and asks, and what leaving it does.

namespace {

using namespace PromptService;
using CRegistersLogicController::GetRegisterValue;
using CRegistersLogicController::NoValue;
using CRegistersLogicController::StoreRegisterValue;
using CTranslationController::GetText;
using CTranslationController::TranslateText;

using Rows = std::vector<std::pair<QString, QString>>;

// Language number for SetLanguage, so that GetText and TranslateText yield the texts compared
// below.
constexpr std::int32_t kEnglish = 1;

// Pairs of key and shown value in row order, so that a whole screen can be compared at once.
Rows RowsOf(const TValueListEditor& editor) {
    Rows rows;
    for (int row = 0; row < editor.RowCount(); ++row) {
        rows.emplace_back(editor.Key(row), editor.Value(row));
    }
    return rows;
}

int RowOf(const TValueListEditor& editor, const QString& key) {
    for (int row = 0; row < editor.RowCount(); ++row) {
        if (editor.Key(row) == key) {
            return row;
        }
    }
    return -1;
}

QString ValueOf(const TValueListEditor& editor, const char* key) {
    // Looks the row up by its key, given as Latin-1 text.
    return editor.Value(RowOf(editor, QString::fromLatin1(key)));
}

// Changes a value as the user's edit ends: the new text lands in the row.
void Edit(TValueListEditor& editor, const char* key, const QString& text) {
    // An absent key fails the test here instead of editing another row.
    const int row = RowOf(editor, QString::fromLatin1(key));
    ASSERT_GE(row, 0) << key;
    editor.item(row, 1)->setText(text);
}

// Registers whose information is not PhysicalInformation have no bus address and yield nullopt.
std::optional<std::uint16_t> PhysicalAddress(const QString& uniqueIdentifier) {
    const auto information = std::dynamic_pointer_cast<const PhysicalInformation>(
        CRegistersLogicController::FindRegister(uniqueIdentifier)->GetInformation());
    // Otherwise the register's bus address, which Held and the save test use to index the
    // simulated registers.
    return information ? std::optional(information->Address) : std::nullopt;
}

QString Message(std::int32_t number, const char* parameter) {
    // Every [PARAM] in text `number` is replaced by the parameter, as in Message(71, "HR_FILT").
    return GetText(number).replace(QStringLiteral("[PARAM]"), QString::fromLatin1(parameter));
}

class ConfigurationScreen : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Files and settings of the run go into the temporary directory; TearDown sets the folder
        // back to empty.
        SetUserDataFolder(folder_.filePath(QStringLiteral("Trevik/")));
        // C locale, so values such as "1.5", "2.0 s" and "234.7" use a decimal point.
        QLocale::setDefault(QLocale::c());
        form_ = QuickMainWindow();
        form_->show();
        CConfigurationController::SetLanguage(kEnglish);
        CConfigurationController::SetAutoWrite(1);
        // With auto-save 2, leaving neither asks nor saves (see NotSavedWithAutoSave2), so other
        // tests meet no save prompts.
        CConfigurationController::SetAutoSave(2);
        // No overrides: the device answers with the sample's own values.
        Serve();
        MakeSampleCurrent();
        ASSERT_EQ(CConfigurationController::GetCurrentDevice().About.ProductName,
                  QStringLiteral("NX48"));
    }

    // The form is destroyed first and deferred deletions are flushed before the folder and locale
    // are set back.
    void TearDown() override {
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUserDataFolder({});
        QLocale::setDefault(locale_);
    }

    void Serve(const QHash<QString, std::uint16_t>& overrides = {}) {
        // The old simulator is destroyed before the new one is created, so the two never exist at
        // once.
        device_.reset();
        device_ = std::make_unique<SampleDevice>(overrides);
    }

    TFrameConfiguration* Configuration() const {
        return qobject_cast<TFrameConfiguration*>(form_->CurrentFrame());
    }

    // The screen as the configure button opens it; its monitoring ticks only when a test says.
    TFrameConfiguration& Open() {
        form_->ShowConfiguration();
        TFrameConfiguration* frame = Configuration();
        EXPECT_NE(frame, nullptr);
        // Recorded before stopping, so that a test can still check how the screen started
        // monitoring.
        monitoringInterval_ = frame->TimerMonitoring->interval();
        monitoringStarted_ = frame->TimerMonitoring->isActive();
        frame->TimerMonitoring->stop();
        return *frame;
    }

    // A click on the screen's node in its category's tree.
    static void Choose(TFrameConfiguration& frame, const char* baseName) {
        // Category nodes carry the translated text of the description's name.
        QTreeWidgetItem* node =
            frame.PanelCategories->FindScreen(TranslateText(QString::fromUtf8(baseName)));
        ASSERT_NE(node, nullptr) << "no screen " << baseName;
        frame.PanelCategories->setCurrentItem(node);
        // A screen kept by the user takes its mark back once the click is done.
        QCoreApplication::processEvents();
    }

    // Reads the first device on the bus. value() throws for a register without a physical address.
    std::uint16_t Held(const char* uniqueIdentifier) const {
        return device_->Simulator().Bus().Devices().front().Registers.at(
            PhysicalAddress(QString::fromLatin1(uniqueIdentifier)).value());
    }

    // Compared before and after an action; no change proves nothing was sent.
    int Frames() const { return device_->Simulator().FramesReceived(); }

    QTemporaryDir folder_;
    QLocale locale_;
    std::unique_ptr<TFormMain> form_;
    // Held by pointer so that Serve can replace the simulator in the middle of a test.
    std::unique_ptr<SampleDevice> device_;
    // Filled by Open; zero and false until a screen has been opened.
    int monitoringInterval_ = 0;
    bool monitoringStarted_ = false;
};

TEST_F(ConfigurationScreen, OpensOnTheFirstScreenWithItsValuesAsShown) {
    TFrameConfiguration& frame = Open();
    EXPECT_TRUE(monitoringStarted_);
    EXPECT_EQ(monitoringInterval_, 1000) << "the monitoring list's refresh interval";
    EXPECT_TRUE(form_->FeaturesBar()->ButtonWrite->isEnabled());

    ASSERT_NE(frame.CurrentScreen(), nullptr);
    EXPECT_EQ(frame.CurrentScreen()->information.uniqueIdentifier, QStringLiteral("SCR_DEVICE"));
    // The identification screen shows raw identifiers in hexadecimal and the hour count with its
    // unit.
    EXPECT_EQ(RowsOf(*frame.EditorScreen),
              (Rows{{QStringLiteral("DVID"), QStringLiteral("0x0301")},
                    {QStringLiteral("HWVR"), QStringLiteral("0x0023")},
                    {QStringLiteral("FWVR"), QStringLiteral("0x0022")},
                    {QStringLiteral("SERN"), QStringLiteral("25194821")},
                    {QStringLiteral("OPHR"), QStringLiteral("12873 h")}}));
    // The serial number's two halves: SERN 25194821 reads as SNHI 2519 followed by SNLO 4821.
    EXPECT_EQ(RowsOf(*frame.EditorRelated),
              (Rows{{QStringLiteral("SNLO"), QStringLiteral("4821")},
                    {QStringLiteral("SNHI"), QStringLiteral("2519")}}));
    for (int row = 0; row < frame.EditorScreen->RowCount(); ++row) {
        EXPECT_FALSE(frame.EditorScreen->IsRowChangeable(row)) << "identification is read only";
    }

    EXPECT_EQ(frame.GroupCategories->title(),
              TranslateText(QStringLiteral("Indicador de processo NX48")));
    const TCategoryTree& tree = *frame.PanelCategories;
    // The first category holds only the device screen, which is the one selected on opening.
    ASSERT_EQ(tree.topLevelItemCount(), 8) << "one tree for every category";
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 1);
    const QList<QTreeWidgetItem*> alarms =
        tree.findItems(TranslateText(QStringLiteral("Alarmes")), Qt::MatchExactly);
    ASSERT_EQ(alarms.size(), 1);
    EXPECT_EQ(alarms.front()->childCount(), 4) << "four alarm screens";
    ASSERT_EQ(tree.selectedItems().size(), 1) << "one screen marked current";
    EXPECT_EQ(tree.selectedItems().front(), tree.topLevelItem(0)->child(0));
    EXPECT_EQ(frame.GroupScreenRegisters->title(), GetText(9));
    EXPECT_EQ(frame.EditorScreen->horizontalHeaderItem(0)->text(), GetText(10));
    EXPECT_EQ(frame.GroupMonitoring->title(), GetText(62));

    const QString processValue =
        TranslateText(QStringLiteral("Valor do processo")) + QStringLiteral(" (PV)");
    // PV reaches the list through its representation, so the decimal point register sets its one
    // decimal.
    EXPECT_EQ(frame.ListMonitoring->Value(RowOf(*frame.ListMonitoring, processValue)),
              QStringLiteral("234.7"))
        << "the decimals of the decimal point register";
}

TEST_F(ConfigurationScreen, OffersPickListsOnlyForWritableEnumerations) {
    TFrameConfiguration& frame = Open();
    Choose(frame, "Configuração de fábrica");
    const int row = RowOf(*frame.EditorScreen, QStringLiteral("FDEF"));
    ASSERT_GE(row, 0);
    // Both read-only and changeable; the value comes from a pick list built from the translated
    // words.
    EXPECT_TRUE(frame.EditorScreen->IsRowReadOnly(row));
    EXPECT_TRUE(frame.EditorScreen->IsRowChangeable(row));
    EXPECT_EQ(
        frame.EditorScreen->PickList(row),
        (QStringList{TranslateText(QStringLiteral("Não")), TranslateText(QStringLiteral("Sim"))}));
    // Proves the pick list went through translation rather than showing the description's own
    // words.
    EXPECT_NE(TranslateText(QStringLiteral("Sim")), QStringLiteral("Sim")) << "translated";

    Choose(frame, "Valores medidos");
    const int state = RowOf(*frame.EditorScreen, QStringLiteral("ALST"));
    ASSERT_GE(state, 0);
    // A read-only enumeration offers no pick list.
    EXPECT_FALSE(frame.EditorScreen->IsRowChangeable(state));
    EXPECT_TRUE(frame.EditorScreen->PickList(state).isEmpty());
}

TEST_F(ConfigurationScreen, WritesAnEditThroughItsRepresentation) {
    TFrameConfiguration& frame = Open();
    Choose(frame, "Escala");
    EXPECT_EQ(ValueOf(*frame.EditorScreen, "OFFS"), QStringLiteral("0.0"));
    Edit(*frame.EditorScreen, "OFFS", QStringLiteral("1.5"));
    form_->FeaturesBar()->ButtonWrite->click();

    // 1.5 with one decimal is 15, plus 2000 gives 2015; 0.0 is held as 2000.
    EXPECT_EQ(Held("HR_OFFS"), 2015) << "1.5 with one decimal, stored plus 2000";
    EXPECT_EQ(ValueOf(*frame.EditorScreen, "OFFS"), QStringLiteral("1.5"));
    // The cache holds the raw 2015, not the shown "1.5".
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_OFFS")), 2015);
}

// Screen is the category node, Key the row, Text what is typed and Register the unique identifier
// checked.
struct RefusalRow {
    const char* Screen;
    const char* Key;
    const char* Text;
    const char* Register;
    // The message of a value out of range; nullptr for text 71, a text that does not convert.
    const char* OutOfRange;
};

// Each row is written through WriteChangedRegisters directly, so only the current screen's edits
// are sent.
TEST_F(ConfigurationScreen, RefusesValuesOutOfRangeOrUnreadableAndSendsNothing) {
    const std::vector<RefusalRow> rows{
        {"Escala", "OFFS", "-150.0", "HR_OFFS",
         "The value -150.0 for Measured value correction (OFFS) is outside the permitted values: "
         "-99.9 to 99.9."},
        {"Alarme 1", "SPA1", "5000", "HR_SPA1",
         "The value 5000 for Alarm 1 setpoint (SPA1) is outside the permitted values: -150.0 to "
         "1370.0."},
        {"Indicação", "FILT", "25.0 s", "HR_FILT",
         "The value 25.0 s for Digital filter (FILT) is outside the permitted values: 0.0 to 20.0 "
         "s."},
        {"Indicação", "FILT", "fast s", "HR_FILT", nullptr},
        {"Indicação", "FILT", "2.0 ms", "HR_FILT", nullptr},
    };
    TFrameConfiguration& frame = Open();
    for (const RefusalRow& row : rows) {
        Choose(frame, row.Screen);
        // Cache and device are sampled before the edit, to prove neither changes on refusal.
        const std::int64_t cached = GetRegisterValue(QString::fromLatin1(row.Register));
        const std::uint16_t held = Held(row.Register);
        Edit(*frame.EditorScreen, row.Key, QString::fromUtf8(row.Text));
        const QString expected =
            row.OutOfRange ? QString::fromUtf8(row.OutOfRange) : Message(71, row.Register);
        PromptScript script;
        // One Accepted dismisses the single refusal message.
        script.Answer(Accepted);
        const int frames = Frames();
        frame.WriteChangedRegisters(*frame.CurrentScreen()->registers);

        EXPECT_EQ(Frames(), frames) << row.Text;
        EXPECT_EQ(Held(row.Register), held) << row.Text;
        EXPECT_EQ(GetRegisterValue(QString::fromLatin1(row.Register)), cached) << row.Text;
        ASSERT_EQ(script.Asked().size(), 1U);
        EXPECT_EQ(script.Asked().front().Text, expected) << row.Text;
        EXPECT_TRUE(frame.MemoLog->toPlainText().contains(expected)) << "logged too";
        // Reloading drops the refused edit, since the next row edits the same FILT row again.
        frame.LoadScreen(*frame.CurrentScreen()->registers);
    }
}

TEST_F(ConfigurationScreen, RefusedConfirmationSendsNothing) {
    TFrameConfiguration& frame = Open();
    Choose(frame, "Configuração de fábrica");
    // Copied once, so the same list is written again after the refusal.
    const RegisterIdentificationList screen = *frame.CurrentScreen()->registers;
    Edit(*frame.EditorScreen, "FDEF", TranslateText(QStringLiteral("Sim")));
    {
        PromptScript script;
        script.Answer(Refused);
        const int frames = Frames();
        // Writing FDEF needs a confirmation; refusing it sends nothing.
        frame.WriteChangedRegisters(screen);
        EXPECT_EQ(Frames(), frames);
        EXPECT_EQ(Held("HR_FDEF"), 0);
        ASSERT_EQ(script.Asked().size(), 1U);
        EXPECT_EQ(script.Asked().front().Kind, PromptKind::Dialog);
        EXPECT_EQ(script.Asked().front().Text,
                  TranslateText(QStringLiteral("Os parâmetros do equipamento voltarão aos valores "
                                               "de fábrica. Deseja continuar?")));
    }
    PromptScript script;
    script.Answer(Accepted);
    // The edit survived the refusal, so accepting now writes it without editing again.
    frame.WriteChangedRegisters(screen);
    EXPECT_EQ(Held("HR_FDEF"), 1);
}

TEST_F(ConfigurationScreen, AfterWriteRuleHasTheNamedRegistersReadAgain) {
    TFrameConfiguration& frame = Open();
    Choose(frame, "Tipo de entrada");
    // Values the device does not hold: only a register read again loses its stale value.
    StoreRegisterValue(QStringLiteral("HR_OFFS"), 1234);
    // HR_FILT is not named by the rule and keeps its stale 77, which shows that only named
    // registers are cleared.
    StoreRegisterValue(QStringLiteral("HR_FILT"), 77);
    // Writing the unit triggers the rule that names the registers to read again.
    Edit(*frame.EditorScreen, "UNIT", TranslateText(QStringLiteral("°F")));
    frame.WriteChangedRegisters(*frame.CurrentScreen()->registers);

    EXPECT_EQ(Held("HR_UNIT"), 1);
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_OFFS")), NoValue) << "named by the rule";
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_FILT")), 77) << "not named";
    // The Scale screen reads HR_OFFS again: 2000, shown as "0.0".
    Choose(frame, "Escala");
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_OFFS")), 2000);
    EXPECT_EQ(ValueOf(*frame.EditorScreen, "OFFS"), QStringLiteral("0.0"));
}

TEST_F(ConfigurationScreen, MonitoringReadsDynamicRegistersAtEveryTickAndOthersOnce) {
    TFrameConfiguration& frame = Open();
    InterfaceStructure description = CDescriptionsController::SelectInterfaceDescription(
        CConfigurationController::GetCurrentDevice());
    // The monitoring list is narrowed to one dynamic register, PV, and one static register, FILT,
    // then the categories are rebuilt from it.
    description.monitoring.registers = std::make_shared<const RegisterIdentificationList>(
        RegisterIdentificationList{{QStringLiteral("IR_PV")}, {QStringLiteral("HR_FILT")}});
    frame.BuildCategories(description);
    // With an empty cache, the first tick has to read everything it shows.
    CRegistersLogicController::ClearRegisterValues();

    // The first tick reads the decimal point too, which the process value is shown with.
    const std::vector<int> framesPerTick{3, 1, 1};
    for (std::size_t tick = 0; tick < framesPerTick.size(); ++tick) {
        const int frames = Frames();
        frame.TimerMonitoringTimer();
        EXPECT_EQ(Frames() - frames, framesPerTick[tick]) << "tick " << tick;
    }
    EXPECT_EQ(RowsOf(*frame.ListMonitoring),
              (Rows{{TranslateText(QStringLiteral("Valor do processo")) + QStringLiteral(" (PV)"),
                     QStringLiteral("234.7")},
                    {TranslateText(QStringLiteral("Filtro digital")) + QStringLiteral(" (FILT)"),
                     QStringLiteral("1.0 s")}}));
    // After clearing, the static register and the decimal point are read again along with PV.
    CRegistersLogicController::ClearRegisterValues();
    const int frames = Frames();
    frame.TimerMonitoringTimer();
    EXPECT_EQ(Frames() - frames, 3) << "read again once the cache was cleared";
}

TEST_F(ConfigurationScreen, MonitoringNeitherShowsNorLogsItsFailures) {
    TFrameConfiguration& frame = Open();
    const QString log = frame.MemoLog->toPlainText();
    // A port path that cannot open, so the tick's reads fail.
    UseLine(QStringLiteral("/no-such-folder/ttyNONE"));
    CRegistersLogicController::ClearRegisterValues();
    frame.TimerMonitoringTimer();
    EXPECT_EQ(frame.MemoLog->toPlainText(), log);
    // The messages and log settings are still on, so the silence comes from monitoring itself.
    EXPECT_TRUE(CConfigurationController::GetShowMessages());
    EXPECT_TRUE(CConfigurationController::GetLogEnabled());
    EXPECT_EQ(frame.ListMonitoring->Value(0), QString()) << "nothing was read";
}

TEST_F(ConfigurationScreen, DecimalPointChangeRebuildsTheScreen) {
    TFrameConfiguration& frame = Open();
    Choose(frame, "Indicação");
    Edit(*frame.EditorScreen, "DPPO", QStringLiteral("0"));
    // Pressed before the deferred write could start.
    frame.Timer1->stop();
    // QPointer reads null once the old frame is deleted, so the comparison below never uses a
    // freed address.
    const QPointer<TFrameConfiguration> before = &frame;
    form_->FeaturesBar()->ButtonWrite->click();

    EXPECT_EQ(Held("HR_DPPO"), 0);
    TFrameConfiguration* rebuilt = Configuration();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, before.data());
    // The rebuilt screen restarts monitoring at the same 1000 ms interval.
    EXPECT_TRUE(rebuilt->TimerMonitoring->isActive());
    EXPECT_EQ(rebuilt->TimerMonitoring->interval(), 1000);
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize()) << "not resizable";
    EXPECT_EQ(rebuilt->CurrentScreen()->information.uniqueIdentifier, QStringLiteral("SCR_DEVICE"));
    rebuilt->TimerMonitoringTimer();
    const QString processValue =
        TranslateText(QStringLiteral("Valor do processo")) + QStringLiteral(" (PV)");
    // With decimal point 0, the same raw PV now shows without a decimal as "2347".
    EXPECT_EQ(rebuilt->ListMonitoring->Value(RowOf(*rebuilt->ListMonitoring, processValue)),
              QStringLiteral("2347"));
    Choose(*rebuilt, "Escala");
    EXPECT_EQ(ValueOf(*rebuilt->EditorScreen, "OFFS"), QStringLiteral("0"));
}

TEST_F(ConfigurationScreen, DecimalPointIsWrittenAtOnceWithoutPassword) {
    TFrameConfiguration& frame = Open();
    Choose(frame, "Indicação");
    CConfigurationController::SetPassword(QStringLiteral("9999"));
    // A password is set that no prompt is answered for, so any password prompt would be
    // unanswered.
    Edit(*frame.EditorScreen, "FILT", QStringLiteral("2.0 s"));
    // Only the decimal point arms Timer1; other edits wait.
    EXPECT_FALSE(frame.Timer1->isActive()) << "only the decimal point is written at once";
    Edit(*frame.EditorScreen, "DPPO", QStringLiteral("0"));
    EXPECT_FALSE(frame.Ready);
    // The edit of the decimal point clears Ready and arms the 50 ms timer.
    EXPECT_TRUE(frame.Timer1->isActive());
    EXPECT_EQ(frame.Timer1->interval(), 50);

    // Called directly in place of the timer's timeout.
    frame.Timer1Timer();
    EXPECT_EQ(Held("HR_DPPO"), 0);
    EXPECT_EQ(Held("HR_FILT"), 10) << "the other edit waits for the write button";
    EXPECT_TRUE(frame.Ready);
    // The write sets Ready back and stops the single-shot wait.
    EXPECT_FALSE(frame.Timer1->isActive());
    EXPECT_EQ(Configuration(), &frame) << "not rebuilt";
    EXPECT_EQ(ValueOf(*frame.EditorScreen, "DPPO"), QStringLiteral("0"));
}

// AutoWrite is the setting, Answers the queued replies, Written whether FILT reached the device
// and Stays whether the indicator screen remains current.
struct PendingRow {
    const char* Name;
    std::int32_t AutoWrite;
    std::vector<int> Answers;
    bool Written;
    bool Stays;
};

void PrintTo(const PendingRow& row, std::ostream* out) {
    *out << row.Name;
}

class PendingEdits : public ConfigurationScreen, public testing::WithParamInterface<PendingRow> {};

TEST_P(PendingEdits, AreAskedAboutOnceWhenAnotherScreenIsChosen) {
    const PendingRow& row = GetParam();
    // Set before Open, so the screen works under this setting from the start.
    CConfigurationController::SetAutoWrite(row.AutoWrite);
    TFrameConfiguration& frame = Open();
    Choose(frame, "Indicação");
    // "2.0 s" is held as 20; the device starts at 10.
    Edit(*frame.EditorScreen, "FILT", QStringLiteral("2.0 s"));
    PromptScript script;
    for (int answer : row.Answers) {
        script.Answer(answer);
    }
    // Choosing another screen with an edit pending triggers the question.
    Choose(frame, "Escala");

    EXPECT_EQ(Held("HR_FILT"), row.Written ? 20 : 10);
    ASSERT_EQ(script.Asked().size(), row.Answers.size());
    for (const Prompt& prompt : script.Asked()) {
        EXPECT_EQ(prompt.Kind, PromptKind::Window);
        EXPECT_EQ(prompt.Text, GetText(TextNumber::UnwrittenChangesQuestion));
    }
    // When the user stays, the tree's mark goes back to the indicator node once Choose has
    // processed events.
    const QString shown = row.Stays ? TranslateText(QStringLiteral("Indicação"))
                                    : TranslateText(QStringLiteral("Escala"));
    ASSERT_EQ(frame.PanelCategories->selectedItems().size(), 1);
    EXPECT_EQ(frame.PanelCategories->selectedItems().front()->text(0), shown);
    EXPECT_EQ(frame.CurrentScreen()->information.uniqueIdentifier == QStringLiteral("SCR_SCALE"),
              !row.Stays);
    if (row.Stays) {
        EXPECT_EQ(ValueOf(*frame.EditorScreen, "FILT"), QStringLiteral("2.0 s"));
    }
}

// Auto-write 0 writes without asking. Settings 1, 2 and 3 each ask once, and a Refused answer
// keeps the user on the edited screen.
INSTANTIATE_TEST_SUITE_P(
    , PendingEdits,
    testing::Values(
        PendingRow{"WrittenWithAutoWrite0", 0, {}, true, false},
        PendingRow{"DiscardedWhenTheUserDiscards",
                   1,
                   {TUnwrittenEditsQuestion::ResultDiscard},
                   false,
                   false},
        PendingRow{
            "WrittenWhenTheUserWrites", 2, {TUnwrittenEditsQuestion::ResultWrite}, true, false},
        PendingRow{"KeptWhenTheUserStays", 2, {Refused}, false, true},
        PendingRow{
            "AskedWithAnotherSetting", 3, {TUnwrittenEditsQuestion::ResultDiscard}, false, false}),
    [](const testing::TestParamInfo<PendingRow>& shown) { return std::string(shown.param.Name); });

// Stays is whether the configuration frame remains current after the start button is pressed;
// Written is whether FILT was written.
struct LeaveRow {
    const char* Name;
    std::int32_t AutoWrite;
    // The answer to the question on leaving; none when it is not asked.
    std::optional<int> Answer;
    bool Stays;
    bool Written;
};

void PrintTo(const LeaveRow& row, std::ostream* out) {
    *out << row.Name;
}

class LeavingWithEdits : public ConfigurationScreen,
                         public testing::WithParamInterface<LeaveRow> {};

TEST_P(LeavingWithEdits, AsksOnceAndKeepsTheEditWhenTheUserStays) {
    const LeaveRow& row = GetParam();
    // Set before Open, so the screen uses this setting.
    CConfigurationController::SetAutoWrite(row.AutoWrite);
    TFrameConfiguration& frame = Open();
    Choose(frame, "Indicação");
    Edit(*frame.EditorScreen, "FILT", QStringLiteral("2.0 s"));
    PromptScript script;
    if (row.Answer) {
        script.Answer(*row.Answer);
    }
    // The start button leaves the screen, which triggers the question on any unwritten edit.
    form_->FeaturesBar()->ButtonStart->click();

    ASSERT_EQ(script.Asked().size(), row.Answer ? 1U : 0U);
    if (row.Answer) {
        EXPECT_EQ(script.Asked().front().Kind, PromptKind::Window);
        EXPECT_EQ(script.Asked().front().Text, GetText(TextNumber::UnwrittenChangesQuestion));
    }
    EXPECT_EQ(Held("HR_FILT"), row.Written ? 20 : 10);
    EXPECT_EQ(form_->CurrentFrame() == &frame, row.Stays);
    if (row.Stays) {
        EXPECT_EQ(ValueOf(*frame.EditorScreen, "FILT"), QStringLiteral("2.0 s"));
        // Staying keeps the row marked as edited, so the question is asked again on the next
        // leave.
        EXPECT_TRUE(
            frame.EditorScreen->IsRowEdited(RowOf(*frame.EditorScreen, QStringLiteral("FILT"))));
    }
}

// Cancel stays with the edit; Discard and Write leave; auto-write 0 writes without asking.
INSTANTIATE_TEST_SUITE_P(
    , LeavingWithEdits,
    testing::Values(
        LeaveRow{"CancelStaysWithTheEdit", 1, Refused, true, false},
        LeaveRow{"DiscardLeavesUnwritten", 1, TUnwrittenEditsQuestion::ResultDiscard, false, false},
        LeaveRow{"WriteLeavesWritten", 2, TUnwrittenEditsQuestion::ResultWrite, false, true},
        LeaveRow{"AutoWriteAsksNothing", 0, std::nullopt, false, true}),
    [](const testing::TestParamInfo<LeaveRow>& shown) { return std::string(shown.param.Name); });

TEST_F(ConfigurationScreen, OptionsCancelledKeepTheEditMarkedAndTheLog) {
    TFrameConfiguration& frame = Open();
    Choose(frame, "Indicação");
    // Logged before the options, to prove the log survives them.
    frame.AddLogLine(QStringLiteral("a line before the options"));
    Edit(*frame.EditorScreen, "FILT", QStringLiteral("2.0 s"));
    {
        PromptScript script;
        // Refusing the question keeps the options from opening at all.
        script.Answer(Refused);
        form_->FeaturesBar()->ButtonOptions->click();
        EXPECT_EQ(script.Asked().size(), 1U) << "the question only, not the options";
    }
    EXPECT_TRUE(
        frame.EditorScreen->IsRowEdited(RowOf(*frame.EditorScreen, QStringLiteral("FILT"))));

    PromptScript script;
    // Discard answers the question and Accepted closes the options that follow.
    script.Answer(TUnwrittenEditsQuestion::ResultDiscard).Answer(Accepted);
    form_->FeaturesBar()->ButtonOptions->click();
    ASSERT_EQ(script.Asked().size(), 2U);
    // Discarding reloads the screen, so FILT shows the device's 1.0 s again.
    EXPECT_EQ(ValueOf(*frame.EditorScreen, "FILT"), QStringLiteral("1.0 s"));
    EXPECT_FALSE(frame.EditorScreen->HasEditedRows());
    EXPECT_TRUE(frame.MemoLog->toPlainText().contains(QStringLiteral("a line before the options")));
}

// AutoSave is the setting, Prompts the kinds expected in order, and Saved whether the file exists
// afterwards.
struct SaveRow {
    const char* Name;
    std::int32_t AutoSave;
    std::vector<PromptKind> Prompts;
    int QuestionAnswer; // the answer to the question of text 85, when asked
    bool Saved;
};

void PrintTo(const SaveRow& row, std::ostream* out) {
    *out << row.Name;
}

class SaveOnLeave : public ConfigurationScreen, public testing::WithParamInterface<SaveRow> {};

TEST_P(SaveOnLeave, SavesAConfigurationThatReadsBackAsTheDeviceHoldsIt) {
    const SaveRow& row = GetParam();
    // 0xFFFF and 0x8000 make the sign handling visible in the saved values.
    Serve({{QStringLiteral("HR_BLNK"), 0xFFFF}, {QStringLiteral("HR_SPA2"), 0x8000}});
    CConfigurationController::SetAutoSave(row.AutoSave);
    const QString path = folder_.filePath(QStringLiteral("left.cfg"));
    Open();
    PromptScript script;
    for (PromptKind kind : row.Prompts) {
        // Each prompt is answered by its kind: a Dialog gets the row's answer and a SaveFile gets
        // the path; every answer except the Dialog's is Accepted.
        script.Answer(kind == PromptKind::Dialog ? row.QuestionAnswer : Accepted,
                      kind == PromptKind::SaveFile ? path : QString());
    }
    form_->ShowStart();

    ASSERT_EQ(script.Asked().size(), row.Prompts.size());
    for (std::size_t i = 0; i < row.Prompts.size(); ++i) {
        EXPECT_EQ(script.Asked()[i].Kind, row.Prompts[i]);
    }
    ASSERT_EQ(QFile::exists(path), row.Saved);
    if (!row.Saved) {
        // When nothing was saved, only the prompts are checked.
        return;
    }
    // The last prompt reports the saved path after text 89.
    EXPECT_EQ(script.Asked().back().Text, GetText(89) + path);
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_FILT")), NoValue) << "the cache is cleared";

    const Device device = CConfigurationController::GetCurrentDevice();
    const ConfigurationFile::LoadedConfiguration loaded =
        ConfigurationFile::LoadConfiguration(path, device.Identification);
    EXPECT_EQ(loaded.TextNumber, 0);
    const RegisterIdentificationList registers = ConfigurationFile::AllRegisters(device);
    // The file lists every register of the device, in the order AllRegisters gives them.
    ASSERT_EQ(loaded.Configuration.Registers, registers) << "every register, in register order";
    const SimulatedDevice held = device_->Simulator().Bus().Devices().front();
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const QString& uid = registers[i].uniqueIdentifier;
        const std::optional<std::uint16_t> address = PhysicalAddress(uid);
        if (uid == device.Registers.ProtectionRegisters.Personalization) {
            // The personalization register is saved as 1234 rather than as the value read from the
            // device.
            EXPECT_EQ(loaded.Configuration.Values[i], 1234) << "the known password";
        } else if (address) {
            // Held values are saved as signed 16-bit numbers: 0xFFFF becomes -1 and 0x8000 becomes
            // -32768.
            EXPECT_EQ(loaded.Configuration.Values[i],
                      static_cast<std::int16_t>(held.Registers.at(*address)))
                << uid.toStdString();
        }
    }
    // Finds a register's saved value by name; NoValue when the file lacks it.
    const auto value = [&](const char* name) {
        for (std::size_t i = 0; i < registers.size(); ++i) {
            if (registers[i].uniqueIdentifier == QLatin1String(name)) {
                return loaded.Configuration.Values[i];
            }
        }
        return NoValue;
    };
    EXPECT_EQ(value("HR_BLNK"), -1);
    EXPECT_EQ(value("HR_SPA2"), -32768);
    EXPECT_EQ(value("IR_DVID"), 0x0301);
}

// Auto-save 0 asks only for the file, 1 asks first whether to save, and 2 neither asks nor saves.
INSTANTIATE_TEST_SUITE_P(
    , SaveOnLeave,
    testing::Values(
        SaveRow{
            "SavedWithAutoSave0", 0, {PromptKind::SaveFile, PromptKind::Message}, Accepted, true},
        SaveRow{"SavedWhenTheUserAgrees",
                1,
                {PromptKind::Dialog, PromptKind::SaveFile, PromptKind::Message},
                Accepted,
                true},
        SaveRow{"NotSavedWhenTheUserRefuses", 1, {PromptKind::Dialog}, Refused, false},
        SaveRow{"NotSavedWithAutoSave2", 2, {}, Accepted, false}),
    [](const testing::TestParamInfo<SaveRow>& shown) { return std::string(shown.param.Name); });

// Answers are the replies to the password dialogs in order; Password is the password kept
// afterwards.
struct PasswordRow {
    const char* Name;
    std::vector<PromptAnswer> Answers;
    bool Written;
    const char* Password; // afterwards
};

void PrintTo(const PasswordRow& row, std::ostream* out) {
    *out << row.Name;
}

class DevicePassword : public ConfigurationScreen,
                       public testing::WithParamInterface<PasswordRow> {};

TEST_P(DevicePassword, IsAskedForUntilItAgreesOrTheUserGivesUp) {
    const PasswordRow& row = GetParam();
    TFrameConfiguration& frame = Open();
    Choose(frame, "Escala");
    Edit(*frame.EditorScreen, "OFFS", QStringLiteral("1.5"));
    // Set after the edit; the device takes only "1234", so "1111" and "2222" fail.
    CConfigurationController::SetPassword(QStringLiteral("1111"));
    PromptScript script;
    for (const PromptAnswer& answer : row.Answers) {
        script.Answer(answer.Result, answer.Text);
    }
    form_->FeaturesBar()->ButtonWrite->click();

    EXPECT_EQ(Held("HR_OFFS"), row.Written ? 2015 : 2000);
    // The last password tried is kept even when the user gives up: "2222", not the refused empty
    // text.
    EXPECT_EQ(CConfigurationController::GetPassword(), QString::fromLatin1(row.Password));
    ASSERT_EQ(script.Asked().size(), row.Answers.size());
    // Tracks what each dialog should show: first the set password, then the one tried before.
    QString shown = QStringLiteral("1111");
    for (std::size_t i = 0; i < row.Answers.size(); ++i) {
        const Prompt& prompt = script.Asked()[i];
        EXPECT_EQ(prompt.Kind, PromptKind::Dialog);
        EXPECT_EQ(prompt.DialogLayout, TDialog::Layout::WithInput);
        EXPECT_EQ(prompt.DialogButtons, TDialog::Buttons::OkCancel);
        EXPECT_EQ(prompt.Caption, GetText(6));
        EXPECT_EQ(prompt.Text, GetText(116));
        EXPECT_EQ(prompt.Label, GetText(61));
        EXPECT_EQ(prompt.Input, shown) << "pre-filled with the password tried last";
        shown = row.Answers[i].Text;
    }
}

// One row agrees at the second try; in the other the user gives up after one failure.
INSTANTIATE_TEST_SUITE_P(
    , DevicePassword,
    testing::Values(
        PasswordRow{"AgreesAtTheSecondTry",
                    {{Accepted, QStringLiteral("2222")}, {Accepted, QStringLiteral("1234")}},
                    true,
                    "1234"},
        PasswordRow{
            "UserGivesUp", {{Accepted, QStringLiteral("2222")}, {Refused, {}}}, false, "2222"}),
    [](const testing::TestParamInfo<PasswordRow>& shown) { return std::string(shown.param.Name); });

TEST_F(ConfigurationScreen, ResultCodesShowTheirMessages) {
    // Pairs of result code and the text number it should show; 0 means no message and a false
    // return.
    const std::vector<std::pair<int, std::int32_t>> rows{
        {0, 0}, {1, 66}, {2, 64}, {3, 65}, {4, 67}, {5, 68}, {6, 69}, {7, 67}, {8, 68}, {9, 0}};
    // Built on its own, outside the form, since ReportResult needs no device.
    TFrameConfiguration frame;
    for (const auto& [code, number] : rows) {
        PromptScript script;
        if (number != 0) {
            // A message is answered only for codes that show one.
            script.Answer(Accepted);
        }
        EXPECT_EQ(frame.ReportResult(static_cast<ControllerResult>(code)), number != 0) << code;
        if (number != 0) {
            ASSERT_EQ(script.Asked().size(), 1U);
            EXPECT_EQ(script.Asked().front().Text, GetText(number)) << code;
        }
    }
    // With messages off, ReportResult still reports the error by returning true.
    CConfigurationController::SetShowMessages(false);
    EXPECT_TRUE(frame.ReportResult(ControllerResult::ReadFailed)) << "an error, shown or not";
    // Turned back on, so later tests start with messages shown.
    CConfigurationController::SetShowMessages(true);
}

struct FailureRow {
    const char* Name;
    // An empty Port leaves the port setting as it was and changes only the address.
    const char* Port; // empty: the simulator's
    int Address;
    std::int32_t TextNumber;
};

// Two failed reads in one LoadScreen, those of the dependencies and of the screen, give one
// message but two log lines.
TEST_F(ConfigurationScreen, ReadFailuresShowTheMessageOfTheirCodeOncePerAction) {
    const std::vector<FailureRow> rows{
        {"a port that does not open", "/no-such-folder/ttyNONE", 1, 64},
        {"a device that does not answer", "", 9, 67},
    };
    TFrameConfiguration& frame = Open();
    const RegisterIdentificationList screen = *frame.CurrentScreen()->registers;
    for (const FailureRow& row : rows) {
        CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
        // A non-empty port replaces the current one.
        if (*row.Port) {
            settings.Port = QString::fromLatin1(row.Port);
        }
        settings.Address = row.Address;
        CConfigurationController::SetCommunicationSettings(settings);
        // With an empty cache, LoadScreen has to read the device.
        CRegistersLogicController::ClearRegisterValues();
        PromptScript script;
        script.Answer(Accepted);
        frame.LoadScreen(screen);
        ASSERT_EQ(script.Asked().size(), 1U) << row.Name << ": the dependencies' and the screen's";
        EXPECT_EQ(script.Asked().front().Text, GetText(row.TextNumber)) << row.Name;
        EXPECT_EQ(frame.MemoLog->toPlainText().count(GetText(row.TextNumber)), 2)
            << row.Name << ": both failures logged";
        frame.MemoLog->clear();
        // The failed read leaves DVID empty.
        EXPECT_EQ(ValueOf(*frame.EditorScreen, "DVID"), QString()) << row.Name;
        // A fresh simulated device for the next row.
        Serve();
    }
}

} // namespace
