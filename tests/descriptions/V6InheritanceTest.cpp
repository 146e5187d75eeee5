/*
 * Tests how the version 6 reader fills a register's absent parts from the register its
 * BaseRegister element names. Inheritance goes part by part: a part that is present, even if
 * empty, is read whole from the register's own text, and an absent part is the base register's
 * very object, which the tests check by comparing pointers. Bases are looked up among registers
 * already read, in earlier calls and in files whose reading failed, and the first register of an
 * identifier wins. A base that cannot be found yields the blank register's parts.
 */
#include "DeviceDescriptionXml.h"

#include "descriptions/DescriptionError.h"

#include <gtest/gtest.h>

namespace {

// Takes std::string because Id builds names as std::string.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A register with every inheritable part spelled out, to be named as a base register.
std::string FullParts() {
    // Every part differs from its default, so an inherited part can be told apart from a blank one
    // by object or by text: Writable reads "w", the after-write rule lists HR_X and the
    // before-write rule asks "Sure?".
    return "<SpecialDependency><AfterWriteRules><ModificationDependency><ClearCachedRegisterValues>"
           "<RegistersList><R>HR_X</R></RegistersList></ClearCachedRegisterValues>"
           "</ModificationDependency></AfterWriteRules><BeforeWriteRules><PreWriteValidation>"
           "<RequestUserConfirmation><Message>Sure?</Message></RequestUserConfirmation>"
           "</PreWriteValidation></BeforeWriteRules></SpecialDependency>"
           "<Constraints><Access><Writable><Expression>w</Expression></Writable>"
           "<Displayable><Expression>d</Expression></Displayable>"
           "<Dynamic><Expression>y</Expression></Dynamic></Access>"
           "<Range><LowerLimit><Expression>lo</Expression></LowerLimit>"
           "<UpperLimit><Expression>hi</Expression></UpperLimit></Range></Constraints>"
           "<VisualFormatting><ValueTransformation><TransformationFormulae><Expression>t"
           "</Expression></TransformationFormulae><ReverseFormulae><Expression>r</Expression>"
           "</ReverseFormulae></ValueTransformation><TypeConversion><TargetType>float</TargetType>"
           "</TypeConversion><ComplexRepresentation><Enumeration><E><Representation>Off"
           "</Representation></E></Enumeration></ComplexRepresentation><AffixAppend><Suffix>%"
           "</Suffix></AffixAppend></VisualFormatting>";
}

// EXPECT_EQ on the part pointers passes only when both registers hold the same objects, not equal
// copies; each of the five constraint parts is checked.
void ExpectSharesConstraints(const Register& reg, const Register& base) {
    EXPECT_EQ(reg.Constraints.Access.Writable, base.Constraints.Access.Writable);
    EXPECT_EQ(reg.Constraints.Access.Displayable, base.Constraints.Access.Displayable);
    EXPECT_EQ(reg.Constraints.Access.Dynamic, base.Constraints.Access.Dynamic);
    EXPECT_EQ(reg.Constraints.Range.LowerLimit, base.Constraints.Range.LowerLimit);
    EXPECT_EQ(reg.Constraints.Range.UpperLimit, base.Constraints.Range.UpperLimit);
}

// The formulae and the representation are compared as objects, while the target type and the
// suffix are compared as text.
void ExpectSharesFormatting(const Register& reg, const Register& base) {
    EXPECT_EQ(reg.VisualFormatting.ValueTransformation.TransformationFormulae,
              base.VisualFormatting.ValueTransformation.TransformationFormulae);
    EXPECT_EQ(reg.VisualFormatting.ValueTransformation.ReverseFormulae,
              base.VisualFormatting.ValueTransformation.ReverseFormulae);
    EXPECT_EQ(reg.VisualFormatting.ComplexRepresentation,
              base.VisualFormatting.ComplexRepresentation);
    EXPECT_EQ(reg.VisualFormatting.TypeConversion.TargetType,
              base.VisualFormatting.TypeConversion.TargetType);
    EXPECT_EQ(reg.VisualFormatting.AffixAppend.Suffix, base.VisualFormatting.AffixAppend.Suffix);
}

// Each test names its registers with its own prefix: the read register list outlives the test.
class V6InheritanceTest : public ::testing::Test {
protected:
    // For example, in AbsentPartsAreTheBaseRegistersObjects, Id("BASE") gives
    // "AbsentPartsAreTheBaseRegistersObjects_BASE", so no two tests share an identifier.
    std::string Id(const std::string& name) const {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               name;
    }
};

TEST_F(V6InheritanceTest, AbsentPartsAreTheBaseRegistersObjects) {
    DeviceDescriptionXml xml;
    // HEIR holds nothing but the name of its base, so every part should come from BASE.
    xml.PhysicalRegisters = PhysicalRegisterXml(Id("BASE"), FullParts()) +
                            PhysicalRegisterXml(Id("HEIR"), BaseRegisterXml(Id("BASE")));
    const Device device = ReadWithV6Parser(xml.Text());
    const RegisterPtr base = FindRegister(device, Q(Id("BASE")));
    const RegisterPtr heir = FindRegister(device, Q(Id("HEIR")));

    // The heir keeps the base's name in its own dependency.
    EXPECT_EQ(heir->SpecialDependency.BaseRegister, Q(Id("BASE")));
    ExpectSharesConstraints(*heir, *base);
    ExpectSharesFormatting(*heir, *base);
    EXPECT_EQ(heir->SpecialDependency.AfterWriteRules, base->SpecialDependency.AfterWriteRules);
    EXPECT_EQ(heir->SpecialDependency.BeforeWriteRules, base->SpecialDependency.BeforeWriteRules);
    EXPECT_EQ(ExpressionText(heir->Constraints.Access.Writable), "w");
}

TEST_F(V6InheritanceTest, PresentPartsAreReadAndOnlyTheAbsentOnesInherited) {
    DeviceDescriptionXml xml;
    // HEIR brings an empty BeforeWriteRules, an empty Range and an AffixAppend with only a prefix.
    // OWN_ACCESS brings only an Access with Writable. Both name BASE for everything else.
    xml.PhysicalRegisters =
        PhysicalRegisterXml(Id("BASE"), FullParts()) +
        PhysicalRegisterXml(Id("HEIR"), BaseRegisterXml(Id("BASE"), "<BeforeWriteRules/>") +
                                            "<Constraints><Range/></Constraints>"
                                            "<VisualFormatting><AffixAppend><Prefix>#</Prefix></"
                                            "AffixAppend></VisualFormatting>") +
        PhysicalRegisterXml(Id("OWN_ACCESS"),
                            BaseRegisterXml(Id("BASE")) +
                                "<Constraints><Access><Writable><Expression>own</Expression>"
                                "</Writable></Access></Constraints>");
    const Device device = ReadWithV6Parser(xml.Text());
    const RegisterPtr base = FindRegister(device, Q(Id("BASE")));
    const RegisterPtr heir = FindRegister(device, Q(Id("HEIR")));

    // HEIR states no Access, so its Writable and Dynamic are BASE's objects.
    EXPECT_EQ(heir->Constraints.Access.Writable, base->Constraints.Access.Writable);
    EXPECT_EQ(heir->Constraints.Access.Dynamic, base->Constraints.Access.Dynamic);
    // HEIR's empty Range is read as its own and gives plain limits instead of BASE's lo and hi.
    EXPECT_EQ(Describe(heir->Constraints.Range.LowerLimit), "plain");
    EXPECT_EQ(Describe(heir->Constraints.Range.UpperLimit), "plain");

    // The other way round, as the alarm registers of real descriptions are written: an own
    // Access must not cost the register its base's limits.
    const RegisterPtr ownAccess = FindRegister(device, Q(Id("OWN_ACCESS")));
    EXPECT_EQ(ExpressionText(ownAccess->Constraints.Access.Writable), "own");
    // The Dynamic here comes from the register's own Access, so it is not BASE's y object.
    EXPECT_NE(ownAccess->Constraints.Access.Dynamic, base->Constraints.Access.Dynamic)
        << "Access is one part: present, it is read whole";
    // OWN_ACCESS states no Range, so both limits are still BASE's objects.
    EXPECT_EQ(ownAccess->Constraints.Range.LowerLimit, base->Constraints.Range.LowerLimit);
    EXPECT_EQ(ownAccess->Constraints.Range.UpperLimit, base->Constraints.Range.UpperLimit);

    EXPECT_EQ(heir->VisualFormatting.ValueTransformation.TransformationFormulae,
              base->VisualFormatting.ValueTransformation.TransformationFormulae);
    EXPECT_EQ(heir->VisualFormatting.ComplexRepresentation,
              base->VisualFormatting.ComplexRepresentation);
    // HEIR states no TypeConversion, and the source type it ends with is "int", although BASE's
    // text names only a target type.
    EXPECT_EQ(heir->VisualFormatting.TypeConversion.SourceType, Q("int"));
    EXPECT_EQ(heir->VisualFormatting.AffixAppend.Prefix, Q("#"));
    EXPECT_TRUE(heir->VisualFormatting.AffixAppend.Suffix.isEmpty())
        << "AffixAppend is one part: present, it is read whole";

    EXPECT_EQ(heir->SpecialDependency.AfterWriteRules, base->SpecialDependency.AfterWriteRules);
    // The empty BeforeWriteRules is read as a confirmation request of its own with no message, not
    // BASE's "Sure?".
    const auto* confirmation = dynamic_cast<const RequestUserConfirmation*>(
        heir->SpecialDependency.BeforeWriteRules.get());
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->Message.isEmpty());
}

// A base register that cannot be found (not yet read, or not at all) is the blank register.
TEST_F(V6InheritanceTest, UnresolvedBaseGivesTheBlankRegistersParts) {
    DeviceDescriptionXml xml;
    // EARLY names a base that is read only after it, SELF names itself while it is being read, and
    // NOWHERE names an identifier no register has. None of the three can be resolved.
    xml.PhysicalRegisters = PhysicalRegisterXml(Id("EARLY"), BaseRegisterXml(Id("LATE"))) +
                            PhysicalRegisterXml(Id("LATE"), FullParts()) +
                            PhysicalRegisterXml(Id("SELF"), BaseRegisterXml(Id("SELF"))) +
                            PhysicalRegisterXml(Id("NOWHERE"), BaseRegisterXml(Id("UNKNOWN")));
    const Device device = ReadWithV6Parser(xml.Text());

    // Each unresolved register must look like a register with no parts at all, not like LATE,
    // whose parts are all set.
    for (const char* name : {"EARLY", "SELF", "NOWHERE"}) {
        const RegisterPtr reg = FindRegister(device, Q(Id(name)));
        EXPECT_EQ(Describe(reg->Constraints.Access.Writable), "plain") << name;
        EXPECT_EQ(Describe(reg->Constraints.Access.Displayable), "plain") << name;
        EXPECT_EQ(Describe(reg->Constraints.Range.UpperLimit), "plain") << name;
        EXPECT_EQ(Describe(reg->VisualFormatting.ValueTransformation.ReverseFormulae), "plain")
            << name;
        EXPECT_TRUE(IsExactly<ComplexRepresentation>(reg->VisualFormatting.ComplexRepresentation));
        EXPECT_TRUE(IsExactly<BeforeWriteRule>(reg->SpecialDependency.BeforeWriteRules));
        EXPECT_TRUE(IsExactly<AfterWriteRule>(reg->SpecialDependency.AfterWriteRules));
    }
}

TEST_F(V6InheritanceTest, FirstRegisterOfAnIdentifierIsTheBaseAcrossFiles) {
    DeviceDescriptionXml earlier;
    earlier.PhysicalRegisters = PhysicalRegisterXml(
        Id("SHARED"), "<Constraints><Access><Writable><Expression>earlier file</Expression>"
                      "</Writable></Access></Constraints>");
    // The first read leaves a SHARED register behind for later reads to find.
    const Device first = ReadWithV6Parser(earlier.Text());

    DeviceDescriptionXml later;
    later.PhysicalRegisters =
        PhysicalRegisterXml(Id("SHARED"), "<Constraints><Access><Writable><Expression>this file"
                                          "</Expression></Writable></Access></Constraints>") +
        PhysicalRegisterXml(Id("HEIR"), BaseRegisterXml(Id("SHARED")));
    // This file defines its own SHARED before HEIR, yet HEIR must resolve to the SHARED of the
    // earlier read.
    const Device second = ReadWithV6Parser(later.Text());

    const RegisterPtr heir = FindRegister(second, Q(Id("HEIR")));
    // Pointer equality with the register of the first Device shows that the base is the earlier
    // object itself.
    EXPECT_EQ(heir->Constraints.Access.Writable,
              first.Registers.RegisterList->front()->Constraints.Access.Writable);
    EXPECT_EQ(ExpressionText(heir->Constraints.Access.Writable), "earlier file");
}

TEST_F(V6InheritanceTest, DuplicateIdentifierInOneFileFindsTheFirst) {
    const auto writable = [](const std::string& text) {
        return "<Constraints><Access><Writable><Expression>" + text +
               "</Expression></Writable></Access></Constraints>";
    };
    DeviceDescriptionXml xml;
    xml.PhysicalRegisters = PhysicalRegisterXml(Id("TWICE"), writable("first")) +
                            PhysicalRegisterXml(Id("TWICE"), writable("second")) +
                            PhysicalRegisterXml(Id("HEIR"), BaseRegisterXml(Id("TWICE")));
    const Device device = ReadWithV6Parser(xml.Text());
    // Both TWICE registers stay in the list; HEIR, at index 2, takes its parts from the one at
    // index 0.
    ASSERT_EQ(device.Registers.RegisterList->size(), 3u);
    EXPECT_EQ(device.Registers.RegisterList->at(2)->Constraints.Access.Writable,
              device.Registers.RegisterList->at(0)->Constraints.Access.Writable);
}

TEST_F(V6InheritanceTest, RegistersOfAnUnreadableFileStillServeAsBases) {
    DeviceDescriptionXml failing;
    failing.PhysicalRegisters = PhysicalRegisterXml(Id("BASE"), FullParts());
    // Clearing Communication makes the read throw, yet the read below still expects to find BASE.
    failing.Communication.clear();
    EXPECT_THROW((void)ReadWithV6Parser(failing.Text()), DescriptionError);

    DeviceDescriptionXml xml;
    xml.PhysicalRegisters = PhysicalRegisterXml(Id("HEIR"), BaseRegisterXml(Id("BASE")));
    // A fresh description finds BASE from the failed read and inherits its "w".
    const Device device = ReadWithV6Parser(xml.Text());
    EXPECT_EQ(ExpressionText(device.Registers.RegisterList->front()->Constraints.Access.Writable),
              "w");
}

TEST_F(V6InheritanceTest, CompositionComesFromAVirtualBaseOnly) {
    DeviceDescriptionXml xml;
    xml.PhysicalRegisters = PhysicalRegisterXml(Id("PHYSICAL"), FullParts());
    // VIRTUAL holds its own Composition. FROM_VIRTUAL and FROM_PHYSICAL only name a base. OWN
    // names VIRTUAL but brings its own single-entry Composition.
    xml.VirtualRegisters =
        VirtualRegisterXml(Id("VIRTUAL"), "<Composition><Concatenation><P>HR_H</P><P>HR_L</P>"
                                          "</Concatenation></Composition>") +
        VirtualRegisterXml(Id("FROM_VIRTUAL"), BaseRegisterXml(Id("VIRTUAL"))) +
        VirtualRegisterXml(Id("FROM_PHYSICAL"), BaseRegisterXml(Id("PHYSICAL"))) +
        VirtualRegisterXml(Id("OWN"), BaseRegisterXml(Id("VIRTUAL")) +
                                          "<Composition><Concatenation><P>HR_O</P></Concatenation>"
                                          "</Composition>");
    const Device device = ReadWithV6Parser(xml.Text());
    // Gives the Composition of a virtual register, or null when the register found is not virtual.
    const auto composition = [&device](const std::string& id) {
        const auto* reg = dynamic_cast<const VirtualRegister*>(FindRegister(device, Q(id)).get());
        return reg ? reg->Composition : nullptr;
    };
    ASSERT_NE(composition(Id("VIRTUAL")), nullptr);
    EXPECT_EQ(composition(Id("FROM_VIRTUAL")), composition(Id("VIRTUAL")));
    // A physical base has no Composition to give, so FROM_PHYSICAL gets an empty one of its own
    // rather than a null pointer.
    ASSERT_NE(composition(Id("FROM_PHYSICAL")), nullptr);
    EXPECT_TRUE(composition(Id("FROM_PHYSICAL"))->empty());
    // Because it is present, OWN's Composition replaces VIRTUAL's two entries with HR_O alone.
    ASSERT_EQ(composition(Id("OWN"))->size(), 1u);
    EXPECT_EQ(composition(Id("OWN"))->front()->RegisterIdentifier, Q("HR_O"));

    // Apart from Composition, a physical base still passes on its constraint objects to a virtual
    // heir.
    const RegisterPtr fromPhysical = FindRegister(device, Q(Id("FROM_PHYSICAL")));
    ExpectSharesConstraints(*fromPhysical, *FindRegister(device, Q(Id("PHYSICAL"))));
}

} // namespace
