/*
 * Holds one device description in memory: its identification key, its product texts, its default
 * password, its registers with the identifiers that locate identity, address and protection
 * values, and its communication capabilities. Communication parameters, protocols and commands are
 * empty polymorphic bases, and their subclasses (serial, Modbus RTU) carry the data, so code tells
 * them apart by run-time type. Every list is a shared pointer to a const vector of shared pointers
 * to const. Each list starts as a fresh empty list, so a default record never holds a null list,
 * and nothing inside a record can be changed through it.
 */
#pragma once

#include "Registers.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The key of a description. Ordered by the device identifier alone, so that all firmware lines
// of one model are equivalent keys; comparing all four numbers is the caller's business.
struct DeviceIdentification {
    // Only this field takes part in ordering: {5, 1, 0, 2} and {5, 3, 1, 7} are neither less than
    // the other, so an ordered map or set keeps one entry for both.
    std::uint16_t DeviceIdentifier = 0;
    std::uint16_t Version = 0;
    std::uint16_t HardwareVersion = 0;
    std::uint16_t FirmwareVersion = 0;

    // No operator== is defined, so equivalence under this ordering is the only comparison the type
    // offers.
    bool operator<(const DeviceIdentification& other) const {
        return DeviceIdentifier < other.DeviceIdentifier;
    }
};

struct About {
    QString ProductName;
    QString ComercialName;
    QString Description;
};

// Register references (unique identifiers) of where the device's identity can be read.
struct IdentificationRegisters {
    QString DeviceIdentifier;
    QString HardwareVersion;
    QString FirmwareVersion;
};

struct CommunicationRegisters {
    QString Address;
};

struct ProtectionRegisters {
    QString Autentication;
    QString Personalization;
};

struct DeviceRegisters {
    // Physical registers in document order, then virtual registers in document order.
    RegisterListPtr RegisterList = std::make_shared<const ::RegisterList>();
    ::IdentificationRegisters IdentificationRegisters;
    ::CommunicationRegisters CommunicationRegisters;
    ::ProtectionRegisters ProtectionRegisters;
};

// The copy operations are declared next to the virtual destructor, which suppresses the implicit
// move; a subclass's own move still moves its own members.
class CommunicationParameters {
public:
    CommunicationParameters() = default;
    CommunicationParameters(const CommunicationParameters&) = default;
    CommunicationParameters& operator=(const CommunicationParameters&) = default;
    virtual ~CommunicationParameters() = default;
};

class SerialParameters : public CommunicationParameters {
public:
    SerialParameters() = default;
    // Each vector is taken by value and moved in, so a caller passing temporaries pays for no
    // copy.
    SerialParameters(std::vector<std::int32_t> baudRates, std::vector<std::int32_t> dataBits,
                     std::vector<std::int32_t> parities, std::vector<std::int32_t> stopBits)
        : SupportedBaudRates(std::move(baudRates))
        , SupportedDataBits(std::move(dataBits))
        , SupportedParities(std::move(parities))
        , SupportedStopBits(std::move(stopBits)) {}

    std::vector<std::int32_t> SupportedBaudRates;
    std::vector<std::int32_t> SupportedDataBits;
    std::vector<std::int32_t> SupportedParities; // 2 even, 1 odd, 0 other
    std::vector<std::int32_t> SupportedStopBits;
};

class ProtocolParameters {
public:
    ProtocolParameters() = default;
    ProtocolParameters(const ProtocolParameters&) = default;
    ProtocolParameters& operator=(const ProtocolParameters&) = default;
    virtual ~ProtocolParameters() = default;
};

class ModbusRTUParameters : public ProtocolParameters {
public:
    ModbusRTUParameters() = default;
    ModbusRTUParameters(std::int32_t defaultReadCommand, std::int32_t defaultWriteCommand,
                        bool allowsMultipleRead, bool allowsMultipleWrite)
        : DefaultReadCommand(defaultReadCommand)
        , DefaultWriteCommand(defaultWriteCommand)
        , AllowsMultipleRead(allowsMultipleRead)
        , AllowsMultipleWrite(allowsMultipleWrite) {}

    std::int32_t DefaultReadCommand = 0;
    std::int32_t DefaultWriteCommand = 0;
    bool AllowsMultipleRead = false;
    bool AllowsMultipleWrite = false;
};

class Command {
public:
    Command() = default;
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;
    virtual ~Command() = default;
};

class ModbusRTUCommand : public Command {
public:
    ModbusRTUCommand() = default;
    explicit ModbusRTUCommand(std::int32_t code)
        : Code(code) {}

    std::int32_t Code = 0; // Modbus function code
};

// Neither the vector nor its entries can be modified through this type. Copying a holder copies
// only the outer pointer, so all copies share one vector.
template <typename T>
using SharedList = std::shared_ptr<const std::vector<std::shared_ptr<const T>>>;

// The default argument yields an empty list, which is how every list field here starts out
// non-null.
template <typename T>
SharedList<T> MakeSharedList(std::vector<std::shared_ptr<const T>> entries = {}) {
    return std::make_shared<const std::vector<std::shared_ptr<const T>>>(std::move(entries));
}

struct Communication {
    SharedList<CommunicationParameters> SupportedConfiguration =
        MakeSharedList<CommunicationParameters>();
    SharedList<ProtocolParameters> SupportedProtocols = MakeSharedList<ProtocolParameters>();
    SharedList<Command> SupportedCommands = MakeSharedList<Command>();
};

// One device description. Copies share the register list, the registers and the communication
// lists with the original.
struct Device {
    DeviceIdentification Identification;
    ::About About;
    QString DefaultPassword;
    DeviceRegisters Registers;
    ::Communication Communication;
};

using DevicePtr = std::shared_ptr<const Device>;
