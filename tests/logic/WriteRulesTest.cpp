/*
 * Checks the two kinds of write rule: after-write rules, which forget cached register values, and
 * before-write rules, which may ask the user to confirm a write. After-write cases run against a
 * fixed device whose cache entries each hold a distinct value, so each case can name exactly which
 * entries become NoValue. Before-write cases install a scripted prompt that replays queued answers
 * and records each message, with strings loaded from temporary language files. The teardown
 * removes both the prompt and the strings so later tests start without them.
 */
#include "logic/WriteRuleEvaluation.h"

#include "LogicTestDevice.h"
#include "RuleTestDevice.h"
#include "logic/ConfirmationPrompt.h"
#include "logic/RegisterValueCache.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <vector>

namespace {

using namespace CRegistersLogicController;

// Names each parameterized case after its row's name field.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// ---- ApplyAfterWriteRule ----

struct AfterWriteCase {
    const char* name;
    AfterWriteRulePtr rule;
    // Identifiers whose cached values the rule must clear; every other entry keeps its value.
    std::vector<const char*> forgotten;
};

class AfterWriteRuleTest : public testing::TestWithParam<AfterWriteCase> {
protected:
    // Every entry the cache holds before the rule runs: the registers (R11B shares R11's address
    // and comes after it) and one entry that names no register.
    static const std::vector<const char*>& Entries() {
        static const std::vector<const char*> entries{"R0",  "R10",    "R11", "R11B",     "R12",
                                                      "R14", "R65535", "V",   "ELSEWHERE"};
        return entries;
    }

    // Physical registers sit at the lowest and highest Modbus addresses, with a gap at 13 and two
    // registers at 11; V is virtual.
    void SetUp() override {
        MakeCurrent({
            Physical("R0", {}, 0),
            Physical("R10", {}, 10),
            Physical("R11", {}, 11),
            Physical("R11B", {}, 11),
            Physical("R12", {}, 12),
            Physical("R14", {}, 14),
            Physical("R65535", {}, 65535),
            Virtual("V", {{"R10", "VALUE"}}),
        });
        // Values count up from 100 in Entries order, so the test can recompute each expected value
        // by walking the same order.
        std::int64_t value = 100;
        for (const char* identifier : Entries()) {
            StoreRegisterValue(QString::fromUtf8(identifier), value++);
        }
    }
};

TEST_P(AfterWriteRuleTest, ForgetsExactlyTheNamedValues) {
    const AfterWriteCase& row = GetParam();
    // Applying any of these rules reports success, even a null rule.
    EXPECT_TRUE(ApplyAfterWriteRule(row.rule));
    std::int64_t value = 100;
    for (const char* identifier : Entries()) {
        const bool forgotten =
            std::find_if(row.forgotten.cbegin(), row.forgotten.cend(), [identifier](const char* f) {
                return QString::fromUtf8(f) == QString::fromUtf8(identifier);
            }) != row.forgotten.cend();
        EXPECT_EQ(GetRegisterValue(QString::fromUtf8(identifier)), forgotten ? NoValue : value)
            << identifier;
        ++value;
    }
}

AfterWriteRulePtr List(std::initializer_list<const char*> identifiers) {
    QStringList registers;
    for (const char* identifier : identifiers) {
        registers.append(QString::fromUtf8(identifier));
    }
    return std::make_shared<const RegistersList>(registers);
}

AfterWriteRulePtr Interval(std::int32_t first, std::int32_t last) {
    return std::make_shared<const AddressInterval>(first, last);
}

constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

// List rules clear the named cache entries, matched with case, including an entry that names no
// register; a name with no cache entry is ignored. Interval rules clear, for each address in the
// closed range, only the first register there (R11 but not R11B) and skip empty addresses. They
// clear nothing when reversed or beyond 65535. The whole int32 range reaches every physical
// register but not the virtual V.
INSTANTIATE_TEST_SUITE_P(
    Rules, AfterWriteRuleTest,
    testing::Values(
        AfterWriteCase{"NoRule", std::make_shared<const AfterWriteRule>(), {}},
        AfterWriteCase{"NullRule", nullptr, {}},
        AfterWriteCase{
            "PlainModificationDependency", std::make_shared<const ModificationDependency>(), {}},
        AfterWriteCase{
            "ClearWithoutTarget", std::make_shared<const ClearCachedRegisterValues>(), {}},
        AfterWriteCase{"ListedRegisters", List({"R14", "R10"}), {"R14", "R10"}},
        AfterWriteCase{"ListedVirtualRegister", List({"V"}), {"V"}},
        AfterWriteCase{"ListedEntryThatIsNoRegister",
                       List({"R12", "ELSEWHERE", "NOWHERE"}),
                       {"R12", "ELSEWHERE"}},
        AfterWriteCase{"ListIsCaseSensitive", List({"r10"}), {}},
        AfterWriteCase{"EmptyList", List({}), {}},
        AfterWriteCase{"IntervalFirstRegisterPerAddress", Interval(10, 12), {"R10", "R11", "R12"}},
        AfterWriteCase{"AddressWithoutRegisterSkipped", Interval(13, 14), {"R14"}},
        AfterWriteCase{"ReversedIntervalResetsNothing", Interval(12, 10), {}},
        AfterWriteCase{"LowestAddress", Interval(-2, 0), {"R0"}},
        AfterWriteCase{"HighestAddress", Interval(65535, 65535), {"R65535"}},
        AfterWriteCase{"BeyondModbusAddresses", Interval(65536 + 10, 65536 + 12), {}},
        AfterWriteCase{"WholeIntegerRange",
                       Interval(kMin32, kMax32),
                       {"R0", "R10", "R11", "R12", "R14", "R65535"}}),
    RowName<AfterWriteCase>);

// ---- ApplyBeforeWriteRule ----

// A confirmation prompt that answers from a script and records what it was shown.
class ScriptedPrompt : public testing::Test {
protected:
    // Two language files each hold one string, Portuguese as language 0 and English as language 1.
    // English is selected so that the known Portuguese message is shown in English. The prompt
    // answers 1 when no answer is queued.
    void SetUp() override {
        ASSERT_TRUE(strings_.isValid());
        WriteStrings("pt.zsl", 0, "Confirma a gravação?");
        WriteStrings("en.zsl", 1, "Confirm the write?");
        CTranslationController::LoadLanguagesFrom(strings_.path());
        CConfigurationController::SetLanguage(1);
        SetConfirmationPrompt([this](const QString& message) {
            shown_.push_back(message);
            const int answer = answers_.empty() ? 1 : answers_.front();
            if (!answers_.empty()) {
                answers_.pop_front();
            }
            return answer;
        });
    }

    // Clears the prompt and reloads languages from an empty directory, so the strings written here
    // do not reach later tests.
    void TearDown() override {
        SetConfirmationPrompt({});
        const QTemporaryDir empty;
        CTranslationController::LoadLanguagesFrom(empty.path());
    }

    // Writes a minimal strings file for one language, with a single entry.
    void WriteStrings(const char* name, int language, const char* text) const {
        QFile file(QDir(strings_.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Strings language=\"" +
                   QByteArray::number(language) + "\"><S>" + QByteArray(text) + "</S></Strings>");
    }

    QTemporaryDir strings_;
    // Answers the prompt returns, taken from the front.
    std::deque<int> answers_;
    // Every message the prompt was shown, in order.
    QStringList shown_;
};

BeforeWriteRulePtr Confirmation(const char* message) {
    return std::make_shared<const RequestUserConfirmation>(QString::fromUtf8(message));
}

struct BeforeWriteCase {
    const char* name;
    BeforeWriteRulePtr rule;
    // The answer queued for the prompt, used only if it is asked.
    int answer;
    // What ApplyBeforeWriteRule must return.
    bool expected;
    // Messages the prompt must have been shown, in order.
    std::vector<const char*> shown;
};

class BeforeWriteRuleTest : public ScriptedPrompt,
                            public testing::WithParamInterface<BeforeWriteCase> {};

TEST_P(BeforeWriteRuleTest, AsksOnlyForConfirmations) {
    const BeforeWriteCase& row = GetParam();
    answers_.push_back(row.answer);
    EXPECT_EQ(ApplyBeforeWriteRule(row.rule), row.expected);
    QStringList shown;
    for (const char* message : row.shown) {
        shown.append(QString::fromUtf8(message));
    }
    EXPECT_EQ(shown_, shown);
}

// Only RequestUserConfirmation asks; null, base and plain validation rules pass without a prompt.
// PromptRefused blocks the write, and any other answer, even 0, allows it.
INSTANTIATE_TEST_SUITE_P(
    Rules, BeforeWriteRuleTest,
    testing::Values(
        BeforeWriteCase{
            "NoRule", std::make_shared<const BeforeWriteRule>(), PromptRefused, true, {}},
        BeforeWriteCase{"NullRule", nullptr, PromptRefused, true, {}},
        BeforeWriteCase{"PlainValidation",
                        std::make_shared<const PreWriteValidation>(),
                        PromptRefused,
                        true,
                        {}},
        BeforeWriteCase{
            "Accepted", Confirmation("Zero the counter?"), 1, true, {"Zero the counter?"}},
        BeforeWriteCase{"Refused",
                        Confirmation("Zero the counter?"),
                        PromptRefused,
                        false,
                        {"Zero the counter?"}},
        BeforeWriteCase{"OtherResultAccepts",
                        Confirmation("Zero the counter?"),
                        0,
                        true,
                        {"Zero the counter?"}},
        BeforeWriteCase{"KnownTextInCurrentLanguage",
                        Confirmation("Confirma a gravação?"),
                        PromptRefused,
                        false,
                        {"Confirm the write?"}}),
    RowName<BeforeWriteCase>);

// Each confirmation asks separately and takes the next queued answer.
TEST_F(ScriptedPrompt, EachConfirmationAsksAgain) {
    answers_ = {1, PromptRefused};
    EXPECT_TRUE(ApplyBeforeWriteRule(Confirmation("First?")));
    EXPECT_FALSE(ApplyBeforeWriteRule(Confirmation("Second?")));
    EXPECT_EQ(shown_, QStringList({QStringLiteral("First?"), QStringLiteral("Second?")}));
}

// With no prompt installed, a confirmation is refused without asking, while a rule that needs no
// confirmation still passes.
TEST(BeforeWriteRuleWithoutPromptTest, ConfirmationIsRefusedUnasked) {
    SetConfirmationPrompt({});
    EXPECT_FALSE(ApplyBeforeWriteRule(Confirmation("Zero the counter?")));
    EXPECT_TRUE(ApplyBeforeWriteRule(std::make_shared<const PreWriteValidation>()));
}

} // namespace
