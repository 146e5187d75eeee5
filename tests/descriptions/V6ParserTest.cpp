/*
 * Tests the version 6 reader on device descriptions. It covers what each element becomes in the
 * resulting Device, the defaults for absent or partial parts, the integer, boolean and statement
 * forms the reader accepts, and the kinds of complex representation and after-write rule it tells
 * apart. It also covers the DescriptionError message, an element path followed by a reason, for
 * each form the reader rejects, including statements nested too deep. Each test starts from the
 * description DeviceDescriptionXml builds, changes only the elements under test, reads it and
 * inspects the Device through dynamic casts. Register identifiers carry a per-test prefix such as
 * V6W_ or V6U_.
 */
#include "DeviceDescriptionXml.h"

#include "descriptions/DescriptionError.h"

#include <gtest/gtest.h>

namespace {

// Returns null when the object is not a T, so the tests assert on the result before using it;
// As<PhysicalRegister> also tells physical registers from virtual ones in the register list.
template <typename T, typename U>
const T* As(const std::shared_ptr<const U>& object) {
    return dynamic_cast<const T*>(object.get());
}

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

// The failure message of reading `text`, or "(read)" when it was readable.
std::string ReadFailure(const QByteArray& text) {
    try {
        (void)ReadWithV6Parser(text);
    } catch (const DescriptionError& error) {
        return error.what();
    }
    return "(read)";
}

TEST(V6ParserTest, ReadsAWholeDescription) {
    DeviceDescriptionXml xml;
    // FirmwareVersion is written in hexadecimal, 0x0102 being 258, while the other identification
    // numbers are decimal.
    xml.Identification = "<FirmwareVersion>0x0102</FirmwareVersion><HardwareVersion>7</"
                         "HardwareVersion><Version>4</Version><DeviceIdentifier>301</"
                         "DeviceIdentifier>";
    xml.About = "<Description>A display</Description><ComercialName>Z-301</ComercialName>"
                "<ProductName>P301</ProductName>";
    xml.Protection = "<DefaultPassword>4862</DefaultPassword>";
    // The virtual registers come first in the document but last in the register list.
    xml.VirtualRegisters = VirtualRegisterXml(
        "V6W_VIRT", "<Composition><Concatenation><Entry>V6W_HIGH</Entry><Entry>V6W_LOW</Entry>"
                    "</Concatenation></Composition>");
    // The first register is written out by hand so that every part it may have is present and
    // non-default. The second has an identifier and the address 70000, which is 65536 + 4464, so
    // only 4464 survives in 16 bits.
    xml.PhysicalRegisters =
        "<Register><PhysicalInformation><Description>Set point</Description>"
        "<ExpandedName>Set point one</ExpandedName><Mnemonic>SP1</Mnemonic><Address>$10</Address>"
        "<UniqueIdentifier>V6W_HIGH</UniqueIdentifier></PhysicalInformation>"
        "<SpecialDependency>"
        "<AfterWriteRules><ModificationDependency><ClearCachedRegisterValues><RegistersList>"
        "<R>V6W_LOW</R><R>V6W_VIRT</R></RegistersList></ClearCachedRegisterValues>"
        "</ModificationDependency></AfterWriteRules>"
        "<BeforeWriteRules><PreWriteValidation><RequestUserConfirmation><Message>Sure?</Message>"
        "</RequestUserConfirmation></PreWriteValidation></BeforeWriteRules>"
        "</SpecialDependency>"
        "<Constraints><Access><Writable><Expression>HR_LOCK = 0</Expression></Writable>"
        "<Displayable><Expression>true</Expression></Displayable>"
        "<Dynamic><Expression>true</Expression></Dynamic></Access>"
        "<Range><LowerLimit><Expression>VALUE &gt;= -100</Expression></LowerLimit>"
        "<UpperLimit><Expression>VALUE &lt;= 100</Expression></UpperLimit></Range></Constraints>"
        "<VisualFormatting>"
        "<ValueTransformation><TransformationFormulae><Expression>VALUE / 10</Expression>"
        "</TransformationFormulae><ReverseFormulae><Expression>VALUE * 10</Expression>"
        "</ReverseFormulae></ValueTransformation>"
        "<TypeConversion><SourceType>ignored</SourceType><TargetType>float</TargetType>"
        "</TypeConversion>"
        "<ComplexRepresentation><DecimalFormatting><SimplePotentiation><Exponent>-1</Exponent>"
        "</SimplePotentiation></DecimalFormatting></ComplexRepresentation>"
        "<AffixAppend><Prefix>~</Prefix><Suffix> C</Suffix></AffixAppend>"
        "</VisualFormatting></Register>" +
        PhysicalRegisterXml("V6W_LOW", "", "70000");
    // Every configuration register is named, since a missing Autentication makes the read fail.
    xml.ConfigurationRegisters =
        "<IdentificationRegisters><FirmwareVersion>HR_FW</FirmwareVersion>"
        "<HardwareVersion>HR_HW</HardwareVersion><DeviceIdentifier>HR_ID</DeviceIdentifier>"
        "</IdentificationRegisters><CommunicationRegisters><Address>HR_ADDR</Address>"
        "</CommunicationRegisters><ProtectionRegisters><Autentication>HR_PASS</Autentication>"
        "<Personalization>HR_PASC</Personalization></ProtectionRegisters>";
    // Booleans are given as "1" and "FALSE" and the default read command in hexadecimal, so one
    // read checks each of these forms.
    xml.Communication =
        "<SupportedConfiguration><Serial><BaudRate><B>9600</B><B>19200</B></BaudRate>"
        "<DataBits><D>7</D><D>8</D></DataBits><StopBits><S>1</S><S>2</S></StopBits></Serial>"
        "</SupportedConfiguration>"
        "<SupportedProtocols><ModbusRTU><AllowsMultipleWrite>1</AllowsMultipleWrite>"
        "<AllowsMultipleRead>FALSE</AllowsMultipleRead><DefaultWriteCommand>16</"
        "DefaultWriteCommand><DefaultReadCommand>0x03</DefaultReadCommand></ModbusRTU>"
        "</SupportedProtocols>"
        "<SupportedCommands><ModbusRTU><C>3</C><C>6</C><C>16</C></ModbusRTU></SupportedCommands>";

    const Device device = ReadWithV6Parser(xml.Text());

    EXPECT_EQ(device.Identification.DeviceIdentifier, 301);
    EXPECT_EQ(device.Identification.Version, 4);
    EXPECT_EQ(device.Identification.HardwareVersion, 7);
    EXPECT_EQ(device.Identification.FirmwareVersion, 0x0102);
    EXPECT_EQ(device.About.Description, Q("A display"));
    EXPECT_EQ(device.About.ComercialName, Q("Z-301"));
    EXPECT_EQ(device.About.ProductName, Q("P301"));
    // The default password is kept as text.
    EXPECT_EQ(device.DefaultPassword, Q("4862"));
    EXPECT_EQ(device.Registers.IdentificationRegisters.FirmwareVersion, Q("HR_FW"));
    EXPECT_EQ(device.Registers.IdentificationRegisters.HardwareVersion, Q("HR_HW"));
    EXPECT_EQ(device.Registers.IdentificationRegisters.DeviceIdentifier, Q("HR_ID"));
    EXPECT_EQ(device.Registers.CommunicationRegisters.Address, Q("HR_ADDR"));
    EXPECT_EQ(device.Registers.ProtectionRegisters.Autentication, Q("HR_PASS"));
    EXPECT_EQ(device.Registers.ProtectionRegisters.Personalization, Q("HR_PASC"));

    const RegisterList& list = *device.Registers.RegisterList;
    ASSERT_EQ(list.size(), 3u);
    // Physical registers keep their document order, V6W_HIGH and then V6W_LOW, and the virtual one
    // follows them.
    EXPECT_EQ(UniqueIdentifierOf(*list[0]), Q("V6W_HIGH"));
    EXPECT_EQ(UniqueIdentifierOf(*list[1]), Q("V6W_LOW"));
    EXPECT_EQ(UniqueIdentifierOf(*list[2]), Q("V6W_VIRT"));

    const auto* high = As<PhysicalRegister>(list[0]);
    ASSERT_NE(high, nullptr);
    // $10 is hexadecimal, so the address is 16.
    EXPECT_EQ(high->PhysicalInformation->Address, 0x10);
    EXPECT_EQ(high->PhysicalInformation->Mnemonic, Q("SP1"));
    EXPECT_EQ(high->PhysicalInformation->ExpandedName, Q("Set point one"));
    EXPECT_EQ(high->PhysicalInformation->Description, Q("Set point"));
    // No BaseRegister was given, so the name stays empty.
    EXPECT_TRUE(high->SpecialDependency.BaseRegister.isEmpty());
    // A RegistersList child of ClearCachedRegisterValues yields the RegistersList kind, with its R
    // entries in order.
    const auto* clear = As<RegistersList>(high->SpecialDependency.AfterWriteRules);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->Registers, QStringList({Q("V6W_LOW"), Q("V6W_VIRT")}));
    const auto* confirmation =
        As<RequestUserConfirmation>(high->SpecialDependency.BeforeWriteRules);
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->Message, Q("Sure?"));
    EXPECT_EQ(ExpressionText(high->Constraints.Access.Writable), "HR_LOCK = 0");
    EXPECT_EQ(ExpressionText(high->Constraints.Access.Displayable), "true");
    EXPECT_EQ(ExpressionText(high->Constraints.Access.Dynamic), "true");
    // Entities in the text are decoded, so &gt;= reads as >=.
    EXPECT_EQ(ExpressionText(high->Constraints.Range.LowerLimit), "VALUE >= -100");
    EXPECT_EQ(ExpressionText(high->Constraints.Range.UpperLimit), "VALUE <= 100");
    const VisualFormatting& formatting = high->VisualFormatting;
    EXPECT_EQ(ExpressionText(formatting.ValueTransformation.TransformationFormulae), "VALUE / 10");
    EXPECT_EQ(ExpressionText(formatting.ValueTransformation.ReverseFormulae), "VALUE * 10");
    EXPECT_EQ(formatting.TypeConversion.SourceType, Q("int")) << "the source type is never read";
    EXPECT_EQ(formatting.TypeConversion.TargetType, Q("float"));
    // A DecimalFormatting child makes the representation a DecimalFormatting whose exponent is
    // kept as text.
    const auto* decimal = As<DecimalFormatting>(formatting.ComplexRepresentation);
    ASSERT_NE(decimal, nullptr);
    EXPECT_EQ(decimal->Exponent, Q("-1"));
    EXPECT_EQ(formatting.AffixAppend.Prefix, Q("~"));
    EXPECT_EQ(formatting.AffixAppend.Suffix, Q(" C"));

    const auto* low = As<PhysicalRegister>(list[1]);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->PhysicalInformation->Address, 4464) << "the low 16 bits of 70000";

    // The Concatenation entries become the virtual register's composition, each naming one
    // register.
    const auto* composed = As<VirtualRegister>(list[2]);
    ASSERT_NE(composed, nullptr);
    ASSERT_EQ(composed->Composition->size(), 2u);
    EXPECT_EQ((*composed->Composition)[0]->RegisterIdentifier, Q("V6W_HIGH"));
    EXPECT_EQ((*composed->Composition)[1]->RegisterIdentifier, Q("V6W_LOW"));
    // No expression was given for the entry, and it reads as VALUE.
    EXPECT_EQ((*composed->Composition)[1]->Expression.Text, Q("VALUE"));

    ASSERT_EQ(device.Communication.SupportedConfiguration->size(), 1u);
    const auto* serial = As<SerialParameters>(device.Communication.SupportedConfiguration->front());
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->SupportedBaudRates, (std::vector<std::int32_t>{9600, 19200}));
    EXPECT_EQ(serial->SupportedDataBits, (std::vector<std::int32_t>{7, 8}));
    // Two D entries give two parities, both 0.
    EXPECT_EQ(serial->SupportedParities, (std::vector<std::int32_t>{0, 0}))
        << "parities come from the data-bit entries";
    EXPECT_EQ(serial->SupportedStopBits, (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(device.Communication.SupportedProtocols->size(), 1u);
    const auto* modbus = As<ModbusRTUParameters>(device.Communication.SupportedProtocols->front());
    ASSERT_NE(modbus, nullptr);
    // 0x03 gives 3.
    EXPECT_EQ(modbus->DefaultReadCommand, 3);
    EXPECT_EQ(modbus->DefaultWriteCommand, 16);
    EXPECT_FALSE(modbus->AllowsMultipleRead);
    EXPECT_TRUE(modbus->AllowsMultipleWrite);
    std::vector<std::int32_t> codes;
    // Each C entry under ModbusRTU becomes one command, in document order.
    for (const auto& command : *device.Communication.SupportedCommands) {
        const auto* code = As<ModbusRTUCommand>(command);
        ASSERT_NE(code, nullptr);
        codes.push_back(code->Code);
    }
    EXPECT_EQ(codes, (std::vector<std::int32_t>{3, 6, 16}));
}

// There is no HardwareVersion element, so the firmware version 12 is used for both.
TEST(V6ParserTest, HardwareVersionFallsBackToFirmwareVersion) {
    DeviceDescriptionXml xml;
    xml.Identification = "<FirmwareVersion>12</FirmwareVersion><Version>1</Version>"
                         "<DeviceIdentifier>65537</DeviceIdentifier>";
    const Device device = ReadWithV6Parser(xml.Text());
    EXPECT_EQ(device.Identification.HardwareVersion, 12);
    EXPECT_EQ(device.Identification.FirmwareVersion, 12);
    EXPECT_EQ(device.Identification.DeviceIdentifier, 1) << "the low 16 bits of 65537";
}

TEST(V6ParserTest, MissingOptionalPartsGiveTheirDefaults) {
    DeviceDescriptionXml xml;
    // V6D_BARE is given no parts, and an unknown Communication element is added to show that it is
    // skipped.
    xml.PhysicalRegisters = PhysicalRegisterXml("V6D_BARE");
    xml.Communication += "<Unknown>ignored</Unknown>";
    const Device device = ReadWithV6Parser(xml.Text());

    const RegisterPtr bare = FindRegister(device, Q("V6D_BARE"));
    // Absent Access and Range give the defaults: Writable true, Displayable true, Dynamic false
    // and both limits true.
    EXPECT_EQ(ExpressionText(bare->Constraints.Access.Writable), "true");
    EXPECT_EQ(ExpressionText(bare->Constraints.Access.Displayable), "true");
    EXPECT_EQ(ExpressionText(bare->Constraints.Access.Dynamic), "false");
    EXPECT_EQ(ExpressionText(bare->Constraints.Range.LowerLimit), "true");
    EXPECT_EQ(ExpressionText(bare->Constraints.Range.UpperLimit), "true");
    // Absent formulae are expected to describe as "plain", unlike the "true" constraint defaults
    // above.
    EXPECT_EQ(Describe(bare->VisualFormatting.ValueTransformation.TransformationFormulae), "plain");
    EXPECT_EQ(Describe(bare->VisualFormatting.ValueTransformation.ReverseFormulae), "plain");
    EXPECT_TRUE(IsExactly<ComplexRepresentation>(bare->VisualFormatting.ComplexRepresentation));
    // With no TypeConversion element the source type is empty, whereas a read TypeConversion gives
    // "int".
    EXPECT_TRUE(bare->VisualFormatting.TypeConversion.SourceType.isEmpty());
    EXPECT_TRUE(IsExactly<BeforeWriteRule>(bare->SpecialDependency.BeforeWriteRules));
    EXPECT_TRUE(IsExactly<AfterWriteRule>(bare->SpecialDependency.AfterWriteRules));

    EXPECT_TRUE(device.About.Description.isEmpty());
    EXPECT_TRUE(device.Registers.IdentificationRegisters.FirmwareVersion.isEmpty());
    // The configuration list still holds a Serial entry, with no baud rates.
    const auto* serial = As<SerialParameters>(device.Communication.SupportedConfiguration->front());
    ASSERT_NE(serial, nullptr);
    EXPECT_TRUE(serial->SupportedBaudRates.empty());
    EXPECT_TRUE(device.Communication.SupportedCommands->empty());
}

TEST(V6ParserTest, PresentButPartialConstraintsKeepTheirOwnDefaults) {
    DeviceDescriptionXml xml;
    xml.PhysicalRegisters =
        PhysicalRegisterXml("V6P_EMPTY_RANGE", "<Constraints><Range/></Constraints>") +
        PhysicalRegisterXml("V6P_WRITABLE_ONLY",
                            "<Constraints><Access><Writable><Expression>0</Expression></Writable>"
                            "</Access></Constraints>") +
        PhysicalRegisterXml("V6P_EMPTY_DEPENDENCY", "<SpecialDependency/>");
    const Device device = ReadWithV6Parser(xml.Text());

    const RegisterPtr emptyRange = FindRegister(device, Q("V6P_EMPTY_RANGE"));
    EXPECT_EQ(Describe(emptyRange->Constraints.Range.LowerLimit), "plain")
        << "an empty Range states no limits, unlike an absent one";
    EXPECT_EQ(Describe(emptyRange->Constraints.Range.UpperLimit), "plain");
    // The empty Range leaves Access alone, so Writable keeps its true default.
    EXPECT_EQ(ExpressionText(emptyRange->Constraints.Access.Writable), "true");

    const RegisterPtr writableOnly = FindRegister(device, Q("V6P_WRITABLE_ONLY"));
    // Only Writable is given; the other Access parts and the absent Range keep their defaults.
    EXPECT_EQ(ExpressionText(writableOnly->Constraints.Access.Writable), "0");
    EXPECT_EQ(ExpressionText(writableOnly->Constraints.Access.Displayable), "true");
    EXPECT_EQ(ExpressionText(writableOnly->Constraints.Access.Dynamic), "false");
    EXPECT_EQ(ExpressionText(writableOnly->Constraints.Range.LowerLimit), "true");

    const RegisterPtr emptyDependency = FindRegister(device, Q("V6P_EMPTY_DEPENDENCY"));
    // An empty SpecialDependency names no base and gives the plain after-write rule.
    EXPECT_TRUE(emptyDependency->SpecialDependency.BaseRegister.isEmpty());
    EXPECT_TRUE(IsExactly<AfterWriteRule>(emptyDependency->SpecialDependency.AfterWriteRules));
}

// The integer leaf as seen through a register address: 16 bits wide, so the low 16 bits count.
struct AddressCase {
    // Address text exactly as it appears in the element.
    const char* Text;
    // Expected value after only the low 16 bits are kept.
    int Address;
};

class V6AddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(V6AddressTest, IsReadAsAnIntegerKeepingTheLow16Bits) {
    DeviceDescriptionXml xml;
    xml.PhysicalRegisters = PhysicalRegisterXml("V6A_ADDRESS", "", GetParam().Text);
    const Device device = ReadWithV6Parser(xml.Text());
    const auto* reg = As<PhysicalRegister>(device.Registers.RegisterList->front());
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->PhysicalInformation->Address, GetParam().Address);
}

// Leading space is skipped, 0x, $ and X mark hexadecimal in either case, and a sign is allowed.
// Only the low 16 bits are kept: -1 becomes 65535, 65536 becomes 0, 70000 becomes 4464 and
// 0xFFFFFFFF becomes 65535.
INSTANTIATE_TEST_SUITE_P(Forms, V6AddressTest,
                         ::testing::Values(AddressCase{" 0x1F", 31}, AddressCase{"$1f", 31},
                                           AddressCase{"X1F", 31}, AddressCase{"+12", 12},
                                           AddressCase{"-1", 65535}, AddressCase{"65536", 0},
                                           AddressCase{"70000", 4464},
                                           AddressCase{"0xFFFFFFFF", 65535}));

TEST(V6ParserTest, BooleansAcceptNumbersAndWordsInAnyCase) {
    // Words are matched without regard to case, and non-zero numbers, negative or hexadecimal like
    // $10, count as true. AllowsMultipleWrite stays false to show the other answer in the same
    // read.
    for (const char* text : {"TRUE", "1", "-2", "True", "$10"}) {
        DeviceDescriptionXml xml;
        xml.Communication = "<SupportedProtocols><ModbusRTU><AllowsMultipleWrite>false</"
                            "AllowsMultipleWrite><AllowsMultipleRead>" +
                            std::string(text) +
                            "</AllowsMultipleRead><DefaultWriteCommand>6</DefaultWriteCommand>"
                            "<DefaultReadCommand>3</DefaultReadCommand></ModbusRTU>"
                            "</SupportedProtocols>";
        const Device device = ReadWithV6Parser(xml.Text());
        const auto* modbus =
            As<ModbusRTUParameters>(device.Communication.SupportedProtocols->front());
        ASSERT_NE(modbus, nullptr);
        EXPECT_TRUE(modbus->AllowsMultipleRead) << text;
        EXPECT_FALSE(modbus->AllowsMultipleWrite) << text;
    }
}

// A statement element's content and what the reader makes of it.
struct StatementCase {
    // Children placed inside Writable.
    const char* Content;
    // What Describe gives for the read statement: its text, "plain", or the printed conditional.
    const char* Expected;
};

class V6StatementTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(V6StatementTest, FirstChildDecidesIgnoringCase) {
    DeviceDescriptionXml xml;
    xml.PhysicalRegisters = PhysicalRegisterXml(
        "V6S_STATEMENT", "<Constraints><Access><Writable>" + std::string(GetParam().Content) +
                             "</Writable></Access></Constraints>");
    const Device device = ReadWithV6Parser(xml.Text());
    EXPECT_EQ(Describe(device.Registers.RegisterList->front()->Constraints.Access.Writable),
              GetParam().Expected);
}

// An Expression child, in any case and after comments, gives its text with entities decoded. Any
// other first child gives a plain statement, even when an Expression follows it. A Conditional
// whose child is neither If nor Switch gives a plain conditional. In an If, the condition is the
// text of the Condition's first element, and an Else holding an unknown element prints nothing
// after ELSE. A Switch case without a Value takes its position, so the first case is 0 and the
// third is 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, V6StatementTest,
    ::testing::Values(
        StatementCase{"<Expression>HR_A &gt; 1</Expression>", "HR_A > 1"},
        StatementCase{"<eXPRESSION>lower</eXPRESSION>", "lower"},
        StatementCase{"<!-- note --><Expression>after a comment</Expression>", "after a comment"},
        StatementCase{"<Other>x</Other>", "plain"},
        StatementCase{"<Other/><Expression>second</Expression>", "plain"},
        StatementCase{"<Conditional><Loop/></Conditional>", "plain conditional"},
        StatementCase{"<CONDITIONAL><if><Condition><Anything>HR_M = 1</Anything></Condition>"
                      "<Then><Expression>1</Expression></Then><Else><None/></Else></if>"
                      "</CONDITIONAL>",
                      "\n IF HR_M = 1\n\t THEN 1\n\t ELSE "},
        StatementCase{"<Conditional><Switch><Selector>HR_M</Selector><Cases>"
                      "<Case><Statement><Expression>a</Expression></Statement></Case>"
                      "<Case><Value>7</Value><Statement><Expression>b</Expression></Statement>"
                      "</Case><Case><Statement><Conditional><If><Condition><C>x</C></Condition>"
                      "<Then><Expression>c</Expression></Then><Else><Expression>d</Expression>"
                      "</Else></If></Conditional></Statement></Case></Cases>"
                      "<DefaultCase><Statement><Expression>e</Expression></Statement>"
                      "</DefaultCase></Switch></Conditional>",
                      "\n SWITCH HR_M\n\t CASE 0 : a\n\t CASE 7 : b\n\t CASE 2 : \n IF x\n\t THEN "
                      "c\n\t ELSE d\n\t DEFAULT: e"},
        StatementCase{"<Conditional><Switch><Selector>S</Selector><Cases/><DefaultCase>"
                      "<Statement><Expression>d</Expression></Statement></DefaultCase></Switch>"
                      "</Conditional>",
                      "\n SWITCH S\n\t DEFAULT: d"}));

// Enumeration is taken even though DecimalFormatting comes first in the text. An entry without a
// Value gets its position, so Off is 0 and Third is 3. A Value that is present but empty stays
// empty, and the given 5 is kept.
TEST(V6ParserTest, EnumerationValuesDefaultToTheirPosition) {
    DeviceDescriptionXml xml;
    xml.PhysicalRegisters = PhysicalRegisterXml(
        "V6E_ENUM", "<VisualFormatting><ComplexRepresentation><DecimalFormatting/><Enumeration>"
                    "<E><Representation>Off</Representation></E>"
                    "<E><Value>5</Value><Representation>On</Representation></E>"
                    "<E><Value/><Representation>Blank</Representation></E>"
                    "<E><Representation>Third</Representation></E>"
                    "</Enumeration></ComplexRepresentation></VisualFormatting>");
    const Device device = ReadWithV6Parser(xml.Text());
    const auto* enumeration = As<Enumeration>(
        FindRegister(device, Q("V6E_ENUM"))->VisualFormatting.ComplexRepresentation);
    ASSERT_NE(enumeration, nullptr) << "Enumeration is looked for before DecimalFormatting";
    std::vector<std::pair<QString, QString>> pairs;
    for (const AssociationPtr& association : enumeration->Associations) {
        pairs.emplace_back(association->Value, association->Representation);
    }
    EXPECT_EQ(
        pairs,
        (std::vector<std::pair<QString, QString>>{
            {Q("0"), Q("Off")}, {Q("5"), Q("On")}, {Q(""), Q("Blank")}, {Q("3"), Q("Third")}}));
}

// The after-write rule is decided by the first child of "ClearCachedRegisterValues".
TEST(V6ParserTest, AfterWriteRuleKinds) {
    // Wraps one kind of ClearCachedRegisterValues content in the full after-write path of a
    // register.
    const auto rule = [](const std::string& uniqueIdentifier, const std::string& kind) {
        return PhysicalRegisterXml(uniqueIdentifier,
                                   "<SpecialDependency><AfterWriteRules><ModificationDependency>"
                                   "<ClearCachedRegisterValues>" +
                                       kind +
                                       "</ClearCachedRegisterValues></ModificationDependency>"
                                       "</AfterWriteRules></SpecialDependency>");
    };
    DeviceDescriptionXml xml;
    // Kind names are matched without regard to case, and $100 is hexadecimal 256 while 300 is
    // decimal. An unknown kind such as Everything gives the plain ClearCachedRegisterValues.
    xml.PhysicalRegisters =
        rule("V6R_INTERVAL",
             "<addressinterval><FirstAddress><Address>$100</Address></FirstAddress>"
             "<LastAddress><Address>300</Address></LastAddress></addressinterval>") +
        rule("V6R_LIST", "<REGISTERSLIST><R>HR_A</R></REGISTERSLIST>") +
        rule("V6R_OTHER", "<Everything/>");
    const Device device = ReadWithV6Parser(xml.Text());

    const auto* interval = As<AddressInterval>(
        FindRegister(device, Q("V6R_INTERVAL"))->SpecialDependency.AfterWriteRules);
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->FirstAddress, 256);
    EXPECT_EQ(interval->LastAddress, 300);
    const auto* list =
        As<RegistersList>(FindRegister(device, Q("V6R_LIST"))->SpecialDependency.AfterWriteRules);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Registers, QStringList{Q("HR_A")});
    const AfterWriteRulePtr other =
        FindRegister(device, Q("V6R_OTHER"))->SpecialDependency.AfterWriteRules;
    EXPECT_TRUE(IsExactly<ClearCachedRegisterValues>(other));
}

// A mutation of a readable description and the path and reason its failure must name.
struct UnreadableCase {
    // Instance name shown by the test runner.
    const char* Name;
    // Turns the readable default description into an unreadable one.
    void (*Mutate)(DeviceDescriptionXml&);
    // The exact what() text of the DescriptionError.
    const char* Message;
};

// The part under test goes in the second of two registers, so the message must give the index
// Register[2].
void WithRegister(DeviceDescriptionXml& xml, const std::string& parts) {
    xml.PhysicalRegisters =
        PhysicalRegisterXml("V6U_FIRST") + PhysicalRegisterXml("V6U_SECOND", parts);
}

const std::string kSecond = "/Device/Registers/PhysicalRegisters/Register[2]";

// A path step carries an index only when siblings share its name: Register[2] and B[2] have a
// same-named sibling, while D, C and the single virtual Register do not. A missing element and an
// empty one are reported differently, and text that fails a number or boolean check is quoted.
const UnreadableCase kUnreadableCases[] = {
    {"MissingPassword", [](DeviceDescriptionXml& xml) { xml.Protection.clear(); },
     "/Device/Protection/DefaultPassword: missing, text required"},
    {"MissingProtectionElement",
     [](DeviceDescriptionXml& xml) {
         // Personalization is present but empty, which is reported as empty rather than missing.
         xml.ConfigurationRegisters = "<ProtectionRegisters><Autentication>A</Autentication>"
                                      "<Personalization/></ProtectionRegisters>";
     },
     "/Device/Registers/ConfigurationRegisters/ProtectionRegisters/Personalization: empty, text "
     "required"},
    {"NoConfigurationRegisters",
     [](DeviceDescriptionXml& xml) { xml.ConfigurationRegisters.clear(); },
     "/Device/Registers/ConfigurationRegisters/ProtectionRegisters/Autentication: missing, text "
     "required"},
    {"FirmwareVersionNotANumber",
     [](DeviceDescriptionXml& xml) {
         // Version is absent too, yet the failure names FirmwareVersion, so FirmwareVersion is
         // checked first.
         xml.Identification = "<FirmwareVersion>abc</FirmwareVersion>";
     },
     "/Device/Identification/FirmwareVersion: \"abc\" is not a whole number"},
    {"LongTextCutShort",
     [](DeviceDescriptionXml& xml) {
         // Only the start of the long text is quoted, followed by an ellipsis.
         xml.Identification = "<FirmwareVersion>" + std::string(100, 'z') + "</FirmwareVersion>";
     },
     "/Device/Identification/FirmwareVersion: \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...\" is "
     "not a "
     "whole number"},
    {"VersionMissing",
     [](DeviceDescriptionXml& xml) { xml.Identification = "<FirmwareVersion>1</FirmwareVersion>"; },
     "/Device/Identification/Version: \"\" is not a whole number"},
    {"AddressWithoutHexPrefix",
     [](DeviceDescriptionXml& xml) {
         // Without 0x, $ or X, a hexadecimal digit string like 1F is rejected.
         WithRegister(xml, "");
         // A third register makes the index [3].
         xml.PhysicalRegisters += PhysicalRegisterXml("V6U_THIRD", "", "1F");
     },
     "/Device/Registers/PhysicalRegisters/Register[3]/PhysicalInformation/Address: \"1F\" is not a "
     "whole number"},
    {"TextHoldingElements",
     [](DeviceDescriptionXml& xml) { xml.About = "<Description><b>bold</b></Description>"; },
     "/Device/About/Description: holds elements where text is expected"},
    {"BooleanWord",
     [](DeviceDescriptionXml& xml) {
         // Unlike true or false, the word yes is not a boolean.
         xml.Communication = "<SupportedProtocols><ModbusRTU><AllowsMultipleWrite>yes</"
                             "AllowsMultipleWrite></ModbusRTU></SupportedProtocols>";
     },
     "/Device/Communication/SupportedProtocols/ModbusRTU/AllowsMultipleWrite: \"yes\" is not a "
     "boolean"},
    {"ProtocolValuesMissing", [](DeviceDescriptionXml& xml) { xml.Communication.clear(); },
     "/Device/Communication/SupportedProtocols/ModbusRTU/AllowsMultipleWrite: \"\" is not a "
     "boolean"},
    {"EmptyBaudRate",
     [](DeviceDescriptionXml& xml) {
         // Two B siblings make the index [2], and the empty entry is quoted as "".
         xml.Communication += "<SupportedConfiguration><Serial><BaudRate><B>9600</B><B/></BaudRate>"
                              "</Serial></SupportedConfiguration>";
     },
     "/Device/Communication/SupportedConfiguration/Serial/BaudRate/B[2]: \"\" is not a whole "
     "number"},
    {"DataBitsWord",
     [](DeviceDescriptionXml& xml) {
         // A word is rejected as a data-bit count, and the single D carries no index.
         xml.Communication += "<SupportedConfiguration><Serial><DataBits><D>even</D></DataBits>"
                              "</Serial></SupportedConfiguration>";
     },
     "/Device/Communication/SupportedConfiguration/Serial/DataBits/D: \"even\" is not a whole "
     "number"},
    {"CommandNotANumber",
     [](DeviceDescriptionXml& xml) {
         xml.Communication +=
             "<SupportedCommands><ModbusRTU><C>read</C></ModbusRTU></SupportedCommands>";
     },
     "/Device/Communication/SupportedCommands/ModbusRTU/C: \"read\" is not a whole number"},
    {"EmptyWritable",
     [](DeviceDescriptionXml& xml) {
         // An empty Writable has no child to decide the statement kind.
         WithRegister(xml, "<Constraints><Access><Writable/></Access></Constraints>");
     },
     "/Device/Registers/PhysicalRegisters/Register[2]/Constraints/Access/Writable: a statement "
     "needs "
     "a child element"},
    {"EmptyExpression",
     [](DeviceDescriptionXml& xml) {
         // An empty Expression is rejected, whereas an absent Dynamic takes its default.
         WithRegister(
             xml, "<Constraints><Access><Dynamic><Expression/></Dynamic></Access></Constraints>");
     },
     "/Device/Registers/PhysicalRegisters/Register[2]/Constraints/Access/Dynamic/Expression: "
     "empty, "
     "text required"},
    {"RangeWithoutUpperLimit",
     [](DeviceDescriptionXml& xml) {
         // A Range that is present needs both limits, though an empty Range is accepted with plain
         // limits.
         WithRegister(xml, "<Constraints><Range><LowerLimit><Expression>0</Expression></LowerLimit>"
                           "</Range></Constraints>");
     },
     "/Device/Registers/PhysicalRegisters/Register[2]/Constraints/Range/UpperLimit: a statement "
     "needs "
     "a child element"},
    {"ConditionalWithoutChild",
     [](DeviceDescriptionXml& xml) {
         // A Conditional holding only text has no child to choose between If and Switch.
         WithRegister(xml, "<VisualFormatting><ValueTransformation><TransformationFormulae>"
                           "<Conditional>text</Conditional></TransformationFormulae>"
                           "</ValueTransformation></VisualFormatting>");
     },
     "/Device/Registers/PhysicalRegisters/Register[2]/VisualFormatting/ValueTransformation/"
     "TransformationFormulae/Conditional: a conditional needs a child element"},
    {"ConditionWithoutElement",
     [](DeviceDescriptionXml& xml) {
         // The condition is taken from an element inside Condition, so bare text there is
         // rejected.
         WithRegister(xml,
                      "<Constraints><Access><Writable><Conditional><If><Condition>x</Condition>"
                      "</If></Conditional></Writable></Access></Constraints>");
     },
     "/Device/Registers/PhysicalRegisters/Register[2]/Constraints/Access/Writable/Conditional/If/"
     "Condition: holds no element with the condition"},
    {"SwitchWithoutSelector",
     [](DeviceDescriptionXml& xml) {
         // An empty Switch fails first on its missing Selector.
         WithRegister(xml, "<Constraints><Access><Writable><Conditional><Switch/></Conditional>"
                           "</Writable></Access></Constraints>");
     },
     "/Device/Registers/PhysicalRegisters/Register[2]/Constraints/Access/Writable/Conditional/"
     "Switch/"
     "Selector: missing, text required"},
    {"EmptyCaseValue",
     [](DeviceDescriptionXml& xml) {
         // A case's Value may be absent, but when present it must hold text.
         WithRegister(xml,
                      "<Constraints><Access><Writable><Conditional><Switch><Selector>s</Selector>"
                      "<Cases><C><Value/></C></Cases></Switch></Conditional></Writable></Access>"
                      "</Constraints>");
     },
     "/Device/Registers/PhysicalRegisters/Register[2]/Constraints/Access/Writable/Conditional/"
     "Switch/"
     "Cases/C/Value: empty, text required"},
    {"ClearWithoutKind",
     [](DeviceDescriptionXml& xml) {
         // Although ModificationDependency is absent, the path names it and
         // ClearCachedRegisterValues as the place where the kind was sought.
         WithRegister(xml, "<SpecialDependency><AfterWriteRules/></SpecialDependency>");
     },
     "/Device/Registers/PhysicalRegisters/Register[2]/SpecialDependency/AfterWriteRules/"
     "ModificationDependency/ClearCachedRegisterValues: names no registers list, interval or other "
     "kind"},
    {"EmptyRegistersListEntry",
     [](DeviceDescriptionXml& xml) {
         // An empty entry of a registers list is rejected.
         WithRegister(xml, "<SpecialDependency><AfterWriteRules><ModificationDependency>"
                           "<ClearCachedRegisterValues><RegistersList><R/></RegistersList>"
                           "</ClearCachedRegisterValues></ModificationDependency></AfterWriteRules>"
                           "</SpecialDependency>");
     },
     "/Device/Registers/PhysicalRegisters/Register[2]/SpecialDependency/AfterWriteRules/"
     "ModificationDependency/ClearCachedRegisterValues/RegistersList/R: empty, text required"},
    {"IntervalWithoutAddress",
     [](DeviceDescriptionXml& xml) {
         // An empty AddressInterval fails on its first address, read as an empty number.
         WithRegister(xml,
                      "<SpecialDependency><AfterWriteRules><ModificationDependency>"
                      "<ClearCachedRegisterValues><AddressInterval/></ClearCachedRegisterValues>"
                      "</ModificationDependency></AfterWriteRules></SpecialDependency>");
     },
     "/Device/Registers/PhysicalRegisters/Register[2]/SpecialDependency/AfterWriteRules/"
     "ModificationDependency/ClearCachedRegisterValues/AddressInterval/FirstAddress/Address: \"\" "
     "is "
     "not a whole number"},
    {"EmptyConcatenation",
     [](DeviceDescriptionXml& xml) {
         // The empty second entry gives P[2], and the one virtual register gives Register without
         // an index.
         xml.VirtualRegisters = VirtualRegisterXml(
             "V6U_VIRT",
             "<Composition><Concatenation><P>A</P><P></P></Concatenation></Composition>");
     },
     "/Device/Registers/VirtualRegisters/Register/Composition/Concatenation/P[2]: empty, text "
     "required"},
};

class V6UnreadableTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(V6UnreadableTest, FailureNamesTheElementAndTheReason) {
    DeviceDescriptionXml xml;
    // The mutation alone makes the description unreadable, so the message reflects only the
    // changed element.
    GetParam().Mutate(xml);
    EXPECT_EQ(ReadFailure(xml.Text()), GetParam().Message);
}

// The row's Name becomes the instance name, so a failing case is reported by name.
INSTANTIATE_TEST_SUITE_P(Cases, V6UnreadableTest, ::testing::ValuesIn(kUnreadableCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// "Then" statements nested `depth` conditionals deep, around an expression.
std::string NestedWritable(int depth) {
    std::string open;
    std::string close;
    for (int level = 0; level < depth; ++level) {
        open += "<Conditional><If><Condition><C>c</C></Condition><Then>";
        close += "</Then><Else><Expression>e</Expression></Else></If></Conditional>";
    }
    return "<Constraints><Access><Writable>" + open + "<Expression>deepest</Expression>" + close +
           "</Writable></Access></Constraints>";
}

// 64 nested conditionals still read, while 65 and 20000 both fail with the same limit message.
TEST(V6ParserTest, NestingIsLimitedTo64Conditionals) {
    DeviceDescriptionXml allowed;
    allowed.PhysicalRegisters = PhysicalRegisterXml("V6N_64", NestedWritable(64));
    const Device device = ReadWithV6Parser(allowed.Text());
    EXPECT_TRUE(
        device.Registers.RegisterList->front()->Constraints.Access.Writable->ToString().contains(
            Q("deepest")));

    for (const int depth : {65, 20000}) {
        DeviceDescriptionXml hostile;
        hostile.PhysicalRegisters = PhysicalRegisterXml("V6N_DEEP", NestedWritable(depth));
        const std::string failure = ReadFailure(hostile.Text());
        EXPECT_NE(failure.find("statements nested deeper than 64 levels"), std::string::npos)
            << depth << ": " << failure.substr(0, 200);
        // rfind from position 0 can match only at the start, so this checks that the path begins
        // with the chain down through the nested Then elements.
        EXPECT_EQ(failure.rfind("/Device/Registers/PhysicalRegisters/Register/Constraints/Access/"
                                "Writable/Conditional/If/Then/Conditional/If/Then/",
                                0),
                  0u);
    }
}

} // namespace
