/*
 * Reads a version 1 device description from its XML root into a Device, going through the
 * Identification, About, Registers and Communication sections in that order. V1Reading helpers do
 * the reading: Versioned and VersionOf reach a child and its version, Text, Integer, Boolean and
 * RequiredText read values, and Fail or a thrown ReadFailure reports a problem. Contained pairs a
 * reader with a fallback maker, which supplies the value for a part that cannot be read, so a
 * broken statement or register part becomes a plain or empty value. ReadDevice turns a ReadFailure
 * that reaches it into a DescriptionError. Values the format lacks, the password and the
 * protection register names, come from constants.
 */
#include "CDeviceDescriptionV1Parser.h"

#include "DescriptionError.h"
#include "DescriptionReading.h"
#include "V1Reading.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using namespace V1Reading;

namespace CDeviceDescriptionV1Parser {

namespace {

// Version 1 files predate the protection section; every device of that line ships with these.
const QString kDefaultPassword = QStringLiteral("4862");
// These are register names, not values; ReadRegisters gives the same pair to every version 1
// device.
const QString kAutenticationRegister = QStringLiteral("HR_PASS");
const QString kPersonalizationRegister = QStringLiteral("HR_PASC");

using DescriptionReading::kMaxStatementDepth;

bool NameIs(const XmlElement& element, const char* name) {
    return DescriptionReading::NameEqualsIgnoringCase(element, name);
}

// Keeps the low 16 bits without a range check: 65537 becomes 1 and -1 becomes 65535.
std::uint16_t Low16(std::int32_t value) {
    return static_cast<std::uint16_t>(value);
}

// The fallback for a conditional whose kind is neither If nor Switch, or that cannot be read: a
// default Conditional.
StatementPtr MakePlainConditional() {
    return std::make_shared<const Conditional>();
}

// --- Statements ------------------------------------------------------------------------------

StatementPtr ReadStatement(const XmlElement& element, int depth);

StatementPtr ReadIf(const XmlElement& element, int depth) {
    const XmlElement condition = Versioned(element, "Condition").Element;
    const XmlElement conditionText = condition.FirstChildElement();
    if (conditionText.IsNull()) {
        Fail(condition, QStringLiteral("needs a child element holding the condition"));
    }
    // Only the text of the first child element counts; its name is not checked.
    Expression conditionExpression(RequiredTextOf(conditionText));
    // Both branches are read one level deeper, so nested ifs count towards the depth limit in
    // ReadStatement.
    StatementPtr then = ReadStatement(Versioned(element, "Then").Element, depth + 1);
    StatementPtr otherwise = ReadStatement(Versioned(element, "Else").Element, depth + 1);
    return std::make_shared<const IfConditional>(std::move(conditionExpression), std::move(then),
                                                 std::move(otherwise));
}

StatementPtr ReadSwitch(const XmlElement& element, int depth) {
    Expression selector(RequiredTextOf(Versioned(element, "Selector").Element));
    std::vector<CasePtr> cases;
    // Each case keeps its value as text, and its statement comes from the first Statement child;
    // cases keep their file order.
    for (const XmlElement& entry : Versioned(element, "Cases").Element.ChildElements()) {
        VersionOf(entry);
        QString value = RequiredText(entry, "Value");
        StatementPtr statement = ReadStatement(entry.FirstChild("Statement"), depth + 1);
        cases.push_back(std::make_shared<const Case>(Case{std::move(value), std::move(statement)}));
    }
    // The default case is read after all the listed cases, one level deeper like them.
    StatementPtr defaultCase =
        ReadStatement(Versioned(element, "DefaultCase").Element.FirstChild("Statement"), depth + 1);
    return std::make_shared<const SwitchConditional>(std::move(selector), std::move(defaultCase),
                                                     std::move(cases));
}

StatementPtr ReadConditional(const XmlElement& element, int depth) {
    // The first child element chooses the kind. Any name other than If or Switch gives a plain
    // conditional rather than a failure.
    const XmlElement kind = element.FirstChildElement();
    if (kind.IsNull()) {
        Fail(element, QStringLiteral("a conditional needs a child element"));
    }
    if (NameIs(kind, "If")) {
        // The depth is passed on unchanged here; ReadIf and ReadSwitch add one for the statements
        // they contain.
        return ReadIf(kind, depth);
    }
    if (NameIs(kind, "Switch")) {
        return ReadSwitch(kind, depth);
    }
    return MakePlainConditional();
}

// A statement that cannot be read states nothing; one whose conditional is broken keeps only
// the fact that it was a conditional.
StatementPtr ReadStatement(const XmlElement& element, int depth) {
    return Contained(
        [&]() -> StatementPtr {
            const XmlElement first = element.FirstChildElement();
            if (first.IsNull()) {
                Fail(element, QStringLiteral("a statement needs a child element"));
            }
            // The depth check comes after the child check, so an empty element fails as empty even
            // when too deep. The callers here start at depth 1, so kMaxStatementDepth levels are
            // allowed.
            if (depth > kMaxStatementDepth) {
                throw ReadFailure(element, nullptr,
                                  QStringLiteral("statements nested deeper than %1 levels")
                                      .arg(kMaxStatementDepth),
                                  false);
            }
            VersionOf(first);
            if (NameIs(first, "Expression")) {
                return std::make_shared<const Expression>(RequiredTextOf(first));
            }
            if (NameIs(first, "Conditional")) {
                return Contained([&] { return ReadConditional(first, depth); },
                                 MakePlainConditional);
            }
            // Any other first child, such as an element name this reader does not know, becomes a
            // plain statement without failing.
            return MakePlainStatement();
        },
        MakePlainStatement);
}

// A statement element that carries a version itself; a bad version states nothing either.
StatementPtr ReadVersionedStatement(const XmlElement& parent, const char* name) {
    // Versioned runs inside the Contained, so a failed lookup of the element also falls back; the
    // depth restarts at 1.
    return Contained([&] { return ReadStatement(Versioned(parent, name).Element, 1); },
                     MakePlainStatement);
}

// --- Register parts --------------------------------------------------------------------------

PhysicalInformation ReadInformation(const VersionedElement& information) {
    return Contained(
        [&] {
            const XmlElement& element = information.Element;
            RegisterInformation names;
            names.Description = Text(element, "Description");
            names.ExpandedName = Text(element, "ExpandedName");
            // Version 1 information calls the mnemonic InternalName, while later information
            // versions call it Mnemonic.
            names.Mnemonic = Text(element, information.Version == 1 ? "InternalName" : "Mnemonic");
            // Cut to 16 bits by Low16, so 65536 would read as address 0.
            const std::uint16_t address = Low16(Integer(element, "Address"));
            names.UniqueIdentifier = Text(element, "UniqueIdentifier");
            // A single failed field discards all of them: the fallback is an empty
            // PhysicalInformation, address included.
            return PhysicalInformation(std::move(names), address);
        },
        [] { return PhysicalInformation(); });
}

// Version 1 information carries no dynamic rule; later ones keep it as an expression text.
StatementPtr ReadDynamic(const VersionedElement& information) {
    if (information.Version == 1) {
        return MakePlainStatement();
    }
    return Contained(
        [&]() -> StatementPtr {
            // The Dynamic text is kept unparsed as an expression; a failure to read it gives a
            // plain statement.
            return std::make_shared<const Expression>(Text(information.Element, "Dynamic"));
        },
        MakePlainStatement);
}

Constraints ReadConstraints(const XmlElement& constraints, const VersionedElement& information) {
    Constraints result;
    const XmlElement access = constraints.FirstChild("Access");
    // Both are read as statements starting at depth 1; an unreadable one becomes a plain statement
    // inside ReadStatement.
    result.Access.Writable = ReadStatement(access.FirstChild("Writable"), 1);
    result.Access.Displayable = ReadStatement(access.FirstChild("Displayable"), 1);
    result.Access.Dynamic = ReadDynamic(information);
    const XmlElement range = constraints.FirstChild("Range");
    // The limits are read only when Range has child nodes; otherwise both keep the defaults of
    // Constraints.
    if (range.HasChildNodes()) {
        result.Range.LowerLimit = ReadVersionedStatement(range, "LowerLimit");
        result.Range.UpperLimit = ReadVersionedStatement(range, "UpperLimit");
    }
    return result;
}

AfterWriteRulePtr ReadClearTarget(const XmlElement& clear) {
    return Contained(
        [&]() -> AfterWriteRulePtr {
            // The first child element names what to clear. An unknown name, like an unreadable
            // target, gives a plain ClearCachedRegisterValues rule.
            const XmlElement target = clear.FirstChildElement();
            if (target.IsNull()) {
                Fail(clear, QStringLiteral("needs a child element naming what to clear"));
            }
            VersionOf(target);
            if (NameIs(target, "RegistersList")) {
                QStringList registers;
                for (const XmlElement& entry : target.ChildElements()) {
                    // The text of each child is one register name, kept in file order.
                    registers.append(RequiredTextOf(entry));
                }
                return std::make_shared<const RegistersList>(std::move(registers));
            }
            if (NameIs(target, "AddressInterval")) {
                // Both bounds come from an Address child under FirstAddress and LastAddress. They
                // are passed on as read, as 32-bit values that are neither swapped nor cut to 16
                // bits.
                const std::int32_t first = Integer(target.FirstChild("FirstAddress"), "Address");
                const std::int32_t last = Integer(target.FirstChild("LastAddress"), "Address");
                return std::make_shared<const AddressInterval>(first, last);
            }
            return std::make_shared<const ClearCachedRegisterValues>();
        },
        [] { return std::make_shared<const ClearCachedRegisterValues>(); });
}

// Version 1 has neither base registers nor before-write rules.
SpecialDependency ReadSpecialDependency(const XmlElement& element) {
    SpecialDependency result;
    // Without AfterWriteRules the dependency keeps its default value.
    if (element.HasChild("AfterWriteRules")) {
        const XmlElement after = Versioned(element, "AfterWriteRules").Element;
        const XmlElement modification = Versioned(after, "ModificationDependency").Element;
        // Only one path is read, AfterWriteRules then ModificationDependency then
        // ClearCachedRegisterValues; other rule kinds are not looked for.
        result.AfterWriteRules =
            ReadClearTarget(Versioned(modification, "ClearCachedRegisterValues").Element);
    }
    return result;
}

TypeConversion ReadTypeConversion(const XmlElement& element) {
    return Contained(
        [&] {
            TypeConversion conversion;
            conversion.TargetType = Text(element, "TargetType");
            // A version 1 conversion names its own source type, while later versions are taken to
            // convert from int.
            conversion.SourceType =
                VersionOf(element) == 1 ? Text(element, "SourceType") : QStringLiteral("int");
            return conversion;
        },
        [] { return TypeConversion(); });
}

ComplexRepresentationPtr ReadRepresentation(const XmlElement& representation) {
    // Enumeration is tested before DecimalFormatting, so an element holding both reads as an
    // enumeration.
    if (representation.HasChild("Enumeration")) {
        std::vector<AssociationPtr> associations;
        for (const XmlElement& entry : representation.FirstChild("Enumeration").ChildElements()) {
            // Each association is contained on its own, so a broken one becomes an empty
            // Association and keeps its place in the list.
            associations.push_back(Contained(
                [&] {
                    VersionOf(entry);
                    return std::make_shared<const Association>(
                        Association{Text(entry, "Value"), Text(entry, "Representation")});
                },
                [] { return std::make_shared<const Association>(); }));
        }
        return std::make_shared<const Enumeration>(std::move(associations));
    }
    if (representation.HasChild("DecimalFormatting")) {
        const XmlElement decimal = representation.FirstChild("DecimalFormatting");
        QString exponent;
        // Without SimplePotentiation the exponent stays empty.
        if (decimal.HasChild("SimplePotentiation")) {
            exponent = Text(Versioned(decimal, "SimplePotentiation").Element, "Exponent");
        }
        return std::make_shared<const DecimalFormatting>(std::move(exponent));
    }
    // With neither child, the result is a default ComplexRepresentation.
    return std::make_shared<const ComplexRepresentation>();
}

// Two layouts: version 1 keeps the type conversion inside the complex representation, later
// versions beside it; a version 1 representation wins either way.
VisualFormatting ReadVisualFormatting(const VersionedElement& formatting) {
    const XmlElement& element = formatting.Element;
    VisualFormatting result;
    if (element.HasChild("ValueTransformation")) {
        const XmlElement transformation = Versioned(element, "ValueTransformation").Element;
        result.ValueTransformation.TransformationFormulae =
            ReadVersionedStatement(transformation, "TransformationFormulae");
        result.ValueTransformation.ReverseFormulae =
            ReadVersionedStatement(transformation, "ReverseFormulae");
    }
    // A version 1 formatting ignores a TypeConversion that sits beside the representation.
    if (formatting.Version != 1 && element.HasChild("TypeConversion")) {
        result.TypeConversion = ReadTypeConversion(element.FirstChild("TypeConversion"));
    }
    if (element.HasChild("ComplexRepresentation")) {
        const VersionedElement representation = Versioned(element, "ComplexRepresentation");
        if (representation.Version == 1) {
            const XmlElement conversion = representation.Element.FirstChild("TypeConversion");
            // Even without a TypeConversion child, a version 1 representation resets the
            // conversion to its default.
            result.TypeConversion =
                conversion.IsNull() ? TypeConversion() : ReadTypeConversion(conversion);
        }
        result.ComplexRepresentation = ReadRepresentation(representation.Element);
    }
    if (element.HasChild("AffixAppend")) {
        const XmlElement affix = Versioned(element, "AffixAppend").Element;
        result.AffixAppend.Suffix = Text(affix, "Suffix");
        result.AffixAppend.Prefix = Text(affix, "Prefix");
    }
    return result;
}

ConcatenationListPtr ReadComposition(const XmlElement& transformation) {
    ConcatenationList composition;
    for (const XmlElement& entry :
         Versioned(transformation, "Concatenation").Element.ChildElements()) {
        VersionOf(entry);
        // Only the register identifier is set; the other fields of Concatenation keep their
        // defaults.
        auto part = std::make_shared<Concatenation>();
        part->RegisterIdentifier = RequiredTextOf(entry);
        composition.push_back(std::move(part));
    }
    return std::make_shared<const ConcatenationList>(std::move(composition));
}

RegisterPtr ReadRegister(const XmlElement& entry) {
    // The register's own version, separate from the versions of its Information and
    // VisualFormatting children.
    const std::int32_t version = VersionOf(entry);
    const VersionedElement information = Versioned(entry, "Information");
    PhysicalInformation names = ReadInformation(information);
    const XmlElement constraints = Versioned(entry, "Constraints").Element;

    Register parts;
    parts.Constraints = ReadConstraints(constraints, information);
    // In this format SpecialDependency sits inside Constraints rather than beside it.
    parts.SpecialDependency = ReadSpecialDependency(constraints.FirstChild("SpecialDependency"));
    if (entry.HasChild("VisualFormatting")) {
        parts.VisualFormatting = ReadVisualFormatting(Versioned(entry, "VisualFormatting"));
    }

    // Only entries newer than version 1 can be composed of other registers.
    if (version != 1 && entry.HasChild("VirtualTransformation")) {
        ConcatenationListPtr composition =
            ReadComposition(Versioned(entry, "VirtualTransformation").Element);
        // A virtual register keeps only the RegisterInformation part of the names; the address
        // read into PhysicalInformation is dropped.
        auto virtualNames = std::make_shared<const VirtualInformation>(
            static_cast<const RegisterInformation&>(names));
        return std::make_shared<const VirtualRegister>(std::move(parts), std::move(virtualNames),
                                                       std::move(composition));
    }
    return std::make_shared<const PhysicalRegister>(
        std::move(parts), std::make_shared<const PhysicalInformation>(std::move(names)));
}

// --- Device parts ----------------------------------------------------------------------------

DeviceIdentification ReadIdentification(const XmlElement& root) {
    // Versioned runs before the Contained, so only a failure while reading the numbers falls back
    // to a default identification.
    const XmlElement element = Versioned(root, "Identification").Element;
    return Contained(
        [&] {
            DeviceIdentification identification;
            // Each number is cut to 16 bits; a DeviceIdentifier of 70000, for example, becomes
            // 4464.
            identification.FirmwareVersion = Low16(Integer(element, "FirmwareVersion"));
            identification.HardwareVersion = Low16(Integer(element, "HardwareVersion"));
            identification.Version = Low16(Integer(element, "Version"));
            identification.DeviceIdentifier = Low16(Integer(element, "DeviceIdentifier"));
            return identification;
        },
        [] { return DeviceIdentification(); });
}

About ReadAbout(const XmlElement& root) {
    const XmlElement element = Versioned(root, "About").Element;
    return Contained(
        [&] {
            About about;
            about.Description = Text(element, "Description");
            about.ComercialName = Text(element, "ComercialName");
            about.ProductName = Text(element, "ProductName");
            return about;
        },
        [] { return About(); });
}

DeviceRegisters ReadRegisters(const XmlElement& root) {
    const XmlElement registers = Versioned(root, "Registers").Element;
    DeviceRegisters result;
    RegisterList list;
    // Registers keep their file order in the list.
    for (const XmlElement& entry : registers.FirstChild("RegistersDescriptions").ChildElements()) {
        list.push_back(ReadRegister(entry));
    }
    result.RegisterList = std::make_shared<const RegisterList>(std::move(list));

    const XmlElement configuration = registers.FirstChild("ConfigurationRegisters");
    const XmlElement identification = configuration.FirstChild("IdentificationRegisters");
    // These are read as text, whereas the identification numbers are read as integers.
    result.IdentificationRegisters.FirmwareVersion = Text(identification, "FirmwareVersion");
    result.IdentificationRegisters.HardwareVersion = Text(identification, "HardwareVersion");
    result.IdentificationRegisters.DeviceIdentifier = Text(identification, "DeviceIdentifier");
    result.CommunicationRegisters.Address =
        Text(configuration.FirstChild("CommunicationRegisters"), "Address");
    // Version 1 has no protection section, so every device gets the same two names.
    result.ProtectionRegisters = {kAutenticationRegister, kPersonalizationRegister};
    return result;
}

std::int32_t ParityCode(const QString& text) {
    const auto is = [&](const char* name) {
        return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    // Compared ignoring case: "par" or "even" gives 2, "mpar" or "odd" gives 1, and anything else,
    // the empty text included, gives 0.
    if (is("par") || is("even")) {
        return 2;
    }
    if (is("mpar") || is("odd")) {
        return 1;
    }
    return 0;
}

Communication ReadCommunication(const XmlElement& root) {
    const XmlElement communication = Versioned(root, "Communication").Element;

    const XmlElement serial =
        Versioned(communication, "SupportedConfiguration").Element.FirstChild("Serial");
    // The parity codes come from the data-bit entries: old descriptions never had a list of their
    // own.
    const XmlElement dataBits = serial.FirstChild("DataBits");
    auto parameters = std::make_shared<SerialParameters>();
    // One SerialParameters holds every supported value, so the configuration list has a single
    // element.
    parameters->SupportedBaudRates = IntegerList(serial.FirstChild("BaudRate"));
    parameters->SupportedDataBits = IntegerList(dataBits);
    // One parity per data-bits entry in the same order, so the parity and data-bits lists have
    // equal length.
    for (const XmlElement& entry : dataBits.ChildElements()) {
        parameters->SupportedParities.push_back(ParityCode(RequiredTextOf(entry)));
    }
    parameters->SupportedStopBits = IntegerList(serial.FirstChild("StopBits"));

    const XmlElement modbus =
        Versioned(communication, "SupportedProtocols").Element.FirstChild("ModbusRTU");
    const bool allowsMultipleWrite = Boolean(modbus, "AllowsMultipleWrite");
    const bool allowsMultipleRead = Boolean(modbus, "AllowsMultipleRead");
    // Read here, but the constructor below takes the read command first, then the write command,
    // then the read and write flags.
    const std::int32_t defaultWriteCommand = Integer(modbus, "DefaultWriteCommand");
    const std::int32_t defaultReadCommand = Integer(modbus, "DefaultReadCommand");

    std::vector<std::shared_ptr<const Command>> commands;
    // Each integer in the ModbusRTU list of SupportedCommands becomes one command, in file order.
    for (const std::int32_t code : IntegerList(
             Versioned(communication, "SupportedCommands").Element.FirstChild("ModbusRTU"))) {
        commands.push_back(std::make_shared<const ModbusRTUCommand>(code));
    }

    Communication result;
    result.SupportedConfiguration =
        MakeSharedList<CommunicationParameters>({std::move(parameters)});
    result.SupportedProtocols =
        MakeSharedList<ProtocolParameters>({std::make_shared<const ModbusRTUParameters>(
            defaultReadCommand, defaultWriteCommand, allowsMultipleRead, allowsMultipleWrite)});
    result.SupportedCommands = MakeSharedList<Command>(std::move(commands));
    return result;
}

} // namespace

Device ReadDevice(const XmlElement& root) {
    try {
        // Sections are read in this order, and a failure in any of them leaves no partly filled
        // Device.
        Device device;
        device.Identification = ReadIdentification(root);
        device.About = ReadAbout(root);
        device.DefaultPassword = kDefaultPassword;
        device.Registers = ReadRegisters(root);
        device.Communication = ReadCommunication(root);
        return device;
    } catch (const ReadFailure& failure) {
        throw DescriptionError(failure.Message());
    }
}

} // namespace CDeviceDescriptionV1Parser
