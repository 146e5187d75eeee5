/*
 * Builds the JSON form of the device model that the CLI prints. DeviceToJson writes the
 * identification and register-role fields directly. It then uses FirstOfKind to pick the first
 * serial-parameter entry and the first Modbus RTU protocol entry, lists the Modbus RTU command
 * codes, and converts each register with RegisterToJson. RegisterToJson uses StatementToJson for
 * the access, range and transformation statements, and small helpers for the representation and
 * the write rules. Each helper tests derived types with dynamic_cast in a fixed order and falls
 * back to a "none" kind or null, so an unknown subtype never stops the output.
 */
#include "DeviceJson.h"

#include <QJsonArray>

namespace {

// Used for the serial option lists; order and duplicates are kept as stored.
QJsonArray NumbersToJson(const std::vector<std::int32_t>& numbers) {
    QJsonArray array;
    for (const std::int32_t number : numbers) {
        array.append(number);
    }
    return array;
}

// Associations become [Value, Representation] arrays rather than object keys, so their stored
// order is kept; a QJsonObject would sort its keys.
QJsonObject RepresentationToJson(const ComplexRepresentationPtr& representation) {
    if (const auto* enumeration = dynamic_cast<const Enumeration*>(representation.get())) {
        QJsonArray associations;
        for (const AssociationPtr& association : enumeration->Associations) {
            associations.append(QJsonArray{association->Value, association->Representation});
        }
        return {{QStringLiteral("kind"), QStringLiteral("enumeration")},
                {QStringLiteral("associations"), associations}};
    }
    if (const auto* decimal = dynamic_cast<const DecimalFormatting*>(representation.get())) {
        return {{QStringLiteral("kind"), QStringLiteral("decimal")},
                {QStringLiteral("exponent"), decimal->Exponent}};
    }
    // A null pointer or any other subtype ends here, since dynamic_cast of a null pointer yields
    // null.
    return {{QStringLiteral("kind"), QStringLiteral("none")}};
}

QJsonObject BeforeWriteToJson(const BeforeWriteRulePtr& rule) {
    // Only the confirmation carries data into the JSON; a pre-write validation is reported by its
    // kind alone, and a null or unknown rule as none.
    if (const auto* confirmation = dynamic_cast<const RequestUserConfirmation*>(rule.get())) {
        return {{QStringLiteral("kind"), QStringLiteral("confirmation")},
                {QStringLiteral("message"), confirmation->Message}};
    }
    if (dynamic_cast<const PreWriteValidation*>(rule.get()) != nullptr) {
        return {{QStringLiteral("kind"), QStringLiteral("prewrite")}};
    }
    return {{QStringLiteral("kind"), QStringLiteral("none")}};
}

QJsonObject AfterWriteToJson(const AfterWriteRulePtr& rule) {
    // Only the register list and the address interval carry data; the other known rules are
    // reported by kind, and a null or unknown rule as none.
    if (const auto* list = dynamic_cast<const RegistersList*>(rule.get())) {
        return {{QStringLiteral("kind"), QStringLiteral("registers")},
                {QStringLiteral("registers"), QJsonArray::fromStringList(list->Registers)}};
    }
    if (const auto* interval = dynamic_cast<const AddressInterval*>(rule.get())) {
        return {{QStringLiteral("kind"), QStringLiteral("interval")},
                {QStringLiteral("first"), interval->FirstAddress},
                {QStringLiteral("last"), interval->LastAddress}};
    }
    if (dynamic_cast<const ClearCachedRegisterValues*>(rule.get()) != nullptr) {
        return {{QStringLiteral("kind"), QStringLiteral("clear")}};
    }
    if (dynamic_cast<const ModificationDependency*>(rule.get()) != nullptr) {
        return {{QStringLiteral("kind"), QStringLiteral("modification")}};
    }
    return {{QStringLiteral("kind"), QStringLiteral("none")}};
}

// Returns the first entry that is a Wanted, or nullptr when there is none. Later entries of the
// same type are ignored.
template <typename Wanted, typename Base>
const Wanted* FirstOfKind(const SharedList<Base>& list) {
    for (const auto& entry : *list) {
        if (const auto* wanted = dynamic_cast<const Wanted*>(entry.get())) {
            return wanted;
        }
    }
    return nullptr;
}

} // namespace

// Recursive: the then, else and case bodies pass through the same function, so nested conditionals
// become nested objects and a missing branch becomes null.
QJsonValue StatementToJson(const StatementPtr& statement) {
    if (const auto* expression = dynamic_cast<const Expression*>(statement.get())) {
        return QJsonObject{{QStringLiteral("expression"), expression->Text}};
    }
    if (const auto* ifConditional = dynamic_cast<const IfConditional*>(statement.get())) {
        return QJsonObject{{QStringLiteral("if"), ifConditional->Condition.Text},
                           {QStringLiteral("then"), StatementToJson(ifConditional->Then)},
                           {QStringLiteral("else"), StatementToJson(ifConditional->Else)}};
    }
    if (const auto* switchConditional = dynamic_cast<const SwitchConditional*>(statement.get())) {
        QJsonArray cases;
        for (const CasePtr& entry : switchConditional->Cases) {
            // Each case is a [value, statement] array, in the stored order of the cases.
            cases.append(QJsonArray{entry->Value, StatementToJson(entry->Statement)});
        }
        return QJsonObject{
            {QStringLiteral("switch"), switchConditional->Selector.Text},
            {QStringLiteral("cases"), cases},
            {QStringLiteral("default"), StatementToJson(switchConditional->DefaultCase)}};
    }
    // The specific conditional kinds are tested above, so a Conditional that is neither of them
    // prints as {"conditional": null}.
    if (dynamic_cast<const Conditional*>(statement.get()) != nullptr) {
        return QJsonObject{{QStringLiteral("conditional"), QJsonValue::Null}};
    }
    return QJsonValue::Null;
}

QJsonObject RegisterToJson(const Register& reg) {
    QJsonObject json;
    // A register without information gets no identifier or name fields, but every field below is
    // still written.
    const RegisterInformationPtr information = reg.GetInformation();
    if (information) {
        json[QStringLiteral("uniqueIdentifier")] = information->UniqueIdentifier;
        json[QStringLiteral("mnemonic")] = information->Mnemonic;
        json[QStringLiteral("expandedName")] = information->ExpandedName;
        json[QStringLiteral("description")] = information->Description;
    }
    // A register that is neither physical nor virtual gets no kind field at all.
    if (const auto* physical = dynamic_cast<const PhysicalRegister*>(&reg)) {
        json[QStringLiteral("kind")] = QStringLiteral("physical");
        json[QStringLiteral("address")] = physical->PhysicalInformation->Address;
    } else if (const auto* composed = dynamic_cast<const VirtualRegister*>(&reg)) {
        json[QStringLiteral("kind")] = QStringLiteral("virtual");
        QJsonArray composition;
        // The composition lists only the identifiers of the concatenated registers, in the order
        // of the composition.
        for (const ConcatenationPtr& part : *composed->Composition) {
            composition.append(part->RegisterIdentifier);
        }
        json[QStringLiteral("composition")] = composition;
    }
    const Access& access = reg.Constraints.Access;
    const Range& range = reg.Constraints.Range;
    const VisualFormatting& formatting = reg.VisualFormatting;
    json[QStringLiteral("baseRegister")] = reg.SpecialDependency.BaseRegister;
    json[QStringLiteral("writable")] = StatementToJson(access.Writable);
    json[QStringLiteral("displayable")] = StatementToJson(access.Displayable);
    json[QStringLiteral("dynamic")] = StatementToJson(access.Dynamic);
    json[QStringLiteral("lowerLimit")] = StatementToJson(range.LowerLimit);
    json[QStringLiteral("upperLimit")] = StatementToJson(range.UpperLimit);
    json[QStringLiteral("transformation")] =
        StatementToJson(formatting.ValueTransformation.TransformationFormulae);
    json[QStringLiteral("reverse")] =
        StatementToJson(formatting.ValueTransformation.ReverseFormulae);
    json[QStringLiteral("sourceType")] = formatting.TypeConversion.SourceType;
    json[QStringLiteral("targetType")] = formatting.TypeConversion.TargetType;
    json[QStringLiteral("representation")] = RepresentationToJson(formatting.ComplexRepresentation);
    json[QStringLiteral("prefix")] = formatting.AffixAppend.Prefix;
    json[QStringLiteral("suffix")] = formatting.AffixAppend.Suffix;
    json[QStringLiteral("beforeWrite")] = BeforeWriteToJson(reg.SpecialDependency.BeforeWriteRules);
    json[QStringLiteral("afterWrite")] = AfterWriteToJson(reg.SpecialDependency.AfterWriteRules);
    return json;
}

QJsonObject DeviceToJson(const Device& device) {
    // Key names such as comercialName and autentication follow the model's field names and are
    // part of the printed format, so renaming them changes the output.
    const DeviceIdentification& id = device.Identification;
    const DeviceRegisters& registers = device.Registers;
    QJsonObject json{
        {QStringLiteral("identification"),
         QJsonObject{{QStringLiteral("deviceIdentifier"), id.DeviceIdentifier},
                     {QStringLiteral("version"), id.Version},
                     {QStringLiteral("hardwareVersion"), id.HardwareVersion},
                     {QStringLiteral("firmwareVersion"), id.FirmwareVersion}}},
        {QStringLiteral("about"),
         QJsonObject{{QStringLiteral("productName"), device.About.ProductName},
                     {QStringLiteral("comercialName"), device.About.ComercialName},
                     {QStringLiteral("description"), device.About.Description}}},
        {QStringLiteral("defaultPassword"), device.DefaultPassword},
        {QStringLiteral("identificationRegisters"),
         QJsonObject{
             {QStringLiteral("deviceIdentifier"),
              registers.IdentificationRegisters.DeviceIdentifier},
             {QStringLiteral("hardwareVersion"), registers.IdentificationRegisters.HardwareVersion},
             {QStringLiteral("firmwareVersion"),
              registers.IdentificationRegisters.FirmwareVersion}}},
        {QStringLiteral("addressRegister"), registers.CommunicationRegisters.Address},
        {QStringLiteral("protectionRegisters"),
         QJsonObject{
             {QStringLiteral("autentication"), registers.ProtectionRegisters.Autentication},
             {QStringLiteral("personalization"), registers.ProtectionRegisters.Personalization}}},
    };

    // Left as an empty object when no serial parameters are listed, so the serial key, like the
    // modbus key, is always present.
    QJsonObject serial;
    if (const auto* parameters =
            FirstOfKind<SerialParameters>(device.Communication.SupportedConfiguration)) {
        serial = {{QStringLiteral("baudRates"), NumbersToJson(parameters->SupportedBaudRates)},
                  {QStringLiteral("dataBits"), NumbersToJson(parameters->SupportedDataBits)},
                  {QStringLiteral("parities"), NumbersToJson(parameters->SupportedParities)},
                  {QStringLiteral("stopBits"), NumbersToJson(parameters->SupportedStopBits)}};
    }
    json[QStringLiteral("serial")] = serial;

    QJsonObject modbus;
    if (const auto* protocol =
            FirstOfKind<ModbusRTUParameters>(device.Communication.SupportedProtocols)) {
        modbus = {{QStringLiteral("defaultReadCommand"), protocol->DefaultReadCommand},
                  {QStringLiteral("defaultWriteCommand"), protocol->DefaultWriteCommand},
                  {QStringLiteral("allowsMultipleRead"), protocol->AllowsMultipleRead},
                  {QStringLiteral("allowsMultipleWrite"), protocol->AllowsMultipleWrite}};
    }
    json[QStringLiteral("modbus")] = modbus;

    QJsonArray commands;
    // Commands of other types are skipped; only Modbus RTU command codes are listed.
    for (const auto& command : *device.Communication.SupportedCommands) {
        if (const auto* modbusCommand = dynamic_cast<const ModbusRTUCommand*>(command.get())) {
            commands.append(modbusCommand->Code);
        }
    }
    json[QStringLiteral("commands")] = commands;

    QJsonArray registerArray;
    // The registers keep the order of the description's register list.
    for (const RegisterPtr& reg : *registers.RegisterList) {
        registerArray.append(RegisterToJson(*reg));
    }
    json[QStringLiteral("registers")] = registerArray;
    return json;
}
