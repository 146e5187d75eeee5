/*
 * Tests the description catalogue, which holds devices paired with their interface descriptions.
 * The tests build it from in-memory records or from a folder of files. They then check which
 * devices enter and in what order, and how the device and interface descriptions are chosen from
 * numbers read off a device. They also check that an empty record comes back when nothing matches.
 * Small row structs become a shared Device or an InterfaceStructure that carries a recognisable
 * name. BuildDescriptionCatalogue replaces the catalogue kept between calls, so every case builds
 * before it queries.
 */
#include "descriptions/CDescriptionsController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CDescriptionsController;

// Numbers in the order device identifier, version, hardware version, firmware version.
struct DeviceRow {
    DeviceIdentification id;
    // Becomes the product name, which the tests read back to tell which device was chosen.
    const char* name;
};

// An interface record: the four identification numbers of the device it belongs to, its interface
// version and a name.
struct InterfaceRow {
    DeviceIdentification id;
    // Only compared when several interfaces share all four numbers; the greatest one is chosen.
    std::int32_t version;
    const char* name;
};

// Sets only the identification and the product name, so a chosen device can be recognised by its
// name alone.
DevicePtr MakeDevice(const DeviceRow& row) {
    Device device;
    device.Identification = row.id;
    device.About.ProductName = QString::fromLatin1(row.name);
    return std::make_shared<const Device>(std::move(device));
}

// The interface carries its name as the identifier of its only category.
InterfaceStructure MakeInterface(const InterfaceRow& row) {
    InterfaceStructure structure;
    structure.deviceIdentification = row.id;
    structure.version = row.version;
    Category category;
    category.information.uniqueIdentifier = QString::fromLatin1(row.name);
    structure.categories = std::make_shared<const CategoryList>(CategoryList{category});
    return structure;
}

// Gives an empty string for a structure without categories, which is how the empty interface
// record reads. Otherwise it gives the first category identifier, the name MakeInterface stored
// there.
std::string NameOf(const InterfaceStructure& structure) {
    return structure.categories->empty()
               ? std::string()
               : structure.categories->front().information.uniqueIdentifier.toStdString();
}

// Keeps the rows in their given order, which the "reading order" cases rely on, and then rebuilds
// the catalogue from them.
void Build(const std::vector<DeviceRow>& devices, const std::vector<InterfaceRow>& interfaces) {
    std::vector<DevicePtr> deviceList;
    for (const DeviceRow& row : devices) {
        deviceList.push_back(MakeDevice(row));
    }
    std::vector<InterfaceStructure> interfaceList;
    for (const InterfaceRow& row : interfaces) {
        interfaceList.push_back(MakeInterface(row));
    }
    BuildDescriptionCatalogue(deviceList, interfaceList);
}

// Product names of the catalogue devices, in catalogue order.
std::vector<std::string> CatalogueNames() {
    std::vector<std::string> names;
    for (const DevicePtr& device : GetCatalogueDevices()) {
        names.push_back(device->About.ProductName.toStdString());
    }
    return names;
}

// One interface description for each device, so that every device enters the catalogue.
std::vector<InterfaceRow> InterfacesFor(const std::vector<DeviceRow>& devices) {
    std::vector<InterfaceRow> interfaces;
    for (const DeviceRow& row : devices) {
        interfaces.push_back({row.id, 1, row.name});
    }
    return interfaces;
}

// Checks all four identification numbers at once through their sum, then the name and the register
// list.
void ExpectEmptyDevice(const Device& device) {
    const DeviceIdentification& id = device.Identification;
    EXPECT_EQ(id.DeviceIdentifier + id.Version + id.HardwareVersion + id.FirmwareVersion, 0);
    EXPECT_TRUE(device.About.ProductName.isEmpty());
    EXPECT_TRUE(device.Registers.RegisterList->empty());
}

// The empty interface record: zero numbers and version, empty lists and the unset refresh
// interval.
void ExpectEmptyInterface(const InterfaceStructure& structure) {
    const DeviceIdentification& id = structure.deviceIdentification;
    EXPECT_EQ(id.DeviceIdentifier + id.Version + id.HardwareVersion + id.FirmwareVersion, 0);
    EXPECT_EQ(structure.version, 0);
    EXPECT_TRUE(structure.categories->empty());
    EXPECT_TRUE(structure.order->empty());
    EXPECT_EQ(structure.monitoring.refreshInterval, kUnsetRefreshInterval);
    EXPECT_TRUE(structure.monitoring.registers->empty());
}

// A device enters once for each interface whose four numbers equal its own. The interface list
// runs parallel to the device list, entry for entry.
TEST(CatalogueTest, PairsDevicesWithInterfacesOfTheSameFourNumbers) {
    struct Case {
        const char* name;
        std::vector<DeviceRow> devices;
        std::vector<InterfaceRow> interfaces;
        std::vector<std::string> catalogue;
        std::vector<std::string> interfaceCatalogue;
    };
    // Example, the ordering case: devices C(5), A(2) and B(5) with interfaces I5 and I2. Sorting
    // by device identifier puts A first, with I2. C and B follow with I5, kept in the order they
    // were read.
    const Case cases[] = {
        {"a device without an interface description is left out",
         {{{1, 2, 3, 4}, "A"}, {{2, 1, 1, 1}, "B"}},
         {{{1, 2, 3, 4}, 1, "I"}},
         {"A"},
         {"I"}},
        {"all four numbers must agree",
         {{{1, 2, 3, 4}, "A"}},
         {{{9, 2, 3, 4}, 1, "I1"},
          {{1, 9, 3, 4}, 1, "I2"},
          {{1, 2, 9, 4}, 1, "I3"},
          {{1, 2, 3, 9}, 1, "I4"}},
         {},
         {}},
        {"a device with two interface descriptions enters twice",
         {{{1, 2, 3, 4}, "A"}},
         {{{1, 2, 3, 4}, 1, "I1"}, {{1, 2, 3, 4}, 2, "I2"}},
         {"A", "A"},
         {"I1", "I2"}},
        {"two devices with the same numbers both enter, in reading order",
         {{{1, 2, 3, 4}, "A"}, {{1, 2, 3, 4}, "B"}},
         {{{1, 2, 3, 4}, 1, "I"}},
         {"A", "B"},
         {"I", "I"}},
        {"ordered by device identifier, then reading order",
         {{{5, 1, 1, 1}, "C"}, {{2, 1, 1, 1}, "A"}, {{5, 1, 1, 1}, "B"}},
         {{{5, 1, 1, 1}, 1, "I5"}, {{2, 1, 1, 1}, 1, "I2"}},
         {"A", "C", "B"},
         {"I2", "I5", "I5"}},
        {"interfaces without devices", {}, {{{1, 2, 3, 4}, 1, "I"}}, {}, {}},
    };
    // Every case rebuilds the catalogue, so no case sees the records of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.devices, c.interfaces);
        EXPECT_EQ(CatalogueNames(), c.catalogue);
        std::vector<std::string> interfaceNames;
        for (const InterfaceStructure& structure : GetCatalogueInterfaces()) {
            interfaceNames.push_back(NameOf(structure));
        }
        EXPECT_EQ(interfaceNames, c.interfaceCatalogue);
    }
}

// A device is chosen when its identifier matches and its firmware and hardware versions match
// outside the ignored bits. Among the matches, the greatest version is chosen, and the later entry
// wins a tie. No match gives an empty Device.
TEST(CatalogueTest, SelectsTheDeviceDescriptionForNumbersReadFromADevice) {
    // The call takes the firmware version before the hardware version, the reverse of their order
    // in DeviceIdentification.
    struct Query {
        std::uint32_t deviceIdentifier;
        std::int64_t firmwareVersion;
        std::int64_t hardwareVersion;
    };
    struct Case {
        const char* name;
        std::vector<DeviceRow> devices;
        Query query;
        const char* selected; // "" for the empty device
    };
    // Example, first case: all three devices have hardware 3 and firmware 4, so all match the
    // query, and version 5 beats 2 and 3. In the "firmware bit 4" case, the stored 0x04 and the
    // read 0x14 differ only in bit 4, so A is chosen.
    const Case cases[] = {
        {"greatest version wins",
         {{{1, 2, 3, 4}, "V2"}, {{1, 5, 3, 4}, "V5"}, {{1, 3, 3, 4}, "V3"}},
         {1, 4, 3},
         "V5"},
        {"the later one wins a tie",
         {{{1, 5, 3, 4}, "first"}, {{1, 5, 3, 4}, "second"}, {{1, 2, 3, 4}, "older"}},
         {1, 4, 3},
         "second"},
        {"firmware bit 4 is ignored", {{{1, 1, 3, 0x04}, "A"}}, {1, 0x14, 3}, "A"},
        {"firmware bit 0 is ignored", {{{1, 1, 3, 0x05}, "A"}}, {1, 0x14, 3}, "A"},
        {"firmware bit 1 counts", {{{1, 1, 3, 0x06}, "A"}}, {1, 0x14, 3}, ""},
        {"hardware bits 0 and 7 are ignored", {{{1, 1, 0x83, 4}, "A"}}, {1, 4, 0x02}, "A"},
        {"hardware bit 2 counts", {{{1, 1, 0x07, 4}, "A"}}, {1, 4, 0x03}, ""},
        {"a masked miss is skipped, not a stop",
         {{{1, 9, 3, 0x06}, "miss"}, {{1, 1, 3, 0x04}, "hit"}},
         {1, 0x14, 3},
         "hit"},
        {"firmware is compared with firmware, hardware with hardware",
         {{{1, 1, 0x02, 0x04}, "A"}},
         {1, 0x02, 0x04},
         ""},
        {"another device identifier", {{{1, 1, 3, 4}, "A"}}, {2, 4, 3}, ""},
        {"the identifier is compared in 32 bits", {{{1, 1, 3, 4}, "A"}}, {0x10001, 4, 3}, ""},
        {"an empty catalogue", {}, {1, 4, 3}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every device gets an interface, because only paired devices enter the catalogue and can
        // be chosen.
        Build(c.devices, InterfacesFor(c.devices));
        const Device selected = SelectDeviceDescription(
            c.query.deviceIdentifier, c.query.firmwareVersion, c.query.hardwareVersion);
        EXPECT_EQ(selected.About.ProductName.toStdString(), c.selected);
        // Only the empty result is checked field by field; a chosen device is known by its name.
        if (std::string(c.selected).empty()) {
            ExpectEmptyDevice(selected);
        }
    }
}

// Interface selection compares all four numbers exactly, with no masking, and takes the greatest
// interface version, the later entry winning a tie. An interface whose device is missing never
// enters the catalogue, so it cannot be chosen.
TEST(CatalogueTest, SelectsTheInterfaceDescriptionOfADevice) {
    struct Case {
        const char* name;
        std::vector<DeviceRow> devices;
        std::vector<InterfaceRow> interfaces;
        DeviceIdentification device;
        const char* selected; // "" for the empty interface description
    };
    // In "no version mask here", firmware 0x14 against 0x04 would match under device selection,
    // but here it does not. The empty record has version 0 (see ExpectEmptyInterface), and the
    // interface with version -1 is not chosen over it.
    const Case cases[] = {
        {"greatest interface version wins",
         {{{1, 2, 3, 4}, "A"}},
         {{{1, 2, 3, 4}, 3, "I3"}, {{1, 2, 3, 4}, 2, "I2"}},
         {1, 2, 3, 4},
         "I3"},
        {"the later one wins a tie",
         {{{1, 2, 3, 4}, "A"}},
         {{{1, 2, 3, 4}, 3, "first"}, {{1, 2, 3, 4}, 3, "second"}},
         {1, 2, 3, 4},
         "second"},
        {"all four numbers compared exactly",
         {{{1, 2, 3, 4}, "A"}, {{1, 2, 3, 5}, "B"}},
         {{{1, 2, 3, 4}, 1, "I4"}, {{1, 2, 3, 5}, 9, "I5"}},
         {1, 2, 3, 4},
         "I4"},
        {"no version mask here",
         {{{1, 2, 3, 0x14}, "A"}},
         {{{1, 2, 3, 0x14}, 1, "I"}},
         {1, 2, 3, 0x04},
         ""},
        {"an interface without its device is not in the catalogue",
         {{{1, 2, 3, 4}, "A"}},
         {{{1, 2, 9, 4}, 1, "I"}},
         {1, 2, 9, 4},
         ""},
        {"a negative interface version never beats the empty record",
         {{{1, 2, 3, 4}, "A"}},
         {{{1, 2, 3, 4}, -1, "I"}},
         {1, 2, 3, 4},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.devices, c.interfaces);
        // The query device carries nothing but the four numbers.
        Device device;
        device.Identification = c.device;
        const InterfaceStructure selected = SelectInterfaceDescription(device);
        EXPECT_EQ(NameOf(selected), c.selected);
        if (std::string(c.selected).empty()) {
            ExpectEmptyInterface(selected);
        }
    }
}

// The catalogue hands back the very shared device it was given. A Device copy from selection still
// shares its register list, and the chosen interface shares its category list with the record
// passed in.
TEST(CatalogueTest, HandsOutTheCatalogueObjectsAndSharingCopies) {
    const DevicePtr device = MakeDevice({{1, 2, 3, 4}, "A"});
    const InterfaceStructure structure = MakeInterface({{1, 2, 3, 4}, 1, "I"});
    BuildDescriptionCatalogue({device}, {structure});

    const std::vector<DevicePtr> devices = GetCatalogueDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices.front().get(), device.get());
    // Identifier 1, firmware 4 and hardware 3 match the record {1, 2, 3, 4}.
    const Device selected = SelectDeviceDescription(1, 4, 3);
    EXPECT_EQ(selected.Registers.RegisterList.get(), device->Registers.RegisterList.get());
    EXPECT_EQ(SelectInterfaceDescription(selected).categories.get(), structure.categories.get());

    BuildDescriptionCatalogue({}, {});
    EXPECT_TRUE(GetCatalogueDevices().empty()) << "a new build replaces the old catalogue";
}

// The whole road from files: device descriptions and interface descriptions of one folder.
TEST(CatalogueTest, BuildsFromTheFilesOfAFolder) {
    // The whole path from files: two device files and one interface file. Only the device whose
    // numbers (10, 1, 2, 3) equal those of the interface enters the catalogue.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The ASSERT inside the lambda returns only from the lambda, so the test goes on after a
    // failed open.
    const auto write = [&folder](const char* name, const QByteArray& content) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        file.write(content);
    };
    // Version 6 device text with the given identifier and product name. Its version, hardware and
    // firmware are fixed at 1, 2 and 3.
    const auto device = [](const char* id, const char* productName) {
        return QByteArray(R"(<Device version="6">
  <Identification><DeviceIdentifier>)") +
               id + R"(</DeviceIdentifier><Version>1</Version>
    <HardwareVersion>2</HardwareVersion><FirmwareVersion>3</FirmwareVersion></Identification>
  <About><ProductName>)" +
               productName + R"(</ProductName></About>
  <Protection><DefaultPassword>0000</DefaultPassword></Protection>
  <Registers><PhysicalRegisters/><ConfigurationRegisters><ProtectionRegisters>
    <Autentication>HR_AUT</Autentication><Personalization>HR_PER</Personalization>
  </ProtectionRegisters></ConfigurationRegisters></Registers>
  <Communication><SupportedProtocols><ModbusRTU>
    <AllowsMultipleWrite>0</AllowsMultipleWrite><AllowsMultipleRead>0</AllowsMultipleRead>
    <DefaultWriteCommand>6</DefaultWriteCommand><DefaultReadCommand>3</DefaultReadCommand>
  </ModbusRTU></SupportedProtocols></Communication>
</Device>)";
    };
    write("paired.zdd", device("10", "P10"));
    write("alone.zdd", device("11", "P11"));
    // The interface's own version is 4; the attribute 2 is the format of the file.
    write("paired.zid", R"(<Interface version="2"><Identification><Version>4</Version>
  <DeviceIdentification><DeviceIdentifier>10</DeviceIdentifier><DeviceVersion>1</DeviceVersion>
  <DeviceHardwareVersion>2</DeviceHardwareVersion><DeviceFirmwareVersion>3</DeviceFirmwareVersion>
  </DeviceIdentification></Identification></Interface>)");

    BuildDescriptionCatalogue(folder.path());
    EXPECT_EQ(CatalogueNames(), std::vector<std::string>{"P10"});
    // Firmware 3 and hardware 2, as written in the device file.
    const Device selected = SelectDeviceDescription(10, 3, 2);
    EXPECT_EQ(selected.About.ProductName, QStringLiteral("P10"));
    EXPECT_EQ(SelectInterfaceDescription(selected).version, 4);
}

} // namespace
