/*
 * Exercises the communication controller's reads, writes and password calls against a simulated
 * device, or against a ScriptedPeer that answers each request from a lambda. Each fixture first
 * selects numbered log texts and makes the test device current. UseLine then points the controller
 * at a port, address and time-out. Results are checked through the returned code, the register
 * value cache, the frames the peer received and the log lines. Parameterised suites cover
 * malformed replies, password handling at three slave addresses, and the Modbus function codes
 * taken from a device description.
 */
#include "ControllerResultPrinting.h"
#include "ControllerTestSupport.h"
#include "RegisterLists.h"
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

// The folder does not exist, so opening this path always fails before any frame is sent.
const QString kNoPort = QStringLiteral("/no-such-folder/ttyNONE");
constexpr std::uint16_t kValueAddress = 10;
constexpr std::int64_t kValue = 1234;
// A short time-out keeps the failing cases fast, since each of them waits out three attempts.
constexpr int kTimeoutMs = 20;
// Three attempts, each waiting 2 ms x 15 bytes + 2 ms + the Timeout setting, at 115200 baud.
constexpr qint64 kThreeTimeOutsMs = 3 * (2 * 15 + 2 + kTimeoutMs);

// Reads the controller's cache, not the device. NoValue means nothing was stored under the name.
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

// Frames become space-separated hex, one per line, so a failed comparison prints readable frames.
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

    // Starts a simulator at address 1 with `value` in HR_VALUE and points the controller at it.
    // Any earlier simulator is replaced.
    void Serve(LineFaults faults = {}, std::uint16_t value = kValue) {
        simulator_ = std::make_unique<DeviceSimulator>(
            SimulatedBus(ControllerTestDevice(), {{QStringLiteral("HR_VALUE"), value}}, 1, 1),
            faults);
        simulator_->Start();
        UseLine(simulator_->PortPath(), 1, kTimeoutMs);
    }

    // Reads the simulated device's register directly, bypassing the controller and its cache.
    std::uint16_t DeviceRegister(std::uint16_t address) const {
        return simulator_->Bus().Devices().front().Registers.at(address);
    }

    // Collects the lines the controller logs. Tests Clear it to look at one call at a time.
    LogRecorder log_;
    std::unique_ptr<DeviceSimulator> simulator_;
};

TEST_F(ControllerTest, EmptyListsLogThreeLinesWithoutOpeningThePort) {
    UseLine(kNoPort);
    // An empty list returns Done and logs only its opening lines, even though the port cannot be
    // opened.
    EXPECT_EQ(ReadRegisters({}), ControllerResult::Done);
    EXPECT_EQ(log_.Lines(), Texts({"-", "#92", "#93", "#94"}));
    log_.Clear();
    EXPECT_EQ(WriteRegisters({}, {}), ControllerResult::Done);
    EXPECT_EQ(log_.Lines(), Texts({"-", "#102", "#103", "#104"}));
}

TEST_F(ControllerTest, ReadsPhysicalRegistersWidenedWithTheirSign) {
    // 0xFFFF in HR_VALUE is read back as -1, because the 16-bit word is widened with its sign.
    Serve({}, 0xFFFF);
    EXPECT_EQ(ReadRegisters(Registers({"HR_VALUE", "VR_PAIR", "HR_ID", "HR_NONE"})),
              ControllerResult::Done);
    EXPECT_EQ(Cached("HR_VALUE"), -1);
    EXPECT_EQ(Cached("HR_ID"), 7);
    EXPECT_EQ(Cached("VR_PAIR"), NoValue) << "a virtual register is not read";
    EXPECT_EQ(Cached("HR_NONE"), NoValue) << "an unknown register is not read";
    // Only two frames go out, for HR_VALUE and HR_ID. The virtual and unknown names send nothing.
    EXPECT_EQ(simulator_->FramesReceived(), 2);
    EXPECT_EQ(log_.Lines(),
              Texts({"-", "#92", "#95", "#96", "#97", "#98", "#106HR_VALUE", "#107-1. #1080",
                     "#106HR_ID", "#1077. #1080", "#99", "#100", "#101"}));
}

TEST_F(ControllerTest, FailedReadCachesNothing) {
    UseLine(kNoPort);
    // An unopenable port gives PortNotOpened, and the log stops after the line for the failed
    // open.
    EXPECT_EQ(ReadRegisters(Registers({"HR_VALUE"})), ControllerResult::PortNotOpened);
    EXPECT_EQ(log_.Lines(), Texts({"-", "#92", "#95", "#96", "#97"}));

    // The device lacks the second register and answers it with an exception.
    Serve();
    // HR_GAP at address 40 exists in the description but not on the simulated device, which
    // answers it with an exception.
    CConfigurationController::SetCurrentDevice(
        WithPhysicalRegister(ControllerTestDevice(), QStringLiteral("HR_GAP"), 40));
    log_.Clear();
    // HR_VALUE is read successfully before HR_GAP fails, yet it is dropped too, so the cache never
    // holds half a list.
    EXPECT_EQ(ReadRegisters(Registers({"HR_VALUE", "HR_GAP", "HR_ID"})),
              ControllerResult::ReadFailed);
    EXPECT_EQ(Cached("HR_VALUE"), NoValue) << "read, but not cached";
    EXPECT_EQ(simulator_->FramesReceived(), 1 + 3) << "the third register is never asked for";
    EXPECT_EQ(log_.Lines().mid(log_.Lines().size() - 3),
              Texts({"#106HR_GAP", "#1070. #1081", "#99"}));
}

TEST_F(ControllerTest, WritesAndCachesEveryValueOfTheList) {
    Serve();
    // 40000 is above the signed range but fits the register unsigned, so it goes out as 0x9C40.
    // 56781234 needs more than 16 bits, but VR_PAIR is virtual and is only cached.
    EXPECT_EQ(WriteRegisters(Registers({"HR_VALUE", "VR_PAIR"}), {40000, 56781234}),
              ControllerResult::Done);
    EXPECT_EQ(DeviceRegister(kValueAddress), 0x9C40);
    EXPECT_EQ(Cached("HR_VALUE"), 40000);
    EXPECT_EQ(Cached("VR_PAIR"), 56781234) << "virtual registers send nothing but are cached";
    EXPECT_EQ(simulator_->FramesReceived(), 1 + 1) << "the write, after the read that tells "
                                                      "whether the line echoes";
    EXPECT_EQ(log_.Lines(), Texts({"-", "#102", "#95", "#96", "#97", "#98", "#109HR_VALUE#11040000",
                                   "#11140000. #1120", "#99", "#100", "#105"}));
}

TEST_F(ControllerTest, ValuesThatDoNotFitARegisterSendNothing) {
    Serve();
    struct Row {
        std::int64_t Value;
        ControllerResult Result;
        std::uint16_t OnDevice; // when written
    };
    // The accepted range is -32768 to 65535, covering both signed and unsigned 16-bit values. One
    // past either end, values beyond 32 bits and NoValue are all refused.
    const std::vector<Row> rows{
        {65536, ControllerResult::WriteFailed, 0},
        {-32769, ControllerResult::WriteFailed, 0},
        {5'000'000'000, ControllerResult::WriteFailed, 0},
        {-5'000'000'000, ControllerResult::WriteFailed, 0},
        {NoValue, ControllerResult::WriteFailed, 0},
        {65535, ControllerResult::Done, 0xFFFF},
        {-32768, ControllerResult::Done, 0x8000},
    };
    for (const Row& row : rows) {
        CConfigurationController::SetCurrentDevice(ControllerTestDevice());
        // Frames are counted before the call, so the check below sees only this row's traffic.
        const int frames = simulator_->FramesReceived();
        log_.Clear();
        // The first value fits; it must not be sent either when the second does not.
        EXPECT_EQ(WriteRegisters(Registers({"HR_ID", "HR_VALUE"}), {9, row.Value}), row.Result)
            << row.Value;
        // Accepted rows check the device word: 65535 lands as 0xFFFF and -32768 as 0x8000.
        if (row.Result == ControllerResult::Done) {
            EXPECT_EQ(DeviceRegister(kValueAddress), row.OnDevice) << row.Value;
            continue;
        }
        EXPECT_EQ(simulator_->FramesReceived(), frames) << row.Value;
        EXPECT_EQ(Cached("HR_ID"), NoValue) << row.Value;
        // A refused row logs only the opening lines and the line naming the refused register and
        // value.
        EXPECT_EQ(log_.Lines(),
                  (QStringList{QStringLiteral("-"), QStringLiteral("#102"),
                               QStringLiteral("#109HR_VALUE#110") + QString::number(row.Value)}));
    }
    // HR_ID sits at address 0 and was set to 9 by the accepted rows.
    EXPECT_EQ(DeviceRegister(0), 9) << "written with the values that fit";
}

TEST_F(ControllerTest, FailedWriteCachesNothing) {
    UseLine(kNoPort);
    EXPECT_EQ(WriteRegisters(Registers({"HR_VALUE"}), {1}), ControllerResult::PortNotOpened);

    Serve();
    // One value for two registers is refused before any frame is sent, even the echo check.
    EXPECT_EQ(WriteRegisters(Registers({"HR_VALUE", "HR_ID"}), {1}), ControllerResult::WriteFailed)
        << "one value for two registers";
    EXPECT_EQ(simulator_->FramesReceived(), 0);

    CConfigurationController::SetCurrentDevice(
        WithPhysicalRegister(ControllerTestDevice(), QStringLiteral("HR_GAP"), 40));
    // HR_VALUE is written first and stays on the device, but the failure on HR_GAP leaves it
    // uncached.
    EXPECT_EQ(WriteRegisters(Registers({"HR_VALUE", "HR_GAP"}), {5, 6}),
              ControllerResult::WriteFailed);
    EXPECT_EQ(DeviceRegister(kValueAddress), 5) << "written before the failure";
    EXPECT_EQ(Cached("HR_VALUE"), NoValue);
    EXPECT_EQ(simulator_->FramesReceived(), 1 + 1 + 3) << "echo read, first write, three tries";
}

// An address cut to its low byte would reach another device (257 is 1) or all of them (256 is
// the broadcast address); a port name cut short would open another port.
TEST_F(ControllerTest, SettingsTheLineCannotTakeSendNothing) {
    Serve();
    struct Row {
        const char* Name;
        int Address;
        QString Port;
        QString LogLine;
    };
    // Rows that keep the simulator's own port isolate the address as the only cause of refusal.
    const QString port = simulator_->PortPath();
    const QString longPort = QStringLiteral("/dev/serial/by-id/") + QString(240, QLatin1Char('x'));
    // Refused addresses are 0, 248 and above, and negatives. Each logs #350 followed by the
    // address as given. The long port name is 18 + 240 = 258 characters and logs #351.
    const std::vector<Row> rows{
        {"broadcast", 0, port, QStringLiteral("#3500")},
        {"reserved", 248, port, QStringLiteral("#350248")},
        {"256 would broadcast", 256, port, QStringLiteral("#350256")},
        {"257 would reach device 1", 257, port, QStringLiteral("#350257")},
        {"negative", -1, port, QStringLiteral("#350-1")},
        {"port name too long", 1, longPort, QStringLiteral("#351")},
    };
    for (const Row& row : rows) {
        UseLine(row.Port, row.Address, kTimeoutMs);
        // Reads and writes must refuse the same settings and log the same line.
        for (const bool write : {false, true}) {
            log_.Clear();
            const ControllerResult result = write ? WriteRegisters(Registers({"HR_VALUE"}), {5})
                                                  : ReadRegisters(Registers({"HR_VALUE"}));
            EXPECT_EQ(result, ControllerResult::PortNotOpened) << row.Name;
            EXPECT_EQ(log_.Lines().back(), row.LogLine) << row.Name;
        }
        // ReadDevicePassword gives 0 when the line cannot be used.
        EXPECT_EQ(ReadDevicePassword(), 0) << row.Name;
    }
    // Across all refused rows, no frame reached the device and its value stayed as served.
    EXPECT_EQ(simulator_->FramesReceived(), 0);
    EXPECT_EQ(DeviceRegister(kValueAddress), kValue);

    // 247 is the highest address accepted. The request goes out, nobody answers at 247, and the
    // read fails rather than being refused.
    UseLine(port, 247, kTimeoutMs);
    EXPECT_EQ(ReadRegisters(Registers({"HR_VALUE"})), ControllerResult::ReadFailed)
        << "247 is sent, to nobody";
    // 16 characters of folder plus 239 make 255, the longest name that is tried. It fails only
    // when opened, so the log ends with the open failure rather than #351.
    UseLine(QStringLiteral("/no-such-folder/") + QString(239, QLatin1Char('x')), 1);
    log_.Clear();
    EXPECT_EQ(ReadRegisters(Registers({"HR_VALUE"})), ControllerResult::PortNotOpened);
    EXPECT_EQ(log_.Lines().back(), QStringLiteral("#97")) << "255 characters are tried";
}

// The test device with registers at 11, 12 and 14 besides the one at 10, and its Modbus entry.
Device DeviceWithNeighbours(bool allowsMultipleRead, bool with11 = true) {
    // Adds registers while keeping the test device's own. Passing false for with11 leaves a gap at
    // 11, so 10 and 12 are no longer consecutive.
    Device device = ControllerTestDevice();
    for (const auto& [name, address] : {std::pair{"HR_R11", 11}, {"HR_R12", 12}, {"HR_R14", 14}}) {
        if (with11 || address != 11) {
            device = WithPhysicalRegister(device, QString::fromLatin1(name),
                                          static_cast<std::uint16_t>(address));
        }
    }
    // The Modbus entry's third argument is the description's permission for multi-register reads.
    // 3 and 6 match the default read and write codes.
    device.Communication.SupportedProtocols = MakeSharedList<ProtocolParameters>(
        {std::make_shared<const ModbusRTUParameters>(3, 6, allowsMultipleRead, false)});
    return device;
}

class RunsTest : public ControllerTest {
protected:
    // Serves `served`, makes `current` the current device, sets BLOCKREAD.
    void ServeDevice(const Device& served, const Device& current, bool blockRead = true) {
        // The simulator serves `served`, while the controller plans its requests from `current`.
        // The two differ when the device should lack a register the description claims.
        simulator_ = std::make_unique<DeviceSimulator>(
            SimulatedBus(served,
                         {{QStringLiteral("HR_VALUE"), kValue}, {QStringLiteral("HR_R12"), 12}}, 1,
                         1),
            LineFaults{});
        simulator_->Start();
        UseLine(simulator_->PortPath(), 1, kTimeoutMs);
        // BLOCKREAD is the settings switch for run reads. The rows show runs happen only when both
        // it and the description allow them.
        CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
        settings.BlockRead = blockRead;
        CConfigurationController::SetCommunicationSettings(settings);
        CConfigurationController::SetCurrentDevice(current);
        // Clearing here drops the setup's log, so log offsets are counted from the read.
        log_.Clear();
    }
};

TEST_F(RunsTest, RunsOfConsecutiveRegistersAreReadWithOneRequest) {
    struct Row {
        const char* Name;
        bool AllowsMultipleRead;
        bool BlockRead;
        int Frames;
    };
    // With both switches on, 10, 11 and 12 go in one request and 14 alone, since nothing at 13
    // joins it, giving 2 frames. Otherwise each of the four registers takes its own frame.
    const std::vector<Row> rows{
        {"10 to 12 in one request, 14 alone", true, true, 1 + 1},
        {"not allowed by the description", false, true, 4},
        {"turned off in the settings", true, false, 4},
    };
    for (const Row& row : rows) {
        const Device device = DeviceWithNeighbours(row.AllowsMultipleRead);
        ServeDevice(device, device, row.BlockRead);
        EXPECT_EQ(ReadRegisters(Registers({"HR_R12", "HR_VALUE", "HR_R11", "HR_R14"})),
                  ControllerResult::Done)
            << row.Name;
        EXPECT_EQ(Cached("HR_VALUE"), kValue) << row.Name;
        EXPECT_EQ(Cached("HR_R12"), 12) << row.Name;
        // HR_R11 was never preset, so its 0 shows it was read rather than left without a value.
        EXPECT_EQ(Cached("HR_R11"), 0) << row.Name;
        EXPECT_EQ(simulator_->FramesReceived(), row.Frames) << row.Name;
        // The eight lines from index 6 hold one pair per register, in request-list order, however
        // the frames were grouped.
        EXPECT_EQ(log_.Lines().mid(6, 8),
                  Texts({"#106HR_R12", "#10712. #1080", "#106HR_VALUE", "#1071234. #1080",
                         "#106HR_R11", "#1070. #1080", "#106HR_R14", "#1070. #1080"}))
            << row.Name << ": logged per register in list order";
    }
}

TEST_F(RunsTest, ARefusedRunIsReadRegisterByRegister) {
    // The device lacks 11 and refuses the run 10..12; 10 and 12 are then read alone.
    ServeDevice(DeviceWithNeighbours(true, false), DeviceWithNeighbours(true));
    EXPECT_EQ(ReadRegisters(Registers({"HR_VALUE", "HR_R12"})), ControllerResult::Done)
        << "no run: 11 not asked";
    EXPECT_EQ(simulator_->FramesReceived(), 2);
    // The run 10..12 is refused three times, and the controller falls back to single reads. 10
    // succeeds, 11 fails its three tries and ends the read, so 12 is never asked.
    EXPECT_EQ(ReadRegisters(Registers({"HR_VALUE", "HR_R11", "HR_R12"})),
              ControllerResult::ReadFailed);
    EXPECT_EQ(simulator_->FramesReceived(), 2 + 3 + 1 + 3)
        << "the run three times, 10 alone, 11 three times; 12 never";
    EXPECT_EQ(log_.Lines().mid(log_.Lines().size() - 5),
              Texts({"#106HR_VALUE", "#1071234. #1080", "#106HR_R11", "#1070. #1081", "#99"}));
}

TEST_F(ControllerTest, SimulatorStoppedInTheMiddleOfARead) {
    // The time-out is longer than kTimeoutMs, so the stop lands while the controller is still
    // waiting for a reply.
    constexpr int kPatientMs = 300;
    Serve({.DelayMs = 5000});
    UseLine(simulator_->PortPath(), 1, kPatientMs);
    // Stops the simulator once the first request has arrived, while DelayMs still holds back the
    // reply.
    std::thread stopper([this] {
        simulator_->WaitForFrames(1, 5s);
        simulator_->Stop();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ReadRegisters(Registers({"HR_VALUE", "HR_ID"})), ControllerResult::ReadFailed);
    stopper.join();
    // The bound is three attempts of 2 x 15 + 2 + 300 ms plus 500 ms, which is 1496 ms, well under
    // the 5000 ms delay.
    EXPECT_LT(clock.elapsed(), 3 * (2 * 15 + 2 + kPatientMs) + 500);
    EXPECT_EQ(Cached("HR_VALUE"), NoValue);
}

// Replies no device should give, and how one read of HR_VALUE fares with them.
struct LineCase {
    const char* Name;
    // Called with each request and its index, starting at 0. An empty array means the peer stays
    // silent.
    std::function<QByteArray(const QByteArray& request, int index)> Reply;
    ControllerResult Result;
    // Requests the peer must receive: 3 when every attempt fails, fewer when a reply is accepted.
    int Requests;
};

// Lets gtest print a failing parameter by its name.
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
    EXPECT_EQ(ReadRegisters(Registers({"HR_VALUE"})), row.Result);
    // kThreeTimeOutsMs is 3 x (2 x 15 + 2 + 20) = 156 ms. With 500 ms slack, no case may hang.
    EXPECT_LT(clock.elapsed(), kThreeTimeOutsMs + 500);
    EXPECT_EQ(Cached("HR_VALUE"), row.Result == ControllerResult::Done ? kValue : NoValue);
    // Counts attempts, so an extra retry after an accepted reply would fail too.
    EXPECT_EQ(peer.Requests().size(), static_cast<std::size_t>(row.Requests));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, BadLineInput,
    ::testing::Values(
        LineCase{"Garbage",
                 [](const QByteArray&, int) { return QByteArray("\x12\x34\x56\x78\x9a\xbc\xde"); },
                 ControllerResult::ReadFailed, 3},
        LineCase{"PartialFrame", [](const QByteArray& r, int) { return GoodReply(r).first(4); },
                 ControllerResult::ReadFailed, 3},
        // The read ends with the reply; what follows it is no business of this request.
        LineCase{"BytesAfterTheReply",
                 [](const QByteArray& r, int) { return GoodReply(r) + QByteArray(2, '\0'); },
                 ControllerResult::Done, 1},
        LineCase{"ExceptionReply",
                 [](const QByteArray& r, int) {
                     // The slave address is copied from the request, followed by 0x83 and 0x02, a
                     // Modbus exception reply to function 3.
                     return ModbusFrames::WithCrc(QByteArray(r.first(1)) + "\x83\x02");
                 },
                 ControllerResult::ReadFailed, 3},
        LineCase{"CorruptedCrc",
                 [](const QByteArray& r, int) {
                     QByteArray reply = GoodReply(r);
                     // Flips one bit of the last byte, which belongs to the CRC, so the frame is
                     // complete but fails its check.
                     reply.back() = static_cast<char>(reply.back() ^ 0x40);
                     return reply;
                 },
                 ControllerResult::ReadFailed, 3},
        LineCase{"Silence", [](const QByteArray&, int) { return QByteArray(); },
                 ControllerResult::ReadFailed, 3},
        LineCase{"GarbageThenAGoodReply",
                 [](const QByteArray& r, int index) {
                     // The first attempt gets junk and fails, and the second gets a good reply,
                     // hence 2 requests.
                     return index == 0 ? QByteArray("\xff\x00\xff", 3) : GoodReply(r);
                 },
                 ControllerResult::Done, 2},
        LineCase{"EchoAheadOfTheReply", [](const QByteArray& r, int) { return r + GoodReply(r); },
                 ControllerResult::Done, 1}),
    LineCaseName);

// The password requests of the personalization register and of the password check.
class PasswordTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        UseNumberedTexts();
        CConfigurationController::SetCurrentDevice(ControllerTestDevice());
    }

    // The parameter is the configured slave address, and every expected frame is built with it.
    std::uint16_t Slave() const { return static_cast<std::uint16_t>(GetParam()); }
};

// A read of the first register written goes first: it tells whether the line echoes, which a
// write's reply, a copy of its request, cannot tell.
TEST_P(PasswordTest, WritingThePersonalizationRegisterSendsThreeRequests) {
    ScriptedPeer peer([](const QByteArray& r, int) { return GoodReply(r); });
    UseLine(peer.PortPath(), GetParam());
    EXPECT_EQ(WriteRegisters(Registers({"HR_PASC"}), {1111}), ControllerResult::Done);
    // Four frames in order: function 3 at 30 as the echo check, 4862 with function 71 at 30, the
    // new 1111 with 71 at 345, and finally function 6 at 31 carrying 1111.
    EXPECT_EQ(Hex(peer.Requests()),
              Hex({BuildRequest(Slave(), 3, 30, 1), BuildRequest(Slave(), 71, 30, 4862),
                   BuildRequest(Slave(), 71, 345, 1111), BuildRequest(Slave(), 6, 31, 1111)}));
    // A completed change updates both the stored password and the cache.
    EXPECT_EQ(CConfigurationController::GetPassword(), QStringLiteral("1111"));
    EXPECT_EQ(Cached("HR_PASC"), 1111);
}

TEST_P(PasswordTest, ReadingThePersonalizationRegisterTakesTheStoredPassword) {
    ScriptedPeer peer([](const QByteArray& r, int) { return GoodReply(r); });
    UseLine(peer.PortPath(), GetParam());
    CConfigurationController::SetPassword(QStringLiteral("4321"));
    // HR_PASC is answered from the stored password with no frame, so only HR_VALUE is sent.
    EXPECT_EQ(ReadRegisters(Registers({"HR_PASC", "HR_VALUE"})), ControllerResult::Done);
    EXPECT_EQ(Cached("HR_PASC"), 4321);
    EXPECT_EQ(Hex(peer.Requests()), Hex({BuildRequest(Slave(), 3, kValueAddress, 1)}));

    CConfigurationController::SetPassword(QString());
    // With no stored password, HR_PASC gets no value and still sends nothing.
    EXPECT_EQ(ReadRegisters(Registers({"HR_PASC"})), ControllerResult::Done);
    EXPECT_EQ(Cached("HR_PASC"), NoValue) << "an unknown password shows as no value";
    EXPECT_EQ(peer.Requests().size(), 1U);
}

TEST_P(PasswordTest, FailedPasswordChangeKeepsTheOldPassword) {
    struct Row {
        const char* Name;
        QString StoredPassword;
        // 0 silences every request. In the first row no request is ever made, because no password
        // is stored.
        int SilentFrom; // the first request left unanswered
        std::size_t Requests;
    };
    const std::vector<Row> rows{
        {"no stored password", QString(), 0, 0},
        {"no answer to the authentication", QStringLiteral("4862"), 1, 1 + 3},
        {"no answer to the new password", QStringLiteral("4862"), 2, 1 + 1 + 3},
    };
    for (const Row& row : rows) {
        // Captures the row by reference. The peer is rebuilt in each iteration and never outlives
        // its row.
        ScriptedPeer peer([&row](const QByteArray& r, int index) {
            return index < row.SilentFrom ? GoodReply(r) : QByteArray();
        });
        UseLine(peer.PortPath(), GetParam(), kTimeoutMs);
        CConfigurationController::SetCurrentDevice(ControllerTestDevice());
        CConfigurationController::SetPassword(row.StoredPassword);
        EXPECT_EQ(WriteRegisters(Registers({"HR_PASC"}), {1111}), ControllerResult::WriteFailed)
            << row.Name;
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
        // 0xFFFE taken as signed is -2. The request is function 70 at 345 for one register.
        EXPECT_EQ(ReadDevicePassword(), -2);
        EXPECT_EQ(Hex(peer.Requests()), Hex({BuildRequest(Slave(), 70, 345, 1)}));
    }
    {
        ScriptedPeer silent([](const QByteArray&, int) { return QByteArray(); });
        UseLine(silent.PortPath(), GetParam(), kTimeoutMs);
        // Silence gives 0 after three attempts, and an unopenable port gives 0 without any
        // attempt.
        EXPECT_EQ(ReadDevicePassword(), 0);
        EXPECT_EQ(silent.Requests().size(), 3U);
    }
    UseLine(kNoPort, GetParam());
    EXPECT_EQ(ReadDevicePassword(), 0);
}

// The log is read over shoulders and sent to support: neither the password authenticated with
// nor the new one may appear in it, whichever way the protection registers are read or written.
TEST_P(PasswordTest, TheLogMasksThePasswords) {
    ScriptedPeer peer(
        [](const QByteArray& r, int) { return ScriptedPeer::RegisterReply(r, 4862); });
    UseLine(peer.PortPath(), GetParam());
    CConfigurationController::SetPassword(QStringLiteral("4862"));
    LogRecorder log;
    EXPECT_EQ(ReadRegisters(Registers({"HR_PASS", "HR_PASC"})), ControllerResult::Done);
    EXPECT_EQ(WriteRegisters(Registers({"HR_PASC", "HR_PASS"}), {1111, 2222}),
              ControllerResult::Done);
    // 99999 does not fit a register, so this write is refused, yet its logged value must still be
    // masked.
    EXPECT_EQ(WriteRegisters(Registers({"HR_PASC"}), {99999}), ControllerResult::WriteFailed);
    const QString text = log.Lines().join(QLatin1Char('\n'));
    for (const char* password : {"4862", "1111", "2222", "99999"}) {
        EXPECT_FALSE(text.contains(QString::fromLatin1(password))) << password << "\n"
                                                                   << text.toStdString();
    }
    // Six masks: every password line is still logged but masked, so dropping a line instead of
    // masking it also fails here.
    EXPECT_EQ(text.count(QStringLiteral("****")), 1 + 2 * 2 + 1) << text.toStdString();
}

// Covers the lowest, a middle and the highest accepted slave address.
INSTANTIATE_TEST_SUITE_P(Addresses, PasswordTest, ::testing::Values(1, 5, 247));

TEST(CommandCodesTest, FirstModbusEntryGivesTheCommands) {
    struct Row {
        const char* Name;
        std::vector<std::shared_ptr<const ProtocolParameters>> Protocols;
        // Expected read and write codes. 3 and 6 are what a device without a Modbus entry gets.
        std::int32_t Read, Write;
    };
    // Only the first Modbus entry counts. A non-Modbus entry before it is skipped, and a later
    // Modbus entry is ignored.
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

    // Every transfer takes them; the read that tells whether the line echoes is always a 3.
    Device device = ControllerTestDevice();
    // Puts the row with codes 4 and 71 on the test device, whose registers have real addresses.
    device.Communication.SupportedProtocols = MakeSharedList(rows[2].Protocols);
    CConfigurationController::SetCurrentDevice(device);
    ScriptedPeer peer([](const QByteArray& r, int) { return GoodReply(r); });
    UseLine(peer.PortPath(), 9);
    EXPECT_EQ(ReadRegisters(Registers({"HR_VALUE", "HR_ID"})), ControllerResult::Done);
    EXPECT_EQ(WriteRegisters(Registers({"HR_VALUE"}), {-1}), ControllerResult::Done);
    // Both reads use 4, with HR_ID at address 0. The echo check before the write uses 3
    // regardless. The write uses 71 and carries -1 as 0xFFFF.
    EXPECT_EQ(
        Hex(peer.Requests()),
        Hex({BuildRequest(9, 4, kValueAddress, 1), BuildRequest(9, 4, 0, 1),
             BuildRequest(9, 3, kValueAddress, 1), BuildRequest(9, 71, kValueAddress, 0xFFFF)}));
}

} // namespace
