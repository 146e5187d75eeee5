#include "DeviceDescriptionReader.h"

#include "DescriptionError.h"
#include "DescriptionReading.h"

#include <memory>
#include <optional>

using namespace DescriptionReading;

namespace {

StatementPtr MakeExpression(const char* text) {
    return std::make_shared<const Expression>(QString::fromLatin1(text));
}

// What a description without constraints states: writable, displayable, not dynamic, no limits.
Access DefaultAccess() {
    return {MakeExpression("true"), MakeExpression("true"), MakeExpression("false")};
}

Range DefaultRange() {
    return {MakeExpression("true"), MakeExpression("true")};
}

// The register a register inherits its absent parts from. Resolved on first use, in the read
// register list as it stands before the register is appended; an unresolved name gives a blank
// register.
class BaseRegister {
public:
    BaseRegister(QString name, const ReadRegisterList& readRegisters)
        : name_(std::move(name))
        , readRegisters_(readRegisters) {}

    const QString& Name() const { return name_; }
    bool IsNamed() const { return !name_.isEmpty(); }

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
    RegisterPtr resolved_;
};

class TreeReader {
public:
    explicit TreeReader(const DeviceDescriptionDialect& dialect)
        : dialect_(dialect) {}

    Device ReadDevice(const ElementRef& root);

private:
    DeviceIdentification ReadIdentification(const ElementRef& element);
    ::About ReadAbout(const ElementRef& element);
    DeviceRegisters ReadRegisters(const ElementRef& element);
    ::Communication ReadCommunication(const ElementRef& element);

    RegisterPtr ReadRegister(const ElementRef& entry, bool isVirtual);
    RegisterInformation ReadNames(const ElementRef& information);
    ::SpecialDependency ReadSpecialDependency(const ElementRef& entry, BaseRegister& base);
    AfterWriteRulePtr ReadAfterWriteRule(const ElementRef& element);
    BeforeWriteRulePtr ReadBeforeWriteRule(const ElementRef& element);
    ::Constraints ReadConstraints(const ElementRef& entry, BaseRegister& base);
    ConcatenationListPtr ReadComposition(const ElementRef& entry, BaseRegister& base);
    ::VisualFormatting ReadVisualFormatting(const ElementRef& entry, BaseRegister& base);
    ComplexRepresentationPtr ReadComplexRepresentation(const ElementRef& element);

    const DeviceDescriptionDialect& dialect_;
};

Device TreeReader::ReadDevice(const ElementRef& root) {
    Device device;
    device.Identification = ReadIdentification(root.Child("Identification"));
    device.About = ReadAbout(root.Child("About"));
    device.DefaultPassword = ReadRequiredText(root.Child("Protection").Child("DefaultPassword"));
    device.Registers = ReadRegisters(root.Child("Registers"));
    device.Communication = ReadCommunication(root.Child("Communication"));
    return device;
}

DeviceIdentification TreeReader::ReadIdentification(const ElementRef& element) {
    DeviceIdentification identification;
    const std::int32_t firmware = ReadInteger(element.Child("FirmwareVersion"));
    // Descriptions of devices whose hardware has a single line give only the firmware version.
    const std::int32_t hardware =
        element.Has("HardwareVersion") ? ReadInteger(element.Child("HardwareVersion")) : firmware;
    identification.FirmwareVersion = static_cast<std::uint16_t>(firmware);
    identification.HardwareVersion = static_cast<std::uint16_t>(hardware);
    identification.Version = ReadInteger16(element.Child("Version"));
    identification.DeviceIdentifier = ReadInteger16(element.Child("DeviceIdentifier"));
    return identification;
}

::About TreeReader::ReadAbout(const ElementRef& element) {
    ::About about;
    about.Description = ReadText(element.Child("Description"));
    about.ComercialName = ReadText(element.Child("ComercialName"));
    about.ProductName = ReadText(element.Child("ProductName"));
    return about;
}

DeviceRegisters TreeReader::ReadRegisters(const ElementRef& element) {
    DeviceRegisters registers;
    RegisterList list;
    for (const XmlElement& entry : ReadList(element.Child("PhysicalRegisters"))) {
        list.push_back(ReadRegister(ElementRef(entry), false));
    }
    if (element.Has("VirtualRegisters")) {
        for (const XmlElement& entry : ReadList(element.Child("VirtualRegisters"))) {
            list.push_back(ReadRegister(ElementRef(entry), true));
        }
    }
    registers.RegisterList = std::make_shared<const RegisterList>(std::move(list));

    const ElementRef configuration = element.Child("ConfigurationRegisters");
    const ElementRef identification = configuration.Child("IdentificationRegisters");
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

std::vector<std::int32_t> ReadNumberList(const ElementRef& element) {
    std::vector<std::int32_t> numbers;
    for (const XmlElement& entry : ReadList(element)) {
        numbers.push_back(ReadInteger(ElementRef(entry)));
    }
    return numbers;
}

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

::Communication TreeReader::ReadCommunication(const ElementRef& element) {
    ::Communication communication;

    const ElementRef serial = element.Child("SupportedConfiguration").Child("Serial");
    std::vector<std::int32_t> baudRates = ReadNumberList(serial.Child("BaudRate"));
    const ElementRef dataBitsElement = serial.Child("DataBits");
    std::vector<std::int32_t> dataBits = ReadNumberList(dataBitsElement);
    // The format has no parity element of its own: the codes come from the data-bit entries.
    std::vector<std::int32_t> parities;
    for (const XmlElement& entry : ReadList(dataBitsElement)) {
        parities.push_back(ParityCode(ReadRequiredText(ElementRef(entry))));
    }
    std::vector<std::int32_t> stopBits = ReadNumberList(serial.Child("StopBits"));
    communication.SupportedConfiguration =
        MakeSharedList<CommunicationParameters>({std::make_shared<const SerialParameters>(
            std::move(baudRates), std::move(dataBits), std::move(parities), std::move(stopBits))});

    const ElementRef modbus = element.Child("SupportedProtocols").Child("ModbusRTU");
    const bool allowsMultipleWrite = ReadBoolean(modbus.Child("AllowsMultipleWrite"));
    const bool allowsMultipleRead = ReadBoolean(modbus.Child("AllowsMultipleRead"));
    const std::int32_t defaultWriteCommand = ReadInteger(modbus.Child("DefaultWriteCommand"));
    const std::int32_t defaultReadCommand = ReadInteger(modbus.Child("DefaultReadCommand"));
    communication.SupportedProtocols =
        MakeSharedList<ProtocolParameters>({std::make_shared<const ModbusRTUParameters>(
            defaultReadCommand, defaultWriteCommand, allowsMultipleRead, allowsMultipleWrite)});

    std::vector<std::shared_ptr<const Command>> commands;
    for (const std::int32_t code :
         ReadNumberList(element.Child("SupportedCommands").Child("ModbusRTU"))) {
        commands.push_back(std::make_shared<const ModbusRTUCommand>(code));
    }
    communication.SupportedCommands = MakeSharedList<Command>(std::move(commands));
    return communication;
}

RegisterInformation TreeReader::ReadNames(const ElementRef& information) {
    RegisterInformation names;
    names.Description = ReadText(information.Child("Description"));
    names.ExpandedName = ReadText(information.Child("ExpandedName"));
    names.Mnemonic = ReadText(information.Child("Mnemonic"));
    return names;
}

RegisterPtr TreeReader::ReadRegister(const ElementRef& entry, bool isVirtual) {
    PhysicalInformationPtr physicalInformation;
    VirtualInformationPtr virtualInformation;
    if (isVirtual) {
        const ElementRef information = entry.Child("VirtualInformation");
        RegisterInformation names = ReadNames(information);
        names.UniqueIdentifier = ReadText(information.Child("UniqueIdentifier"));
        virtualInformation = std::make_shared<const VirtualInformation>(std::move(names));
    } else {
        const ElementRef information = entry.Child("PhysicalInformation");
        RegisterInformation names = ReadNames(information);
        const std::uint16_t address = ReadInteger16(information.Child("Address"));
        names.UniqueIdentifier = ReadText(information.Child("UniqueIdentifier"));
        physicalInformation =
            std::make_shared<const PhysicalInformation>(std::move(names), address);
    }

    const ElementRef dependencyElement = entry.Child("SpecialDependency");
    QString baseName;
    if (dependencyElement.Exists() && dependencyElement.Element().HasChildNodes() &&
        dependencyElement.Has("BaseRegister")) {
        baseName = ReadText(dependencyElement.Child("BaseRegister").Child("UniqueIdentifier"));
    }
    BaseRegister base(std::move(baseName), dialect_.ReadRegisters);

    Register parts;
    parts.SpecialDependency = ReadSpecialDependency(dependencyElement, base);
    parts.Constraints = ReadConstraints(entry, base);
    ConcatenationListPtr composition = isVirtual ? ReadComposition(entry, base) : nullptr;
    parts.VisualFormatting = ReadVisualFormatting(entry, base);

    RegisterPtr reg;
    if (isVirtual) {
        reg = std::make_shared<const VirtualRegister>(
            std::move(parts), std::move(virtualInformation), std::move(composition));
    } else {
        reg = std::make_shared<const PhysicalRegister>(std::move(parts),
                                                       std::move(physicalInformation));
    }
    dialect_.ReadRegisters.Append(reg);
    return reg;
}

::SpecialDependency TreeReader::ReadSpecialDependency(const ElementRef& element,
                                                      BaseRegister& base) {
    ::SpecialDependency dependency;
    if (!element.Exists() || !element.Element().HasChildNodes()) {
        return dependency;
    }
    dependency.BaseRegister = base.Name();
    if (element.Has("AfterWriteRules")) {
        dependency.AfterWriteRules = ReadAfterWriteRule(element.Child("AfterWriteRules"));
    } else if (base.IsNamed()) {
        dependency.AfterWriteRules = base.Get().SpecialDependency.AfterWriteRules;
    }
    if (!dialect_.ReadsBeforeWriteRules) {
        return dependency;
    }
    if (element.Has("BeforeWriteRules")) {
        dependency.BeforeWriteRules = ReadBeforeWriteRule(element.Child("BeforeWriteRules"));
    } else if (base.IsNamed()) {
        dependency.BeforeWriteRules = base.Get().SpecialDependency.BeforeWriteRules;
    }
    return dependency;
}

AfterWriteRulePtr TreeReader::ReadAfterWriteRule(const ElementRef& element) {
    const ElementRef clear =
        element.Child("ModificationDependency").Child("ClearCachedRegisterValues");
    const XmlElement first = clear.Element().FirstChildElement();
    if (first.IsNull()) {
        throw DescriptionError(clear.Path() +
                               QStringLiteral(": names no registers list, interval or other kind"));
    }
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

BeforeWriteRulePtr TreeReader::ReadBeforeWriteRule(const ElementRef& element) {
    const ElementRef message =
        element.Child("PreWriteValidation").Child("RequestUserConfirmation").Child("Message");
    return std::make_shared<const RequestUserConfirmation>(ReadText(message));
}

::Constraints TreeReader::ReadConstraints(const ElementRef& entry, BaseRegister& base) {
    if (!entry.Has("Constraints")) {
        if (base.IsNamed()) {
            return base.Get().Constraints;
        }
        return {DefaultAccess(), DefaultRange()};
    }
    const ElementRef element = entry.Child("Constraints");
    ::Constraints constraints;

    if (element.Has("Access")) {
        const ElementRef access = element.Child("Access");
        const auto readOr = [&access](const char* name, const char* absent) {
            return access.Has(name) ? ReadStatement(access.Child(name)) : MakeExpression(absent);
        };
        constraints.Access.Writable = readOr("Writable", "true");
        constraints.Access.Displayable = readOr("Displayable", "true");
        constraints.Access.Dynamic = readOr("Dynamic", "false");
    } else if (base.IsNamed()) {
        constraints.Access = base.Get().Constraints.Access;
    } else {
        constraints.Access = DefaultAccess();
    }

    if (element.Has("Range")) {
        const ElementRef range = element.Child("Range");
        // An empty "Range" states no limits at all, which is not the same as limits "true".
        if (range.Element().HasChildNodes()) {
            constraints.Range.LowerLimit = ReadStatement(range.Child("LowerLimit"));
            constraints.Range.UpperLimit = ReadStatement(range.Child("UpperLimit"));
        }
    } else if (base.IsNamed()) {
        constraints.Range = base.Get().Constraints.Range;
    } else {
        constraints.Range = DefaultRange();
    }
    return constraints;
}

ConcatenationListPtr TreeReader::ReadComposition(const ElementRef& entry, BaseRegister& base) {
    if (entry.Has("Composition")) {
        ConcatenationList parts;
        for (const XmlElement& part : ReadList(entry.Child("Composition").Child("Concatenation"))) {
            parts.push_back(std::make_shared<const Concatenation>(Concatenation{
                ReadRequiredText(ElementRef(part)), Expression(QStringLiteral("VALUE"))}));
        }
        return std::make_shared<const ConcatenationList>(std::move(parts));
    }
    if (base.IsNamed()) {
        if (const auto* virtualBase = dynamic_cast<const VirtualRegister*>(&base.Get())) {
            return virtualBase->Composition;
        }
    }
    return std::make_shared<const ConcatenationList>();
}

::VisualFormatting TreeReader::ReadVisualFormatting(const ElementRef& entry, BaseRegister& base) {
    if (!entry.Has("VisualFormatting")) {
        return base.IsNamed() ? base.Get().VisualFormatting : ::VisualFormatting();
    }
    const ElementRef element = entry.Child("VisualFormatting");
    // Each absent part comes from the base register when one is named, else it is the default.
    ::VisualFormatting formatting =
        base.IsNamed() ? base.Get().VisualFormatting : ::VisualFormatting();
    if (element.Has("ValueTransformation")) {
        const ElementRef transformation = element.Child("ValueTransformation");
        formatting.ValueTransformation.TransformationFormulae =
            ReadStatement(transformation.Child("TransformationFormulae"));
        formatting.ValueTransformation.ReverseFormulae =
            ReadStatement(transformation.Child("ReverseFormulae"));
    }
    if (element.Has("TypeConversion")) {
        formatting.TypeConversion.TargetType =
            ReadText(element.Child("TypeConversion").Child("TargetType"));
        formatting.TypeConversion.SourceType = QStringLiteral("int");
    }
    if (element.Has("ComplexRepresentation")) {
        formatting.ComplexRepresentation =
            ReadComplexRepresentation(element.Child("ComplexRepresentation"));
    }
    if (element.Has("AffixAppend")) {
        const ElementRef affixes = element.Child("AffixAppend");
        formatting.AffixAppend.Suffix = ReadText(affixes.Child("Suffix"));
        formatting.AffixAppend.Prefix = ReadText(affixes.Child("Prefix"));
    }
    return formatting;
}

ComplexRepresentationPtr TreeReader::ReadComplexRepresentation(const ElementRef& element) {
    if (element.Has("Enumeration")) {
        const std::vector<XmlElement> entries = ReadList(element.Child("Enumeration"));
        std::vector<AssociationPtr> associations;
        associations.reserve(entries.size());
        for (std::size_t index = 0; index < entries.size(); ++index) {
            const ElementRef entry(entries[index]);
            // Without a "Value", an entry stands for its position in the list.
            QString value =
                entry.Has("Value") ? ReadText(entry.Child("Value")) : QString::number(index);
            associations.push_back(std::make_shared<const Association>(
                Association{std::move(value), ReadText(entry.Child("Representation"))}));
        }
        return std::make_shared<const Enumeration>(std::move(associations));
    }
    if (element.Has("DecimalFormatting")) {
        const ElementRef decimal = element.Child("DecimalFormatting");
        QString exponent;
        if (decimal.Has("SimplePotentiation")) {
            exponent = ReadText(decimal.Child("SimplePotentiation").Child("Exponent"));
        }
        return std::make_shared<const DecimalFormatting>(std::move(exponent));
    }
    return std::make_shared<const ComplexRepresentation>();
}

} // namespace

Device ReadDeviceDescriptionTree(const XmlElement& root, const DeviceDescriptionDialect& dialect) {
    return TreeReader(dialect).ReadDevice(ElementRef(root));
}
