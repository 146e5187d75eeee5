#include "screens/BatchWriting.h"
#include "../firmware/TextPrinting.h"
#include "RegisterLists.h"
#include "SampleDescriptionTest.h"
#include "comm/ModbusFrames.h"
#include "logic/RegisterValueCache.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

// The decisions of the batch screen, without a window or a device: which loaded registers are
// offered, how the editor's texts become values, what one device's write sends and refuses, and
// which addresses a device may be given.

namespace {

using namespace BatchWriting;
using CRegistersLogicController::GetRegisterValue;
using CRegistersLogicController::NoValue;
using CRegistersLogicController::StoreRegisterValue;
using CTranslationController::GetText;

using Loaded = std::vector<std::pair<const char*, std::int64_t>>;

struct AddressRow {
    const char* Text;
    std::optional<int> Address;
};

// 0 would be the broadcast address and 248 to 255 are reserved; 256 would wrap to broadcast.
TEST(NewAddress, IsAWholeNumberFromOneTo247) {
    const std::vector<AddressRow> rows{
        {"1", 1},  {"247", 247}, {"17", 17},  {"  9", 9},  {"$10", 16},
        {"0", {}}, {"248", {}},  {"255", {}}, {"256", {}}, {"-1", {}},
        {"", {}},  {"ten", {}},  {"12a", {}}, {"1.5", {}}, {"99999999999", {}},
    };
    for (const AddressRow& row : rows) {
        EXPECT_EQ(ParseNewAddress(QString::fromLatin1(row.Text)), row.Address) << row.Text;
    }
}

// The sample indicator's description, with a saved configuration loaded into the cache.
class BatchDecisions : public SampleDescriptionTest {
protected:
    // Stores the pairs as a file in this order would load them, and returns its registers.
    static RegisterIdentificationList Load(const Loaded& pairs) {
        RegisterIdentificationList registers;
        std::vector<std::int64_t> values;
        for (const auto& [name, value] : pairs) {
            registers.push_back({QString::fromLatin1(name)});
            values.push_back(value);
        }
        StoreValues(registers, values);
        return registers;
    }

    // The value texts of the editor rows made from the list.
    static QStringList Shown(const RegisterIdentificationList& registers) {
        QStringList texts;
        for (const ScreenLoading::EditorRow& row : MakeBatchRows(registers)) {
            texts << row.Value;
        }
        return texts;
    }
};

// A file in which the offered registers are mixed with read-only, hidden and unknown ones, and
// with the address of the device it was saved from, which is never offered: a device moves only
// to the address asked for it.
const Loaded kMixedFile{{"HR_FILT", 10}, {"IR_PV", 2347},  {"HR_INTY", 1}, {"HR_SCLO", 0},
                        {"HR_GHOST", 5}, {"HR_DPPO", 1},   {"HR_ADDR", 5}, {"HR_PASS", 0},
                        {"HR_FUA1", 2},  {"HR_SPA1", 2200}};

struct OfferRow {
    const char* Name;
    std::int64_t InputType;
    QStringList Offered;
};

TEST_F(BatchDecisions, OffersTheShownWritableRegistersInFileOrder) {
    const std::vector<OfferRow> rows{
        {"thermocouple: no scale",
         1,
         {QStringLiteral("HR_FILT"), QStringLiteral("HR_INTY"), QStringLiteral("HR_DPPO"),
          QStringLiteral("HR_FUA1"), QStringLiteral("HR_SPA1")}},
        {"linear input: its scale",
         9,
         {QStringLiteral("HR_FILT"), QStringLiteral("HR_INTY"), QStringLiteral("HR_SCLO"),
          QStringLiteral("HR_DPPO"), QStringLiteral("HR_FUA1"), QStringLiteral("HR_SPA1")}},
    };
    for (const OfferRow& row : rows) {
        Loaded file = kMixedFile;
        file[2].second = row.InputType;
        EXPECT_EQ(Names(BatchRegistersOf(Current(), Load(file))), row.Offered) << row.Name;
    }
    Device unaddressed = Current();
    unaddressed.Registers.CommunicationRegisters.Address.clear();
    EXPECT_TRUE(
        Names(BatchRegistersOf(unaddressed, Load(kMixedFile))).contains(QStringLiteral("HR_ADDR")))
        << "the address register is the one the description names";
}

TEST_F(BatchDecisions, TheShownTextsReadBackAsTheLoadedValues) {
    const RegisterIdentificationList offered = BatchRegistersOf(Current(), Load(kMixedFile));
    const BatchValues read = ReadBatchValues(Shown(offered), offered);
    EXPECT_EQ(Names(read.Registers), Names(offered));
    EXPECT_EQ(read.Values, (std::vector<std::int64_t>{10, 1, 1, 2, 2200}));
    EXPECT_FALSE(HasPendingEdits(read)) << "an untouched screen has nothing to write";
    StoreRegisterValue(QStringLiteral("HR_ADDR"), 4);
    EXPECT_FALSE(HasPendingEdits(read)) << "nor has one whose last device was moved";
}

TEST_F(BatchDecisions, EachValueComesFromTheRowAtItsOwnPosition) {
    Load(kMixedFile);
    // IR_PV is not writable: it takes no part, and its row's text is not given to another.
    const RegisterIdentificationList list = Registers({"HR_FILT", "IR_PV", "HR_DPPO", "HR_SPA1"});
    const BatchValues read = ReadBatchValues({QStringLiteral("2.5 s"), QStringLiteral("0.0"),
                                              QStringLiteral("fast"), QStringLiteral("230.0")},
                                             list);
    EXPECT_EQ(Names(read.Registers), Names(Registers({"HR_FILT", "HR_DPPO", "HR_SPA1"})));
    EXPECT_EQ(read.Values, (std::vector<std::int64_t>{25, NoValue, 2300}));
    EXPECT_TRUE(HasPendingEdits(read));

    const BatchValues missing = ReadBatchValues({QStringLiteral("2.5 s")}, list);
    EXPECT_EQ(missing.Values, (std::vector<std::int64_t>{25, NoValue, NoValue}))
        << "rows beyond the editor's read as unknown";
}

TEST_F(BatchDecisions, DynamicValuesStayCachedWhenTheRowsAreMade) {
    Load({{"IR_PV", 2347}, {"HR_DPPO", 1}});
    ASSERT_EQ(Shown(Registers({"IR_PV"})), QStringList{QStringLiteral("234.7")});
    EXPECT_EQ(GetRegisterValue(QStringLiteral("IR_PV")), 2347);
    // The configuration screen forgets them, to read them again.
    ScreenLoading::MakeEditorRows(Registers({"IR_PV"}), ScreenLoading::KeyKind::Mnemonic);
    EXPECT_EQ(GetRegisterValue(QStringLiteral("IR_PV")), NoValue);
}

struct PlanRow {
    const char* Name;
    std::int64_t Filter;
    std::optional<QString> Refusal;
};

TEST_F(BatchDecisions, ChecksTheValuesInOrderAndKeepsThemCached) {
    const RegisterIdentificationList offered = BatchRegistersOf(Current(), Load(kMixedFile));
    const std::vector<PlanRow> rows{
        {"in range", 25, std::nullopt},
        // No text was typed for it: the value is named as the register shows it.
        {"above the limit", 500,
         QStringLiteral("The value 50.0 s for Digital filter (FILT) is outside the permitted "
                        "values: 0.0 to 20.0 s.")},
        {"not convertible", NoValue,
         GetText(71).replace(QStringLiteral("[PARAM]"), QStringLiteral("HR_FILT"))},
    };
    for (const PlanRow& row : rows) {
        BatchValues values = ReadBatchValues(Shown(offered), offered);
        values.Values[0] = row.Filter;
        values.Values[4] = 2300;
        const ScreenWriting::WritePlan plan = PlanBatchWrite(values);
        EXPECT_EQ(plan.Refusal, row.Refusal) << row.Name;
        EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_FILT")), row.Filter) << row.Name;
        EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_SPA1")), 2300) << row.Name;
        if (!row.Refusal) {
            EXPECT_EQ(Names(plan.Registers), Names(offered)) << row.Name;
            EXPECT_EQ(plan.Values, (std::vector<std::int64_t>{25, 1, 1, 2, 2300})) << row.Name;
        }
    }
}

TEST_F(BatchDecisions, VirtualRegistersAreWrittenWithTheirComponentsUnchecked) {
    UseDescription("descriptors/nxt4-timer.zdd");
    // A counter whose preset is a virtual register of two BCD halves, which are not writable
    // themselves.
    const RegisterIdentificationList offered =
        BatchRegistersOf(Current(), Load({{"HR_MODE", 1},
                                          {"HR_DPPO", 0},
                                          {"HR_PRLO", 0x5678},
                                          {"HR_PRHI", 0x1234},
                                          {"HR_PRE", -1}}));
    ASSERT_EQ(Names(offered), Names(Registers({"HR_MODE", "HR_DPPO", "HR_PRE"})));
    const QStringList shown = Shown(offered);
    EXPECT_EQ(shown.back(), QStringLiteral("12345678")) << "composed from the halves";
    QStringList edited = shown;
    edited.back() = QStringLiteral("87654321");
    const ScreenWriting::WritePlan plan = PlanBatchWrite(ReadBatchValues(edited, offered));
    ASSERT_FALSE(plan.Refusal);
    EXPECT_EQ(Names(plan.Registers),
              Names(Registers({"HR_MODE", "HR_DPPO", "HR_PRE", "HR_PRLO", "HR_PRHI"})));
    EXPECT_EQ(plan.Values, (std::vector<std::int64_t>{1, 0, 87654321, 0x4321, 0x8765}));
}

TEST_F(BatchDecisions, TheNewAddressGoesToTheAddressRegisterAlone) {
    const BatchValues write = PlanAddressWrite(CConfigurationController::GetCurrentDevice(),
                                               ModbusFrames::kHighestSlaveAddress);
    EXPECT_EQ(Names(write.Registers), QStringList{QStringLiteral("HR_ADDR")});
    EXPECT_EQ(write.Values, std::vector<std::int64_t>{247});
}

} // namespace
