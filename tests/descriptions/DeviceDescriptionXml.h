#pragma once

#include "descriptions/XmlAccess.h"
#include "model/Device.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

// Builds small device descriptions of versions 6 and 5 for the reader and loader tests. Every
// part defaults to something readable, so a test spells out only what it is about. Register
// identifiers must be unique per test: the readers keep every register they have read in this
// process for base-register references.
struct DeviceDescriptionXml {
    std::string Version = "6";
    std::string Identification = "<FirmwareVersion>3</FirmwareVersion><HardwareVersion>2</"
                                 "HardwareVersion><Version>1</Version><DeviceIdentifier>300</"
                                 "DeviceIdentifier>";
    std::string About = "<ProductName>P300</ProductName>";
    std::string Protection = "<DefaultPassword>1234</DefaultPassword>";
    std::string PhysicalRegisters;
    std::optional<std::string> VirtualRegisters;
    std::string ConfigurationRegisters =
        "<ProtectionRegisters><Autentication>HR_PASS</Autentication>"
        "<Personalization>HR_PASC</Personalization></ProtectionRegisters>";
    std::string Communication =
        "<SupportedProtocols><ModbusRTU><AllowsMultipleWrite>false</AllowsMultipleWrite>"
        "<AllowsMultipleRead>true</AllowsMultipleRead><DefaultWriteCommand>6</DefaultWriteCommand>"
        "<DefaultReadCommand>3</DefaultReadCommand></ModbusRTU></SupportedProtocols>";

    QByteArray Text() const;
};

// "<Register>" with a "PhysicalInformation" naming `uniqueIdentifier`, then `parts`.
std::string PhysicalRegisterXml(const std::string& uniqueIdentifier, const std::string& parts = {},
                                const std::string& address = "1");
// "<Register>" with a "VirtualInformation" naming `uniqueIdentifier`, then `parts`.
std::string VirtualRegisterXml(const std::string& uniqueIdentifier, const std::string& parts = {});
// A "SpecialDependency" that names `baseRegister`, followed by `more` inside it.
std::string BaseRegisterXml(const std::string& baseRegister, const std::string& more = {});

// Reads `text` with the version 6 or version 5 reader directly (no version dispatch).
Device ReadWithV6Parser(const QByteArray& text);
Device ReadWithV5Parser(const QByteArray& text);

// The register with this unique identifier (the first one), or a test failure.
RegisterPtr FindRegister(const Device& device, const QString& uniqueIdentifier);

// "plain", "plain conditional" or the statement's text rendering, for comparing statements.
std::string Describe(const StatementPtr& statement);
// The text of an `Expression` statement, or "(not an expression)".
std::string ExpressionText(const StatementPtr& statement);

// Whether `object` is exactly a T, not a class derived from it: a plain rule or representation.
template <typename T, typename U>
bool IsExactly(const std::shared_ptr<const U>& object) {
    const U& value = *object;
    return typeid(value) == typeid(T);
}
