/*
 * Checks that the version 5 reader treats before-write rules as absent, neither read nor
 * inherited, while every other part still comes from a base register as in version 6. It also
 * checks that the version 5 and version 6 readers each look up base registers only among the
 * registers they themselves have read. Each test builds its text with DeviceDescriptionXml, marks
 * it as version 5 through the Version field and compares the registers' shared part objects by
 * pointer.
 */
#include "DeviceDescriptionXml.h"

#include <gtest/gtest.h>

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

// One after-write rule and one before-write rule in a single dependency, so one register shows
// which of the two the version 5 reader keeps.
const std::string kRules =
    "<AfterWriteRules><ModificationDependency><ClearCachedRegisterValues><Other/>"
    "</ClearCachedRegisterValues></ModificationDependency></AfterWriteRules>"
    "<BeforeWriteRules><PreWriteValidation><RequestUserConfirmation><Message>Sure?</Message>"
    "</RequestUserConfirmation></PreWriteValidation></BeforeWriteRules>";

// The writable expression "w" lets a resolved base be told apart by its text from an unresolved
// one, whose Writable the tests expect to describe as "plain".
const std::string kWritable =
    "<Constraints><Access><Writable><Expression>w</Expression></Writable></Access></Constraints>";

// Version 5 is version 6 without before-write rules: none is read and none is inherited.
TEST(V5ParserTest, HasNoBeforeWriteRulesButInheritsTheRest) {
    DeviceDescriptionXml xml;
    xml.Version = "5";
    xml.PhysicalRegisters =
        PhysicalRegisterXml("V5B_BASE",
                            "<SpecialDependency>" + kRules + "</SpecialDependency>" + kWritable) +
        PhysicalRegisterXml("V5B_HEIR", BaseRegisterXml("V5B_BASE"));
    const Device device = ReadWithV5Parser(xml.Text());
    const RegisterPtr base = FindRegister(device, Q("V5B_BASE"));
    const RegisterPtr heir = FindRegister(device, Q("V5B_HEIR"));

    EXPECT_TRUE(IsExactly<BeforeWriteRule>(base->SpecialDependency.BeforeWriteRules));
    EXPECT_TRUE(IsExactly<BeforeWriteRule>(heir->SpecialDependency.BeforeWriteRules));
    // The before-write rule is not inherited: the heir gets a plain rule of its own, a different
    // object from the base's.
    EXPECT_NE(heir->SpecialDependency.BeforeWriteRules, base->SpecialDependency.BeforeWriteRules);
    EXPECT_TRUE(IsExactly<ClearCachedRegisterValues>(base->SpecialDependency.AfterWriteRules));
    EXPECT_EQ(heir->SpecialDependency.AfterWriteRules, base->SpecialDependency.AfterWriteRules);
    EXPECT_EQ(heir->Constraints.Access.Writable, base->Constraints.Access.Writable);
    EXPECT_EQ(heir->VisualFormatting.ComplexRepresentation,
              base->VisualFormatting.ComplexRepresentation);

    // The same text read by the version 6 reader shows that only the version decides whether the
    // rule is read.
    const Device asVersion6 = ReadWithV6Parser(xml.Text());
    EXPECT_TRUE(IsExactly<RequestUserConfirmation>(
        FindRegister(asVersion6, Q("V5B_BASE"))->SpecialDependency.BeforeWriteRules))
        << "the same text read as version 6 keeps the rule";
}

// Each reader resolves base registers among the registers it has read itself.
TEST(V5ParserTest, VersionsDoNotSeeEachOthersRegisters) {
    DeviceDescriptionXml version6;
    // These two registers are read only so that each reader has seen one of them; the results are
    // discarded.
    version6.PhysicalRegisters = PhysicalRegisterXml("V5S_ONLY6", kWritable);
    (void)ReadWithV6Parser(version6.Text());
    DeviceDescriptionXml version5;
    version5.Version = "5";
    version5.PhysicalRegisters = PhysicalRegisterXml("V5S_ONLY5", kWritable);
    (void)ReadWithV5Parser(version5.Text());

    DeviceDescriptionXml heirs;
    heirs.PhysicalRegisters = PhysicalRegisterXml("V5S_HEIR6", BaseRegisterXml("V5S_ONLY5"));
    // V5S_ONLY5 was read only by the version 5 reader, so the version 6 reader leaves this base
    // unresolved.
    const RegisterPtr heir6 = ReadWithV6Parser(heirs.Text()).Registers.RegisterList->front();
    EXPECT_EQ(Describe(heir6->Constraints.Access.Writable), "plain");

    heirs.PhysicalRegisters = PhysicalRegisterXml("V5S_HEIR5", BaseRegisterXml("V5S_ONLY6"));
    const RegisterPtr heir5 = ReadWithV5Parser(heirs.Text()).Registers.RegisterList->front();
    EXPECT_EQ(Describe(heir5->Constraints.Access.Writable), "plain");

    // This is the control case: the version 5 reader resolves the register it read itself.
    heirs.PhysicalRegisters = PhysicalRegisterXml("V5S_HEIR5B", BaseRegisterXml("V5S_ONLY5"));
    const RegisterPtr resolved = ReadWithV5Parser(heirs.Text()).Registers.RegisterList->front();
    EXPECT_EQ(ExpressionText(resolved->Constraints.Access.Writable), "w");
}

} // namespace
