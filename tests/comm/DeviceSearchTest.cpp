/*
 * Checks RecogniseDevice against a catalogue built in the test and a simulated device on a pseudo
 * serial line. It checks the outcome text and read result, the device left current in the
 * configuration, the reported progress steps and how many frames reached the simulator. Each case
 * first rebuilds the catalogue with UseCatalogue, then starts a simulator with Serve, which also
 * points the line settings at it, and only then searches. The last test instead serves every
 * description file found in the descriptors folder at several addresses.
 */
#include "ControllerResultPrinting.h"
#include "ControllerTestSupport.h"
#include "TestDevice.h"

#include "DeviceSimulator.h"

#include "comm/CCommunicationController.h"
#include "comm/DeviceSearch.h"
#include "descriptions/CDescriptionsController.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "services/CConfigurationController.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace DeviceSearch;

// The test device under other numbers and a name of its own. The simulator of MakeTestDevice
// answers identifier 7, 0x12 in the register called HardwareVersion, 0x21 in the other one.
Device Variant(const char* name, std::uint16_t identifier, std::uint16_t version,
               std::uint16_t hardware, std::uint16_t firmware) {
    Device device = MakeTestDevice();
    // The braces fill identifier, version, hardware and firmware in that order.
    device.Identification = {identifier, version, hardware, firmware};
    device.About.ProductName = QString::fromLatin1(name);
    return device;
}

Device Matching(const char* name, std::uint16_t version = 1) {
    // Identifier and both numbers agree with what the simulator answers, so only the version and
    // the name tell such devices apart.
    return Variant(name, 7, version, 0x21, 0x12);
}

// Every device enters the catalogue through an interface description of its own numbers.
void UseCatalogue(const std::vector<Device>& devices) {
    // Both vectors are filled in the same order, one interface description per device, holding
    // only its identification.
    std::vector<DevicePtr> pointers;
    std::vector<InterfaceStructure> interfaces;
    for (const Device& device : devices) {
        pointers.push_back(std::make_shared<const Device>(device));
        InterfaceStructure structure;
        structure.deviceIdentification = device.Identification;
        interfaces.push_back(structure);
    }
    CDescriptionsController::BuildDescriptionCatalogue(pointers, interfaces);
}

using Steps = std::vector<std::pair<std::int32_t, int>>;

class DeviceSearchTest : public ::testing::Test {
protected:
    void SetUp() override { UseNumberedTexts(); }

    void Serve(const QHash<QString, std::uint16_t>& values = {}) {
        // Reassigning the pointer destroys any earlier simulator. The values override the served
        // registers by name, and the simulated device answers at address 1, the default of
        // UseLine.
        simulator_ = std::make_unique<DeviceSimulator>(SimulatedBus(MakeTestDevice(), values, 1, 1),
                                                       LineFaults{});
        simulator_->Start();
        UseLine(simulator_->PortPath());
    }

    Outcome Search() {
        steps_.clear();
        // Each progress report is stored as a (text, position) pair, so a test can compare the
        // whole sequence.
        return RecogniseDevice(
            [this](std::int32_t text, int position) { steps_.emplace_back(text, position); });
    }

    static QString CurrentName() {
        return CConfigurationController::GetCurrentDevice().About.ProductName;
    }

    std::unique_ptr<DeviceSimulator> simulator_;
    Steps steps_;
};

TEST_F(DeviceSearchTest, Outcomes) {
    struct Row {
        const char* Name;
        std::vector<Device> Catalogue;
        QHash<QString, std::uint16_t> DeviceValues;
        std::int32_t Text;
        // Empty when no device should remain current.
        const char* Current; // product name of the current device afterwards
    };
    // The masked row relies on XOR with 0x91 flipping only bits 0, 4 and 7, for example 0x21 ^
    // 0x91 = 0xB0, and still expects recognition. The two "greatest version" rows hold the same
    // devices in both orders, so the winner cannot depend on catalogue order. The last row serves
    // HR_ID as 0x8001, with the top bit set.
    const std::vector<Row> rows{
        {"recognised",
         {Variant("other", 8, 1, 0x21, 0x12), Matching("match")},
         {},
         TextRecognised,
         "match"},
        {"identifier agrees, versions do not",
         {Variant("other", 7, 1, 0x21, 0x16)},
         {},
         TextVersionNotSupported,
         ""},
        {"no identifier agrees", {Variant("other", 8, 1, 0x21, 0x12)}, {}, TextNotFound, ""},
        {"versions differ in bits 0, 4 and 7 only",
         {Variant("masked", 7, 1, 0x21 ^ 0x91, 0x12 ^ 0x91)},
         {},
         TextRecognised,
         "masked"},
        {"greatest version wins, tried first",
         {Matching("v5", 5), Matching("v3", 3)},
         {},
         TextRecognised,
         "v5"},
        {"greatest version wins, tried last",
         {Matching("v3", 3), Matching("v5", 5)},
         {},
         TextRecognised,
         "v5"},
        {"identifier above 32767",
         {Variant("high", 0x8001, 1, 0x21, 0x12)},
         {{QStringLiteral("HR_ID"), 0x8001}},
         TextRecognised,
         "high"},
    };
    // Every row starts over with its own catalogue and a new simulator, so rows do not affect each
    // other.
    for (const Row& row : rows) {
        UseCatalogue(row.Catalogue);
        Serve(row.DeviceValues);
        const Outcome outcome = Search();
        EXPECT_EQ(outcome.TextNumber, row.Text) << row.Name;
        EXPECT_EQ(outcome.ReadResult, ControllerResult::Done) << row.Name;
        EXPECT_EQ(CurrentName(), QString::fromLatin1(row.Current)) << row.Name;
        // When nothing is recognised, the current device is expected to carry identifier 0.
        if (row.Text != TextRecognised) {
            EXPECT_EQ(CConfigurationController::GetCurrentDevice().Identification.DeviceIdentifier,
                      0)
                << row.Name;
        }
        ASSERT_FALSE(steps_.empty());
        // Whatever the outcome, the last progress report is the outcome's text at position 100.
        EXPECT_EQ(steps_.back(), std::make_pair(row.Text, 100)) << row.Name;
    }
}

TEST_F(DeviceSearchTest, ProgressStepsAndTheRecognisedDescription) {
    // Only the middle device matches. The expected steps show positions 4 and 5 while searching
    // and two candidates read.
    UseCatalogue({Variant("first", 5, 1, 0, 0), Matching("match", 2), Variant("last", 9, 1, 0, 0)});
    Serve();
    EXPECT_EQ(Search().TextNumber, TextRecognised);
    EXPECT_EQ(steps_, (Steps{{TextPreparing, 0},
                             {TextPreparing, 1},
                             {TextPreparing, 2},
                             {TextSearching, 4},
                             {TextSearching, 5},
                             {TextRecognised, 100}}));
    const Device current = CConfigurationController::GetCurrentDevice();
    // Version 2 comes from the catalogue entry, so the current device is the matched description
    // rather than the simulator's own device.
    EXPECT_EQ(current.Identification.Version, 2);
    EXPECT_EQ(CConfigurationController::GetPassword(), QStringLiteral("4862"));
    EXPECT_EQ(simulator_->FramesReceived(), 2 * 3) << "two candidates, three registers each";
}

TEST_F(DeviceSearchTest, EmptyCatalogueReadsNothing) {
    UseCatalogue({});
    Serve();
    EXPECT_EQ(Search().TextNumber, TextNotFound);
    EXPECT_EQ(steps_, (Steps{{TextNotFound, 100}}));
    // With no candidates the search reports only the final step and sends no frame.
    EXPECT_EQ(simulator_->FramesReceived(), 0);
}

TEST_F(DeviceSearchTest, CommunicationFailureEndsTheSearchAtTheFirstCandidate) {
    // Candidates go by the text of their identifier register: "HR_ID" before "Z_ID", although
    // the catalogue holds the device with "Z_ID" first.
    Device byZ = WithPhysicalRegister(Variant("by Z_ID", 1, 1, 0, 0), QStringLiteral("Z_ID"), 0);
    byZ.Registers.IdentificationRegisters.DeviceIdentifier = QStringLiteral("Z_ID");
    UseCatalogue({byZ, Variant("by HR_ID", 2, 1, 0, 0)});

    // The port path does not exist, so opening fails before anything is sent, and the search stops
    // after the first candidate.
    UseLine(QStringLiteral("/no-such-folder/ttyNONE"));
    Outcome outcome = Search();
    EXPECT_EQ(outcome.TextNumber, TextCommunicationFailed);
    EXPECT_EQ(outcome.ReadResult, ControllerResult::PortNotOpened);
    EXPECT_EQ(CConfigurationController::GetCurrentDevice().Identification.DeviceIdentifier, 0)
        << "a candidate that was only tried must not stay current";
    EXPECT_EQ(steps_, (Steps{{TextPreparing, 0},
                             {TextPreparing, 1},
                             {TextSearching, 3},
                             {TextCommunicationFailed, 100}}));

    // An address no device may have is not sent at all, and the search says so.
    Serve();
    steps_.clear();
    // Address 256 is rejected before any frame goes out; the read result still reads
    // PortNotOpened.
    UseLine(simulator_->PortPath(), 256);
    outcome = Search();
    EXPECT_EQ(outcome.TextNumber, TextAddressOutOfRange);
    EXPECT_EQ(outcome.ReadResult, ControllerResult::PortNotOpened);
    EXPECT_EQ(steps_.back(), (std::pair{TextAddressOutOfRange, 100}));
    EXPECT_EQ(simulator_->FramesReceived(), 0);

    // A device at another address stays silent.
    UseLine(simulator_->PortPath(), 9);
    outcome = Search();
    EXPECT_EQ(outcome.TextNumber, TextCommunicationFailed);
    EXPECT_EQ(outcome.ReadResult, ControllerResult::ReadFailed);
    EXPECT_EQ(simulator_->FramesReceived(), 3) << "the first register, three times, no more";
}

// Each sample description served by the simulator is recognised as itself, at any address.
TEST(SampleDeviceSearchTest, RecognisesEverySampleDescriptionAtAnyAddress) {
    // This test has no fixture, so it loads the numbered texts itself.
    UseNumberedTexts();
    // The path is relative to the working directory of the test run.
    const QDir folder(QStringLiteral("descriptors"));
    CDescriptionsController::BuildDescriptionCatalogue(folder.path());
    const QStringList files = folder.entryList({QStringLiteral("*.zdd")}, QDir::Files);
    ASSERT_EQ(files.size(), 4);
    for (const QString& file : files) {
        const Device description =
            CDeviceDescriptionController::ReadDeviceDescription(folder.filePath(file));
        // Each simulator answers only at its own address and is destroyed at the end of its
        // iteration.
        for (const int address : {1, 17, 247}) {
            DeviceSimulator simulator(SimulatedBus(description, {}, address, 1), LineFaults{});
            simulator.Start();
            UseLine(simulator.PortPath(), address);
            // An empty callback runs the search with no progress reports.
            EXPECT_EQ(RecogniseDevice({}).TextNumber, TextRecognised)
                << file.toStdString() << " at " << address;
            const Device current = CConfigurationController::GetCurrentDevice();
            const DeviceIdentification& expected = description.Identification;
            EXPECT_EQ(current.Identification.DeviceIdentifier, expected.DeviceIdentifier);
            EXPECT_EQ(current.Identification.Version, expected.Version) << file.toStdString();
            EXPECT_EQ(current.Identification.HardwareVersion, expected.HardwareVersion);
            EXPECT_EQ(current.Identification.FirmwareVersion, expected.FirmwareVersion);
            EXPECT_EQ(current.About.ProductName, description.About.ProductName);
        }
    }
}

} // namespace
