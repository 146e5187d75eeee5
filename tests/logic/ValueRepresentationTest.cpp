/*
 * Checks how a register's cached raw value becomes the text shown to the user, and how typed text
 * becomes a raw value again. The conversion goes through the current device's formatting: target
 * type, enumeration, prefix and suffix, decimal exponent and transformation formulae. Each row
 * builds a fresh current device with MakeCurrent, stores values in the cache, then calls
 * GetDisplayValue and GetRawValue, so rows never see each other's registers. Further tests look
 * registers up by identifier and address, list enumeration texts, and compose and split virtual
 * registers made of groups of four decimal digits.
 */
#include "logic/ValueRepresentation.h"

#include "LogicTestDevice.h"
#include "logic/RegisterValueCache.h"
#include "logic/TypeConversions.h"
#include "logic/VirtualRegisters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace CRegistersLogicController;

// The register every row formats. HR_DPPO below is stored as 1 so it can serve as an exponent
// taken from a register.
const QString kRegister = QStringLiteral("HR_R");
const QString kDecimalPoint = QStringLiteral("HR_DPPO");

// An int register shown with a decimal exponent, which may be a number, a register identifier or a
// formula.
VisualFormatting Decimal(const QString& exponent) {
    return MakeFormatting(QStringLiteral("int"),
                          std::make_shared<const DecimalFormatting>(exponent));
}

// An enumeration mapping raw 0 and 1 to the texts Off and On.
VisualFormatting OnOff() {
    return MakeFormatting(QStringLiteral("int"),
                          MakeEnumeration({{QStringLiteral("0"), QStringLiteral("Off")},
                                           {QStringLiteral("1"), QStringLiteral("On")}}));
}

// A plain int register whose shown value comes from applying transformation to the raw value, and
// whose typed text goes back through reverse.
VisualFormatting Transformed(const QString& transformation, const QString& reverse) {
    VisualFormatting formatting = MakeFormatting(QStringLiteral("int"));
    formatting.ValueTransformation = {MakeExpression(transformation), MakeExpression(reverse)};
    return formatting;
}

// One register shown with `Formatting`: its raw value `Raw` shows as `Shown`, and the text `Typed`
// reads back as `Read` (empty: a conversion error).
struct RepresentationRow {
    const char* Name;
    VisualFormatting Formatting;
    std::int64_t Raw;
    std::string Shown;
    std::string Typed;
    std::optional<std::int64_t> Read;
};

// Rebuilds the current device for each row, stores 1 in HR_DPPO so an exponent read from it shifts
// by one digit, and stores the row's raw value. It then checks both directions, expecting a
// ConversionError when Read is empty.
void ExpectRow(const RepresentationRow& row) {
    MakeCurrent({MakePhysical(kDecimalPoint), MakePhysical(kRegister, 1, row.Formatting)});
    StoreRegisterValue(kDecimalPoint, 1);
    StoreRegisterValue(kRegister, row.Raw);
    const QString typed = QString::fromStdString(row.Typed);
    EXPECT_EQ(GetDisplayValue(kRegister).toStdString(), row.Shown) << row.Name;
    if (row.Read) {
        EXPECT_EQ(GetRawValue(kRegister, typed), *row.Read) << row.Name;
    } else {
        EXPECT_THROW(GetRawValue(kRegister, typed), ConversionError) << row.Name;
    }
}

// Enumeration texts match regardless of case: "on" reads as 1 and "<OFF>" as 0, while an unmatched
// value shows as empty text. When affixes are set, typed text may leave them out but may not carry
// different ones. With exponent 2, 1234 shows as 12.34 and 5 as 0.05. Typed text with more
// decimals than the exponent allows is rejected.
TEST(ValueRepresentationTest, ValuesShowAndReadBack) {
    const DefaultLocale locale(QLocale::c());
    const VisualFormatting plain = MakeFormatting(QStringLiteral("int"));
    // A negative exponent leaves the shown value alone, yet reading "1230" gives 123. For the
    // formula exponent, 1234 is above 99 and shows with two decimals. Typed 5 reads back as 5, so
    // on that side the exponent evaluates to 0. An exponent of 100000 shows 1 as "0." followed by
    // 308 zeros, and reading 1 back throws.
    const std::vector<RepresentationRow> rows = {
        {"unknown value", plain, NoValue, "", "", NoValue},
        {"decimal", plain, -42, "-42", "-42", -42},
        {"not a number", plain, 0, "0", "4x", std::nullopt},
        {"hexa", MakeFormatting(QStringLiteral("hexa")), 255, "00FF", "FF", 255},
        {"hexa negative", MakeFormatting(QStringLiteral("hexa")), -1, "FFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFF", -1},
        {"binary", MakeFormatting(QStringLiteral("binary")), 5, "0000000000000101", "101", 5},
        {"BCD", MakeFormatting(QStringLiteral("BCD")), 0x1234, "1234", "1234", 0x1234},
        {"BCD1", MakeFormatting(QStringLiteral("BCD1")), 0x100000000005, "-5", "-5",
         0x100000000005},
        {"BCD2", MakeFormatting(QStringLiteral("BCD2")), 120000000025, "-25", "-25", 120000000025},
        {"BCD2 unreadable", MakeFormatting(QStringLiteral("BCD2")), 25, "25", "x", NoValue},
        {"float", MakeFormatting(QStringLiteral("float")), 1234, "1234", "12.7", 12},
        {"enumeration", OnOff(), 1, "On", "on", 1},
        {"enumeration without match", OnOff(), 2, "", "maybe", std::nullopt},
        {"affixes",
         MakeFormatting(QStringLiteral("int"), nullptr, QStringLiteral("P="), QStringLiteral(" s")),
         7, "P=7 s", "P=7 s", 7},
        // Text before the suffix is all that is kept.
        {"affixes cut",
         MakeFormatting(QStringLiteral("int"), nullptr, QStringLiteral("P="), QStringLiteral(" s")),
         7, "P=7 s", "P=8 s and more", 8},
        {"another prefix",
         MakeFormatting(QStringLiteral("int"), nullptr, QStringLiteral("P="), QStringLiteral(" s")),
         7, "P=7 s", "Q:8 s", std::nullopt},
        {"affixes left out",
         MakeFormatting(QStringLiteral("int"), nullptr, QStringLiteral("P="), QStringLiteral(" s")),
         7, "P=7 s", "7", 7},
        {"enumeration with affixes",
         [] {
             VisualFormatting formatting = OnOff();
             // The brackets are added on display and stripped before the case-insensitive
             // enumeration match on reading.
             formatting.AffixAppend = {QStringLiteral("<"), QStringLiteral(">")};
             return formatting;
         }(),
         0, "<Off>", "<OFF>", 0},
        {"two decimals", Decimal(QStringLiteral("2")), 1234, "12.34", "12.34", 1234},
        {"two decimals small", Decimal(QStringLiteral("2")), 5, "0.05", "0.05", 5},
        {"two decimals negative", Decimal(QStringLiteral("2")), -1234, "-12.34", "-12.34", -1234},
        {"two decimals too fine", Decimal(QStringLiteral("2")), 1, "0.01", "0.015", std::nullopt},
        {"no decimals", Decimal(QStringLiteral("0")), 1234, "1234", "1234", 1234},
        {"negative exponent", Decimal(QStringLiteral("-1")), 1234, "1234", "1230", 123},
        {"empty exponent", Decimal(QString()), 1234, "1234", "1234", 1234},
        {"exponent from a register", Decimal(kDecimalPoint), 1234, "123.4", "123.4", 1234},
        {"exponent from VALUE", Decimal(QStringLiteral("IF(VALUE>99,2,0)")), 1234, "12.34", "5", 5},
        {"huge exponent", Decimal(QStringLiteral("100000")), 1, "0." + std::string(308, '0'), "1",
         std::nullopt},
    };
    for (const RepresentationRow& row : rows) {
        ExpectRow(row);
    }
}

// Under Brazilian Portuguese the comma is the decimal separator. A point is still taken as one
// where it cannot group thousands, as in -0.5, but 1.234 is rejected. The float text 7,9 truncates
// to 7.
TEST(ValueRepresentationTest, DecimalsFollowTheRegionalSeparator) {
    const DefaultLocale locale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const std::vector<RepresentationRow> rows = {
        {"exponent from a register", Decimal(kDecimalPoint), 123456, "12345,6", "12345,6", 123456},
        {"point where it cannot group", Decimal(kDecimalPoint), -5, "-0,5", "-0.5", -5},
        {"point that may group thousands", Decimal(kDecimalPoint), -5, "-0,5", "1.234",
         std::nullopt},
        {"float", MakeFormatting(QStringLiteral("float")), 7, "7", "7,9", 7},
    };
    for (const RepresentationRow& row : rows) {
        ExpectRow(row);
    }
}

// Formula results are rounded to whole values: 55/10 = 5.5 reads back as 6, and 15/10 = 1.5 shows
// as 2.
TEST(ValueRepresentationTest, FormulaeTransformBothWays) {
    const std::vector<RepresentationRow> rows = {
        {"times ten", Transformed(QStringLiteral("VALUE*10"), QStringLiteral("VALUE/10")), 5, "50",
         "55", 6},
        {"rounded up", Transformed(QStringLiteral("VALUE/10"), QStringLiteral("VALUE*10")), 15, "2",
         "2", 20},
    };
    for (const RepresentationRow& row : rows) {
        ExpectRow(row);
    }
}

// HR_A appears twice, at addresses 10 and 11, and HR_B shares address 10. Lookups by identifier
// and by address both return the first match in declaration order.
TEST(ValueRepresentationTest, RegistersAreFoundByIdentifierAndAddress) {
    MakeCurrent({MakePhysical(QStringLiteral("HR_A"), 10, MakeFormatting(QStringLiteral("hexa"))),
                 MakePhysical(QStringLiteral("HR_A"), 11), MakePhysical(QStringLiteral("HR_B"), 10),
                 MakeVirtual(QStringLiteral("VR_C"), {QStringLiteral("HR_A")})});
    EXPECT_EQ(FindRegister(QStringLiteral("HR_A"))->VisualFormatting.TypeConversion.TargetType,
              QStringLiteral("hexa"))
        << "the first of two registers with one identifier";
    EXPECT_EQ(UniqueIdentifierOf(*FindRegister(QStringLiteral("VR_C"))), QStringLiteral("VR_C"));
    // When no register matches, FindRegister still returns one that can be dereferenced, with an
    // empty unique identifier.
    EXPECT_EQ(UniqueIdentifierOf(*FindRegister(QStringLiteral("hr_a"))), QString())
        << "identifiers are compared with case";
    EXPECT_EQ(UniqueIdentifierOf(*FindRegisterByAddress(10)), QStringLiteral("HR_A"));
    EXPECT_EQ(UniqueIdentifierOf(*FindRegisterByAddress(11)), QStringLiteral("HR_A"));
    EXPECT_EQ(FindRegisterByAddress(0)->GetInformation(), nullptr) << "virtual registers have none";

    // A register that is not found shows its value in decimal.
    StoreRegisterValue(QStringLiteral("HR_NONE"), 255);
    EXPECT_EQ(GetDisplayValue(QStringLiteral("HR_NONE")), QStringLiteral("255"));
    // Reading back for an unknown register likewise uses plain decimal.
    EXPECT_EQ(GetRawValue(QStringLiteral("HR_NONE"), QStringLiteral("255")), 255);
}

// GetEnumerationTexts lists the texts in the enumeration's order. A register with another
// representation, or one that is not found, gives an empty list.
TEST(ValueRepresentationTest, EnumerationTextsInOrder) {
    MakeCurrent({MakePhysical(QStringLiteral("HR_E"), 0, OnOff()),
                 MakePhysical(QStringLiteral("HR_D"), 1, Decimal(QStringLiteral("2")))});
    EXPECT_EQ(GetEnumerationTexts(QStringLiteral("HR_E")),
              QStringList({QStringLiteral("Off"), QStringLiteral("On")}));
    EXPECT_TRUE(GetEnumerationTexts(QStringLiteral("HR_D")).isEmpty());
    EXPECT_TRUE(GetEnumerationTexts(QStringLiteral("HR_NONE")).isEmpty());
}

// Each test starts from a device with two plain and two BCD physical registers, plus the two
// virtual registers made of them.
class VirtualRegisterTest : public testing::Test {
protected:
    // VR_V is made of C_LO (least significant group) and C_HI; VR_B likewise of BCD registers.
    void SetUp() override {
        const VisualFormatting bcd = MakeFormatting(QStringLiteral("BCD"));
        MakeCurrent(
            {MakePhysical(QStringLiteral("C_LO"), 1), MakePhysical(QStringLiteral("C_HI"), 2),
             MakePhysical(QStringLiteral("B_LO"), 3, bcd),
             MakePhysical(QStringLiteral("B_HI"), 4, bcd),
             MakeVirtual(QStringLiteral("VR_V"), {QStringLiteral("C_LO"), QStringLiteral("C_HI")}),
             MakeVirtual(QStringLiteral("VR_B"),
                         {QStringLiteral("B_LO"), QStringLiteral("B_HI")})});
    }

    // Splits one value for one virtual register, as DecomposeVirtualValues does for a whole list.
    static std::vector<std::int64_t> Decomposed(const QString& uniqueIdentifier,
                                                std::int64_t value) {
        return DecomposeVirtualValues({{uniqueIdentifier}}, {value});
    }
};

// Each component supplies four decimal digits, the first component the least significant: 1234 and
// 5678 compose to 56781234. A component of -3 adds 3 to the upper group, giving 30007.
TEST_F(VirtualRegisterTest, ComponentsComposeWithTheLastMostSignificant) {
    StoreRegisterValue(QStringLiteral("C_LO"), 1234);
    StoreRegisterValue(QStringLiteral("C_HI"), 5678);
    ComposeVirtualValue(QStringLiteral("VR_V"));
    EXPECT_EQ(GetRegisterValue(QStringLiteral("VR_V")), 56781234);

    StoreRegisterValue(QStringLiteral("C_LO"), 7);
    StoreRegisterValue(QStringLiteral("C_HI"), -3); // the sign is no digit
    ComposeVirtualValue(QStringLiteral("VR_V"));
    EXPECT_EQ(GetRegisterValue(QStringLiteral("VR_V")), 30007);

    // BCD components contribute their nibbles as decimal digits.
    StoreRegisterValue(QStringLiteral("B_LO"), 0x1234);
    StoreRegisterValue(QStringLiteral("B_HI"), 0x0056);
    ComposeVirtualValue(QStringLiteral("VR_B"));
    EXPECT_EQ(GetRegisterValue(QStringLiteral("VR_B")), 561234);

    // Only virtual registers are composed.
    ComposeVirtualValue(QStringLiteral("C_LO"));
    // C_LO keeps the 7 stored above.
    EXPECT_EQ(GetRegisterValue(QStringLiteral("C_LO")), 7);
}

// C_HI has no stored value, so VR_V cannot be composed and the call throws instead of using zero.
TEST_F(VirtualRegisterTest, UnknownComponentsMakeNoNumber) {
    StoreRegisterValue(QStringLiteral("C_LO"), 1);
    EXPECT_THROW(ComposeVirtualValue(QStringLiteral("VR_V")), ConversionError);
}

// Splitting uses the digits of the absolute value in groups of four, least significant group
// first, and pads missing groups with 0, so 123 gives 123 and 0. BCD components get their group
// back as nibbles, 1234 becoming 0x1234.
TEST_F(VirtualRegisterTest, ValuesDecomposeIntoGroupsOfFourDigits) {
    EXPECT_EQ(Decomposed(QStringLiteral("VR_V"), 56781234),
              (std::vector<std::int64_t>{1234, 5678}));
    EXPECT_EQ(Decomposed(QStringLiteral("VR_V"), 123), (std::vector<std::int64_t>{123, 0}));
    EXPECT_EQ(Decomposed(QStringLiteral("VR_V"), -56781234),
              (std::vector<std::int64_t>{1234, 5678}));
    // Groups are cut from the left: the surplus digits on the right are lost.
    EXPECT_EQ(Decomposed(QStringLiteral("VR_V"), 1234567890),
              (std::vector<std::int64_t>{5678, 1234}));
    EXPECT_EQ(Decomposed(QStringLiteral("VR_B"), 561234),
              (std::vector<std::int64_t>{0x1234, 0x0056}));
}

// The lists mix virtual and physical entries, and only the virtual ones are expanded into
// components or split. C_LO's own entry and its value 99 therefore add nothing.
TEST_F(VirtualRegisterTest, ListsCoverOnlyVirtualRegisters) {
    const RegisterIdentificationList list = {
        {QStringLiteral("VR_V")}, {QStringLiteral("C_LO")}, {QStringLiteral("VR_B")}};
    EXPECT_EQ(GetComponentRegisters(list), (RegisterIdentificationList{{QStringLiteral("C_LO")},
                                                                       {QStringLiteral("C_HI")},
                                                                       {QStringLiteral("B_LO")},
                                                                       {QStringLiteral("B_HI")}}));
    EXPECT_EQ(DecomposeVirtualValues(list, {56781234, 99, 561234}),
              (std::vector<std::int64_t>{1234, 5678, 0x1234, 0x56}));
}

} // namespace
