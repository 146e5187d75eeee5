#include "ControllerResultPrinting.h"
#include "ControllerTestSupport.h"
#include "ScriptedPeer.h"
#include "TestDevice.h"

#include "DeviceSimulator.h"

#include "comm/CCommunicationController.h"
#include "logic/RegisterValueCache.h"
#include "services/CConfigurationController.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// The faults of a real bus, alone and together, at 9600 and at 115200 baud, through the
// controller: the right result code, nothing cached from a reply that did not answer its
// request, no value ever stored under another register, and no wait beyond the time-outs.

namespace {

using namespace CCommunicationController;
using CRegistersLogicController::NoValue;

constexpr int kBaud9600 = 3;
constexpr int kBaud115200 = 7;
constexpr int kTimeoutSettingMs = 40;
// The read's total time-out for a one-register reply: per byte x (7 + 8) + constant + setting.
constexpr int TotalTimeoutMs(int baudRateIndex) {
    return baudRateIndex == kBaud9600 ? 4 * 15 + 6 + kTimeoutSettingMs
                                      : 2 * 15 + 2 + kTimeoutSettingMs;
}

// Registers whose one-register replies all have the same length, each with its own value, so
// that a reply taken for the wrong request shows as a wrong value.
struct Expected {
    const char* UniqueIdentifier;
    std::int64_t Value;
};
constexpr Expected kRegisters[] = {
    {"HR_VALUE", 1234}, {"HR_ID", 7}, {"HR_HW", 0x12}, {"HR_FW", 0x21}};
constexpr std::int64_t kWritten = 4321;
constexpr std::uint16_t kValueAddress = 10;
constexpr std::uint16_t kAddressRegister = 20;

enum class Outcome { Done, Failed };

struct BusCase {
    const char* Name;
    LineFaults Faults;
    Outcome Transfers = Outcome::Done; // of the read and of the write that the device accepts
};

// Late replies come after the total time-out but before the line has been quiet that long.
LineFaults Late(LineFaults faults, int baudRateIndex) {
    faults.LateMs = TotalTimeoutMs(baudRateIndex) * 3 / 2;
    return faults;
}

const std::vector<BusCase>& Cases() {
    static const std::vector<BusCase> cases{
        {"Clean", {}},
        {"Echo", {.Echo = true}},
        {"SlowDevice", {.TurnaroundMs = 30}},
        {"EchoThenSlowDevice", {.Echo = true, .TurnaroundMs = 30}},
        {"LateReplies", {.LateEvery = 2}},
        {"EchoAndLateReplies", {.Echo = true, .LateEvery = 3}},
        {"Noise", {.NoiseEvery = 1}},
        {"EchoAndNoise", {.Echo = true, .NoiseEvery = 1}},
        {"NoiseAndLateReplies", {.LateEvery = 3, .NoiseEvery = 2}},
        {"CorruptedReplies", {.CorruptEvery = 2}},
        {"DroppedRepliesBehindAnEcho", {.Echo = true, .DropEvery = 2}},
        {"AnotherSlaveAnswers", {.ReplyFrom = 2}, Outcome::Failed},
        {"AnotherSlaveAnswersBehindAnEcho", {.Echo = true, .ReplyFrom = 2}, Outcome::Failed},
    };
    return cases;
}

class BusFaults : public ::testing::TestWithParam<std::tuple<std::size_t, int>> {
protected:
    void SetUp() override {
        UseNumberedTexts();
        CConfigurationController::SetCurrentDevice(ControllerTestDevice());
    }

    const BusCase& Case() const { return Cases()[std::get<0>(GetParam())]; }
    int BaudRateIndex() const { return std::get<1>(GetParam()); }

    void Serve() {
        LineFaults faults = Late(Case().Faults, BaudRateIndex());
        faults.WireTiming = BaudRateIndex() == kBaud9600;
        simulator_ = std::make_unique<DeviceSimulator>(
            SimulatedBus(ControllerTestDevice(), {{QStringLiteral("HR_VALUE"), 1234}}, 1, 1),
            faults);
        simulator_->Start();
        UseLine(simulator_->PortPath(), 1, kTimeoutSettingMs);
        CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
        settings.BaudRate = BaudRateIndex();
        CConfigurationController::SetCommunicationSettings(settings);
    }

    // The longest an operation of `requests` transactions may take: three attempts each, every
    // one waiting the total time-out and then as long for quiet, late replies on top.
    qint64 LimitMs(int requests) const {
        const LineFaults& faults = Case().Faults;
        return requests * 3 * (2 * TotalTimeoutMs(BaudRateIndex()) + faults.TurnaroundMs) + 1000;
    }

    std::unique_ptr<DeviceSimulator> simulator_;
};

TEST_P(BusFaults, NothingButTheReplyToTheRequestIsTaken) {
    Serve();
    const bool transfers = Case().Transfers == Outcome::Done;
    RegisterIdentificationList list;
    for (const Expected& entry : kRegisters) {
        list.push_back({QString::fromLatin1(entry.UniqueIdentifier)});
    }
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(ReadRegisters(list),
                  transfers ? ControllerResult::Done : ControllerResult::ReadFailed)
            << "round " << round;
        EXPECT_LT(clock.elapsed(), LimitMs(4));
        for (const Expected& entry : kRegisters) {
            EXPECT_EQ(CRegistersLogicController::GetRegisterValue(
                          QString::fromLatin1(entry.UniqueIdentifier)),
                      transfers ? entry.Value : NoValue)
                << entry.UniqueIdentifier << ", round " << round;
        }
        CRegistersLogicController::ClearRegisterValues();
    }

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(WriteRegisters({{QStringLiteral("HR_VALUE")}}, {kWritten}),
              transfers ? ControllerResult::Done : ControllerResult::WriteFailed);
    EXPECT_LT(clock.elapsed(), LimitMs(2));
    EXPECT_EQ(CRegistersLogicController::GetRegisterValue(QStringLiteral("HR_VALUE")),
              transfers ? kWritten : NoValue);
    if (transfers) {
        EXPECT_EQ(simulator_->Bus().Devices().front().Registers.at(kValueAddress), kWritten);
    }

    // The device refuses address 0: neither its echo nor anything else may confirm it.
    clock.restart();
    EXPECT_EQ(WriteRegisters({{QStringLiteral("HR_ADDR")}}, {0}), ControllerResult::WriteFailed);
    EXPECT_LT(clock.elapsed(), LimitMs(2));
    EXPECT_EQ(CRegistersLogicController::GetRegisterValue(QStringLiteral("HR_ADDR")), NoValue);
    EXPECT_EQ(simulator_->Bus().Devices().front().Registers.at(kAddressRegister), 1);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<std::size_t, int>>& param) {
    return std::string(Cases()[std::get<0>(param.param)].Name) +
           (std::get<1>(param.param) == kBaud9600 ? "At9600" : "At115200");
}

INSTANTIATE_TEST_SUITE_P(Line, BusFaults,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Cases().size()),
                                            ::testing::Values(kBaud9600, kBaud115200)),
                         CaseName);

// Modbus RTU carries no transaction number: a reply that comes after its request was given up
// has the shape of the reply to the next read of one register. The device here answers the first
// request of a register after three and a half time-outs, no other attempt for it, and then the
// next request in 10 ms, as devices do.
TEST(LateReply, NeverAnswersALaterRequest) {
    UseNumberedTexts();
    CConfigurationController::SetCurrentDevice(ControllerTestDevice());
    constexpr int kTotalMs = TotalTimeoutMs(kBaud115200);
    ScriptedPeer peer([](const QByteArray& request, int index) {
        if (index == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kTotalMs * 7 / 2));
        } else if (index < 3) {
            return QByteArray();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::uint16_t address = static_cast<std::uint16_t>(
            (static_cast<std::uint8_t>(request[2]) << 8) | static_cast<std::uint8_t>(request[3]));
        return ScriptedPeer::RegisterReply(request, address == kValueAddress ? 1234 : 7);
    });
    UseLine(peer.PortPath(), 1, kTimeoutSettingMs);
    EXPECT_EQ(ReadRegisters({{QStringLiteral("HR_VALUE")}}), ControllerResult::ReadFailed);
    EXPECT_EQ(ReadRegisters({{QStringLiteral("HR_ID")}}), ControllerResult::Done);
    EXPECT_EQ(CRegistersLogicController::GetRegisterValue(QStringLiteral("HR_ID")), 7)
        << "the late reply to HR_VALUE was taken for HR_ID";
}

// A write to an address where no device answers is no write, also when the line echoes it.
TEST(NoDevice, NoWrite) {
    UseNumberedTexts();
    CConfigurationController::SetCurrentDevice(ControllerTestDevice());
    for (const bool echo : {false, true}) {
        DeviceSimulator simulator(SimulatedBus(ControllerTestDevice(), {}, 1, 1),
                                  LineFaults{.Echo = echo});
        simulator.Start();
        UseLine(simulator.PortPath(), 9, kTimeoutSettingMs);
        EXPECT_EQ(WriteRegisters({{QStringLiteral("HR_VALUE")}}, {kWritten}),
                  ControllerResult::WriteFailed)
            << "echo " << echo;
        EXPECT_EQ(CRegistersLogicController::GetRegisterValue(QStringLiteral("HR_VALUE")), NoValue)
            << "echo " << echo;
    }
}

} // namespace
