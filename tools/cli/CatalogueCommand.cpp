/*
 * Builds the description catalogue from the descriptors subfolder of a chosen folder, or of the
 * executable's folder, and prints its devices and interface descriptions as one JSON document. The
 * helpers turn each catalogue structure into a JSON object, nesting interface, categories, screens
 * and registers. RunCatalogue must build the catalogue before it reads the devices and interfaces
 * back. Registers are written only as their unique identifiers.
 */
#include "Commands.h"

#include "descriptions/CDescriptionsController.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace {

QJsonObject IdentificationToJson(const DeviceIdentification& id) {
    return {{QStringLiteral("deviceIdentifier"), id.DeviceIdentifier},
            {QStringLiteral("version"), id.Version},
            {QStringLiteral("hardwareVersion"), id.HardwareVersion},
            {QStringLiteral("firmwareVersion"), id.FirmwareVersion}};
}

// Keeps only each register's unique identifier, in list order; an empty list gives an empty array.
QJsonArray RegistersToJson(const RegisterIdentificationList& registers) {
    QJsonArray json;
    for (const RegisterIdentification& entry : registers) {
        json.append(entry.uniqueIdentifier);
    }
    return json;
}

// Works for any information type with uniqueIdentifier, expandedName and description fields, so
// categories and screens share it.
template <typename Information>
QJsonObject InformationToJson(const Information& information) {
    return {{QStringLiteral("uniqueIdentifier"), information.uniqueIdentifier},
            {QStringLiteral("expandedName"), information.expandedName},
            {QStringLiteral("description"), information.description}};
}

QJsonObject CategoryToJson(const Category& category) {
    QJsonArray screens;
    // The screens and registers members are dereferenced without a check, so each must point at a
    // list.
    for (const InterfaceScreen& screen : *category.screens) {
        QJsonObject json = InformationToJson(screen.information);
        json[QStringLiteral("registers")] = RegistersToJson(*screen.registers);
        screens.append(json);
    }
    // The category's own three fields come first, then its "screens" array is added to that
    // object.
    QJsonObject json = InformationToJson(category.information);
    json[QStringLiteral("screens")] = screens;
    return json;
}

QJsonObject InterfaceToJson(const InterfaceStructure& structure) {
    QJsonArray categories;
    for (const Category& category : *structure.categories) {
        categories.append(CategoryToJson(category));
    }
    QJsonArray order;
    // The order list holds only category identifiers and is written beside the categories array,
    // not merged into it, so both stay as the structure holds them.
    for (const CategoryOrder& entry : *structure.order) {
        order.append(entry.uniqueIdentifier);
    }
    return {
        {QStringLiteral("identification"), IdentificationToJson(structure.deviceIdentification)},
        {QStringLiteral("version"), structure.version},
        {QStringLiteral("categories"), categories},
        {QStringLiteral("order"), order},
        {QStringLiteral("monitoring"),
         QJsonObject{
             {QStringLiteral("refreshInterval"), structure.monitoring.refreshInterval},
             {QStringLiteral("registers"), RegistersToJson(*structure.monitoring.registers)}}}};
}

} // namespace

int RunCatalogue(CliArguments& arguments) {
    // The option must be taken before Positional is called, because Positional throws on any "--"
    // option still left.
    QString folder = arguments.TakeOption(QStringLiteral("--folder"));
    if (!arguments.Positional().isEmpty()) {
        throw CliError(QStringLiteral("catalogue takes no arguments but --folder DIR"));
    }
    // A missing option and an empty value such as --folder "" both fall back to the executable's
    // folder.
    if (folder.isEmpty()) {
        folder = QCoreApplication::applicationDirPath();
    }
    // For folder "/opt/tool" the catalogue is read from "/opt/tool/descriptors".
    CDescriptionsController::BuildDescriptionCatalogue(
        QDir(folder).filePath(QStringLiteral("descriptors")));

    QJsonArray devices;
    for (const DevicePtr& device : CDescriptionsController::GetCatalogueDevices()) {
        devices.append(QJsonObject{
            {QStringLiteral("identification"), IdentificationToJson(device->Identification)},
            {QStringLiteral("productName"), device->About.ProductName}});
    }
    QJsonArray interfaces;
    for (const InterfaceStructure& structure : CDescriptionsController::GetCatalogueInterfaces()) {
        interfaces.append(InterfaceToJson(structure));
    }
    PrintJson(QJsonDocument(QJsonObject{{QStringLiteral("devices"), devices},
                                        {QStringLiteral("interfaces"), interfaces}}));
    // Always 0: failures only leave this function as exceptions.
    return 0;
}
