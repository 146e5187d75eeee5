/*
 * Builds the device description the simulator tests run against. A local helper turns a unique
 * identifier and an address into a shared physical register. The function fills the register list
 * with six of those and one virtual register. It then names the identification, address and
 * protection registers by unique identifier.
 */
#include "TestDevice.h"

namespace {

// Passes the identifier as both of the first two RegisterInformation arguments and leaves the
// other fields at their defaults. It wraps that and the address into a shared, immutable
// PhysicalRegister.
RegisterPtr Physical(const char* uniqueIdentifier, std::uint16_t address) {
    const QString name = QString::fromLatin1(uniqueIdentifier);
    return std::make_shared<const PhysicalRegister>(
        Register(), std::make_shared<const PhysicalInformation>(
                        RegisterInformation(name, name, {}, {}), address));
}

} // namespace

Device MakeTestDevice() {
    Device device;
    // The brace order is device identifier, version, hardware version, firmware version.
    device.Identification = {7, 1, 0x21, 0x12};
    device.DefaultPassword = QStringLiteral("4862");
    const QString virtualName = QStringLiteral("VR_PAIR");
    // The list is held through a shared pointer to const, so copies of the returned Device share
    // one list.
    device.Registers.RegisterList = std::make_shared<const RegisterList>(RegisterList{
        Physical("HR_ID", 0),
        Physical("HR_HW", 1),
        Physical("HR_FW", 2),
        Physical("HR_VALUE", 10),
        Physical("HR_ADDR", 20),
        Physical("HR_PASS", 30),
        std::make_shared<const VirtualRegister>(
            Register(),
            std::make_shared<const VirtualInformation>(
                RegisterInformation(virtualName, virtualName, {}, {})),
            std::make_shared<const ConcatenationList>()),
    });
    // These three names select the registers at addresses 0, 1 and 2 of the list above.
    device.Registers.IdentificationRegisters = {QStringLiteral("HR_ID"), QStringLiteral("HR_HW"),
                                                QStringLiteral("HR_FW")};
    device.Registers.CommunicationRegisters.Address = QStringLiteral("HR_ADDR");
    device.Registers.ProtectionRegisters = {QStringLiteral("HR_PASS"), QStringLiteral("HR_PASC")};
    return device;
}
