/*
 * Runs the tool's save command against the simulated sample device, then loads the file back with
 * the application's own loader. The first test checks the register count and selected values. The
 * second checks that a save with no device answering leaves no file behind. The temporary folder
 * holds the file and is removed with the fixture.
 */
#include "CliRun.h"
#include "RegisterLists.h"
#include "SampleDevice.h"

#include "screens/ConfigurationFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// pandrel-cli save against the simulated sample indicator.

namespace {

using ConfigurationFile::LoadConfiguration;
using ConfigurationFile::LoadedConfiguration;

// The identification handed to LoadConfiguration. Its identifier 0x0301 and version 3 match what
// the device reports.
const DeviceIdentification kDevice{0x0301, 3, 0x22, 0x23};

class SaveCommand : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    int Save(const QString& path, int address) {
        return RunDeviceCommand(QStringLiteral("save"), device_.Simulator().PortPath(), address,
                                {path})
            .ExitCode;
    }

    QTemporaryDir folder_;
    // HR_BLNK is preset to 0xFFFF, so the saved value shows sign extension to -1.
    SampleDevice device_{{{QStringLiteral("HR_BLNK"), 0xFFFF}}};
};

TEST_F(SaveCommand, SavesEveryRegisterOfTheRecognisedDevice) {
    const QString path = folder_.filePath(QStringLiteral("nx48.cfg"));
    ASSERT_EQ(Save(path, 1), 0);
    const LoadedConfiguration loaded = LoadConfiguration(path, kDevice);
    EXPECT_EQ(loaded.TextNumber, 0);
    const QStringList names = Names(loaded.Configuration.Registers);
    EXPECT_EQ(names.size(), 59) << "58 physical registers and one virtual";
    const auto value = [&](const char* name) {
        return loaded.Configuration.Values[names.indexOf(QString::fromLatin1(name))];
    };
    EXPECT_EQ(value("HR_FILT"), 10);
    EXPECT_EQ(value("HR_SPA1"), 2200);
    EXPECT_EQ(value("HR_BLNK"), -1) << "a register holding 0xFFFF reads as -1";
    EXPECT_EQ(value("IR_DVID"), 0x0301);
    EXPECT_EQ(value("IR_SERN"), -1) << "a virtual register is not read";
    EXPECT_EQ(value("HR_PASC"), 1234) << "the password register holds the known password";
}

TEST_F(SaveCommand, LeavesNoFileWhenTheDeviceDoesNotAnswer) {
    const QString path = folder_.filePath(QStringLiteral("nx48.cfg"));
    // Address 7 has no device, so save exits with 4, the same code used when nothing answers.
    EXPECT_EQ(Save(path, 7), 4);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
