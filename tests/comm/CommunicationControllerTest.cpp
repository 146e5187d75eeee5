#include "ControllerTestSupport.h"
#include "ScriptedPeer.h"
#include "TestDevice.h"

#include "DeviceSimulator.h"

#include "comm/CCommunicationController.h"
#include "comm/ModbusFrames.h"
#include "logic/RegisterValueCache.h"
#include "services/CConfigurationController.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace CCommunicationController;
using CRegistersLogicController::NoValue;
using ModbusFrames::BuildRequest;

const QString kNoPort = QStringLiteral("/no-such-folder/ttyNONE");
constexpr std::uint16_t kValueAddress = 10;
constexpr std::int64_t kValue = 1234;
constexpr int kTimeoutMs = 20;
// Three attempts, each waiting 2 ms x 15 bytes + 2 ms + the Timeout setting, at 115200 baud.
constexpr qint64 kThreeTimeOutsMs = 3 * (2 * 15 + 2 + kTimeoutMs);

RegisterIdentificationList Ids(std::initializer_list<const char*> names) {
    RegisterIdentificationList list;
    for (const char* name : names) {
        list.push_back({QString::fromLatin1(name)});
    }
    return list;
}

std::int64_t Cached(const char* name) {
    return CRegistersLogicController::GetRegisterValue(QString::fromLatin1(name));
}

QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts) {
        list << QString::fromLatin1(text);
    }
    return list;
}

std::string Hex(const std::vector<QByteArray>& frames) {
    std::string text;
    for (const QByteArray& frame : frames) {
        text += frame.toHex(' ').toStdString() + "\n";
    }
    return text;
}

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseNumberedTexts();
        CConfigurationController::SetCurrentDevice(ControllerTestDevice());
    }

    void Serve(LineFaults faults = {}, std::uint16_t value = kValue) {
        simulator_ = std::make_unique<DeviceSimulator>(
            SimulatedBus(ControllerTestDevice(), {{QStringLiteral("HR_VALUE"), value}}, 1, 1),
            faults);
        simulator_->Start();
        UseLine(simulator_->PortPath(), 1, kTimeoutMs);
    }

    std::uint16_t DeviceRegister(std::uint16_t address) const {
        return simulator_->Bus().Devices().front().Registers.at(address);
    }

    LogRecorder log_;
    std::unique_ptr<DeviceSimulator> simulator_;
};

TEST_F(ControllerTest, EmptyListsLogThreeLinesWithoutOpeningThePort) {
    UseLine(kNoPort);
    EXPECT_EQ(ReadRegisters({}), ResultDone);
    EXPECT_EQ(log_.Lines(), Texts({"-", "#92", "#93", "#94"}));
    log_.Clear();
    EXPECT_EQ(WriteRegisters({}, {}), ResultDone);
    EXPECT_EQ(log_.Lines(), Texts({"-", "#102", "#103", "#104"}));
}

TEST_F(ControllerTest, ReadsPhysicalRegistersWidenedWithTheirSign) {
    Serve({}, 0xFFFF);
    EXPECT_EQ(ReadRegisters(Ids({"HR_VALUE", "VR_PAIR", "HR_ID", "HR_NONE"})), ResultDone);
    EXPECT_EQ(Cached("HR_VALUE"), -1);
    EXPECT_EQ(Cached("HR_ID"), 7);
    EXPECT_EQ(Cached("VR_PAIR"), NoValue) << "a virtual register is not read";
    EXPECT_EQ(Cached("HR_NONE"), NoValue) << "an unknown register is not read";
    EXPECT_EQ(simulator_->FramesReceived(), 2);
    EXPECT_EQ(log_.Lines(),
              Texts({"-", "#92", "#95", "#96", "#97", "#98", "#106HR_VALUE", "#107-1. #1080",
                     "#106HR_ID", "#1077. #1080", "#99", "#100", "#101"}));
}

TEST_F(ControllerTest, FailedReadCachesNothing) {
    UseLine(kNoPort);
    EXPECT_EQ(ReadRegisters(Ids({"HR_VALUE"})), ResultPortNotOpened);
    EXPECT_EQ(log_.Lines(), Texts({"-", "#92", "#95", "#96", "#97"}));

    // The device lacks the second register and answers it with an exception.
    Serve();
    CConfigurationController::SetCurrentDevice(
        WithPhysicalRegister(ControllerTestDevice(), QStringLiteral("HR_GAP"), 40));
    log_.Clear();
    EXPECT_EQ(ReadRegisters(Ids({"HR_VALUE", "HR_GAP", "HR_ID"})), ResultReadFailed);
    EXPECT_EQ(Cached("HR_VALUE"), NoValue) << "read, but not cached";
    EXPECT_EQ(simulator_->FramesReceived(), 1 + 3) << "the third register is never asked for";
    EXPECT_EQ(log_.Lines().mid(log_.Lines().size() - 3),
              Texts({"#106HR_GAP", "#1070. #1081", "#99"}));
}

TEST_F(ControllerTest, WritesAndCachesEveryValueOfTheList) {
    Serve();
    EXPECT_EQ(WriteRegisters(Ids({"HR_VALUE", "VR_PAIR"}), {40000, 56781234}), ResultDone);
    EXPECT_EQ(DeviceRegister(kValueAddress), 0x9C40);
    EXPECT_EQ(Cached("HR_VALUE"), 40000);
    EXPECT_EQ(Cached("VR_PAIR"), 56781234) << "virtual registers send nothing but are cached";
    EXPECT_EQ(simulator_->FramesReceived(), 1);
    EXPECT_EQ(log_.Lines(), Texts({"-", "#102", "#95", "#96", "#97", "#98", "#109HR_VALUE#11040000",
                                   "#11140000. #1120", "#99", "#100", "#105"}));
}

TEST_F(ControllerTest, ValuesThatDoNotFitARegisterSendNothing) {
    Serve();
    struct Row {
        std::int64_t Value;
        int Result;
        std::uint16_t OnDevice; // when written
    };
    const std::vector<Row> rows{
        {65536, ResultWriteFailed, 0},         {-32769, ResultWriteFailed, 0},
        {5'000'000'000, ResultWriteFailed, 0}, {-5'000'000'000, ResultWriteFailed, 0},
        {NoValue, ResultWriteFailed, 0},       {65535, ResultDone, 0xFFFF},
        {-32768, ResultDone, 0x8000},
    };
    for (const Row& row : rows) {
        CConfigurationController::SetCurrentDevice(ControllerTestDevice());
        const int frames = simulator_->FramesReceived();
        log_.Clear();
        // The first value fits; it must not be sent either when the second does not.
        EXPECT_EQ(WriteRegisters(Ids({"HR_ID", "HR_VALUE"}), {9, row.Value}), row.Result)
            << row.Value;
        if (row.Result == ResultDone) {
            EXPECT_EQ(DeviceRegister(kValueAddress), row.OnDevice) << row.Value;
            continue;
        }
        EXPECT_EQ(simulator_->FramesReceived(), frames) << row.Value;
        EXPECT_EQ(Cached("HR_ID"), NoValue) << row.Value;
        EXPECT_EQ(log_.Lines(),
                  (QStringList{QStringLiteral("-"), QStringLiteral("#102"),
                               QStringLiteral("#109HR_VALUE#110") + QString::number(row.Value)}));
    }
    EXPECT_EQ(DeviceRegister(0), 9) << "written with the values that fit";
}

TEST_F(ControllerTest, FailedWriteCachesNothing) {
    UseLine(kNoPort);
    EXPECT_EQ(WriteRegisters(Ids({"HR_VALUE"}), {1}), ResultPortNotOpened);

    Serve();
    EXPECT_EQ(WriteRegisters(Ids({"HR_VALUE", "HR_ID"}), {1}), ResultWriteFailed)
        << "one value for two registers";
    EXPECT_EQ(simulator_->FramesReceived(), 0);

    CConfigurationController::SetCurrentDevice(
        WithPhysicalRegister(ControllerTestDevice(), QStringLiteral("HR_GAP"), 40));
    EXPECT_EQ(WriteRegisters(Ids({"HR_VALUE", "HR_GAP"}), {5, 6}), ResultWriteFailed);
    EXPECT_EQ(DeviceRegister(kValueAddress), 5) << "written before the failure";
    EXPECT_EQ(Cached("HR_VALUE"), NoValue);
    EXPECT_EQ(simulator_->FramesReceived(), 1 + 3);
}

TEST_F(ControllerTest, SimulatorStoppedInTheMiddleOfARead) {
    constexpr int kPatientMs = 300;
    Serve({.DelayMs = 5000});
    UseLine(simulator_->PortPath(), 1, kPatientMs);
    std::thread stopper([this] {
        simulator_->WaitForFrames(1, 5s);
        simulator_->Stop();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ReadRegisters(Ids({"HR_VALUE", "HR_ID"})), ResultReadFailed);
    stopper.join();
    EXPECT_LT(clock.elapsed(), 3 * (2 * 15 + 2 + kPatientMs) + 500);
    EXPECT_EQ(Cached("HR_VALUE"), NoValue);
}

// Replies no device should give, and how one read of HR_VALUE fares with them.
struct LineCase {
    const char* Name;
    std::function<QByteArray(const QByteArray& request, int index)> Reply;
    int Result;
    int Requests;
};

void PrintTo(const LineCase& row, std::ostream* out) {
    *out << row.Name;
}

QByteArray GoodReply(const QByteArray& request) {
    return ScriptedPeer::RegisterReply(request, kValue);
}

std::string LineCaseName(const ::testing::TestParamInfo<LineCase>& param) {
    return param.param.Name;
}

class BadLineInput : public ::testing::TestWithParam<LineCase> {
protected:
    void SetUp() override {
        UseNumberedTexts();
        CConfigurationController::SetCurrentDevice(ControllerTestDevice());
    }
};

TEST_P(BadLineInput, RightCodeNothingCachedNoHang) {
    const LineCase& row = GetParam();
    ScriptedPeer peer(row.Reply);
    UseLine(peer.PortPath(), 1, kTimeoutMs);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ReadRegisters(Ids({"HR_VALUE"})), row.Result);
    EXPECT_LT(clock.elapsed(), kThreeTimeOutsMs + 500);
    EXPECT_EQ(Cached("HR_VALUE"), row.Result == ResultDone ? kValue : NoValue);
    EXPECT_EQ(peer.Requests().size(), static_cast<std::size_t>(row.Requests));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, BadLineInput,
    ::testing::Values(
        LineCase{"Garbage",
                 [](const QByteArray&, int) { return QByteArray("\x12\x34\x56\x78\x9a\xbc\xde"); },
                 ResultReadFailed, 3},
        LineCase{"PartialFrame", [](const QByteArray& r, int) { return GoodReply(r).first(4); },
                 ResultReadFailed, 3},
        // Where the reply ends cannot be told any more; its CRC is taken from the wrong bytes.
        LineCase{"BytesAfterTheReply",
                 [](const QByteArray& r, int) { return GoodReply(r) + QByteArray(2, '\0'); },
                 ResultReadFailed, 3},
        LineCase{"ExceptionReply",
                 [](const QByteArray& r, int) {
                     return ModbusFrames::WithCrc(QByteArray(r.first(1)) + "\x83\x02");
                 },
                 ResultReadFailed, 3},
        LineCase{"CorruptedCrc",
                 [](const QByteArray& r, int) {
                     QByteArray reply = GoodReply(r);
                     reply.back() = static_cast<char>(reply.back() ^ 0x40);
                     return reply;
                 },
                 ResultReadFailed, 3},
        LineCase{"Silence", [](const QByteArray&, int) { return QByteArray(); }, ResultReadFailed,
                 3},
        LineCase{"GarbageThenAGoodReply",
                 [](const QByteArray& r, int index) {
                     return index == 0 ? QByteArray("\xff\x00\xff", 3) : GoodReply(r);
                 },
                 ResultDone, 2},
        LineCase{"EchoAheadOfTheReply", [](const QByteArray& r, int) { return r + GoodReply(r); },
                 ResultDone, 1}),
    LineCaseName);

// The password requests of the personalization register and of the password check.
class PasswordTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        UseNumberedTexts();
        CConfigurationController::SetCurrentDevice(ControllerTestDevice());
    }

    std::uint16_t Slave() const { return static_cast<std::uint16_t>(GetParam()); }
};

TEST_P(PasswordTest, WritingThePersonalizationRegisterSendsThreeRequests) {
    ScriptedPeer peer([](const QByteArray& r, int) { return GoodReply(r); });
    UseLine(peer.PortPath(), GetParam());
    EXPECT_EQ(WriteRegisters(Ids({"HR_PASC"}), {1111}), ResultDone);
    EXPECT_EQ(Hex(peer.Requests()),
              Hex({BuildRequest(Slave(), 71, 30, 4862), BuildRequest(Slave(), 71, 345, 1111),
                   BuildRequest(Slave(), 6, 31, 1111)}));
    EXPECT_EQ(CConfigurationController::GetPassword(), QStringLiteral("1111"));
    EXPECT_EQ(Cached("HR_PASC"), 1111);
}

TEST_P(PasswordTest, ReadingThePersonalizationRegisterTakesTheStoredPassword) {
    ScriptedPeer peer([](const QByteArray& r, int) { return GoodReply(r); });
    UseLine(peer.PortPath(), GetParam());
    CConfigurationController::SetPassword(QStringLiteral("4321"));
    EXPECT_EQ(ReadRegisters(Ids({"HR_PASC", "HR_VALUE"})), ResultDone);
    EXPECT_EQ(Cached("HR_PASC"), 4321);
    EXPECT_EQ(Hex(peer.Requests()), Hex({BuildRequest(Slave(), 3, kValueAddress, 1)}));

    CConfigurationController::SetPassword(QString());
    EXPECT_EQ(ReadRegisters(Ids({"HR_PASC"})), ResultDone);
    EXPECT_EQ(Cached("HR_PASC"), NoValue) << "an unknown password shows as no value";
    EXPECT_EQ(peer.Requests().size(), 1U);
}

TEST_P(PasswordTest, FailedPasswordChangeKeepsTheOldPassword) {
    struct Row {
        const char* Name;
        QString StoredPassword;
        int SilentFrom; // the first request left unanswered
        std::size_t Requests;
    };
    const std::vector<Row> rows{
        {"no stored password", QString(), 0, 0},
        {"no answer to the authentication", QStringLiteral("4862"), 0, 3},
        {"no answer to the new password", QStringLiteral("4862"), 1, 1 + 3},
    };
    for (const Row& row : rows) {
        ScriptedPeer peer([&row](const QByteArray& r, int index) {
            return index < row.SilentFrom ? GoodReply(r) : QByteArray();
        });
        UseLine(peer.PortPath(), GetParam(), kTimeoutMs);
        CConfigurationController::SetCurrentDevice(ControllerTestDevice());
        CConfigurationController::SetPassword(row.StoredPassword);
        EXPECT_EQ(WriteRegisters(Ids({"HR_PASC"}), {1111}), ResultWriteFailed) << row.Name;
        EXPECT_EQ(CConfigurationController::GetPassword(), row.StoredPassword) << row.Name;
        EXPECT_EQ(Cached("HR_PASC"), 4862) << row.Name << ": as SetCurrentDevice left it";
        EXPECT_EQ(peer.Requests().size(), row.Requests) << row.Name;
    }
}

TEST_P(PasswordTest, ReadDevicePasswordAsksTheConfiguredAddress) {
    {
        ScriptedPeer peer(
            [](const QByteArray& r, int) { return ScriptedPeer::RegisterReply(r, 0xFFFE); });
        UseLine(peer.PortPath(), GetParam());
        EXPECT_EQ(ReadDevicePassword(), -2);
        EXPECT_EQ(Hex(peer.Requests()), Hex({BuildRequest(Slave(), 70, 345, 1)}));
    }
    {
        ScriptedPeer silent([](const QByteArray&, int) { return QByteArray(); });
        UseLine(silent.PortPath(), GetParam(), kTimeoutMs);
        EXPECT_EQ(ReadDevicePassword(), 0);
        EXPECT_EQ(silent.Requests().size(), 3U);
    }
    UseLine(kNoPort, GetParam());
    EXPECT_EQ(ReadDevicePassword(), 0);
}

INSTANTIATE_TEST_SUITE_P(Addresses, PasswordTest, ::testing::Values(1, 5, 247));

TEST(CommandCodesTest, FirstModbusEntryGivesTheCommands) {
    struct Row {
        const char* Name;
        std::vector<std::shared_ptr<const ProtocolParameters>> Protocols;
        std::int32_t Read, Write;
    };
    const std::vector<Row> rows{
        {"no protocol", {}, 3, 6},
        {"another protocol only", {std::make_shared<const ProtocolParameters>()}, 3, 6},
        {"the first Modbus entry",
         {std::make_shared<const ProtocolParameters>(),
          std::make_shared<const ModbusRTUParameters>(4, 71, true, true),
          std::make_shared<const ModbusRTUParameters>(3, 6, false, false)},
         4,
         71},
    };
    for (const Row& row : rows) {
        Device device;
        device.Communication.SupportedProtocols = MakeSharedList(row.Protocols);
        EXPECT_EQ(ReadCommandOf(device), row.Read) << row.Name;
        EXPECT_EQ(WriteCommandOf(device), row.Write) << row.Name;
    }

    // Every transfer takes them, whatever the description allows for multiple transfers.
    Device device = ControllerTestDevice();
    device.Communication.SupportedProtocols = MakeSharedList(rows[2].Protocols);
    CConfigurationController::SetCurrentDevice(device);
    ScriptedPeer peer([](const QByteArray& r, int) { return GoodReply(r); });
    UseLine(peer.PortPath(), 9);
    EXPECT_EQ(ReadRegisters(Ids({"HR_VALUE", "HR_ID"})), ResultDone);
    EXPECT_EQ(WriteRegisters(Ids({"HR_VALUE"}), {-1}), ResultDone);
    EXPECT_EQ(Hex(peer.Requests()),
              Hex({BuildRequest(9, 4, kValueAddress, 1), BuildRequest(9, 4, 0, 1),
                   BuildRequest(9, 71, kValueAddress, 0xFFFF)}));
}

} // namespace
