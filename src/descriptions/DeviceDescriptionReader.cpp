/*
 * Builds a `Device` from a description's element tree, reading each part through `ElementRef`
 * readers, so that a malformed element raises `DescriptionError` naming its path.
 * `ReadDeviceDescriptionTree` reads identification, about, password, registers and communication
 * in that order. Each register goes through `ReadRegister`, which reads its own parts and fills
 * each absent inheritable part from a `BaseRegister` looked up in `dialect.ReadRegisters`. Each
 * finished register is then appended to that list, so a register can name only registers read
 * before it as its base. Inherited parts share the base register's pointers instead of copying the
 * objects they point to.
 */
#include "DeviceDescriptionReader.h"

#include "DescriptionError.h"
#include "DescriptionReading.h"

#include <memory>
#include <utility>

using namespace DescriptionReading;

namespace {

// Texts of the default expressions; each default builds its own new `Expression` from them, so no
// two registers share a default object.
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

// What a description without constraints states: writable, displayable, not dynamic, no limits.
Access DefaultAccess() {
    // Braces follow `Access`'s order (writable, displayable, dynamic), the same order `ReadAccess`
    // fills.
    return {std::make_shared<const Expression>(kTrue), std::make_shared<const Expression>(kTrue),
            std::make_shared<const Expression>(kFalse)};
}

// Both limits "true" is the default for a missing "Range"; `ReadRange` returns an empty `Range`
// for a present but empty one.
Range DefaultRange() {
    return {std::make_shared<const Expression>(kTrue), std::make_shared<const Expression>(kTrue)};
}

// The register a register inherits its absent parts from. Resolved on first use, in the read
// register list as it stands before the register is appended; an unresolved name gives a blank
// register.
class BaseRegister {
public:
    // Keeps a reference to the read register list, which must outlive this object; `ReadRegister`
    // passes `dialect.ReadRegisters`.
    BaseRegister(QString name, const ReadRegisterList& readRegisters)
        : name_(std::move(name))
        , readRegisters_(readRegisters) {}

    const QString& Name() const { return name_; }
    // An empty name means no base; callers here check this before `Get`, so an absent part then
    // gets a new default.
    bool IsNamed() const { return !name_.isEmpty(); }

    // Looks up only when a part is absent, so a register that names a base but states every part
    // never searches. The lookup runs before `ReadRegister` appends the current register, so a
    // register cannot resolve to itself. An unknown name resolves to a default-constructed
    // `Register`, cached so that later calls return the same object.
    const Register& Get() {
        if (!resolved_) {
            resolved_ = readRegisters_.Find(name_);
            if (!resolved_) {
                resolved_ = std::make_shared<const Register>();
            }
        }
        return *resolved_;
    }

private:
    QString name_;
    const ReadRegisterList& readRegisters_;
    // Null until the first `Get`, never null afterwards; it keeps alive the register that `Get`'s
    // reference points into.
    RegisterPtr resolved_;
};

// --- Parts read from the description alone ----------------------------------------------------

// The names of a register's information element, from its children "Description",
// "ExpandedName" and "Mnemonic", the first three of `names`.
RegisterInformation ReadNames(const ElementRef* names) {
    // `names` must point to at least three refs in this order; both callers pass `Children` arrays
    // that start with these names. `UniqueIdentifier` is left to the caller.
    RegisterInformation information;
    information.Description = ReadText(names[0]);
    information.ExpandedName = ReadText(names[1]);
    information.Mnemonic = ReadText(names[2]);
    return information;
}

// The rule's kind comes from the first child element of
// "ModificationDependency/ClearCachedRegisterValues", with names compared without case.
// "RegistersList" reads each entry as required text, "AddressInterval" reads two nested addresses,
// and any other name gives a plain `ClearCachedRegisterValues`.
AfterWriteRulePtr ReadAfterWriteRule(const ElementRef& element) {
    const ElementRef clear =
        element.Child("ModificationDependency").Child("ClearCachedRegisterValues");
    const XmlElement first = clear.Element().FirstChildElement();
    // No child element at all is an error, named by the full path even when the elements above it
    // are missing.
    if (first.IsNull()) {
        throw DescriptionError(clear.Path() +
                               QStringLiteral(": names no registers list, interval or other kind"));
    }
    // Wraps the existing child, so that errors below it name its path.
    const ElementRef kind(first);
    if (NameEqualsIgnoringCase(first, "RegistersList")) {
        QStringList registers;
        for (const XmlElement& entry : ReadList(kind)) {
            registers.push_back(ReadRequiredText(ElementRef(entry)));
        }
        return std::make_shared<const RegistersList>(std::move(registers));
    }
    if (NameEqualsIgnoringCase(first, "AddressInterval")) {
        const std::int32_t firstAddress = ReadInteger(kind.Child("FirstAddress").Child("Address"));
        const std::int32_t lastAddress = ReadInteger(kind.Child("LastAddress").Child("Address"));
        return std::make_shared<const AddressInterval>(firstAddress, lastAddress);
    }
    return std::make_shared<const ClearCachedRegisterValues>();
}

// A missing "Message" reads as empty text and still yields a confirmation rule.
BeforeWriteRulePtr ReadBeforeWriteRule(const ElementRef& element) {
    const ElementRef message =
        element.Child("PreWriteValidation").Child("RequestUserConfirmation").Child("Message");
    return std::make_shared<const RequestUserConfirmation>(ReadText(message));
}

// A statement read from `element` when it is present, else a new expression `absent`.
StatementPtr ReadStatementOr(const ElementRef& element, const QString& absent) {
    return element.Exists() ? ReadStatement(element) : std::make_shared<const Expression>(absent);
}

// Absent children get fixed defaults, not the base register's: once "Access" is present, a missing
// "Writable" becomes "true" even when the base's is "false".
Access ReadAccess(const ElementRef& element) {
    const auto [writableElement, displayableElement, dynamicElement] =
        element.Children({"Writable", "Displayable", "Dynamic"});
    StatementPtr writable = ReadStatementOr(writableElement, kTrue);
    StatementPtr displayable = ReadStatementOr(displayableElement, kTrue);
    StatementPtr dynamic = ReadStatementOr(dynamicElement, kFalse);
    return {std::move(writable), std::move(displayable), std::move(dynamic)};
}

// With content present, both limits are required: a missing limit reads as an element without a
// child element, which `ReadStatement` rejects.
Range ReadRange(const ElementRef& element) {
    // An empty "Range" states no limits at all, which is not the same as limits "true".
    if (!element.Element().HasChildNodes()) {
        return {};
    }
    const auto [lowerElement, upperElement] = element.Children({"LowerLimit", "UpperLimit"});
    StatementPtr lower = ReadStatement(lowerElement);
    StatementPtr upper = ReadStatement(upperElement);
    return {std::move(lower), std::move(upper)};
}

// Children of any name are taken; each required text is paired with the expression "VALUE".
ConcatenationListPtr ReadConcatenations(const ElementRef& element) {
    ConcatenationList parts;
    for (const XmlElement& part : ReadList(element)) {
        parts.push_back(std::make_shared<const Concatenation>(Concatenation{
            ReadRequiredText(ElementRef(part)), Expression(QStringLiteral("VALUE"))}));
    }
    return std::make_shared<const ConcatenationList>(std::move(parts));
}

// Both formulae are required, since `ReadStatement` rejects an element without a child element.
ValueTransformation ReadValueTransformation(const ElementRef& element) {
    const auto [forwardElement, reverseElement] =
        element.Children({"TransformationFormulae", "ReverseFormulae"});
    StatementPtr forward = ReadStatement(forwardElement);
    StatementPtr reverse = ReadStatement(reverseElement);
    return {std::move(forward), std::move(reverse)};
}

// A missing "TargetType" gives an empty target.
TypeConversion ReadTypeConversion(const ElementRef& element) {
    // The format names only the target type; raw register values are integers.
    return {QStringLiteral("int"), ReadText(element.Child("TargetType"))};
}

// "Enumeration" wins over "DecimalFormatting" when both are present; with neither, the result is a
// plain `ComplexRepresentation`.
ComplexRepresentationPtr ReadComplexRepresentation(const ElementRef& element) {
    const ElementRef enumeration = element.Child("Enumeration");
    if (enumeration.Exists()) {
        const std::vector<XmlElement> entries = ReadList(enumeration);
        std::vector<AssociationPtr> associations;
        associations.reserve(entries.size());
        for (std::size_t index = 0; index < entries.size(); ++index) {
            const auto [valueElement, representationElement] =
                ElementRef(entries[index]).Children({"Value", "Representation"});
            // Without a "Value", an entry stands for its position in the list.
            QString value = valueElement.Exists() ? ReadText(valueElement) : QString::number(index);
            associations.push_back(std::make_shared<const Association>(
                Association{std::move(value), ReadText(representationElement)}));
        }
        return std::make_shared<const Enumeration>(std::move(associations));
    }
    const ElementRef decimal = element.Child("DecimalFormatting");
    if (decimal.Exists()) {
        // Without "SimplePotentiation", the exponent is empty.
        const ElementRef potentiation = decimal.Child("SimplePotentiation");
        QString exponent =
            potentiation.Exists() ? ReadText(potentiation.Child("Exponent")) : QString();
        return std::make_shared<const DecimalFormatting>(std::move(exponent));
    }
    return std::make_shared<const ComplexRepresentation>();
}

// Children are looked up suffix first, but `AffixAppend` takes the prefix first.
AffixAppend ReadAffixAppend(const ElementRef& element) {
    const auto [suffixElement, prefixElement] = element.Children({"Suffix", "Prefix"});
    QString suffix = ReadText(suffixElement);
    QString prefix = ReadText(prefixElement);
    return {std::move(prefix), std::move(suffix)};
}

// --- Parts that a register may inherit --------------------------------------------------------
// An absent part is the base register's very object when a base register is named, else a new
// default. Each part is built once, without a throw-away default: a large description has
// thousands of registers.

// `afterWriteElement` and `beforeWriteElement` are the children of the "SpecialDependency".
SpecialDependency ReadSpecialDependency(const ElementRef& afterWriteElement,
                                        const ElementRef& beforeWriteRules, BaseRegister& base,
                                        bool readsBeforeWriteRules) {
    // Precedence: the element itself, then the named base's shared rule, then a new default.
    AfterWriteRulePtr afterWrite = afterWriteElement.Exists()
                                       ? ReadAfterWriteRule(afterWriteElement)
                                   : base.IsNamed() ? base.Get().SpecialDependency.AfterWriteRules
                                                    : std::make_shared<const AfterWriteRule>();
    // When the dialect skips before-write rules, the element is treated as missing and the base is
    // not consulted. Every register then gets a new plain rule, even if its base has one.
    const ElementRef beforeWriteElement = readsBeforeWriteRules ? beforeWriteRules : ElementRef();
    BeforeWriteRulePtr beforeWrite =
        beforeWriteElement.Exists()               ? ReadBeforeWriteRule(beforeWriteElement)
        : base.IsNamed() && readsBeforeWriteRules ? base.Get().SpecialDependency.BeforeWriteRules
                                                  : std::make_shared<const BeforeWriteRule>();
    // The base name is stored as read, even when `Get` would find no register by it.
    return {base.Name(), std::move(beforeWrite), std::move(afterWrite)};
}

// A missing "Constraints" takes the base's whole `Constraints` (its pointers shared). A present
// one falls back per child. Example: "Constraints" holding only "Range" takes its `Access` from
// the base.
Constraints ReadConstraints(const ElementRef& element, BaseRegister& base) {
    if (!element.Exists()) {
        return base.IsNamed() ? base.Get().Constraints
                              : Constraints{DefaultAccess(), DefaultRange()};
    }
    const auto [accessElement, rangeElement] = element.Children({"Access", "Range"});
    Access access = accessElement.Exists() ? ReadAccess(accessElement)
                    : base.IsNamed()       ? base.Get().Constraints.Access
                                           : DefaultAccess();
    Range range = rangeElement.Exists() ? ReadRange(rangeElement)
                  : base.IsNamed()      ? base.Get().Constraints.Range
                                        : DefaultRange();
    return {std::move(access), std::move(range)};
}

// Called only for virtual registers. A base that is not a `VirtualRegister` is skipped; this
// includes the blank register an unknown name resolves to, so the result is an empty list.
ConcatenationListPtr ReadComposition(const ElementRef& element, BaseRegister& base) {
    if (element.Exists()) {
        return ReadConcatenations(element.Child("Concatenation"));
    }
    if (base.IsNamed()) {
        if (const auto* virtualBase = dynamic_cast<const VirtualRegister*>(&base.Get())) {
            return virtualBase->Composition;
        }
    }
    return std::make_shared<const ConcatenationList>();
}

// Same fallback as `ReadConstraints`: a missing element takes the base's whole formatting, a
// present one falls back child by child.
VisualFormatting ReadVisualFormatting(const ElementRef& element, BaseRegister& base) {
    if (!element.Exists()) {
        return base.IsNamed() ? base.Get().VisualFormatting : VisualFormatting();
    }
    // Resolved once; the pointer stays valid because `base` keeps the resolved register alive.
    const VisualFormatting* inherited = base.IsNamed() ? &base.Get().VisualFormatting : nullptr;

    const auto [transformationElement, conversionElement, representationElement, affixElement] =
        element.Children(
            {"ValueTransformation", "TypeConversion", "ComplexRepresentation", "AffixAppend"});
    ValueTransformation transformation = transformationElement.Exists()
                                             ? ReadValueTransformation(transformationElement)
                                         : inherited ? inherited->ValueTransformation
                                                     : ValueTransformation();
    TypeConversion conversion = conversionElement.Exists() ? ReadTypeConversion(conversionElement)
                                : inherited                ? inherited->TypeConversion
                                                           : TypeConversion();
    ComplexRepresentationPtr representation =
        representationElement.Exists() ? ReadComplexRepresentation(representationElement)
        : inherited                    ? inherited->ComplexRepresentation
                                       : std::make_shared<const ComplexRepresentation>();
    AffixAppend affixes = affixElement.Exists() ? ReadAffixAppend(affixElement)
                          : inherited           ? inherited->AffixAppend
                                                : AffixAppend();
    // Braces follow `VisualFormatting`'s order, which differs from the order in which the children
    // were looked up.
    return {std::move(conversion), std::move(transformation), std::move(representation),
            std::move(affixes)};
}

// --- Registers ---------------------------------------------------------------------------------

RegisterPtr ReadRegister(const ElementRef& entry, bool isVirtual,
                         const DeviceDescriptionDialect& dialect) {
    // The information element's name depends on the register kind; the other four children are
    // looked up the same way for both kinds.
    const auto [informationElement, dependencyElement, constraintsElement, compositionElement,
                formattingElement] =
        entry.Children({isVirtual ? "VirtualInformation" : "PhysicalInformation",
                        "SpecialDependency", "Constraints", "Composition", "VisualFormatting"});
    PhysicalInformationPtr physicalInformation;
    VirtualInformationPtr virtualInformation;
    if (isVirtual) {
        // Virtual information has no "Address" child.
        const auto children = informationElement.Children(
            {"Description", "ExpandedName", "Mnemonic", "UniqueIdentifier"});
        RegisterInformation information = ReadNames(children.data());
        information.UniqueIdentifier = ReadText(children[3]);
        virtualInformation = std::make_shared<const VirtualInformation>(std::move(information));
    } else {
        const auto children = informationElement.Children(
            {"Description", "ExpandedName", "Mnemonic", "Address", "UniqueIdentifier"});
        RegisterInformation information = ReadNames(children.data());
        // Only the low 16 bits are kept: an address of 65537 is stored as 1.
        const std::uint16_t address = ReadInteger16(children[3]);
        information.UniqueIdentifier = ReadText(children[4]);
        physicalInformation =
            std::make_shared<const PhysicalInformation>(std::move(information), address);
    }

    // A "SpecialDependency" without content is the default one, and names no base register.
    const bool hasDependency =
        dependencyElement.Exists() && dependencyElement.Element().HasChildNodes();
    // A missing or empty dependency leaves all three refs default-constructed, so none exists. No
    // base is named, and every part falls back to a new default rather than to a base.
    const auto [baseElement, afterWriteElement, beforeWriteElement] =
        hasDependency
            ? dependencyElement.Children({"BaseRegister", "AfterWriteRules", "BeforeWriteRules"})
            : std::array<ElementRef, 3>{};
    // A "BaseRegister" without "UniqueIdentifier" reads an empty name, which `IsNamed` treats as
    // no base.
    BaseRegister base(baseElement.Exists() ? ReadText(baseElement.Child("UniqueIdentifier"))
                                           : QString(),
                      dialect.ReadRegisters);

    SpecialDependency dependency =
        hasDependency ? ReadSpecialDependency(afterWriteElement, beforeWriteElement, base,
                                              dialect.ReadsBeforeWriteRules)
                      : SpecialDependency();
    // Every part is read before `Append` at the end, so base lookups see only earlier registers.
    Constraints constraints = ReadConstraints(constraintsElement, base);
    ConcatenationListPtr composition =
        isVirtual ? ReadComposition(compositionElement, base) : nullptr;
    VisualFormatting formatting = ReadVisualFormatting(formattingElement, base);
    Register parts(std::move(dependency), std::move(constraints), std::move(formatting));

    RegisterPtr reg;
    if (isVirtual) {
        reg = std::make_shared<const VirtualRegister>(
            std::move(parts), std::move(virtualInformation), std::move(composition));
    } else {
        reg = std::make_shared<const PhysicalRegister>(std::move(parts),
                                                       std::move(physicalInformation));
    }
    // If any read above throws, this register is never appended, while earlier ones stay. If an
    // identifier is already in the list, `Append` keeps the first register under it.
    dialect.ReadRegisters.Append(reg);
    return reg;
}

// --- The device ----------------------------------------------------------------------------------

DeviceIdentification ReadIdentification(const ElementRef& element) {
    // A missing "HardwareVersion" copies the firmware version.
    const std::int32_t firmware = ReadInteger(element.Child("FirmwareVersion"));
    // Descriptions of devices whose hardware has a single line give only the firmware version.
    const ElementRef hardwareElement = element.Child("HardwareVersion");
    const std::int32_t hardware =
        hardwareElement.Exists() ? ReadInteger(hardwareElement) : firmware;
    DeviceIdentification identification;
    // The casts keep the low 16 bits: 70000 becomes 4464.
    identification.FirmwareVersion = static_cast<std::uint16_t>(firmware);
    identification.HardwareVersion = static_cast<std::uint16_t>(hardware);
    identification.Version = ReadInteger16(element.Child("Version"));
    identification.DeviceIdentifier = ReadInteger16(element.Child("DeviceIdentifier"));
    return identification;
}

// Every field is optional and reads as empty when missing.
About ReadAbout(const ElementRef& element) {
    About about;
    about.Description = ReadText(element.Child("Description"));
    about.ComercialName = ReadText(element.Child("ComercialName"));
    about.ProductName = ReadText(element.Child("ProductName"));
    return about;
}

// Both kinds end up in one list, physical entries first; a missing group contributes no entries.
DeviceRegisters ReadRegisters(const ElementRef& element, const DeviceDescriptionDialect& dialect) {
    // Physical registers are all read before the virtual ones, which may name them as bases.
    RegisterList list;
    for (const XmlElement& entry : ReadList(element.Child("PhysicalRegisters"))) {
        list.push_back(ReadRegister(ElementRef(entry), false, dialect));
    }
    const ElementRef virtualRegisters = element.Child("VirtualRegisters");
    for (const XmlElement& entry : ReadList(virtualRegisters)) {
        list.push_back(ReadRegister(ElementRef(entry), true, dialect));
    }

    DeviceRegisters registers;
    registers.RegisterList = std::make_shared<const RegisterList>(std::move(list));
    const ElementRef configuration = element.Child("ConfigurationRegisters");
    const ElementRef identification = configuration.Child("IdentificationRegisters");
    // Identification and communication names are optional, but both protection names are required.
    registers.IdentificationRegisters.FirmwareVersion =
        ReadText(identification.Child("FirmwareVersion"));
    registers.IdentificationRegisters.HardwareVersion =
        ReadText(identification.Child("HardwareVersion"));
    registers.IdentificationRegisters.DeviceIdentifier =
        ReadText(identification.Child("DeviceIdentifier"));
    registers.CommunicationRegisters.Address =
        ReadText(configuration.Child("CommunicationRegisters").Child("Address"));
    const ElementRef protection = configuration.Child("ProtectionRegisters");
    registers.ProtectionRegisters.Autentication =
        ReadRequiredText(protection.Child("Autentication"));
    registers.ProtectionRegisters.Personalization =
        ReadRequiredText(protection.Child("Personalization"));
    return registers;
}

// Each child must parse as an integer; document order is kept.
std::vector<std::int32_t> ReadNumberList(const ElementRef& element) {
    std::vector<std::int32_t> numbers;
    for (const XmlElement& entry : ReadList(element)) {
        numbers.push_back(ReadInteger(ElementRef(entry)));
    }
    return numbers;
}

// Names are compared without case, so "EVEN" gives 2. Any text other than the four names,
// including a number, gives 0.
std::int32_t ParityCode(const QString& text) {
    if (text.compare(QLatin1String("par"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("even"), Qt::CaseInsensitive) == 0) {
        return 2;
    }
    if (text.compare(QLatin1String("mpar"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("odd"), Qt::CaseInsensitive) == 0) {
        return 1;
    }
    return 0;
}

// Builds exactly one serial configuration, one Modbus RTU protocol entry and one command per
// listed code.
Communication ReadCommunication(const ElementRef& element) {
    Communication communication;

    const ElementRef serial = element.Child("SupportedConfiguration").Child("Serial");
    std::vector<std::int32_t> baudRates = ReadNumberList(serial.Child("BaudRate"));
    const ElementRef dataBitsElement = serial.Child("DataBits");
    std::vector<std::int32_t> dataBits = ReadNumberList(dataBitsElement);
    // The format has no parity element of its own: the codes come from the data-bit entries.
    std::vector<std::int32_t> parities;
    // Rereads the same children as `dataBits`, so `parities` has one code per data-bit entry, in
    // the same order.
    for (const XmlElement& entry : ReadList(dataBitsElement)) {
        parities.push_back(ParityCode(ReadRequiredText(ElementRef(entry))));
    }
    std::vector<std::int32_t> stopBits = ReadNumberList(serial.Child("StopBits"));
    communication.SupportedConfiguration =
        MakeSharedList<CommunicationParameters>({std::make_shared<const SerialParameters>(
            std::move(baudRates), std::move(dataBits), std::move(parities), std::move(stopBits))});

    const ElementRef modbus = element.Child("SupportedProtocols").Child("ModbusRTU");
    // Read write-first, but the constructor takes the read command and flag first.
    const bool allowsMultipleWrite = ReadBoolean(modbus.Child("AllowsMultipleWrite"));
    const bool allowsMultipleRead = ReadBoolean(modbus.Child("AllowsMultipleRead"));
    const std::int32_t defaultWriteCommand = ReadInteger(modbus.Child("DefaultWriteCommand"));
    const std::int32_t defaultReadCommand = ReadInteger(modbus.Child("DefaultReadCommand"));
    communication.SupportedProtocols =
        MakeSharedList<ProtocolParameters>({std::make_shared<const ModbusRTUParameters>(
            defaultReadCommand, defaultWriteCommand, allowsMultipleRead, allowsMultipleWrite)});

    // Each code under "SupportedCommands/ModbusRTU" becomes one command, in document order.
    std::vector<std::shared_ptr<const Command>> commands;
    for (const std::int32_t code :
         ReadNumberList(element.Child("SupportedCommands").Child("ModbusRTU"))) {
        commands.push_back(std::make_shared<const ModbusRTUCommand>(code));
    }
    communication.SupportedCommands = MakeSharedList<Command>(std::move(commands));
    return communication;
}

} // namespace

// Parts are read in this order; a throw in any of them loses the whole `Device`, though registers
// appended before it stay in `dialect.ReadRegisters`.
Device ReadDeviceDescriptionTree(const XmlElement& root, const DeviceDescriptionDialect& dialect) {
    const ElementRef device(root);
    Device result;
    result.Identification = ReadIdentification(device.Child("Identification"));
    result.About = ReadAbout(device.Child("About"));
    // The default password is required text; a missing "Protection" fails here.
    result.DefaultPassword = ReadRequiredText(device.Child("Protection").Child("DefaultPassword"));
    result.Registers = ReadRegisters(device.Child("Registers"), dialect);
    result.Communication = ReadCommunication(device.Child("Communication"));
    return result;
}
