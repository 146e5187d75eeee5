/*
 * Runs CheckDevicePassword over a table of stored passwords, requested passwords and prompt
 * answers, against a simulated device whose password is 1234. Each try reads the device's password
 * once inside a transfer, which is counted through the TransferStarted and TransferEnded hooks. A
 * refused password prompts the user, pre-filled with the last password tried, until the device
 * agrees or the answer is Cancel. With no AskText hook the check gives up after one refusal. The
 * password held by CConfigurationController afterwards is compared as well, because it keeps the
 * last password tried.
 */
#include "screens/DevicePassword.h"
#include "../firmware/TextPrinting.h"
#include "SampleDevice.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "services/CConfigurationController.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

// The one password check of the write button, the batch series and pandrel-cli apply, against
// the simulated sample indicator, whose password is 1234.

namespace {

using Answers = std::vector<std::optional<QString>>;

// Stored is set before the check and Requested is passed to it; an empty Requested falls back to
// Stored. Reads counts reads of the device and StoredAfter is the password held afterwards.
struct PasswordRow {
    const char* Name;
    const char* Stored;
    const char* Requested;
    // The answers to the question, in order; nothing for Cancel. No list at all: nobody can be
    // asked, as in pandrel-cli.
    std::optional<std::vector<std::optional<QString>>> Answers;
    PasswordCheckOutcome Outcome;
    int Reads;
    const char* StoredAfter;
};

// Lets googletest print a failing row by its name instead of its raw bytes.
void PrintTo(const PasswordRow& row, std::ostream* out) {
    *out << row.Name;
}

class PasswordCheck : public testing::TestWithParam<PasswordRow> {
protected:
    // Each test starts from the sample indicator's description. device_ is a member, so it already
    // exists when SetUp runs.
    void SetUp() override {
        CConfigurationController::SetCurrentDevice(
            CDeviceDescriptionController::ReadDeviceDescription(
                QStringLiteral("descriptors/nx48-indicator.zdd")));
    }

    SampleDevice device_;
};

TEST_P(PasswordCheck, AsksUntilTheDeviceTakesThePasswordOrNobodyAnswers) {
    const PasswordRow& row = GetParam();
    CConfigurationController::SetPassword(QString::fromLatin1(row.Stored));
    std::vector<QString> shown;
    std::vector<int> questions;
    int started = 0;
    int ended = 0;
    WorkflowHooks hooks;
    hooks.TransferStarted = [&] { ++started; };
    hooks.TransferEnded = [&] { ++ended; };
    if (row.Answers) {
        // AskText is only set when the row has answers, so NobodyToAsk leaves it empty.
        hooks.Prompts.AskText = [&](const Question& question, const QString& input) {
            questions.push_back(question.MessageNumber);
            EXPECT_EQ(question.CaptionNumber, 6);
            EXPECT_EQ(question.LabelNumber, 61);
            shown.push_back(input);
            // The n-th question returns the n-th answer; a question past the end of the list
            // throws from at().
            return row.Answers->at(shown.size() - 1);
        };
    }

    EXPECT_EQ(CheckDevicePassword({QString::fromLatin1(row.Requested)}, hooks), row.Outcome);
    EXPECT_EQ(started, row.Reads) << "one read of the device's password per try";
    EXPECT_EQ(ended, row.Reads);
    EXPECT_EQ(CConfigurationController::GetPassword(), QString::fromLatin1(row.StoredAfter));
    const std::size_t asked = row.Answers ? row.Answers->size() : 0;
    // Every question asked must be message 116, once for each listed answer.
    EXPECT_EQ(questions, std::vector<int>(asked, 116));
    // The first question shows the requested password when one was given and the stored one
    // otherwise; each later question shows the previous answer.
    QString tried = QString::fromLatin1(*row.Requested ? row.Requested : row.Stored);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], tried) << "pre-filled with the password tried last";
        tried = row.Answers->at(i).value_or(QString());
    }
}

// In CorrectedAtTheSecondTry, 1111 is refused, the user types 2222, which is refused again, and
// then 1234, which is agreed: three reads and 1234 stored. Cancelled ends after 2222 was refused,
// so 2222 stays stored. RequestedAndRefused stores 4321 even though the device refused it. The
// last argument names each case after its row.
INSTANTIATE_TEST_SUITE_P(
    , PasswordCheck,
    testing::Values(
        PasswordRow{"StoredAgrees", "1234", "", Answers{}, PasswordCheckOutcome::Agreed, 1, "1234"},
        PasswordRow{"CorrectedAtTheSecondTry", "1111", "",
                    Answers{QStringLiteral("2222"), QStringLiteral("1234")},
                    PasswordCheckOutcome::Agreed, 3, "1234"},
        PasswordRow{"Cancelled", "1111", "", Answers{QStringLiteral("2222"), std::nullopt},
                    PasswordCheckOutcome::GivenUp, 2, "2222"},
        PasswordRow{"NobodyToAsk", "1111", "", std::nullopt, PasswordCheckOutcome::GivenUp, 1,
                    "1111"},
        PasswordRow{"RequestedReplacesTheStored", "1111", "1234", std::nullopt,
                    PasswordCheckOutcome::Agreed, 1, "1234"},
        PasswordRow{"RequestedAndRefused", "1234", "4321", std::nullopt,
                    PasswordCheckOutcome::GivenUp, 1, "4321"}),
    [](const testing::TestParamInfo<PasswordRow>& shown) { return std::string(shown.param.Name); });

} // namespace
