/*
 * Checks model value types: device identifications are ordered by the device identifier alone,
 * copying a Device shares its shared-pointer members instead of cloning them, and a register's
 * information depends on its kind.
 */
#include "model/Device.h"

#include <gtest/gtest.h>

namespace {

DeviceIdentification Id(std::uint16_t device, std::uint16_t version, std::uint16_t hardware,
                        std::uint16_t firmware) {
    return {device, version, hardware, firmware};
}

// Version, hardware and firmware are ignored, so a and b are neither less nor greater than each
// other.
TEST(DeviceIdentificationTest, OrdersByTheDeviceIdentifierAloneAsUnsigned) {
    EXPECT_TRUE(Id(300, 1, 1, 1) < Id(301, 0, 0, 0));
    EXPECT_TRUE(Id(1, 0, 0, 0) < Id(65535, 0, 0, 0));
    EXPECT_FALSE(Id(65535, 0, 0, 0) < Id(1, 0, 0, 0));

    const DeviceIdentification a = Id(7, 1, 2, 3);
    const DeviceIdentification b = Id(7, 9, 8, 4);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
}

// The copy holds the same register list, register objects and supported commands as the original.
TEST(DeviceTest, CopySharesListsAndRegisters) {
    Device original;
    auto reg = std::make_shared<const PhysicalRegister>();
    original.Registers.RegisterList = std::make_shared<const RegisterList>(RegisterList{reg});
    const Device copy = original;
    EXPECT_EQ(copy.Registers.RegisterList.get(), original.Registers.RegisterList.get());
    EXPECT_EQ(copy.Registers.RegisterList->front().get(), reg.get());
    EXPECT_EQ(copy.Communication.SupportedCommands.get(),
              original.Communication.SupportedCommands.get());
}

// A default register has no information and an empty identifier. A physical one exposes the
// identifier of its PhysicalInformation. A default VirtualRegister carries VirtualInformation and
// an empty composition.
TEST(RegisterTest, InformationByKind) {
    const Register blank;
    EXPECT_EQ(blank.GetInformation(), nullptr);
    EXPECT_TRUE(UniqueIdentifierOf(blank).isEmpty());

    const PhysicalRegister physical(
        Register(), std::make_shared<const PhysicalInformation>(
                        RegisterInformation(QStringLiteral("HR_ADDR"), {}, {}, {}), 4464));
    ASSERT_NE(physical.GetInformation(), nullptr);
    EXPECT_EQ(UniqueIdentifierOf(physical), QStringLiteral("HR_ADDR"));
    EXPECT_NE(dynamic_cast<const PhysicalInformation*>(physical.GetInformation().get()), nullptr);

    const VirtualRegister composed;
    EXPECT_NE(dynamic_cast<const VirtualInformation*>(composed.GetInformation().get()), nullptr);
    EXPECT_TRUE(composed.Composition->empty());
}

} // namespace
