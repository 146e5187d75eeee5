/*
 * Models the registers of a device description as two parallel hierarchies. A Register holds the
 * parts every kind shares (dependency rules, constraints, formatting) and reaches its names
 * through the virtual GetInformation, which the physical and virtual subclasses answer with their
 * own information object. Physical information adds the Modbus address. A virtual register adds
 * its composition: the ordered parts that name the registers supplying its value. Everything is
 * held through shared pointers to const, so registers built from one another can share information
 * and compositions.
 */
#pragma once

#include "Constraints.h"
#include "Statements.h"
#include "VisualFormatting.h"
#include "WriteRules.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The names a register is known by.
class RegisterInformation {
public:
    RegisterInformation() = default;
    RegisterInformation(QString uniqueIdentifier, QString mnemonic, QString expandedName,
                        QString description)
        : UniqueIdentifier(std::move(uniqueIdentifier))
        , Mnemonic(std::move(mnemonic))
        , ExpandedName(std::move(expandedName))
        , Description(std::move(description)) {}
    // Copy and move are defaulted next to the virtual destructor, which keeps moves available; a
    // declared destructor alone would make moves fall back to copies.
    RegisterInformation(const RegisterInformation&) = default;
    RegisterInformation(RegisterInformation&&) = default;
    RegisterInformation& operator=(const RegisterInformation&) = default;
    RegisterInformation& operator=(RegisterInformation&&) = default;
    virtual ~RegisterInformation() = default;

    QString UniqueIdentifier; // compared with case everywhere
    QString Mnemonic;
    QString ExpandedName;
    QString Description;
};

class PhysicalInformation : public RegisterInformation {
public:
    PhysicalInformation() = default;
    // `names` is taken by value as a plain RegisterInformation, so only the four names of any
    // argument survive.
    PhysicalInformation(RegisterInformation names, std::uint16_t address)
        : RegisterInformation(std::move(names))
        , Address(address) {}

    std::uint16_t Address = 0; // Modbus address
};

class VirtualInformation : public RegisterInformation {
public:
    using RegisterInformation::RegisterInformation;
    VirtualInformation() = default;
    explicit VirtualInformation(RegisterInformation names)
        : RegisterInformation(std::move(names)) {}
};

using RegisterInformationPtr = std::shared_ptr<const RegisterInformation>;
using PhysicalInformationPtr = std::shared_ptr<const PhysicalInformation>;
using VirtualInformationPtr = std::shared_ptr<const VirtualInformation>;

// One part of a virtual register's value, supplied by another register.
struct Concatenation {
    // Names the component register by its unique identifier; ComposeVirtualValue and
    // GetComponentRegisters resolve it.
    QString RegisterIdentifier;
    ::Expression Expression{QStringLiteral("VALUE")};
};

using ConcatenationPtr = std::shared_ptr<const Concatenation>;
using ConcatenationList = std::vector<ConcatenationPtr>;
using ConcatenationListPtr = std::shared_ptr<const ConcatenationList>;

// A plain `Register` is the blank register: default parts and no information. It serves as the
// base when a base-register reference cannot be resolved and is never put into a register list.
class Register {
public:
    Register() = default;
    Register(::SpecialDependency specialDependency, ::Constraints constraints,
             ::VisualFormatting visualFormatting)
        : SpecialDependency(std::move(specialDependency))
        , Constraints(std::move(constraints))
        , VisualFormatting(std::move(visualFormatting)) {}
    Register(const Register&) = default;
    Register(Register&&) = default;
    Register& operator=(const Register&) = default;
    Register& operator=(Register&&) = default;
    virtual ~Register() = default;

    // The blank register answers null here, so callers must allow for it, as UniqueIdentifierOf
    // does.
    virtual RegisterInformationPtr GetInformation() const { return nullptr; }

    ::SpecialDependency SpecialDependency;
    ::Constraints Constraints;
    ::VisualFormatting VisualFormatting;
};

class PhysicalRegister : public Register {
public:
    PhysicalRegister() = default;
    // `parts` is sliced to its Register base, so only the shared parts are kept, and the
    // information comes solely from `information`.
    PhysicalRegister(Register parts, PhysicalInformationPtr information)
        : Register(std::move(parts))
        , PhysicalInformation(std::move(information)) {}

    RegisterInformationPtr GetInformation() const override { return PhysicalInformation; }

    // Non-null by default, so a default physical register has empty names and address 0.
    PhysicalInformationPtr PhysicalInformation = std::make_shared<const ::PhysicalInformation>();
};

class VirtualRegister : public Register {
public:
    VirtualRegister() = default;
    VirtualRegister(Register parts, VirtualInformationPtr information,
                    ConcatenationListPtr composition)
        : Register(std::move(parts))
        , VirtualInformation(std::move(information))
        , Composition(std::move(composition)) {}

    RegisterInformationPtr GetInformation() const override { return VirtualInformation; }

    VirtualInformationPtr VirtualInformation = std::make_shared<const ::VirtualInformation>();
    // Order matters. ComposeVirtualValue prepends four digits per part, so parts A = 12 then B = 3
    // give 00030012, the value 30012. A null list makes FindVirtual treat the register as not
    // virtual.
    ConcatenationListPtr Composition = std::make_shared<const ConcatenationList>();
};

using RegisterPtr = std::shared_ptr<const Register>;
using RegisterList = std::vector<RegisterPtr>;
using RegisterListPtr = std::shared_ptr<const RegisterList>;

// The register's unique identifier, or empty text for the blank register.
QString UniqueIdentifierOf(const Register& reg);
