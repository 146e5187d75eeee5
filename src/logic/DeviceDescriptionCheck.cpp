/*
 * Checks one accepted device description for registers the reader would load wrongly or silently
 * drop. RegisterEntries gathers each register once, physical then virtual, and that list feeds
 * both the identifier and address check and the base-register check. Register names and
 * expressions are then checked over every element below the device against its own identifiers.
 * The base-register check reads and grows the RegisterReadOrder passed in, so descriptions must be
 * checked in the loader's order for the results to match; its Everywhere sets are only read here.
 */
#include "logic/DeviceDescriptionCheck.h"

#include "descriptions/TextConversion.h"
#include "logic/ExpressionCheck.h"
#include "logic/TbcParserText.h"

#include <QMap>

namespace {

// One register as found: its Register element, the UniqueIdentifier element that findings point
// at, that element's trimmed text, and whether it came from the physical list.
struct RegisterEntry {
    pugi::xml_node Element;
    pugi::xml_node Identifier;
    QString UniqueIdentifier;
    bool Physical = false;
};

std::vector<RegisterEntry> RegisterEntries(const pugi::xml_node& device) {
    std::vector<RegisterEntry> entries;
    const pugi::xml_node registers = device.child("Registers");
    for (const auto& [list, information] : {std::pair{"PhysicalRegisters", "PhysicalInformation"},
                                            std::pair{"VirtualRegisters", "VirtualInformation"}}) {
        for (const pugi::xml_node& entry : registers.child(list).children("Register")) {
            const pugi::xml_node identifier = entry.child(information).child("UniqueIdentifier");
            entries.push_back({entry, identifier, XmlText(identifier).trimmed(),
                               QLatin1String(list) == QLatin1String("PhysicalRegisters")});
        }
    }
    return entries;
}

void CheckIdentifiersAndAddresses(const std::vector<RegisterEntry>& entries,
                                  const CheckReporter& report) {
    QSet<QString> seen;
    // Each address keeps the first register that took it, so a third register at the same address
    // is also reported against that first one.
    QMap<std::uint16_t, QString> addresses;
    for (const RegisterEntry& entry : entries) {
        // A register without an identifier takes part in neither the duplicate check nor the
        // address check.
        if (entry.UniqueIdentifier.isEmpty()) {
            continue;
        }
        if (seen.contains(entry.UniqueIdentifier)) {
            // Lookups find the first; the second is never read or written.
            report.Error(
                entry.Identifier, QStringLiteral("duplicate-identifier"),
                QStringLiteral("the register %1 is described twice").arg(entry.UniqueIdentifier));
        }
        seen.insert(entry.UniqueIdentifier);
        // A duplicate still goes on to the address check; only physical registers have an address.
        if (!entry.Physical) {
            continue;
        }
        const pugi::xml_node addressElement =
            entry.Element.child("PhysicalInformation").child("Address");
        const std::optional<std::int32_t> address = ParseInteger(XmlText(addressElement));
        if (!address) {
            continue; // the reader refuses it
        }
        // Only the low 16 bits are compared: addresses 1 and 65537 both become 1 and are reported
        // as overlapping, and -1 becomes 65535.
        const auto low16 = static_cast<std::uint16_t>(*address);
        const auto other = addresses.constFind(low16);
        if (other != addresses.cend()) {
            report.Error(addressElement, QStringLiteral("overlapping-address"),
                         QStringLiteral("the register %1 has the address %2 of %3")
                             .arg(entry.UniqueIdentifier)
                             .arg(low16)
                             .arg(other.value()));
        } else {
            addresses.insert(low16, entry.UniqueIdentifier);
        }
    }
}

void CheckBaseRegisters(const std::vector<RegisterEntry>& entries, int version,
                        RegisterReadOrder& order, const CheckReporter& report) {
    // The set for this version is created on first use and kept in `order`, so the registers of
    // earlier descriptions of the same version count as read.
    QSet<QString>& readSoFar = order.ReadSoFar[version];
    for (const RegisterEntry& entry : entries) {
        const pugi::xml_node base = entry.Element.child("SpecialDependency")
                                        .child("BaseRegister")
                                        .child("UniqueIdentifier");
        const QString name = XmlText(base).trimmed();
        // The register itself is added only after its base is checked, so a register naming itself
        // as base is not found in readSoFar.
        if (!name.isEmpty() && !readSoFar.contains(name)) {
            if (order.Everywhere.value(version).contains(name)) {
                // The reader looks among the registers finished before: this one gets the blank
                // register as its base.
                report.Error(base, QStringLiteral("base-read-later"),
                             QStringLiteral("the base register %1 of %2 is read after it, so it "
                                            "inherits nothing")
                                 .arg(name, entry.UniqueIdentifier));
            } else {
                report.Error(base, QStringLiteral("unknown-register"),
                             QStringLiteral("the base register %1 of %2 is described nowhere")
                                 .arg(name, entry.UniqueIdentifier));
            }
        }
        if (!entry.UniqueIdentifier.isEmpty()) {
            readSoFar.insert(entry.UniqueIdentifier);
        }
    }
}

// The elements whose text names one register of the description.
bool NamesRegister(const pugi::xml_node& element) {
    // A Register element counts only inside RegistersList or Concatenation; any element directly
    // inside one of the three register groups counts, whatever its name.
    const QLatin1String name(element.name());
    const QLatin1String group(element.parent().name());
    if (name == QLatin1String("Register")) {
        return group == QLatin1String("RegistersList") || group == QLatin1String("Concatenation");
    }
    return group == QLatin1String("IdentificationRegisters") ||
           group == QLatin1String("CommunicationRegisters") ||
           group == QLatin1String("ProtectionRegisters");
}

bool IsExpression(const pugi::xml_node& element) {
    const QLatin1String name(element.name());
    return name == QLatin1String("Expression") || name == QLatin1String("Selector") ||
           name == QLatin1String("Exponent");
}

void CheckNamedRegistersAndExpressions(const pugi::xml_node& device, const QSet<QString>& own,
                                       const CheckReporter& report) {
    // Identifiers are upper-cased for the expression check; the register-name check below compares
    // with `own` exactly, with case.
    QSet<QString> upper;
    for (const QString& identifier : own) {
        upper.insert(ParserText::AsciiUpper(identifier));
    }
    ForEachElementBelow(device, [&](const pugi::xml_node& element) {
        const QString text = XmlText(element).trimmed();
        // An element whose text is empty or only blanks gets neither check.
        if (text.isEmpty()) {
            return;
        }
        if (NamesRegister(element) && !own.contains(text)) {
            report.Error(element, QStringLiteral("unknown-register"),
                         QStringLiteral("%1 names %2, which is no register of the description")
                             .arg(QString::fromUtf8(element.parent().name()), text));
        } else if (IsExpression(element)) {
            // The expression is parsed with the description's identifiers bound as variables; a
            // finding keeps the code and message from CheckExpression unchanged.
            if (const auto problem = CheckExpression(text, upper)) {
                report.Error(element, problem->Code, problem->Message);
            }
        }
    });
}

} // namespace

// Physical then virtual, in document order; registers without an identifier are left out, and
// duplicates are kept.
QStringList DeviceRegisterIdentifiers(const pugi::xml_node& device) {
    QStringList identifiers;
    for (const RegisterEntry& entry : RegisterEntries(device)) {
        if (!entry.UniqueIdentifier.isEmpty()) {
            identifiers << entry.UniqueIdentifier;
        }
    }
    return identifiers;
}

void CheckDeviceDescription(const pugi::xml_node& device, int version, RegisterReadOrder& order,
                            const CheckReporter& report) {
    const std::vector<RegisterEntry> entries = RegisterEntries(device);
    CheckIdentifiersAndAddresses(entries, report);
    CheckBaseRegisters(entries, version, order, report);
    // The set built from this list drops duplicate identifiers; only membership matters to the
    // name and expression checks.
    const QStringList identifiers = DeviceRegisterIdentifiers(device);
    CheckNamedRegistersAndExpressions(device, QSet<QString>(identifiers.begin(), identifiers.end()),
                                      report);
}
