/*
 * Assembles device description XML from the string parts of DeviceDescriptionXml. It also wraps
 * register snippets and hands text straight to one reader version. For comparisons it renders
 * found registers and statements as plain strings. A test changes the fields it cares about, calls
 * Text, then passes the bytes to ReadWithV6Parser or ReadWithV5Parser.
 */
#include "DeviceDescriptionXml.h"

#include "descriptions/CDeviceDescriptionV5Parser.h"
#include "descriptions/CDeviceDescriptionV6Parser.h"

#include <gtest/gtest.h>

#include <typeinfo>

// Writes the elements in a fixed order. An unset VirtualRegisters leaves its element out entirely,
// while an empty string writes an empty VirtualRegisters element.
QByteArray DeviceDescriptionXml::Text() const {
    std::string text = "<Device version='" + Version + "'>";
    text += "<Identification>" + Identification + "</Identification>";
    text += "<About>" + About + "</About>";
    text += "<Protection>" + Protection + "</Protection>";
    text += "<Registers><PhysicalRegisters>" + PhysicalRegisters + "</PhysicalRegisters>";
    if (VirtualRegisters) {
        text += "<VirtualRegisters>" + *VirtualRegisters + "</VirtualRegisters>";
    }
    text += "<ConfigurationRegisters>" + ConfigurationRegisters + "</ConfigurationRegisters>";
    text += "</Registers>";
    text += "<Communication>" + Communication + "</Communication>";
    text += "</Device>";
    return QByteArray::fromStdString(text);
}

// The identifier is used as both Mnemonic and UniqueIdentifier. `parts` follows the information
// block inside the same Register element.
std::string PhysicalRegisterXml(const std::string& uniqueIdentifier, const std::string& parts,
                                const std::string& address) {
    return "<Register><PhysicalInformation><Mnemonic>" + uniqueIdentifier + "</Mnemonic><Address>" +
           address + "</Address><UniqueIdentifier>" + uniqueIdentifier +
           "</UniqueIdentifier></PhysicalInformation>" + parts + "</Register>";
}

std::string VirtualRegisterXml(const std::string& uniqueIdentifier, const std::string& parts) {
    return "<Register><VirtualInformation><UniqueIdentifier>" + uniqueIdentifier +
           "</UniqueIdentifier></VirtualInformation>" + parts + "</Register>";
}

std::string BaseRegisterXml(const std::string& baseRegister, const std::string& more) {
    return "<SpecialDependency><BaseRegister><UniqueIdentifier>" + baseRegister +
           "</UniqueIdentifier></BaseRegister>" + more + "</SpecialDependency>";
}

Device ReadWithV6Parser(const QByteArray& text) {
    return CDeviceDescriptionV6Parser::ReadDevice(XmlDocument::LoadText(text)->Root());
}

Device ReadWithV5Parser(const QByteArray& text) {
    return CDeviceDescriptionV5Parser::ReadDevice(XmlDocument::LoadText(text)->Root());
}

// Searches in list order and returns the first match. On a miss it records a non-fatal failure and
// returns an empty Register, so the test can carry on.
RegisterPtr FindRegister(const Device& device, const QString& uniqueIdentifier) {
    for (const RegisterPtr& reg : *device.Registers.RegisterList) {
        if (UniqueIdentifierOf(*reg) == uniqueIdentifier) {
            return reg;
        }
    }
    ADD_FAILURE() << "no register " << uniqueIdentifier.toStdString();
    return std::make_shared<const Register>();
}

// typeid on the dereferenced object gives its dynamic type, so only objects of exactly Statement
// or Conditional get the fixed words. Derived types fall through to ToString.
std::string Describe(const StatementPtr& statement) {
    const Statement& value = *statement;
    if (typeid(value) == typeid(Statement)) {
        return "plain";
    }
    if (typeid(value) == typeid(Conditional)) {
        return "plain conditional";
    }
    return statement->ToString().toStdString();
}

// Falls back to the fixed text when AsExpression gives no expression.
std::string ExpressionText(const StatementPtr& statement) {
    const Expression* expression = AsExpression(statement);
    return expression ? expression->Text.toStdString() : "(not an expression)";
}
