#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// Rules that run before and after a register is written. A plain base object means "no rule".

class BeforeWriteRule {
public:
    BeforeWriteRule() = default;
    BeforeWriteRule(const BeforeWriteRule&) = default;
    BeforeWriteRule& operator=(const BeforeWriteRule&) = default;
    virtual ~BeforeWriteRule() = default;
};

class PreWriteValidation : public BeforeWriteRule {};

class RequestUserConfirmation : public PreWriteValidation {
public:
    RequestUserConfirmation() = default;
    explicit RequestUserConfirmation(QString message)
        : Message(std::move(message)) {}

    QString Message;
};

class AfterWriteRule {
public:
    AfterWriteRule() = default;
    AfterWriteRule(const AfterWriteRule&) = default;
    AfterWriteRule& operator=(const AfterWriteRule&) = default;
    virtual ~AfterWriteRule() = default;
};

class ModificationDependency : public AfterWriteRule {};

// Plain: forget cached values without naming which.
class ClearCachedRegisterValues : public ModificationDependency {};

class RegistersList : public ClearCachedRegisterValues {
public:
    RegistersList() = default;
    explicit RegistersList(QStringList registers)
        : Registers(std::move(registers)) {}

    QStringList Registers; // unique identifiers, in document order
};

class AddressInterval : public ClearCachedRegisterValues {
public:
    AddressInterval() = default;
    AddressInterval(std::int32_t firstAddress, std::int32_t lastAddress)
        : FirstAddress(firstAddress)
        , LastAddress(lastAddress) {}

    std::int32_t FirstAddress = 0;
    std::int32_t LastAddress = 0;
};

using BeforeWriteRulePtr = std::shared_ptr<const BeforeWriteRule>;
using AfterWriteRulePtr = std::shared_ptr<const AfterWriteRule>;

struct SpecialDependency {
    QString BaseRegister; // unique identifier of the register this one inherits from, or empty
    BeforeWriteRulePtr BeforeWriteRules = std::make_shared<const BeforeWriteRule>();
    AfterWriteRulePtr AfterWriteRules = std::make_shared<const AfterWriteRule>();
};
