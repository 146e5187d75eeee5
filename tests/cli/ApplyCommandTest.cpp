/*
 * Runs pandrel-cli apply as a separate process against the simulated bus, driven by a table of
 * rows. Each row saves a configuration file, applies it with that row's options, and checks the
 * exit status. It then checks the first simulated device's address, its address register and two
 * configured registers. The rows cover moving to a new address, keeping the address, a value the
 * device refuses, another device's file, a reserved or out-of-range address, and a wrong password.
 */
#include "CliRun.h"
#include "SampleConfiguration.h"
#include "SampleDevice.h"

#include "descriptions/CDescriptionsController.h"
#include "services/ApplicationFolders.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// pandrel-cli apply against simulated sample indicators waiting one after another at address 1.

namespace {

// Passed to SampleDevice as the number of simulated devices on the bus.
constexpr int kDevices = 3;

// One table row: the changes saved into the file, whether the file is marked as another device's,
// and the extra options. It also holds the expected status and what the first device should hold
// afterwards.
struct ApplyRow {
    const char* Name;
    Changes Saved;
    bool AnotherDevice;
    QStringList Options;
    int ExitStatus;
    // Where the device is afterwards, and whether it holds the saved configuration.
    int Address;
    bool Configured;
};

// Lets gtest name a failing row by its Name field instead of dumping its bytes.
void PrintTo(const ApplyRow& row, std::ostream* out) {
    *out << row.Name;
}

class ApplyCommand : public testing::TestWithParam<ApplyRow> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        CDescriptionsController::BuildDescriptionCatalogue(ProgramFolder() +
                                                           QStringLiteral("/descriptors"));
        MakeSampleCurrent();
    }

    // Always targets address 1 on the simulator's port, with the file path after the row's
    // options. Only the exit code is kept.
    int Apply(const QString& path, const QStringList& options) {
        return RunDeviceCommand(QStringLiteral("apply"), device_.Simulator().PortPath(), 1,
                                options + QStringList{path})
            .ExitCode;
    }

    QTemporaryDir folder_;
    // Built with no register overrides and kDevices devices. A single simulator serves the whole
    // test.
    SampleDevice device_{{}, kDevices};
};

// The file's own address is never written: without --new-address the device stays where it is.
TEST_P(ApplyCommand, WritesTheSavedConfigurationThenTheAddress) {
    const ApplyRow& row = GetParam();
    const QString path = folder_.filePath(QStringLiteral("nx48.cfg"));
    SaveConfiguration(path, row.Saved, row.AnotherDevice);
    EXPECT_EQ(Apply(path, row.Options), row.ExitStatus);
    const SimulatedDevice first = device_.Simulator().Bus().Devices().front();
    EXPECT_EQ(first.Address, row.Address);
    EXPECT_EQ(first.Registers.at(AddressOf("HR_ADDR")), row.Address);
    // 10 and 0 are the values the registers hold when nothing was applied. 25 and 50 are what a
    // successful apply of the saved changes leaves.
    EXPECT_EQ(first.Registers.at(AddressOf("HR_FILT")), row.Configured ? 25 : 10);
    EXPECT_EQ(first.Registers.at(AddressOf("HR_TRSP")), row.Configured ? 50 : 0)
        << "written after the file's address";
}

// In RefusedValueStillMoves, HR_FILT 500 makes apply exit with 1, yet the device still ends at 9
// without the configuration. The rows with a reserved (248) or out-of-range (256) address, another
// device's file or a wrong password leave it untouched at 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplyCommand,
    testing::Values(ApplyRow{"NewAddress",
                             kSampleChanges,
                             false,
                             {QStringLiteral("--new-address"), QStringLiteral("9")},
                             0,
                             9,
                             true},
                    ApplyRow{"AddressKept", kSampleChanges, false, {}, 0, 1, true},
                    ApplyRow{"RefusedValueStillMoves",
                             {{"HR_FILT", 500}},
                             false,
                             {QStringLiteral("--new-address"), QStringLiteral("9")},
                             1,
                             9,
                             false},
                    ApplyRow{"AnotherDevicesFile",
                             kSampleChanges,
                             true,
                             {QStringLiteral("--new-address"), QStringLiteral("9")},
                             1,
                             1,
                             false},
                    ApplyRow{"AddressReserved",
                             kSampleChanges,
                             false,
                             {QStringLiteral("--new-address"), QStringLiteral("248")},
                             1,
                             1,
                             false},
                    ApplyRow{"AddressOutOfRange",
                             kSampleChanges,
                             false,
                             {QStringLiteral("--new-address"), QStringLiteral("256")},
                             1,
                             1,
                             false},
                    ApplyRow{"WrongPassword",
                             kSampleChanges,
                             false,
                             {QStringLiteral("--password"), QStringLiteral("4321")},
                             1,
                             1,
                             false}),
    [](const testing::TestParamInfo<ApplyRow>& row) { return std::string(row.param.Name); });

} // namespace
