/*
 * Saves three registers of the sample indicator through SaveDeviceConfiguration and checks both of
 * its outputs. In the log the password registers are masked, while the file keeps them unmasked.
 * The global log sink and the workflow's Log hook both feed the same list, so masking is checked
 * wherever a line is written. The current device and password are set globally before the save. A
 * scope guard resets the sink so that later tests do not write into this list.
 */
#include "screens/ConfigurationSave.h"
#include "RegisterLists.h"
#include "SampleDevice.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "screens/ConfigurationFile.h"
#include "services/CConfigurationController.h"
#include "services/CLogController.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Saving the sample indicator's configuration, whose password is 1234, as the configuration
// screen saves it when it is left.

namespace {

TEST(ConfigurationSaveLog, ShowsEveryValueButThePassword) {
    const Device device = CDeviceDescriptionController::ReadDeviceDescription(
        QStringLiteral("descriptors/nx48-indicator.zdd"));
    CConfigurationController::SetCurrentDevice(device);
    CConfigurationController::SetPassword(QStringLiteral("1234"));
    // The simulated device is set to hold 12 in HR_FILT for this test.
    SampleDevice sample({{QStringLiteral("HR_FILT"), 12}});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList lines;
    CLogController::SetLogSink([&lines](const QString& line) { lines << line; });
    const auto unhook = qScopeGuard([] { CLogController::SetLogSink({}); });
    WorkflowHooks hooks;
    hooks.Log = [&lines](const QString& line) { lines << line; };
    ConfigurationSaveRequest request;
    request.Identification = device.Identification;
    request.Registers = Registers({"HR_FILT", "HR_PASS", "HR_PASC"});
    request.Path = folder.filePath(QStringLiteral("saved.cfg"));

    EXPECT_EQ(SaveDeviceConfiguration(request, hooks).Outcome, ConfigurationSaveOutcome::Saved);
    const QString log = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("HR_FILT = 12"))) << log.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("HR_PASS = ****"))) << log.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("HR_PASC = ****"))) << log.toStdString();
    // No line anywhere may contain the password digits, not only the two masked lines.
    EXPECT_FALSE(log.contains(QStringLiteral("1234"))) << log.toStdString();
    // The file is what another device is configured from: it keeps the password.
    const ConfigurationFile::LoadedConfiguration saved =
        ConfigurationFile::LoadConfiguration(request.Path, device.Identification);
    // Index 2 is HR_PASC, the third register requested, and it was saved with the real password.
    ASSERT_EQ(saved.Configuration.Values.size(), 3u);
    EXPECT_EQ(saved.Configuration.Values[2], 1234);
}

} // namespace
