/*
 * Tests CDeviceDescriptionV1Parser::ReadDevice on version 1 descriptions built from small readable
 * defaults. V1Entry and V1File hold each section as XML text that a case replaces, Read parses the
 * result, and the probe functions render one part of the Device as a string so that tables of
 * cases compare plain text. Tolerated faults must leave that part at its default while the rest of
 * the file is still read. Refused faults must throw a DescriptionError naming the element path and
 * the reason. A depth test bounds statement nesting at 64, and a fuller panel file checks how each
 * section's version changes what is read.
 */
#include "DeviceDescriptionXml.h"

#include "descriptions/CDeviceDescriptionV1Parser.h"
#include "descriptions/DescriptionError.h"
#include "descriptions/XmlAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// --- Building small version 1 files -----------------------------------------------------------

std::string Expr(const std::string& text) {
    // Every statement built here is an Expression element of version 1 with the text as its
    // content.
    return "<Expression version='1'>" + text + "</Expression>";
}

// "<If>" inside a "Conditional", with the given branch contents.
std::string IfXml(const std::string& condition, const std::string& then,
                  const std::string& otherwise) {
    // The condition sits in an <E> child because the reader takes the condition's text from a
    // child element; a bare text condition is one of the tolerated faults below.
    return "<Conditional version='1'><If><Condition version='1'><E>" + condition +
           "</E></Condition><Then version='1'>" + then + "</Then><Else version='1'>" + otherwise +
           "</Else></If></Conditional>";
}

// One register entry; every part defaults to something readable.
struct V1Entry {
    // Version 2 for the entry and its Information means the short name comes from Mnemonic and
    // Dynamic is read as expression text, as the panel tests show.
    std::string Version = "2";
    std::string InformationVersion = "2";
    // The Address makes the default entry physical, and Dynamic holds expression text as version 2
    // Information expects.
    std::string Information = "<UniqueIdentifier>HR_X</UniqueIdentifier><Mnemonic>X</Mnemonic>"
                              "<Address>10</Address><Dynamic>HR_RUN</Dynamic>";
    std::string Access =
        "<Writable>" + Expr("1") + "</Writable><Displayable>" + Expr("1") + "</Displayable>";
    // Text placed after Access inside Constraints.
    std::string ConstraintsMore; // "Range", "SpecialDependency"
    // Text placed after Constraints, directly inside the register.
    std::string More;            // "VisualFormatting", "VirtualTransformation"

    // Joins the parts in the order the reader expects: Information, then Constraints with Access
    // first, then anything in More.
    std::string Text() const {
        return "<Register version='" + Version + "'><Information version='" + InformationVersion +
               "'>" + Information + "</Information><Constraints version='1'><Access>" + Access +
               "</Access>" + ConstraintsMore + "</Constraints>" + More + "</Register>";
    }
};

struct V1File {
    // These parts all read, giving 300/1/2/3 in IdentificationOf's order.
    std::string Identification = "<Identification version='1'><FirmwareVersion>3</FirmwareVersion>"
                                 "<HardwareVersion>2</HardwareVersion><Version>1</Version>"
                                 "<DeviceIdentifier>300</DeviceIdentifier></Identification>";
    std::string About = "<About version='1'><ProductName>P300</ProductName>"
                        "<ComercialName>Panel</ComercialName><Description>D</Description></About>";
    // One default entry, so a case that probes First reads exactly this register unless it
    // replaces Entries.
    std::string Entries = V1Entry().Text();
    // One baud rate, one protocol and one command code; ContainedFault checks that the single
    // command survives every tolerated fault. The child names B and C differ from the panel file's
    // Value and Code, yet both are read.
    std::string Communication =
        "<Communication version='1'><SupportedConfiguration version='1'><Serial><BaudRate>"
        "<B>9600</B></BaudRate></Serial></SupportedConfiguration>"
        "<SupportedProtocols version='1'><ModbusRTU><AllowsMultipleWrite>0</AllowsMultipleWrite>"
        "<AllowsMultipleRead>1</AllowsMultipleRead><DefaultWriteCommand>6</DefaultWriteCommand>"
        "<DefaultReadCommand>3</DefaultReadCommand></ModbusRTU></SupportedProtocols>"
        "<SupportedCommands version='1'><ModbusRTU><C>3</C></ModbusRTU></SupportedCommands>"
        "</Communication>";

    QByteArray Text() const {
        // RegistersDescriptions carries no version attribute here and is still read, whereas
        // Registers must have one.
        return QByteArray::fromStdString("<Device version='1'>" + Identification + About +
                                         "<Registers version='1'><RegistersDescriptions>" +
                                         Entries + "</RegistersDescriptions></Registers>" +
                                         Communication + "</Device>");
    }
};

// A default entry with only the two free slots changed.
std::string EntryWith(const std::string& constraintsMore, const std::string& more = {}) {
    V1Entry entry;
    entry.ConstraintsMore = constraintsMore;
    entry.More = more;
    return entry.Text();
}

std::string AfterWriteXml(const std::string& clearContent) {
    // Nests the content in the chain SpecialDependency, AfterWriteRules, ModificationDependency,
    // ClearCachedRegisterValues; an empty content still gives a plain clear rule.
    return "<SpecialDependency><AfterWriteRules version='1'><ModificationDependency version='1'>"
           "<ClearCachedRegisterValues version='1'>" +
           clearContent +
           "</ClearCachedRegisterValues></ModificationDependency></AfterWriteRules>"
           "</SpecialDependency>";
}

Device Read(const QByteArray& text) {
    // Loads the bytes into an XML document and hands its root straight to the version 1 reader,
    // bypassing the version dispatch.
    return CDeviceDescriptionV1Parser::ReadDevice(XmlDocument::LoadText(text)->Root());
}

// --- Rendering parts of a device for comparison -------------------------------------------------

const Register& First(const Device& device) {
    // Assumes a non-empty register list; every case that probes through it supplies one entry.
    return *device.Registers.RegisterList->front();
}

std::string Text(const QString& text) {
    return text.toStdString();
}

std::string IdentificationOf(const Device& device) {
    // Renders DeviceIdentifier/Version/HardwareVersion/FirmwareVersion, so a section left at its
    // defaults shows as 0/0/0/0.
    const DeviceIdentification& id = device.Identification;
    return std::to_string(id.DeviceIdentifier) + "/" + std::to_string(id.Version) + "/" +
           std::to_string(id.HardwareVersion) + "/" + std::to_string(id.FirmwareVersion);
}

std::string AboutOf(const Device& device) {
    return Text(device.About.ProductName) + "|" + Text(device.About.ComercialName) + "|" +
           Text(device.About.Description);
}

std::string NamesOf(const Register& reg) {
    const RegisterInformationPtr names = reg.GetInformation();
    // Unique identifier, mnemonic, expanded name and description joined by bars; empty parts leave
    // adjacent bars.
    std::string text = Text(names->UniqueIdentifier) + "|" + Text(names->Mnemonic) + "|" +
                       Text(names->ExpandedName) + "|" + Text(names->Description);
    // Only physical information has an address, appended as @ and the number, so a virtual entry's
    // text ends after the description.
    if (const auto* physical = dynamic_cast<const PhysicalInformation*>(names.get())) {
        text += "|@" + std::to_string(physical->Address);
    }
    return text;
}

std::string AfterWriteOf(const Register& reg) {
    // typeid on the target of a null pointer throws std::bad_typeid, so every register probed here
    // must carry some after-write rule, even one of the base type.
    const AfterWriteRule* rule = reg.SpecialDependency.AfterWriteRules.get();
    // The specific kinds are tried first; anything else that is a ClearCachedRegisterValues
    // renders as clear.
    if (const auto* list = dynamic_cast<const RegistersList*>(rule)) {
        return "registers " + Text(list->Registers.join(QLatin1Char(',')));
    }
    if (const auto* interval = dynamic_cast<const AddressInterval*>(rule)) {
        return "interval " + std::to_string(interval->FirstAddress) + "-" +
               std::to_string(interval->LastAddress);
    }
    if (dynamic_cast<const ClearCachedRegisterValues*>(rule) != nullptr) {
        return "clear";
    }
    // Only an object of exactly the base type renders as none; any other derived type shows as
    // other.
    return typeid(*rule) == typeid(AfterWriteRule) ? "none" : "other";
}

std::string ConversionOf(const Register& reg) {
    // Source and target types separated by >; both empty gives a lone >.
    return Text(reg.VisualFormatting.TypeConversion.SourceType) + ">" +
           Text(reg.VisualFormatting.TypeConversion.TargetType);
}

std::string RepresentationOf(const Register& reg) {
    // No representation object, or a kind not handled below, falls through to none.
    const ComplexRepresentation* representation = reg.VisualFormatting.ComplexRepresentation.get();
    // Each association renders as value=representation, so an entry read at its defaults shows as
    // a lone =.
    if (const auto* enumeration = dynamic_cast<const Enumeration*>(representation)) {
        std::string text = "enum";
        for (const AssociationPtr& association : enumeration->Associations) {
            text += " " + Text(association->Value) + "=" + Text(association->Representation);
        }
        return text;
    }
    if (const auto* decimal = dynamic_cast<const DecimalFormatting*>(representation)) {
        return "decimal " + Text(decimal->Exponent);
    }
    return "none";
}

using Probe = std::function<std::string(const Device&)>;

// Each probe maps a device to the one string a case compares; every probe after kAbout looks at
// the first register only.
const Probe kIdentification = IdentificationOf;
const Probe kAbout = AboutOf;
const Probe kNames = [](const Device& d) { return NamesOf(First(d)); };
const Probe kWritable = [](const Device& d) {
    // In the expected strings, a statement left at its default renders as plain and a defaulted
    // conditional as plain conditional.
    return Describe(First(d).Constraints.Access.Writable);
};
const Probe kDisplayable = [](const Device& d) {
    return Describe(First(d).Constraints.Access.Displayable);
};
const Probe kDynamic = [](const Device& d) {
    return Describe(First(d).Constraints.Access.Dynamic);
};
const Probe kLimits = [](const Device& d) {
    // Lower and upper limit joined by a slash, so one case can show that only one side fell back
    // to its default.
    return Describe(First(d).Constraints.Range.LowerLimit) + " / " +
           Describe(First(d).Constraints.Range.UpperLimit);
};
const Probe kFormulae = [](const Device& d) {
    // Forward and reverse formulae joined the same way, to show that a fault in one leaves the
    // other intact.
    return Describe(First(d).VisualFormatting.ValueTransformation.TransformationFormulae) + " / " +
           Describe(First(d).VisualFormatting.ValueTransformation.ReverseFormulae);
};
const Probe kAfterWrite = [](const Device& d) { return AfterWriteOf(First(d)); };
const Probe kConversion = [](const Device& d) { return ConversionOf(First(d)); };
const Probe kRepresentation = [](const Device& d) { return RepresentationOf(First(d)); };

// --- Faults that the reader tolerates ---------------------------------------------------------

struct ContainedCase {
    // Text naming the fault, which PrintTo uses as the case's name.
    const char* broken;
    QByteArray text;
    Probe probe;
    // The probe's output for the faulty part after reading.
    std::string expected;
};

void PrintTo(const ContainedCase& entry, std::ostream* out) {
    *out << entry.broken;
}

class ContainedFault : public testing::TestWithParam<ContainedCase> {};

TEST_P(ContainedFault, GivesThePartsDefaultAndReadsOn) {
    const ContainedCase& entry = GetParam();
    // Declared before the assertion so the read can sit inside ASSERT_NO_THROW; this needs Device
    // to be default-constructible and assignable.
    Device device;
    ASSERT_NO_THROW(device = Read(entry.text)) << entry.broken;
    EXPECT_EQ(entry.probe(device), entry.expected) << entry.broken;
    // The rest of the file is still there.
    EXPECT_EQ(device.Registers.RegisterList->size(), 1u);
    EXPECT_EQ(device.Communication.SupportedCommands->size(), 1u);
}

// Replaces the whole Identification section with a version 1 element holding the given content.
V1File WithIdentification(const std::string& content) {
    V1File file;
    file.Identification = "<Identification version='1'>" + content + "</Identification>";
    return file;
}

V1File WithEntry(const V1Entry& entry) {
    V1File file;
    file.Entries = entry.Text();
    return file;
}

V1File WithAccess(const std::string& access) {
    V1Entry entry;
    entry.Access = access;
    return WithEntry(entry);
}

// Writable gets the given statement while Displayable stays a good expression, so only the probed
// part carries the fault.
V1File WithWritable(const std::string& statement) {
    return WithAccess("<Writable>" + statement + "</Writable><Displayable>" + Expr("1") +
                      "</Displayable>");
}

V1File WithEntryParts(const std::string& constraintsMore, const std::string& more = {}) {
    V1File file;
    file.Entries = EntryWith(constraintsMore, more);
    return file;
}

// Wraps the content in a VisualFormatting of the given version; versions 1 and 2 place the type
// conversion differently, as TypeConversionLayout shows.
std::string Formatting(const std::string& version, const std::string& content) {
    return "<VisualFormatting version='" + version + "'>" + content + "</VisualFormatting>";
}

std::string EnumerationXml(const std::string& entries) {
    // The Enumeration sits in a ComplexRepresentation of version 2 under a formatting of version
    // 1.
    return Formatting("1", "<ComplexRepresentation version='2'><Enumeration>" + entries +
                               "</Enumeration></ComplexRepresentation>");
}

std::vector<ContainedCase> ContainedCases() {
    const std::string good = Expr("1");
    // An element where text is expected, used to break text fields.
    const std::string hold = "<x>held</x>";
    // A bad Identification field defaults the whole section, not just that field. Statement faults
    // reset only the statement that holds them: a missing or non-numeric version, empty text or an
    // element in place of text gives plain, and a broken Conditional, If or Switch gives plain
    // conditional. A broken statement in one branch keeps the If and shows as an empty THEN.
    return {
        {"Identification Version not a number",
         WithIdentification(
             "<FirmwareVersion>3</FirmwareVersion><HardwareVersion>2</HardwareVersion>"
             "<Version>one</Version><DeviceIdentifier>300</DeviceIdentifier>")
             .Text(),
         kIdentification, "0/0/0/0"},
        {"Identification without HardwareVersion",
         WithIdentification("<FirmwareVersion>3</FirmwareVersion><Version>1</Version>"
                            "<DeviceIdentifier>300</DeviceIdentifier>")
             .Text(),
         kIdentification, "0/0/0/0"},
        {"About text holding an element",
         [] {
             // An element inside Description defaults all three About texts, including the product
             // name that was itself readable.
             V1File file;
             file.About = "<About version='1'><ProductName>P</ProductName><Description>" +
                          std::string("<b>x</b>") + "</Description></About>";
             return file.Text();
         }(),
         kAbout, "||"},
        {"Information address not a number",
         [] {
             // 1F has no hex prefix and does not read, and the whole Information resets: the
             // identifier is lost and the address becomes 0, while the entry stays physical.
             V1Entry entry;
             entry.Information = "<UniqueIdentifier>HR_X</UniqueIdentifier><Address>1F</Address>";
             return WithEntry(entry).Text();
         }(),
         kNames, "||||@0"},
        {"Information of a virtual entry without an address",
         [] {
             // A version 2 entry with a virtual transformation is virtual; this Information lacks
             // an address, and all names come out empty with no @ part.
             V1Entry entry;
             entry.Information = "<UniqueIdentifier>HR_V</UniqueIdentifier>";
             entry.More = "<VirtualTransformation version='1'><Concatenation version='1'>"
                          "<P version='1'>HR_A</P></Concatenation></VirtualTransformation>";
             return WithEntry(entry).Text();
         }(),
         kNames, "|||"},
        {"Writable absent", WithAccess("<Displayable>" + good + "</Displayable>").Text(), kWritable,
         "plain"},
        {"Access absent", WithAccess("").Text(), kDisplayable, "plain"},
        {"Writable without a child element", WithWritable("").Text(), kWritable, "plain"},
        {"Expression without version", WithWritable("<Expression>1</Expression>").Text(), kWritable,
         "plain"},
        {"Expression version not a number",
         WithWritable("<Expression version='v1'>1</Expression>").Text(), kWritable, "plain"},
        {"Expression empty", WithWritable(Expr("")).Text(), kWritable, "plain"},
        {"Expression holding an element", WithWritable(Expr(hold)).Text(), kWritable, "plain"},
        {"Conditional without a child", WithWritable("<Conditional version='1'/>").Text(),
         kWritable, "plain conditional"},
        {"If condition without version",
         WithWritable(
             "<Conditional version='1'><If><Condition><E>c</E></Condition><Then version='1'>" +
             good + "</Then><Else version='1'>" + good + "</Else></If></Conditional>")
             .Text(),
         kWritable, "plain conditional"},
        {"If condition without a child element",
         WithWritable(
             "<Conditional version='1'><If><Condition version='1'>c</Condition><Then version='1'>" +
             good + "</Then><Else version='1'>" + good + "</Else></If></Conditional>")
             .Text(),
         kWritable, "plain conditional"},
        {"If branch without version",
         WithWritable(
             "<Conditional version='1'><If><Condition version='1'><E>c</E></Condition><Then>" +
             good + "</Then><Else version='1'>" + good + "</Else></If></Conditional>")
             .Text(),
         kWritable, "plain conditional"},
        {"Statement inside a branch broken: only that branch is plain",
         WithWritable(IfXml("c", "<Expression>1</Expression>", Expr("0"))).Text(), kWritable,
         "\n IF c\n\t THEN \n\t ELSE 0"},
        {"Switch case without Value",
         WithWritable("<Conditional version='1'><Switch><Selector version='1'>s</Selector>"
                      "<Cases version='1'><Case version='1'><Statement>" +
                      good +
                      "</Statement></Case>"
                      "</Cases><DefaultCase version='1'><Statement>" +
                      good +
                      "</Statement></DefaultCase>"
                      "</Switch></Conditional>")
             .Text(),
         kWritable, "plain conditional"},
        {"Switch case without version",
         WithWritable("<Conditional version='1'><Switch><Selector version='1'>s</Selector>"
                      "<Cases version='1'><Case><Value>1</Value><Statement>" +
                      good +
                      "</Statement></Case>"
                      "</Cases><DefaultCase version='1'><Statement>" +
                      good +
                      "</Statement></DefaultCase>"
                      "</Switch></Conditional>")
             .Text(),
         kWritable, "plain conditional"},
        {"Switch without DefaultCase",
         WithWritable("<Conditional version='1'><Switch><Selector version='1'>s</Selector>"
                      "<Cases version='1'/></Switch></Conditional>")
             .Text(),
         kWritable, "plain conditional"},
        {"Dynamic holding an element",
         [] {
             // An element inside Dynamic leaves Dynamic plain while the rest of the entry is read.
             V1Entry entry;
             entry.Information = "<UniqueIdentifier>HR_X</UniqueIdentifier><Address>1</Address>"
                                 "<Dynamic><x/></Dynamic>";
             return WithEntry(entry).Text();
         }(),
         kDynamic, "plain"},
        {"LowerLimit without version",
         WithEntryParts("<Range><LowerLimit>" + good + "</LowerLimit><UpperLimit version='1'>" +
                        Expr("9") + "</UpperLimit></Range>")
             .Text(),
         kLimits, "plain / 9"},
        {"UpperLimit absent from a Range with children",
         WithEntryParts("<Range><LowerLimit version='1'>" + Expr("0") + "</LowerLimit></Range>")
             .Text(),
         kLimits, "0 / plain"},
        {"ClearCachedRegisterValues without a child", WithEntryParts(AfterWriteXml("")).Text(),
         kAfterWrite, "clear"},
        {"RegistersList without version",
         WithEntryParts(AfterWriteXml("<RegistersList><R>HR_A</R></RegistersList>")).Text(),
         kAfterWrite, "clear"},
        {"RegistersList with an empty entry",
         WithEntryParts(AfterWriteXml("<RegistersList version='1'><R>HR_A</R><R/></RegistersList>"))
             .Text(),
         kAfterWrite, "clear"},
        {"AddressInterval address not a number",
         WithEntryParts(
             AfterWriteXml(
                 "<AddressInterval version='1'><FirstAddress><Address>1</Address></FirstAddress>"
                 "<LastAddress><Address>last</Address></LastAddress></AddressInterval>"))
             .Text(),
         kAfterWrite, "clear"},
        {"TypeConversion without version",
         WithEntryParts(
             "", Formatting("2", "<TypeConversion><TargetType>float</TargetType></TypeConversion>"))
             .Text(),
         kConversion, ">"},
        {"TypeConversion text holding an element",
         WithEntryParts(
             "",
             Formatting(
                 "2",
                 "<ComplexRepresentation version='1'><TypeConversion version='1'><SourceType>int"
                 "</SourceType><TargetType>" +
                     hold +
                     "</TargetType></TypeConversion>"
                     "</ComplexRepresentation>"))
             .Text(),
         kConversion, ">"},
        {"Enumeration entry without version",
         WithEntryParts(
             "", EnumerationXml(
                     "<E version='1'><Value>0</Value><Representation>Off</Representation></E>"
                     "<E><Value>1</Value><Representation>On</Representation></E>"
                     "<E version='1'><Value>2</Value><Representation>Auto</Representation></E>"))
             .Text(),
         kRepresentation, "enum 0=Off = 2=Auto"},
        {"Enumeration entry text holding an element",
         WithEntryParts("", EnumerationXml("<E version='1'><Value>0</Value><Representation>" +
                                           hold + "</Representation></E>"))
             .Text(),
         kRepresentation, "enum ="},
        {"TransformationFormulae without version",
         WithEntryParts(
             "", Formatting("1", "<ValueTransformation version='1'><TransformationFormulae>" +
                                     Expr("VALUE/10") +
                                     "</TransformationFormulae><ReverseFormulae version='1'>" +
                                     Expr("VALUE*10") + "</ReverseFormulae></ValueTransformation>"))
             .Text(),
         kFormulae, "plain / VALUE*10"},
    };
}

// In the cases above, a broken limit or formula resets only that side. A broken list or interval
// leaves a plain clear rule, and a broken type conversion empties both types. A broken enumeration
// entry keeps its place with an empty value and representation, as in enum 0=Off = 2=Auto.
INSTANTIATE_TEST_SUITE_P(V1Parser, ContainedFault, testing::ValuesIn(ContainedCases()));

// --- Faults that make the file unreadable -----------------------------------------------------

struct UnreadableCase {
    const char* broken;
    QByteArray text;
    std::string message; // path and reason
};

void PrintTo(const UnreadableCase& entry, std::ostream* out) {
    *out << entry.broken;
}

class UnreadableFault : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFault, NamesTheElementAndTheReason) {
    // A read that returns is itself a failure; only DescriptionError is caught, so any other
    // exception also fails the test.
    const UnreadableCase& entry = GetParam();
    try {
        (void)Read(entry.text);
        FAIL() << entry.broken << ": the file was read";
    } catch (const DescriptionError& error) {
        EXPECT_EQ(error.what(), entry.message) << entry.broken;
    }
}

// Path of the first register entry; a later sibling of the same name takes an index, as in
// Register[2].
const char* const kEntryPath = "/Device/Registers/RegistersDescriptions/Register";

std::vector<UnreadableCase> UnreadableCases() {
    const std::string entry = kEntryPath;
    // Each builder starts from the readable defaults and applies one change, so the expected
    // message comes from that change alone.
    const auto file = [](auto change) {
        V1File text;
        change(text);
        return text.Text();
    };
    const auto entryFile = [](auto change) {
        V1Entry changed;
        change(changed);
        return WithEntry(changed).Text();
    };
    // A section that takes a version must have a numeric one. A required section that is missing,
    // or a required number or boolean that does not read, stops the whole file, unlike the
    // tolerated faults.
    return {
        {"Identification without version",
         file([](V1File& f) { f.Identification = "<Identification/>"; }),
         "/Device/Identification: missing attribute \"version\""},
        {"About version not a number", file([](V1File& f) { f.About = "<About version='one'/>"; }),
         "/Device/About: attribute \"version\" is not a whole number: \"one\""},
        {"Communication absent", file([](V1File& f) { f.Communication.clear(); }),
         "/Device/Communication: missing element with a \"version\" attribute"},
        {"Registers without version", QByteArray::fromStdString([] {
             // Replaces by length: 23 is the length of "<Registers version='1'>". If the searched
             // text ever changes, find returns npos and replace throws std::out_of_range.
             std::string text = V1File().Text().toStdString();
             text.replace(text.find("<Registers version='1'>"), 23, "<Registers>");
             return text;
         }()),
         "/Device/Registers: missing attribute \"version\""},
        {"register entry without version", file([](V1File& f) { f.Entries = "<Register/>"; }),
         entry + ": missing attribute \"version\""},
        {"Information without version", file([](V1File& f) {
             // The first entry is the good default, so the fault lies in the second and the path
             // gets the index [2].
             f.Entries = V1Entry().Text() + "<Register version='1'><Information/></Register>";
         }),
         entry + "[2]/Information: missing attribute \"version\""},
        {"Constraints absent", file([](V1File& f) {
             // An entry with Information but no Constraints, which is required.
             f.Entries = "<Register version='1'><Information version='1'/></Register>";
         }),
         entry + "/Constraints: missing element with a \"version\" attribute"},
        {"VisualFormatting without version",
         entryFile([](V1Entry& e) { e.More = "<VisualFormatting/>"; }),
         entry + "/VisualFormatting: missing attribute \"version\""},
        {"ValueTransformation without version",
         entryFile([](V1Entry& e) { e.More = Formatting("1", "<ValueTransformation/>"); }),
         entry + "/VisualFormatting/ValueTransformation: missing attribute \"version\""},
        {"ComplexRepresentation without version", entryFile([](V1Entry& e) {
             // A TypeConversion without version is tolerated, but a ComplexRepresentation without
             // version stops the file.
             e.More =
                 Formatting("2", "<ComplexRepresentation><Enumeration/></ComplexRepresentation>");
         }),
         entry + "/VisualFormatting/ComplexRepresentation: missing attribute \"version\""},
        {"SimplePotentiation without version", entryFile([](V1Entry& e) {
             // Nested deeper to show that the path names every level from the register down.
             e.More = Formatting("1", "<ComplexRepresentation version='1'><DecimalFormatting>"
                                      "<SimplePotentiation><Exponent>2</Exponent>"
                                      "</SimplePotentiation></DecimalFormatting>"
                                      "</ComplexRepresentation>");
         }),
         entry + "/VisualFormatting/ComplexRepresentation/DecimalFormatting/SimplePotentiation: "
                 "missing attribute \"version\""},
        {"AffixAppend text holding an element", entryFile([](V1Entry& e) {
             // An element inside the Suffix text is fatal, while the same fault in About or
             // TypeConversion text is tolerated.
             e.More = Formatting("1", "<AffixAppend version='1'><Suffix><b>V</b></Suffix>"
                                      "</AffixAppend>");
         }),
         entry + "/VisualFormatting/AffixAppend/Suffix: holds elements where text is expected"},
        {"AfterWriteRules without version", entryFile([](V1Entry& e) {
             // AfterWriteRules without version is fatal, whereas faults below
             // ClearCachedRegisterValues only reset the rule.
             e.ConstraintsMore = "<SpecialDependency><AfterWriteRules/></SpecialDependency>";
         }),
         entry + "/Constraints/SpecialDependency/AfterWriteRules: missing attribute \"version\""},
        {"ClearCachedRegisterValues absent", entryFile([](V1Entry& e) {
             // ModificationDependency must contain a ClearCachedRegisterValues element.
             e.ConstraintsMore = "<SpecialDependency><AfterWriteRules version='1'>"
                                 "<ModificationDependency version='1'/></AfterWriteRules>"
                                 "</SpecialDependency>";
         }),
         entry + "/Constraints/SpecialDependency/AfterWriteRules/ModificationDependency/"
                 "ClearCachedRegisterValues: missing element with a \"version\" attribute"},
        {"VirtualTransformation without version", entryFile([](V1Entry& e) {
             e.More = "<VirtualTransformation><Concatenation version='1'/></VirtualTransformation>";
         }),
         entry + "/VirtualTransformation: missing attribute \"version\""},
        {"Concatenation entry without version", entryFile([](V1Entry& e) {
             // Each Concatenation part needs its own version attribute.
             e.More = "<VirtualTransformation version='1'><Concatenation version='1'>"
                      "<P>HR_A</P></Concatenation></VirtualTransformation>";
         }),
         entry + "/VirtualTransformation/Concatenation/P: missing attribute \"version\""},
        {"Concatenation entry empty", entryFile([](V1Entry& e) {
             // A part also needs non-empty text; the empty second part is named P[2].
             e.More = "<VirtualTransformation version='1'><Concatenation version='1'>"
                      "<P version='1'>HR_A</P><P version='1'/></Concatenation>"
                      "</VirtualTransformation>";
         }),
         entry + "/VirtualTransformation/Concatenation/P[2]: empty where text is required"},
        {"SupportedCommands without version", file([](V1File& f) {
             // 31 is the length of the opening tag being replaced.
             f.Communication.replace(f.Communication.find("<SupportedCommands version='1'>"), 31,
                                     "<SupportedCommands>");
         }),
         "/Device/Communication/SupportedCommands: missing attribute \"version\""},
        {"AllowsMultipleRead not a boolean", file([](V1File& f) {
             // 21 covers the opening tag and its value 1, so the value becomes yes.
             f.Communication.replace(f.Communication.find("<AllowsMultipleRead>1"), 21,
                                     "<AllowsMultipleRead>yes");
         }),
         "/Device/Communication/SupportedProtocols/ModbusRTU/AllowsMultipleRead: "
         "not a boolean: \"yes\""},
        {"DefaultReadCommand absent", file([](V1File& f) {
             // 42 is the length of the whole DefaultReadCommand element with its value, which
             // removes it entirely.
             f.Communication.replace(f.Communication.find("<DefaultReadCommand>"), 42, "");
         }),
         "/Device/Communication/SupportedProtocols/ModbusRTU/DefaultReadCommand: "
         "missing where a whole number is required"},
        {"BaudRate entry empty", file([](V1File& f) {
             // 11 is the length of <B>9600</B>; an empty value is refused as not a whole number.
             f.Communication.replace(f.Communication.find("<B>9600</B>"), 11, "<B/>");
         }),
         "/Device/Communication/SupportedConfiguration/Serial/BaudRate/B: not a whole number: "
         "\"\""},
    };
}

INSTANTIATE_TEST_SUITE_P(V1Parser, UnreadableFault, testing::ValuesIn(UnreadableCases()));

// --- Nesting depth ----------------------------------------------------------------------------

// A "Writable" whose statements nest `levels` deep: conditionals down to one expression. Built
// from both ends so that deep cases stay linear in size.
QByteArray NestedWritable(int levels) {
    // Each level opens an If whose Then holds the next level, while its Else holds the expression
    // 0.
    const std::string open = "<Conditional version='1'><If><Condition version='1'><E>c</E>"
                             "</Condition><Then version='1'>";
    const std::string close =
        "</Then><Else version='1'>" + Expr("0") + "</Else></If></Conditional>";
    std::string statement;
    // levels - 1 conditionals wrap the innermost expression, so 1 gives a bare expression and 64
    // gives 63 conditionals.
    for (int level = 1; level < levels; ++level) {
        statement += open;
    }
    statement += Expr("1");
    // Closing tags go on in a second pass, so the string grows at one end only instead of being
    // re-wrapped at each level.
    for (int level = 1; level < levels; ++level) {
        statement += close;
    }
    return WithWritable(statement).Text();
}

TEST(V1ParserDepthTest, SixtyFourLevelsAreReadAndDeeperIsRefused) {
    const Device device = Read(NestedWritable(64));
    const Statement* statement = First(device).Constraints.Access.Writable.get();
    // Walks down the Then pointers of the IfConditional objects, counting the innermost Expression
    // as a level too.
    int levels = 1;
    while (const auto* conditional = dynamic_cast<const IfConditional*>(statement)) {
        statement = conditional->Then.get();
        ++levels;
    }
    EXPECT_EQ(levels, 64);
    const auto* innermost = dynamic_cast<const Expression*>(statement);
    ASSERT_NE(innermost, nullptr);
    EXPECT_EQ(innermost->Text, QStringLiteral("1"));

    // 65 is the first refused depth; 100000 checks that a far deeper file ends in the same error.
    for (const int tooDeep : {65, 100000}) {
        try {
            (void)Read(NestedWritable(tooDeep));
            FAIL() << tooDeep << " levels were read";
        } catch (const DescriptionError& error) {
            // Only the end of the message is compared, since the path before it grows with the
            // depth.
            EXPECT_TRUE(error.Message().endsWith(
                QStringLiteral("/Then: statements nested deeper than 64 levels")))
                << error.what();
        }
    }
}

// --- A realistic file ---------------------------------------------------------------------------

constexpr const char* kPanelDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<Device version="1">
  <Identification version="1">
    <FirmwareVersion>0x0103</FirmwareVersion>
    <HardwareVersion>2</HardwareVersion>
    <Version>1</Version>
    <DeviceIdentifier>310</DeviceIdentifier>
  </Identification>
  <About version="1">
    <ProductName>ZP-40</ProductName>
    <ComercialName>Panel indicator 40</ComercialName>
    <Description>Four-digit process display</Description>
  </About>
  <Protection><DefaultPassword>1111</DefaultPassword></Protection>
  <Registers version="1">
    <RegistersDescriptions>
      <Register version="1">
        <Information version="1">
          <UniqueIdentifier>HR_ADDR</UniqueIdentifier>
          <InternalName>Addr</InternalName>
          <Mnemonic>unused</Mnemonic>
          <ExpandedName>Modbus address</ExpandedName>
          <Description>Address of the device on the line</Description>
          <Address>$10</Address>
          <Dynamic>1</Dynamic>
        </Information>
        <Constraints version="1">
          <Access>
            <Writable><Expression version="1">1</Expression></Writable>
            <Displayable><Expression version="1">1</Expression></Displayable>
          </Access>
          <Range>
            <LowerLimit version="1"><Expression version="1">VALUE &gt;= 1</Expression></LowerLimit>
            <UpperLimit version="1"><Expression version="1">VALUE &lt;= 247</Expression></UpperLimit>
          </Range>
          <SpecialDependency/>
        </Constraints>
        <VirtualTransformation version="1">
          <Concatenation version="1"><Part version="1">HR_NONE</Part></Concatenation>
        </VirtualTransformation>
      </Register>
      <Register version="2">
        <Information version="2">
          <UniqueIdentifier>HR_MODE</UniqueIdentifier>
          <Mnemonic>Mode</Mnemonic>
          <ExpandedName>Operating mode</ExpandedName>
          <Description>How the output follows the input</Description>
          <Address>0x11</Address>
          <Dynamic>HR_RUN = 1</Dynamic>
        </Information>
        <Constraints version="2">
          <Access>
            <Writable>
              <Conditional version="1">
                <If>
                  <Condition version="1"><Expression>HR_LOCK = 0</Expression></Condition>
                  <Then version="1"><Expression version="1">1</Expression></Then>
                  <Else version="1"><Expression version="1">0</Expression></Else>
                </If>
              </Conditional>
            </Writable>
            <Displayable><Expression version="1">1</Expression></Displayable>
          </Access>
          <SpecialDependency>
            <AfterWriteRules version="1">
              <ModificationDependency version="1">
                <ClearCachedRegisterValues version="1">
                  <RegistersList version="1">
                    <Register>HR_SCALE</Register>
                    <Register>HR_UNIT</Register>
                  </RegistersList>
                </ClearCachedRegisterValues>
              </ModificationDependency>
            </AfterWriteRules>
          </SpecialDependency>
        </Constraints>
        <VisualFormatting version="2">
          <TypeConversion version="2"><TargetType>enum</TargetType></TypeConversion>
          <ComplexRepresentation version="2">
            <Enumeration>
              <Entry version="1"><Value>0</Value><Representation>Off</Representation></Entry>
              <Entry version="1"><Representation>Manual</Representation></Entry>
              <Entry version="1"><Value>2</Value><Representation>Auto</Representation></Entry>
            </Enumeration>
          </ComplexRepresentation>
        </VisualFormatting>
      </Register>
      <Register version="1">
        <Information version="1">
          <UniqueIdentifier>HR_VALUE</UniqueIdentifier>
          <InternalName>Val</InternalName>
          <ExpandedName>Process value</ExpandedName>
          <Address>20</Address>
        </Information>
        <Constraints version="1">
          <Access>
            <Writable><Expression version="1">0</Expression></Writable>
            <Displayable>
              <Conditional version="1">
                <Switch>
                  <Selector version="1">HR_MODE</Selector>
                  <Cases version="1">
                    <Case version="1"><Value>0</Value><Statement><Expression version="1">0</Expression></Statement></Case>
                    <Case version="1"><Value>2</Value><Statement><Expression version="1">1</Expression></Statement></Case>
                  </Cases>
                  <DefaultCase version="1"><Statement><Expression version="1">1</Expression></Statement></DefaultCase>
                </Switch>
              </Conditional>
            </Displayable>
          </Access>
          <Range/>
          <SpecialDependency>
            <AfterWriteRules version="1">
              <ModificationDependency version="1">
                <ClearCachedRegisterValues version="1">
                  <AddressInterval version="1">
                    <FirstAddress><Address>20</Address></FirstAddress>
                    <LastAddress><Address>0x18</Address></LastAddress>
                  </AddressInterval>
                </ClearCachedRegisterValues>
              </ModificationDependency>
            </AfterWriteRules>
          </SpecialDependency>
        </Constraints>
        <VisualFormatting version="1">
          <ValueTransformation version="1">
            <TransformationFormulae version="1"><Expression version="1">VALUE / 10</Expression></TransformationFormulae>
            <ReverseFormulae version="1"><Expression version="1">VALUE * 10</Expression></ReverseFormulae>
          </ValueTransformation>
          <TypeConversion version="2"><TargetType>unused</TargetType></TypeConversion>
          <ComplexRepresentation version="1">
            <TypeConversion version="1"><SourceType>word</SourceType><TargetType>float</TargetType></TypeConversion>
            <DecimalFormatting>
              <SimplePotentiation version="1"><Exponent>HR_DP</Exponent></SimplePotentiation>
            </DecimalFormatting>
          </ComplexRepresentation>
          <AffixAppend version="1"><Prefix>~</Prefix><Suffix> bar</Suffix></AffixAppend>
        </VisualFormatting>
      </Register>
      <Register version="2">
        <Information version="2">
          <UniqueIdentifier>HR_SERIAL</UniqueIdentifier>
          <Mnemonic>SN</Mnemonic>
          <ExpandedName>Serial number</ExpandedName>
          <Address>0</Address>
        </Information>
        <Constraints version="2">
          <Access>
            <Writable><Expression version="1">0</Expression></Writable>
            <Displayable><Expression version="1">1</Expression></Displayable>
          </Access>
        </Constraints>
        <VirtualTransformation version="1">
          <Concatenation version="1">
            <Part version="1">HR_SERH</Part>
            <Part version="1">HR_SERL</Part>
          </Concatenation>
        </VirtualTransformation>
      </Register>
    </RegistersDescriptions>
    <ConfigurationRegisters>
      <IdentificationRegisters>
        <DeviceIdentifier>HR_DEVID</DeviceIdentifier>
        <HardwareVersion>HR_HWV</HardwareVersion>
        <FirmwareVersion>HR_FWV</FirmwareVersion>
      </IdentificationRegisters>
      <CommunicationRegisters><Address>HR_ADDR</Address></CommunicationRegisters>
      <ProtectionRegisters><Autentication>HR_OTHER</Autentication></ProtectionRegisters>
    </ConfigurationRegisters>
  </Registers>
  <Communication version="1">
    <SupportedConfiguration version="1">
      <Serial>
        <BaudRate><Value>9600</Value><Value>19200</Value></BaudRate>
        <DataBits><Value>8</Value></DataBits>
        <StopBits><Value>1</Value><Value>2</Value></StopBits>
      </Serial>
    </SupportedConfiguration>
    <SupportedProtocols version="1">
      <ModbusRTU>
        <AllowsMultipleWrite>false</AllowsMultipleWrite>
        <AllowsMultipleRead>TRUE</AllowsMultipleRead>
        <DefaultWriteCommand>6</DefaultWriteCommand>
        <DefaultReadCommand>3</DefaultReadCommand>
      </ModbusRTU>
    </SupportedProtocols>
    <SupportedCommands version="1">
      <ModbusRTU><Code>3</Code><Code>6</Code><Code>0x46</Code></ModbusRTU>
    </SupportedCommands>
  </Communication>
</Device>
)";

// Reads the panel description, one example of every section layout, shared by the tests below.
class V1ParserPanelTest : public testing::Test {
protected:
    // Read anew for each test; a read that throws fails every test in this fixture.
    const Device device_ = Read(QByteArray(kPanelDescription));
};

TEST_F(V1ParserPanelTest, DeviceSectionsAndFixedProtection) {
    // FirmwareVersion 0x0103 reads as 259 (1 * 256 + 3).
    EXPECT_EQ(IdentificationOf(device_), "310/1/2/259");
    EXPECT_EQ(AboutOf(device_), "ZP-40|Panel indicator 40|Four-digit process display");
    // The file's own DefaultPassword is not used; the version 1 reader gives its fixed password.
    EXPECT_EQ(device_.DefaultPassword, QStringLiteral("4862"));
    const DeviceRegisters& registers = device_.Registers;
    // The protection registers are fixed as well and the file's HR_OTHER is ignored, while the
    // identification and communication registers come from the file.
    EXPECT_EQ(registers.ProtectionRegisters.Autentication, QStringLiteral("HR_PASS"));
    EXPECT_EQ(registers.ProtectionRegisters.Personalization, QStringLiteral("HR_PASC"));
    EXPECT_EQ(registers.IdentificationRegisters.DeviceIdentifier, QStringLiteral("HR_DEVID"));
    EXPECT_EQ(registers.IdentificationRegisters.HardwareVersion, QStringLiteral("HR_HWV"));
    EXPECT_EQ(registers.IdentificationRegisters.FirmwareVersion, QStringLiteral("HR_FWV"));
    EXPECT_EQ(registers.CommunicationRegisters.Address, QStringLiteral("HR_ADDR"));

    // The dynamic_cast to a reference throws std::bad_cast if the first configuration is not
    // serial.
    const auto& serial =
        dynamic_cast<const SerialParameters&>(*device_.Communication.SupportedConfiguration->at(0));
    EXPECT_EQ(serial.SupportedBaudRates, (std::vector<std::int32_t>{9600, 19200}));
    EXPECT_EQ(serial.SupportedDataBits, (std::vector<std::int32_t>{8}));
    // The file has no Parity element, yet the parities read as the single value 0.
    EXPECT_EQ(serial.SupportedParities, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(serial.SupportedStopBits, (std::vector<std::int32_t>{1, 2}));
    const auto& modbus =
        dynamic_cast<const ModbusRTUParameters&>(*device_.Communication.SupportedProtocols->at(0));
    EXPECT_EQ(modbus.DefaultReadCommand, 3);
    EXPECT_EQ(modbus.DefaultWriteCommand, 6);
    // Booleans read in any letter case: TRUE and false.
    EXPECT_TRUE(modbus.AllowsMultipleRead);
    EXPECT_FALSE(modbus.AllowsMultipleWrite);
    std::vector<std::int32_t> codes;
    for (const auto& command : *device_.Communication.SupportedCommands) {
        codes.push_back(dynamic_cast<const ModbusRTUCommand&>(*command).Code);
    }
    // The code 0x46 reads as 70.
    EXPECT_EQ(codes, (std::vector<std::int32_t>{3, 6, 70}));
}

TEST_F(V1ParserPanelTest, EntriesInDocumentOrderOfTheirKind) {
    std::vector<std::string> kinds;
    for (const RegisterPtr& reg : *device_.Registers.RegisterList) {
        // The kind is judged by the runtime class of each register.
        const bool isVirtual = dynamic_cast<const VirtualRegister*>(reg.get()) != nullptr;
        kinds.push_back((isVirtual ? "virtual " : "physical ") + Text(UniqueIdentifierOf(*reg)));
        // No version 1 entry gets a base register or a before-write rule other than the base type.
        EXPECT_TRUE(reg->SpecialDependency.BaseRegister.isEmpty());
        const BeforeWriteRule& before = *reg->SpecialDependency.BeforeWriteRules;
        EXPECT_EQ(typeid(before), typeid(BeforeWriteRule));
    }
    // A version 1 entry stays physical even with a virtual transformation.
    EXPECT_EQ(kinds, (std::vector<std::string>{"physical HR_ADDR", "physical HR_MODE",
                                               "physical HR_VALUE", "virtual HR_SERIAL"}));

    // FindRegister looks the entry up by unique identifier; the reference cast throws
    // std::bad_cast if HR_SERIAL were not virtual.
    const auto& serial =
        dynamic_cast<const VirtualRegister&>(*FindRegister(device_, QStringLiteral("HR_SERIAL")));
    // No @ part: virtual information carries no address even though the file gives Address 0.
    EXPECT_EQ(NamesOf(serial), "HR_SERIAL|SN|Serial number|");
    ASSERT_EQ(serial.Composition->size(), 2u);
    EXPECT_EQ(serial.Composition->at(0)->RegisterIdentifier, QStringLiteral("HR_SERH"));
    EXPECT_EQ(serial.Composition->at(1)->RegisterIdentifier, QStringLiteral("HR_SERL"));
    // Parts without an expression of their own get the text VALUE.
    EXPECT_EQ(serial.Composition->at(1)->Expression.Text, QStringLiteral("VALUE"));
    EXPECT_EQ(Describe(serial.Constraints.Access.Dynamic), "") << "empty expression, not plain";
}

TEST_F(V1ParserPanelTest, InformationVersionChoosesShortNameAndDynamic) {
    const Register& address = *FindRegister(device_, QStringLiteral("HR_ADDR"));
    // Information version 1 takes its short name from InternalName rather than Mnemonic, $10 reads
    // as 16, and its Dynamic text 1 leaves Dynamic plain.
    EXPECT_EQ(NamesOf(address),
              "HR_ADDR|Addr|Modbus address|Address of the device on the line|@16");
    EXPECT_EQ(Describe(address.Constraints.Access.Dynamic), "plain");

    const Register& mode = *FindRegister(device_, QStringLiteral("HR_MODE"));
    // Information version 2 takes Mnemonic as the short name, 0x11 reads as 17, and Dynamic keeps
    // its text as an expression.
    EXPECT_EQ(NamesOf(mode), "HR_MODE|Mode|Operating mode|How the output follows the input|@17");
    EXPECT_EQ(ExpressionText(mode.Constraints.Access.Dynamic), "HR_RUN = 1");
}

TEST_F(V1ParserPanelTest, ConstraintsAndAfterWriteRules) {
    const Register& address = *FindRegister(device_, QStringLiteral("HR_ADDR"));
    // The entities &gt; and &lt; come out as the characters in the limit expressions.
    EXPECT_EQ(Describe(address.Constraints.Range.LowerLimit), "VALUE >= 1");
    EXPECT_EQ(Describe(address.Constraints.Range.UpperLimit), "VALUE <= 247");
    // An empty SpecialDependency gives a rule of exactly the base type.
    EXPECT_EQ(AfterWriteOf(address), "none");

    const Register& mode = *FindRegister(device_, QStringLiteral("HR_MODE"));
    // The condition's child is read only for its text, so its Expression needs no version here,
    // unlike a statement.
    EXPECT_EQ(Describe(mode.Constraints.Access.Writable),
              "\n IF HR_LOCK = 0\n\t THEN 1\n\t ELSE 0");
    EXPECT_EQ(Describe(mode.Constraints.Range.LowerLimit), "plain") << "no Range: no limits";
    EXPECT_EQ(AfterWriteOf(mode), "registers HR_SCALE,HR_UNIT");

    const Register& value = *FindRegister(device_, QStringLiteral("HR_VALUE"));
    // Cases render in document order, followed by the default.
    EXPECT_EQ(Describe(value.Constraints.Access.Displayable),
              "\n SWITCH HR_MODE\n\t CASE 0 : 0\n\t CASE 2 : 1\n\t DEFAULT: 1");
    EXPECT_EQ(Describe(value.Constraints.Range.UpperLimit), "plain") << "empty Range";
    // LastAddress 0x18 reads as 24.
    EXPECT_EQ(AfterWriteOf(value), "interval 20-24");
}

TEST_F(V1ParserPanelTest, VisualFormattingOfBothLayouts) {
    const Register& mode = *FindRegister(device_, QStringLiteral("HR_MODE"));
    // Formatting version 2 reads the direct conversion; its missing source type reads as int.
    EXPECT_EQ(ConversionOf(mode), "int>enum");
    // The entry without Value keeps its place with an empty value.
    EXPECT_EQ(RepresentationOf(mode), "enum 0=Off =Manual 2=Auto");

    const Register& value = *FindRegister(device_, QStringLiteral("HR_VALUE"));
    // Formatting version 1 ignores the direct TypeConversion naming unused and takes both types
    // from the one inside ComplexRepresentation version 1.
    EXPECT_EQ(ConversionOf(value), "word>float");
    EXPECT_EQ(RepresentationOf(value), "decimal HR_DP");
    EXPECT_EQ(ExpressionText(value.VisualFormatting.ValueTransformation.TransformationFormulae),
              "VALUE / 10");
    EXPECT_EQ(ExpressionText(value.VisualFormatting.ValueTransformation.ReverseFormulae),
              "VALUE * 10");
    EXPECT_EQ(value.VisualFormatting.AffixAppend.Prefix, QStringLiteral("~"));
    // The suffix keeps its leading space.
    EXPECT_EQ(value.VisualFormatting.AffixAppend.Suffix, QStringLiteral(" bar"));

    const Register& address = *FindRegister(device_, QStringLiteral("HR_ADDR"));
    // No VisualFormatting at all leaves both types empty and no representation.
    EXPECT_EQ(ConversionOf(address), ">");
    EXPECT_EQ(RepresentationOf(address), "none");
}

// Where the type conversion comes from, by the versions of the formatting and its representation.
struct ConversionCase {
    // Name of the layout, printed as the case name.
    const char* layout;
    std::string formatting;
    std::string expected;
};

void PrintTo(const ConversionCase& entry, std::ostream* out) {
    *out << entry.layout;
}

class TypeConversionLayout : public testing::TestWithParam<ConversionCase> {};

TEST_P(TypeConversionLayout, ReadsTheConversionWhereTheLayoutHasIt) {
    // The formatting goes into the More slot of an otherwise default entry.
    const Device device = Read(WithEntryParts("", GetParam().formatting).Text());
    EXPECT_EQ(ConversionOf(First(device)), GetParam().expected);
}

// A version 2 conversion with only a target type.
const std::string kDirect =
    "<TypeConversion version='2'><TargetType>float</TargetType></TypeConversion>";
// A version 1 conversion, which also names its source type.
const std::string kDirectV1 =
    "<TypeConversion version='1'><SourceType>word</SourceType><TargetType>float</TargetType>"
    "</TypeConversion>";

// Formatting version 1 ignores a direct conversion, while version 2 reads it. A representation of
// version 1 then replaces the direct conversion with its own, or empties it when it holds none,
// and a representation of version 2 leaves it unchanged.
INSTANTIATE_TEST_SUITE_P(
    V1Parser, TypeConversionLayout,
    testing::Values(
        ConversionCase{"layout 1 ignores a direct conversion", Formatting("1", kDirect), ">"},
        ConversionCase{"layout 2 reads a direct conversion", Formatting("2", kDirect), "int>float"},
        ConversionCase{"direct conversion of version 1 has a source type",
                       Formatting("2", kDirectV1), "word>float"},
        ConversionCase{"representation 1 without conversion empties a direct one",
                       Formatting("2", kDirect + "<ComplexRepresentation version='1'/>"), ">"},
        ConversionCase{"representation 1 replaces a direct conversion",
                       Formatting("2", kDirect + "<ComplexRepresentation version='1'>" + kDirectV1 +
                                           "</ComplexRepresentation>"),
                       "word>float"},
        ConversionCase{"representation 2 keeps the direct conversion",
                       Formatting("2", kDirect + "<ComplexRepresentation version='2'>" + kDirectV1 +
                                           "</ComplexRepresentation>"),
                       "int>float"}));

} // namespace
