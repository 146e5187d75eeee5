#include "comm/CCommunicationController.h"

#include "comm/LoggedValues.h"
#include "comm/ModbusFrames.h"
#include "comm/ModbusMaster.h"
#include "comm/RegisterRuns.h"
#include "descriptions/TextConversion.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <QString>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace CCommunicationController {

namespace {

// The device password: read with one device-specific function, changed with another.
constexpr std::uint16_t kPasswordRead = 70;
constexpr std::uint16_t kPasswordWrite = 71;
constexpr std::uint16_t kPasswordRegister = 345;

// What a 16-bit register can hold, read as signed or as unsigned.
constexpr std::int64_t kLowestRegisterValue = -32768;
constexpr std::int64_t kHighestRegisterValue = 65535;

using CTranslationController::GetText;

void Log(std::int32_t textNumber) {
    CLogController::WriteLog(GetText(textNumber));
}

// False, with a log line saying why, for settings that must not reach the line: an address
// cut to its low byte would talk to another device, or broadcast; a port name cut short would
// open another port.
bool OpenPort(ModbusMaster& master, const CommunicationSettings& settings) {
    if (!IsSlaveAddress(settings.Address)) {
        CLogController::WriteLog(GetText(TextNumber::AddressOutOfRange) +
                                 QString::number(settings.Address));
        return false;
    }
    if (settings.Port.size() > CConfigurationController::MaxPortLength) {
        Log(TextNumber::PortNameTooLong);
        return false;
    }
    // A negative Timeout from a hand-edited settings file adds nothing.
    return master.Open(settings.Port, settings.BaudRate,
                       static_cast<std::uint32_t>(std::max(settings.Timeout, 0)), settings.StopBits,
                       settings.Parity, settings.DataBits) == ModbusMaster::kOpened;
}

// Only called once OpenPort has accepted the address.
std::uint16_t SlaveAddress() {
    return static_cast<std::uint16_t>(CConfigurationController::GetCommunicationSettings().Address);
}

// A code that does not fit 16 bits becomes one the master refuses, never another valid one.
std::uint16_t FunctionCode(std::int32_t command) {
    return static_cast<std::uint16_t>(std::clamp<std::int32_t>(command, 0, 0xFFFF));
}

std::int16_t LowWord(std::int64_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

std::optional<std::int32_t> StoredPassword() {
    return ParseInteger(CConfigurationController::GetPassword());
}

bool IsPersonalization(const RegisterInformation& information, const Device& device) {
    const QString& personalization = device.Registers.ProtectionRegisters.Personalization;
    return !personalization.isEmpty() && information.UniqueIdentifier == personalization;
}

const ModbusRTUParameters* FirstModbusParameters(const Device& device) {
    for (const auto& protocol : *device.Communication.SupportedProtocols) {
        if (const auto* modbus = dynamic_cast<const ModbusRTUParameters*>(protocol.get())) {
            return modbus;
        }
    }
    return nullptr;
}

using RegisterValues = std::vector<std::pair<QString, std::int64_t>>;

void StoreValues(const RegisterValues& values) {
    for (const auto& [uniqueIdentifier, value] : values) {
        CRegistersLogicController::StoreRegisterValue(uniqueIdentifier, value);
    }
}

// Whether runs of registers may be read with one request: the description allows it, the user
// has not turned it off, and the read command yields whole registers.
bool ReadsRuns(const Device& device, std::uint16_t function) {
    const ModbusRTUParameters* modbus = FirstModbusParameters(device);
    return modbus && modbus->AllowsMultipleRead &&
           CConfigurationController::GetCommunicationSettings().BlockRead &&
           ModbusFrames::IsRegisterRead(function);
}

// The values of the registers at `addresses` that runs of consecutive addresses yielded. A run
// the device refuses (one address it does not serve, a limit of its own) yields nothing, and its
// registers are read one by one, so that only the refused one fails.
std::map<std::uint16_t, std::int16_t> ReadRuns(ModbusMaster& master, std::uint16_t slave,
                                               std::uint16_t function,
                                               const std::vector<std::uint16_t>& addresses) {
    std::map<std::uint16_t, std::int16_t> values;
    for (const RegisterRun& run : PlanRegisterRuns(addresses)) {
        std::vector<std::int16_t> buffer(run.Count);
        if (master.Request(slave, function, buffer, run.Count, run.Start) != ModbusMaster::kDone) {
            continue;
        }
        for (std::uint16_t i = 0; i < run.Count; ++i) {
            values[static_cast<std::uint16_t>(run.Start + i)] = buffer[i];
        }
    }
    return values;
}

// Every physical register of the list, one request each unless a run yielded its value; false at
// the first that fails, with nothing cached. Logged per register in list order either way.
bool ReadEach(ModbusMaster& master, const RegisterIdentificationList& registers) {
    const Device device = CConfigurationController::GetCurrentDevice();
    const std::uint16_t slave = SlaveAddress();
    const std::uint16_t function = FunctionCode(ReadCommandOf(device));
    struct Entry {
        QString UniqueIdentifier;
        RegisterInformationPtr Information;
    };
    std::vector<Entry> entries;
    std::vector<std::uint16_t> addresses;
    for (const RegisterIdentification& entry : registers) {
        RegisterInformationPtr information =
            CRegistersLogicController::FindRegister(entry.uniqueIdentifier)->GetInformation();
        if (!information) {
            continue;
        }
        const auto* physical = dynamic_cast<const PhysicalInformation*>(information.get());
        if (physical && !IsPersonalization(*information, device)) {
            addresses.push_back(physical->Address);
        }
        entries.push_back({entry.uniqueIdentifier, std::move(information)});
    }
    const std::map<std::uint16_t, std::int16_t> fromRuns =
        ReadsRuns(device, function) ? ReadRuns(master, slave, function, addresses)
                                    : std::map<std::uint16_t, std::int16_t>();
    RegisterValues values;
    for (const Entry& entry : entries) {
        if (IsPersonalization(*entry.Information, device)) {
            // The device never reveals the password through this register; an unknown password
            // shows as no value.
            const std::optional<std::int32_t> password = StoredPassword();
            values.emplace_back(entry.UniqueIdentifier,
                                password ? *password : CRegistersLogicController::NoValue);
            continue;
        }
        const auto* physical = dynamic_cast<const PhysicalInformation*>(entry.Information.get());
        if (!physical) {
            continue;
        }
        CLogController::WriteLog(GetText(TextNumber::ReadingRegister) + physical->Mnemonic);
        std::array<std::int16_t, 1> buffer{};
        ModbusMaster::Result result = ModbusMaster::kDone;
        if (const auto read = fromRuns.find(physical->Address); read != fromRuns.end()) {
            buffer[0] = read->second;
        } else {
            result = master.Request(slave, function, buffer, 1, physical->Address);
        }
        CLogController::WriteLog(GetText(TextNumber::ValueRead) +
                                 LoggedValue(device, entry.UniqueIdentifier, buffer[0]) +
                                 QStringLiteral(". ") + GetText(TextNumber::ReadStatus) +
                                 QString::number(static_cast<int>(result)));
        if (result != ModbusMaster::kDone) {
            return false;
        }
        values.emplace_back(entry.UniqueIdentifier, buffer[0]);
    }
    StoreValues(values);
    return true;
}

// The first physical register whose value a 16-bit register cannot hold, if any.
const PhysicalInformation* FirstValueThatDoesNotFit(const RegisterIdentificationList& registers,
                                                    const std::vector<std::int64_t>& values,
                                                    std::int64_t* value) {
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const RegisterInformationPtr information =
            CRegistersLogicController::FindRegister(registers[i].uniqueIdentifier)
                ->GetInformation();
        const auto* physical = dynamic_cast<const PhysicalInformation*>(information.get());
        if (physical && (values[i] < kLowestRegisterValue || values[i] > kHighestRegisterValue)) {
            *value = values[i];
            return physical;
        }
    }
    return nullptr;
}

// One request per physical register (three for the personalization register); false at the
// first that fails, with nothing cached.
bool WriteEach(ModbusMaster& master, const RegisterIdentificationList& registers,
               const std::vector<std::int64_t>& values) {
    const Device device = CConfigurationController::GetCurrentDevice();
    const std::uint16_t slave = SlaveAddress();
    const std::uint16_t function = FunctionCode(WriteCommandOf(device));
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const RegisterInformationPtr information =
            CRegistersLogicController::FindRegister(registers[i].uniqueIdentifier)
                ->GetInformation();
        if (!information) {
            continue;
        }
        const std::int64_t value = values[i];
        if (IsPersonalization(*information, device) &&
            ChangeDevicePassword(master, static_cast<std::int32_t>(value)) !=
                ControllerResult::Done) {
            return false;
        }
        const auto* physical = dynamic_cast<const PhysicalInformation*>(information.get());
        if (!physical) {
            continue;
        }
        const QString& uniqueIdentifier = registers[i].uniqueIdentifier;
        CLogController::WriteLog(GetText(TextNumber::WritingRegister) + physical->Mnemonic +
                                 GetText(TextNumber::WithValue) +
                                 LoggedValue(device, uniqueIdentifier, value));
        std::array<std::int16_t, 1> buffer{LowWord(value)};
        const ModbusMaster::Result result =
            master.Request(slave, function, buffer, 1, physical->Address);
        CLogController::WriteLog(
            GetText(TextNumber::ValueWritten) +
            LoggedValue(device, uniqueIdentifier, static_cast<std::int32_t>(value)) +
            QStringLiteral(". ") + GetText(TextNumber::WriteStatus) +
            QString::number(static_cast<int>(result)));
        if (result != ModbusMaster::kDone) {
            return false;
        }
    }
    RegisterValues written;
    for (std::size_t i = 0; i < registers.size(); ++i) {
        written.emplace_back(registers[i].uniqueIdentifier, values[i]);
    }
    StoreValues(written);
    return true;
}

// Opens the port with the settings, lets `transfer` work on it and closes it again, logging each
// step; `failure` when the transfer fails, `doneText` logged when all went well. The port is
// closed after a failed transfer too.
ControllerResult OnOpenPort(const std::function<bool(ModbusMaster&)>& transfer,
                            ControllerResult failure, std::int32_t doneText) {
    const CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
    Log(TextNumber::SettingsLoaded);
    Log(TextNumber::OpeningPort);
    Log(TextNumber::ConfiguringPort);
    ModbusMaster master;
    if (!OpenPort(master, settings)) {
        return ControllerResult::PortNotOpened;
    }
    Log(TextNumber::PortOpened);
    const bool transferred = transfer(master);
    Log(TextNumber::ClosingPort);
    const bool closed = master.Close() == ModbusMaster::kDone;
    if (!transferred) {
        return failure;
    }
    if (!closed) {
        return ControllerResult::PortNotClosed;
    }
    Log(TextNumber::PortClosed);
    Log(doneText);
    return ControllerResult::Done;
}

} // namespace

ControllerResult ReadRegisters(const RegisterIdentificationList& registers) {
    CLogController::WriteLogSeparator();
    Log(TextNumber::ReadStarted);
    if (registers.empty()) {
        Log(TextNumber::NothingToRead);
        Log(TextNumber::ReadWithoutCommunication);
        return ControllerResult::Done;
    }
    return OnOpenPort([&registers](ModbusMaster& master) { return ReadEach(master, registers); },
                      ControllerResult::ReadFailed, TextNumber::ReadDone);
}

ControllerResult WriteRegisters(const RegisterIdentificationList& registers,
                                const std::vector<std::int64_t>& values) {
    CLogController::WriteLogSeparator();
    Log(TextNumber::WriteStarted);
    if (registers.empty()) {
        Log(TextNumber::NothingToWrite);
        Log(TextNumber::WriteWithoutCommunication);
        return ControllerResult::Done;
    }
    if (values.size() != registers.size()) {
        return ControllerResult::WriteFailed;
    }
    // Checked before anything is sent: a truncated value would corrupt the device.
    std::int64_t tooLarge = 0;
    if (const PhysicalInformation* physical =
            FirstValueThatDoesNotFit(registers, values, &tooLarge)) {
        CLogController::WriteLog(GetText(TextNumber::WritingRegister) + physical->Mnemonic +
                                 GetText(TextNumber::WithValue) +
                                 LoggedValue(CConfigurationController::GetCurrentDevice(),
                                             physical->UniqueIdentifier, tooLarge));
        return ControllerResult::WriteFailed;
    }
    return OnOpenPort([&registers, &values](
                          ModbusMaster& master) { return WriteEach(master, registers, values); },
                      ControllerResult::WriteFailed, TextNumber::WriteDone);
}

std::int32_t ReadDevicePassword() {
    ModbusMaster master;
    if (!OpenPort(master, CConfigurationController::GetCommunicationSettings())) {
        return 0;
    }
    std::array<std::int16_t, 1> buffer{};
    // The configured address: a device elsewhere never answers slave 1; on a bus, 1 is another.
    const ModbusMaster::Result result =
        master.Request(SlaveAddress(), kPasswordRead, buffer, 1, kPasswordRegister);
    const bool closed = master.Close() == ModbusMaster::kDone;
    return result == ModbusMaster::kDone && closed ? buffer[0] : 0;
}

ControllerResult ChangeDevicePassword(ModbusMaster& master, std::int32_t newPassword) {
    // Without a known password there is nothing to authenticate with; sending a guess would
    // only fail on the device.
    const std::optional<std::int32_t> current = StoredPassword();
    if (!current) {
        return ControllerResult::WriteFailed;
    }
    const Device device = CConfigurationController::GetCurrentDevice();
    const RegisterInformationPtr authentication =
        CRegistersLogicController::FindRegister(device.Registers.ProtectionRegisters.Autentication)
            ->GetInformation();
    const auto* physical = dynamic_cast<const PhysicalInformation*>(authentication.get());
    if (!physical) {
        return ControllerResult::WriteFailed;
    }
    // The configured address: a device elsewhere never answers slave 1; on a bus, 1 is another.
    const std::uint16_t slave = SlaveAddress();
    std::array<std::int16_t, 1> buffer{LowWord(*current)};
    if (master.Request(slave, kPasswordWrite, buffer, 1, physical->Address) !=
        ModbusMaster::kDone) {
        return ControllerResult::WriteFailed;
    }
    buffer[0] = LowWord(newPassword);
    if (master.Request(slave, kPasswordWrite, buffer, 1, kPasswordRegister) !=
        ModbusMaster::kDone) {
        return ControllerResult::WriteFailed;
    }
    CConfigurationController::SetPassword(QString::number(newPassword));
    return ControllerResult::Done;
}

bool IsSlaveAddress(std::int32_t address) {
    return address >= ModbusFrames::kLowestSlaveAddress &&
           address <= ModbusFrames::kHighestSlaveAddress;
}

std::int32_t ReadCommandOf(const Device& device) {
    const ModbusRTUParameters* modbus = FirstModbusParameters(device);
    return modbus ? modbus->DefaultReadCommand : 3;
}

std::int32_t WriteCommandOf(const Device& device) {
    const ModbusRTUParameters* modbus = FirstModbusParameters(device);
    return modbus ? modbus->DefaultWriteCommand : 6;
}

} // namespace CCommunicationController
