/*
 * Builds the report line for one commissioned device from what was read off the device and how its
 * configuration went. ReadDeviceIdentity sends the identification registers and the serial-number
 * registers chosen by SerialNumberRegisters in one read request, then takes their values from the
 * register value cache. RecordLine turns a DeviceRecord into report columns, and Failure picks the
 * first reason for a failed verdict.
 */
#include "screens/CommissioningRecord.h"

#include "comm/CCommunicationController.h"
#include "logic/RegisterRules.h"
#include "logic/RegisterValueCache.h"
#include "logic/TbcParserError.h"
#include "logic/TypeConversions.h"
#include "logic/ValueRepresentation.h"
#include "logic/VirtualRegisters.h"
#include "screens/ScreenLoading.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <algorithm>

namespace {

using namespace CRegistersLogicController;
using CTranslationController::GetText;
namespace Report = CommissioningReport;

// A register without information is never taken; the mnemonic is compared in upper case, so a
// lower-case snlo matches as SNLO does.
bool LooksLikeSerialNumber(const RegisterPtr& entry) {
    const RegisterInformationPtr information = entry->GetInformation();
    if (!information) {
        return false;
    }
    const QString mnemonic = information->Mnemonic.toUpper();
    return (mnemonic.startsWith(QLatin1String("SN")) ||
            mnemonic.startsWith(QLatin1String("SER"))) &&
           !IsWritable(information->UniqueIdentifier);
}

bool IsVirtual(const QString& uniqueIdentifier) {
    return std::dynamic_pointer_cast<const VirtualInformation>(
               FindRegister(uniqueIdentifier)->GetInformation()) != nullptr;
}

// Only the low 16 bits of the cached value are kept, one word for each identification register.
std::uint16_t Word(const QString& uniqueIdentifier) {
    return static_cast<std::uint16_t>(GetRegisterValue(uniqueIdentifier) & 0xFFFF);
}

// The register's value as the screens show it; empty when it cannot be shown.
QString Shown(const QString& uniqueIdentifier) {
    // The virtual value is composed from its cached components before display; a value that cannot
    // be converted or parsed yields an empty string instead of ending the report.
    try {
        ComposeVirtualValue(uniqueIdentifier);
        return GetDisplayValue(uniqueIdentifier);
    } catch (const ConversionError&) {
        return {};
    } catch (const EbcParserError&) {
        return {};
    }
}

QString Hexadecimal(std::uint16_t value) {
    // Four lower-case hex digits with leading zeros: 42 gives 0x002a.
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString ResultMessage(ControllerResult resultCode) {
    const std::int32_t number = ScreenLoading::ResultMessageNumber(resultCode);
    // A result without a message text (number 0) is shown as its bare result number.
    return number != 0 ? GetText(number) : QString::number(ResultNumber(resultCode));
}

// The first reason the device failed, if any.
std::optional<QString> Failure(const DeviceRecord& record) {
    const ApplyResult& result = record.Result;
    // Reasons are tried in this order: the identity read, a device identifier other than the
    // recognised description's, the refused value, then the configuration write, the read-back and
    // the address write. Only the first one found is reported.
    if (record.Identity.ResultCode != ControllerResult::Done) {
        return ResultMessage(record.Identity.ResultCode);
    }
    // Without a recognised description there is nothing to compare against, so this check is
    // skipped.
    if (record.Recognised &&
        record.Identity.DeviceIdentifier != record.Recognised->Identification.DeviceIdentifier) {
        return GetText(TextNumber::ReportAnotherDevice)
            .replace(QStringLiteral("[VALUE]"), Hexadecimal(record.Identity.DeviceIdentifier));
    }
    if (result.Refusal) {
        return *result.Refusal;
    }
    for (const ControllerResult code :
         {result.ConfigurationResult,
          result.ReadBack ? result.ReadBack->ResultCode : ControllerResult::Done,
          result.AddressResult}) {
        if (code != ControllerResult::Done) {
            return ResultMessage(code);
        }
    }
    return std::nullopt;
}

} // namespace

RegisterIdentificationList SerialNumberRegisters(const Device& device) {
    RegisterIdentificationList chosen;
    for (const RegisterPtr& entry : *device.Registers.RegisterList) {
        if (LooksLikeSerialNumber(entry)) {
            chosen.push_back({entry->GetInformation()->UniqueIdentifier});
        }
    }
    // Components of the chosen virtual registers are dropped, so each serial number is shown once:
    // with a virtual SN made of SNLO and SNHI, and all three chosen, only SN stays.
    RegisterIdentificationList virtuals;
    std::copy_if(
        chosen.begin(), chosen.end(), std::back_inserter(virtuals),
        [](const RegisterIdentification& entry) { return IsVirtual(entry.uniqueIdentifier); });
    const RegisterIdentificationList components = GetComponentRegisters(virtuals);
    std::erase_if(chosen, [&components](const RegisterIdentification& entry) {
        return std::find(components.begin(), components.end(), entry) != components.end();
    });
    return chosen;
}

DeviceIdentity ReadDeviceIdentity(const Device& device) {
    const IdentificationRegisters& identification = device.Registers.IdentificationRegisters;
    const RegisterIdentificationList serial = SerialNumberRegisters(device);
    RegisterIdentificationList read{{identification.DeviceIdentifier},
                                    {identification.HardwareVersion},
                                    {identification.FirmwareVersion}};
    // A virtual register is read through its components; the list sent to the controller holds the
    // components, not the virtual register itself.
    for (const RegisterIdentification& entry : serial) {
        if (IsVirtual(entry.uniqueIdentifier)) {
            const RegisterIdentificationList parts = GetComponentRegisters({entry});
            read.insert(read.end(), parts.begin(), parts.end());
        } else {
            read.push_back(entry);
        }
    }
    DeviceIdentity identity;
    identity.ResultCode = CCommunicationController::ReadRegisters(read);
    if (identity.ResultCode != ControllerResult::Done) {
        return identity;
    }
    // These values come from the cache after ReadRegisters returned Done for the whole list.
    identity.DeviceIdentifier = Word(identification.DeviceIdentifier);
    identity.FirmwareVersion = Word(identification.HardwareVersion);
    identity.HardwareVersion = Word(identification.FirmwareVersion);
    QStringList shown;
    for (const RegisterIdentification& entry : serial) {
        // A register that cannot be shown adds an empty part, so the joined text still has one
        // space-separated position per register.
        shown << Shown(entry.uniqueIdentifier);
    }
    identity.SerialNumber = shown.join(QLatin1Char(' '));
    return identity;
}

Report::Line RecordLine(const DeviceRecord& record) {
    Report::Line line(Report::ColumnCount);
    // Converting the time to its own fixed offset makes the ISO text carry that offset.
    line[Report::Time] =
        record.Time.toOffsetFromUtc(record.Time.offsetFromUtc()).toString(Qt::ISODate);
    line[Report::Address] = QString::number(record.Address);
    if (record.Recognised) {
        line[Report::Product] = record.Recognised->About.ProductName;
        line[Report::Version] = QString::number(record.Recognised->Identification.Version);
    }
    // The identity columns stay empty when the read failed, since none of those numbers is known
    // then.
    if (record.Identity.ResultCode == ControllerResult::Done) {
        line[Report::DeviceIdentifier] = Hexadecimal(record.Identity.DeviceIdentifier);
        line[Report::HardwareVersion] = Hexadecimal(record.Identity.HardwareVersion);
        line[Report::FirmwareVersion] = Hexadecimal(record.Identity.FirmwareVersion);
        line[Report::SerialNumber] = record.Identity.SerialNumber;
    }
    Report::RegisterValues written;
    Report::RegisterValues read;
    QStringList notHeld;
    // The written and read-back columns come only from the read-back; without one, both stay
    // empty.
    if (record.Result.ReadBack) {
        for (const ValueReadBack& value : record.Result.ReadBack->Values) {
            written.emplace_back(value.UniqueIdentifier, QString::number(value.Written));
            read.emplace_back(value.UniqueIdentifier, value.Read
                                                          ? QString::number(*value.Read)
                                                          : QString::fromLatin1(Report::NotRead));
            if (!value.Held()) {
                notHeld << value.UniqueIdentifier;
            }
        }
    }
    line[Report::Written] = Report::JoinValues(written);
    line[Report::ReadBack] = Report::JoinValues(read);
    // A failure outranks values that did not hold; the verdict is held only when nothing failed
    // and every read-back value held.
    if (const std::optional<QString> failure = Failure(record)) {
        line[Report::Verdict] = QString::fromLatin1(Report::VerdictFailed);
        line[Report::Detail] = *failure;
    } else if (!notHeld.isEmpty()) {
        line[Report::Verdict] = QString::fromLatin1(Report::VerdictNotHeld);
        line[Report::Detail] = notHeld.join(QLatin1Char(' '));
    } else {
        line[Report::Verdict] = QString::fromLatin1(Report::VerdictHeld);
    }
    return line;
}
