/*
 * Builds model objects for the logic tests: expressions, formattings, enumerations, physical and
 * virtual registers, and a device made current through CConfigurationController. Each object is
 * held by a shared pointer to const.
 */
#include "LogicTestDevice.h"

#include "services/CConfigurationController.h"

StatementPtr MakeExpression(const QString& text) {
    return std::make_shared<const Expression>(text);
}

VisualFormatting MakeFormatting(const QString& targetType, ComplexRepresentationPtr representation,
                                const QString& prefix, const QString& suffix) {
    VisualFormatting formatting;
    // The source type is always int; only the target type varies.
    formatting.TypeConversion = {QStringLiteral("int"), targetType};
    // A null representation leaves the field as a default-constructed VisualFormatting has it.
    if (representation) {
        formatting.ComplexRepresentation = std::move(representation);
    }
    formatting.AffixAppend = {prefix, suffix};
    return formatting;
}

ComplexRepresentationPtr MakeEnumeration(std::vector<std::pair<QString, QString>> associations) {
    std::vector<AssociationPtr> list;
    // Each pair is moved into an Association as value first, then representation text.
    for (auto& [value, representation] : associations) {
        list.push_back(std::make_shared<const Association>(
            Association{std::move(value), std::move(representation)}));
    }
    return std::make_shared<const Enumeration>(std::move(list));
}

RegisterPtr MakePhysical(const QString& uniqueIdentifier, std::uint16_t address,
                         VisualFormatting formatting) {
    // The identifier is passed as both of the first two RegisterInformation arguments.
    return std::make_shared<const PhysicalRegister>(
        Register({}, {}, std::move(formatting)),
        std::make_shared<const PhysicalInformation>(
            RegisterInformation(uniqueIdentifier, uniqueIdentifier, {}, {}), address));
}

RegisterPtr MakeVirtual(const QString& uniqueIdentifier, const QStringList& components,
                        VisualFormatting formatting) {
    ConcatenationList composition;
    for (const QString& component : components) {
        // Each component identifier becomes one Concatenation, kept in the given order.
        composition.push_back(std::make_shared<const Concatenation>(Concatenation{component}));
    }
    return std::make_shared<const VirtualRegister>(
        Register({}, {}, std::move(formatting)),
        std::make_shared<const VirtualInformation>(
            RegisterInformation(uniqueIdentifier, uniqueIdentifier, {}, {})),
        std::make_shared<const ConcatenationList>(std::move(composition)));
}

void MakeCurrent(std::vector<RegisterPtr> registers) {
    Device device;
    // Every device made here has identifier 1.
    device.Identification.DeviceIdentifier = 1;
    device.Registers.RegisterList = std::make_shared<const RegisterList>(std::move(registers));
    CConfigurationController::SetCurrentDevice(device);
}
