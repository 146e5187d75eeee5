/*
 * Checks DecideFeatureButtons and IsDeviceRecognised. DecideFeatureButtons turns device
 * recognition, whether the current screen writes, and which features the program offers into the
 * enabled state of four buttons. Each row of the table is one combination together with the four
 * states it must give.
 */
#include "screens/FeatureButtons.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    bool recognised;
    bool screenWrites;
    FeatureAvailability available;
    FeatureButtonStates expected; // configurate, write, batch, firmware update
};

class FeatureButtonDecision : public testing::TestWithParam<Row> {};

TEST_P(FeatureButtonDecision, FollowsRecognitionScreenAndAvailability) {
    const Row& row = GetParam();
    const FeatureButtonStates states =
        DecideFeatureButtons(row.recognised, row.screenWrites, row.available);
    EXPECT_EQ(states.Configurate, row.expected.Configurate);
    EXPECT_EQ(states.Write, row.expected.Write);
    EXPECT_EQ(states.Batch, row.expected.Batch);
    EXPECT_EQ(states.FirmwareUpdate, row.expected.FirmwareUpdate);
}

constexpr FeatureAvailability kNone{};
constexpr FeatureAvailability kAll{true, true, true};
// Only the second availability flag is set, and the table shows that this flag governs the batch
// button.
constexpr FeatureAvailability kOnlyBatch{false, true, false};

// Without recognition only Write can be on, and only when the screen writes. Recognition enables
// configurate, batch and firmware update, while Write still follows the screen.
INSTANTIATE_TEST_SUITE_P(
    Table, FeatureButtonDecision,
    testing::Values(Row{false, false, kAll, {false, false, false, false}},
                    Row{true, false, kAll, {true, false, true, true}},
                    Row{true, true, kAll, {true, true, true, true}},
                    Row{false, true, kAll, {false, true, false, false}},
                    // Buttons of screens the program does not offer stay disabled.
                    Row{true, false, kNone, {false, false, false, false}},
                    Row{true, false, kOnlyBatch, {false, false, true, false}}));

// A version alone does not recognise a device; setting the identifier to 1 does.
TEST(DeviceRecognition, NeedsADeviceIdentifier) {
    Device device;
    EXPECT_FALSE(IsDeviceRecognised(device));
    device.Identification.Version = 3;
    EXPECT_FALSE(IsDeviceRecognised(device));
    device.Identification.DeviceIdentifier = 1;
    EXPECT_TRUE(IsDeviceRecognised(device));
}

} // namespace
