/*
 * Models one or more Modbus slaves built from a device description. The constructor fills a
 * template device, fresh_, with every physical register at zero, then the identification numbers,
 * the given values and the start address, and puts one copy on the bus. Answer checks the CRC and
 * the slave address, then dispatches by function code to Read or Write, which look registers up
 * through Register and return a reply with CRC or an exception frame. Writing a slave address into
 * the communication address register moves that device; when it leaves the start address, a copy
 * of fresh_ takes its place until `devices` devices exist.
 */
#include "SimulatedBus.h"

#include "comm/ModbusFrames.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kUserRead = 70;
constexpr std::uint8_t kUserWrite = 71;
constexpr std::uint16_t kPasswordRegister = 345;

constexpr std::uint8_t kIllegalFunction = 1;
constexpr std::uint8_t kIllegalDataAddress = 2;
constexpr std::uint8_t kIllegalDataValue = 3;

// A read reply carries its byte count in one byte.
constexpr std::uint16_t kMaxReadCount = 125;
using ModbusFrames::kHighestSlaveAddress;
using ModbusFrames::kLowestSlaveAddress;
// Every request served here is eight bytes long.
constexpr qsizetype kRequestLength = ModbusFrames::kRequestLength;

// Big-endian 16-bit field at `index`, as Modbus sends it; needs index + 1 inside the frame.
std::uint16_t Word(QByteArrayView frame, qsizetype index) {
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(frame[index]) << 8) |
                                      static_cast<std::uint8_t>(frame[index + 1]));
}

// Exception reply: the same address, the function code with its high bit set, one code byte and a
// CRC.
QByteArray Exception(QByteArrayView frame, std::uint8_t code) {
    QByteArray reply;
    reply.append(frame[0]);
    reply.append(static_cast<char>(static_cast<std::uint8_t>(frame[1]) | 0x80));
    reply.append(static_cast<char>(code));
    return ModbusFrames::WithCrc(reply);
}

// Linear search by unique identifier among physical registers only; nullopt when none matches.
std::optional<std::uint16_t> AddressOf(const Device& description, const QString& uniqueIdentifier) {
    for (const RegisterPtr& reg : *description.Registers.RegisterList) {
        const auto* physical = dynamic_cast<const PhysicalRegister*>(reg.get());
        if (physical && physical->PhysicalInformation->UniqueIdentifier == uniqueIdentifier) {
            return physical->PhysicalInformation->Address;
        }
    }
    return std::nullopt;
}

} // namespace

SimulatedBus::SimulatedBus(const Device& description, const QHash<QString, std::uint16_t>& values,
                           int startAddress, int devices) {
    if (startAddress < kLowestSlaveAddress || startAddress > kHighestSlaveAddress) {
        throw SimulatorError(QStringLiteral("address %1 is outside %2..%3")
                                 .arg(startAddress)
                                 .arg(kLowestSlaveAddress)
                                 .arg(kHighestSlaveAddress));
    }
    if (devices < 1) {
        throw SimulatorError(QStringLiteral("there must be at least one device"));
    }
    // Every physical register starts at zero, so any address in the description can be read even
    // without a given value.
    for (const RegisterPtr& reg : *description.Registers.RegisterList) {
        if (const auto* physical = dynamic_cast<const PhysicalRegister*>(reg.get())) {
            fresh_.Registers[physical->PhysicalInformation->Address] = 0;
        }
    }
    // The search compares the register named HardwareVersion with the description's firmware
    // version and the one named FirmwareVersion with its hardware version; a device is only
    // recognised when it holds them so.
    const DeviceIdentification& identification = description.Identification;
    const IdentificationRegisters& registers = description.Registers.IdentificationRegisters;
    const std::pair<QString, std::uint16_t> identity[] = {
        {registers.DeviceIdentifier, identification.DeviceIdentifier},
        {registers.HardwareVersion, identification.FirmwareVersion},
        {registers.FirmwareVersion, identification.HardwareVersion},
    };
    for (const auto& [uniqueIdentifier, number] : identity) {
        if (const auto address = AddressOf(description, uniqueIdentifier)) {
            fresh_.Registers[*address] = number;
        }
    }
    // Given values override the identification numbers; an identifier that names no physical
    // register aborts construction.
    for (auto value = values.begin(); value != values.end(); ++value) {
        const auto address = AddressOf(description, value.key());
        if (!address) {
            throw SimulatorError(
                QStringLiteral("\"%1\" is not a physical register of the description")
                    .arg(value.key()));
        }
        fresh_.Registers[*address] = value.value();
    }
    addressRegister_ = AddressOf(description, description.Registers.CommunicationRegisters.Address);
    startAddress_ = static_cast<std::uint8_t>(startAddress);
    fresh_.Address = startAddress_;
    // The address register always holds the start address, even when the values file set it to
    // something else.
    if (addressRegister_) {
        fresh_.Registers[*addressRegister_] = startAddress_;
    }
    bool isNumber = false;
    const int password = description.DefaultPassword.toInt(&isNumber);
    // A default password that is not a number leaves the password at 0.
    fresh_.Password = isNumber ? static_cast<std::uint16_t>(password) : 0;
    devices_.push_back(fresh_);
    // The first device already exists; devicesLeft_ counts the ones still to appear.
    devicesLeft_ = devices - 1;
}

std::optional<QByteArray> SimulatedBus::Answer(QByteArrayView frame) {
    // A frame too short or with a bad CRC gets no reply at all, as does an address no device
    // listens at.
    if (frame.size() < 4 || !ModbusFrames::HasValidCrc(frame)) {
        return std::nullopt;
    }
    const auto device =
        std::find_if(devices_.begin(), devices_.end(), [&](const SimulatedDevice& d) {
            // Devices are matched in order; the first with that address answers.
            return d.Address == static_cast<std::uint8_t>(frame[0]);
        });
    if (device == devices_.end()) {
        return std::nullopt;
    }
    switch (static_cast<std::uint8_t>(frame[1])) {
    case 3:
    case 4:
    case kUserRead:
        return Read(*device, frame);
    case 6:
    case kUserWrite:
        return Write(static_cast<std::size_t>(device - devices_.begin()), frame);
    default:
        // Any function other than the read and write codes gets an illegal-function exception
        // rather than silence.
        return Exception(frame, kIllegalFunction);
    }
}

std::uint16_t* SimulatedBus::Register(SimulatedDevice& device, std::uint8_t function,
                                      std::uint16_t address) {
    // For the user functions, the password register address reaches the device's Password instead
    // of the register map, even where the description has no such register.
    if ((function == kUserRead || function == kUserWrite) && address == kPasswordRegister) {
        return &device.Password;
    }
    const auto found = device.Registers.find(address);
    return found == device.Registers.end() ? nullptr : &found->second;
}

QByteArray SimulatedBus::Read(SimulatedDevice& device, QByteArrayView frame) {
    if (frame.size() != kRequestLength) {
        return Exception(frame, kIllegalDataValue);
    }
    const auto function = static_cast<std::uint8_t>(frame[1]);
    const std::uint16_t start = Word(frame, 2);
    const std::uint16_t count = Word(frame, 4);
    // The byte count 2 * count must fit one byte: 125 registers give 250 bytes.
    if (count == 0 || count > kMaxReadCount) {
        return Exception(frame, kIllegalDataValue);
    }
    QByteArray reply = frame.first(2).toByteArray();
    reply.append(static_cast<char>(2 * count));
    // Counting in 32 bits avoids wrapping: start 0xFFFF with count 2 reaches 0x10000, which is
    // refused as an illegal address.
    for (std::uint32_t address = start; address < std::uint32_t{start} + count; ++address) {
        const std::uint16_t* value =
            address > 0xFFFF ? nullptr
                             : Register(device, function, static_cast<std::uint16_t>(address));
        if (!value) {
            return Exception(frame, kIllegalDataAddress);
        }
        reply.append(static_cast<char>(*value >> 8));
        reply.append(static_cast<char>(*value & 0xFF));
    }
    return ModbusFrames::WithCrc(reply);
}

QByteArray SimulatedBus::Write(std::size_t deviceIndex, QByteArrayView frame) {
    if (frame.size() != kRequestLength) {
        return Exception(frame, kIllegalDataValue);
    }
    SimulatedDevice& device = devices_[deviceIndex];
    const std::uint16_t address = Word(frame, 2);
    const std::uint16_t value = Word(frame, 4);
    std::uint16_t* target = Register(device, static_cast<std::uint8_t>(frame[1]), address);
    if (!target) {
        return Exception(frame, kIllegalDataAddress);
    }
    // Writing the password register through a user function never moves the device, even if its
    // address equals the address register.
    const bool movesDevice = addressRegister_ == address && target != &device.Password;
    // The value is checked before storing, so a rejected address leaves the register unchanged.
    if (movesDevice && (value < kLowestSlaveAddress || value > kHighestSlaveAddress)) {
        return Exception(frame, kIllegalDataValue);
    }
    *target = value;
    if (movesDevice) {
        // The reply still comes from the old address; the device listens at the new one after.
        const bool leavesStart = device.Address == startAddress_ && value != startAddress_;
        device.Address = static_cast<std::uint8_t>(value);
        if (leavesStart && devicesLeft_ > 0) {
            --devicesLeft_;
            devices_.push_back(fresh_);
        }
    }
    // A successful write answers with the request itself.
    return frame.toByteArray();
}
