/*
 * Tests SimulatedBus, which turns one Modbus RTU request into either the reply bytes a device
 * would send or silence. It also tests RegisterValuesFile, which reads register values by name.
 * The bus starts with one test device at a given address and can gain more as writes to the
 * address register move devices. The tests read the bus's devices back to check that state.
 * Replies are compared as hex strings, so a failure prints readable bytes.
 */
#include "TestDevice.h"

#include "RegisterValuesFile.h"
#include "SimulatedBus.h"

#include "comm/ModbusFrames.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using ModbusFrames::BuildRequest;
using ModbusFrames::WithCrc;

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

// Adds the CRC to a reply body, so the tables list only address, function and data.
std::optional<QByteArray> Reply(std::initializer_list<int> body) {
    return WithCrc(Bytes(body));
}

std::string Hex(const std::optional<QByteArray>& bytes) {
    // No reply prints as silence, so a missing reply and a wrong one give different messages.
    return bytes ? bytes->toHex(' ').toStdString() : std::string("silence");
}

class SimulatedBusTest : public ::testing::Test {
protected:
    // One device at address 1 with HR_VALUE 0xBEEF; with 2 as the last argument, the bus never
    // holds more than two devices, as KeepsWritesAndMovesDevices checks.
    SimulatedBus bus_{MakeTestDevice(), {{QStringLiteral("HR_VALUE"), 0xBEEF}}, 1, 2};
};

TEST_F(SimulatedBusTest, AnswersReadsExceptionsAndSilence) {
    QByteArray badCrc = BuildRequest(1, 3, 10, 1);
    // Flipping the lowest bit of the last byte breaks the CRC while leaving address and function
    // intact.
    badCrc[7] = static_cast<char>(badCrc[7] ^ 0x01);
    struct Row {
        const char* What;
        QByteArray Request;
        std::optional<QByteArray> Reply;
    };
    // Exception replies set bit 0x80 of the function, so 3 becomes 0x83 and 16 becomes 0x90,
    // followed by a code: 1 for an unsupported function, 2 for an unknown address or range, 3 for
    // a bad count or value. Count 126 is refused, and address values outside 1 to 247 are refused
    // for register 20. The password read gives 0x12FE, which is 4862. Other slaves, broadcasts,
    // bad CRCs and a three-byte frame get silence.
    const std::vector<Row> rows{
        {"a value from --values", BuildRequest(1, 3, 10, 1), Reply({1, 3, 2, 0xBE, 0xEF})},
        {"identification, versions crossed", BuildRequest(1, 4, 0, 3),
         Reply({1, 4, 6, 0x00, 0x07, 0x00, 0x12, 0x00, 0x21})},
        {"the address register holds the address", BuildRequest(1, 3, 20, 1),
         Reply({1, 3, 2, 0, 1})},
        {"the password with 70", BuildRequest(1, 70, 345, 1), Reply({1, 70, 2, 0x12, 0xFE})},
        {"the user read also reaches registers", BuildRequest(1, 70, 30, 1),
         Reply({1, 70, 2, 0, 0})},
        {"345 is no register for 3", BuildRequest(1, 3, 345, 1), Reply({1, 0x83, 2})},
        {"a range running into a gap", BuildRequest(1, 3, 10, 2), Reply({1, 0x83, 2})},
        {"a range running past 65535", BuildRequest(1, 3, 0xFFFF, 2), Reply({1, 0x83, 2})},
        {"count 0", BuildRequest(1, 3, 10, 0), Reply({1, 0x83, 3})},
        {"count 126", BuildRequest(1, 4, 0, 126), Reply({1, 0x84, 3})},
        {"write to an unknown register", BuildRequest(1, 6, 99, 1), Reply({1, 0x86, 2})},
        {"address 0", BuildRequest(1, 6, 20, 0), Reply({1, 0x86, 3})},
        {"address 248", BuildRequest(1, 6, 20, 248), Reply({1, 0x86, 3})},
        {"read coils", BuildRequest(1, 1, 0, 1), Reply({1, 0x81, 1})},
        {"write multiple registers", WithCrc(Bytes({1, 16, 0, 10, 0, 1, 2, 0, 5})),
         Reply({1, 0x90, 1})},
        {"another slave", BuildRequest(2, 3, 10, 1), std::nullopt},
        {"broadcast", BuildRequest(0, 6, 10, 1), std::nullopt},
        {"wrong CRC", badCrc, std::nullopt},
        {"too short for a frame", Bytes({1, 3, 0}), std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Hex(bus_.Answer(row.Request)), Hex(row.Reply)) << row.What;
    }
    EXPECT_EQ(bus_.Devices().size(), 1U) << "nothing moved";
    EXPECT_EQ(bus_.Devices().front().Registers.at(10), 0xBEEF) << "refused writes change nothing";
}

TEST_F(SimulatedBusTest, KeepsWritesAndMovesDevices) {
    // With function 6, the last argument is the value written: here 0x1234 to register 10.
    const QByteArray write = BuildRequest(1, 6, 10, 0x1234);
    EXPECT_EQ(Hex(bus_.Answer(write)), Hex(write)) << "a write is echoed";
    EXPECT_EQ(Hex(bus_.Answer(BuildRequest(1, 3, 10, 1))), Hex(Reply({1, 3, 2, 0x12, 0x34})));

    // Function 71 writes the password, 42 to register 345.
    const QByteArray password = BuildRequest(1, 71, 345, 42);
    EXPECT_EQ(Hex(bus_.Answer(password)), Hex(password));
    EXPECT_EQ(bus_.Devices().front().Password, 42);

    // Writing 5 to the address register 20 moves the device to address 5 and adds a fresh device
    // with default values at start address 1. That is why the read at 1 gives 0xBEEF again and the
    // password reads 0x12FE.
    const QByteArray move = BuildRequest(1, 6, 20, 5);
    EXPECT_EQ(Hex(bus_.Answer(move)), Hex(move)) << "the reply comes from the old address";
    ASSERT_EQ(bus_.Devices().size(), 2U);
    EXPECT_EQ(bus_.Devices()[0].Address, 5);
    EXPECT_EQ(bus_.Devices()[1].Address, 1) << "a fresh device takes the start address";
    EXPECT_EQ(Hex(bus_.Answer(BuildRequest(5, 3, 10, 1))), Hex(Reply({5, 3, 2, 0x12, 0x34})));
    EXPECT_EQ(Hex(bus_.Answer(BuildRequest(1, 3, 10, 1))), Hex(Reply({1, 3, 2, 0xBE, 0xEF})));
    EXPECT_EQ(Hex(bus_.Answer(BuildRequest(1, 70, 345, 1))), Hex(Reply({1, 70, 2, 0x12, 0xFE})));

    // Moving the device at 1 to 6 adds no fresh device, since the bus already holds two, so
    // address 1 is left empty.
    EXPECT_TRUE(bus_.Answer(BuildRequest(1, 6, 20, 6)));
    EXPECT_EQ(bus_.Devices().size(), 2U) << "only two devices";
    EXPECT_FALSE(bus_.Answer(BuildRequest(1, 3, 10, 1))) << "nobody is left at the start address";
    EXPECT_TRUE(bus_.Answer(BuildRequest(6, 3, 10, 1)));

    // Writing a device's own address is answered but moves nothing and adds no device.
    const QByteArray stay = BuildRequest(5, 6, 20, 5);
    EXPECT_TRUE(bus_.Answer(stay));
    EXPECT_EQ(bus_.Devices().size(), 2U);
}

TEST(SimulatedBusSetupTest, ValuesOverrideIdentificationAndBadSetupsAreRefused) {
    // HR_ID sets register 0 to 9, but HR_ADDR does not take effect: register 20 follows the bus
    // address, 17.
    const SimulatedBus bus(MakeTestDevice(),
                           {{QStringLiteral("HR_ID"), 9}, {QStringLiteral("HR_ADDR"), 3}}, 17, 1);
    const SimulatedDevice& device = bus.Devices().front();
    EXPECT_EQ(device.Address, 17);
    EXPECT_EQ(device.Registers.at(0), 9);
    EXPECT_EQ(device.Registers.at(20), 17) << "the address register follows the address";
    // Password comes from the device's DefaultPassword read as a number; a password that is not a
    // number gives 0.
    EXPECT_EQ(device.Password, 4862);

    Device noNumber = MakeTestDevice();
    noNumber.DefaultPassword = QStringLiteral("secret");
    EXPECT_EQ(SimulatedBus(noNumber, {}, 1, 1).Devices().front().Password, 0);

    const QHash<QString, std::uint16_t> unknown{{QStringLiteral("HR_NONE"), 1}};
    const QHash<QString, std::uint16_t> virtualOne{{QStringLiteral("VR_PAIR"), 1}};
    // Unknown names, names of virtual registers, addresses outside 1 to 247 and a last argument of
    // 0 throw SimulatorError.
    EXPECT_THROW(SimulatedBus(MakeTestDevice(), unknown, 1, 1), SimulatorError);
    EXPECT_THROW(SimulatedBus(MakeTestDevice(), virtualOne, 1, 1), SimulatorError);
    EXPECT_THROW(SimulatedBus(MakeTestDevice(), {}, 0, 1), SimulatorError);
    EXPECT_THROW(SimulatedBus(MakeTestDevice(), {}, 248, 1), SimulatorError);
    EXPECT_THROW(SimulatedBus(MakeTestDevice(), {}, 1, 0), SimulatorError);
}

TEST(RegisterValuesFileTest, ReadsTheRegistersSection) {
    using Values = QHash<QString, std::uint16_t>;
    struct Row {
        const char* Text;
        std::optional<Values> Expected; // none: an error
    };
    // Only the [REGISTERS] section counts, matched ignoring case and the spaces inside the
    // brackets. Names keep their case, so HR_VALUE and hr_value are two entries. Values may be
    // decimal, 0x or $ hex, or negative down to -32768, stored in 16 bits so -1 becomes 65535.
    // Out-of-range, non-integer or empty values, and lines lacking a name or '=', throw. Lines
    // outside the section, ; and # comments, blank lines and CRLF endings are skipped.
    const std::vector<Row> rows{
        {"[REGISTERS]\nHR_VALUE=12\nHR_ID = 0x1F\n",
         Values{{QStringLiteral("HR_VALUE"), 12}, {QStringLiteral("HR_ID"), 31}}},
        {"[registers]\r\nHR_VALUE=-1\r\nhr_value=65535\r\n",
         Values{{QStringLiteral("HR_VALUE"), 0xFFFF}, {QStringLiteral("hr_value"), 0xFFFF}}},
        {"; comment\n[OTHER]\nHR_X=oops\n[ REGISTERS ]\n# comment\n\nHR_VALUE=$10\n",
         Values{{QStringLiteral("HR_VALUE"), 16}}},
        {"HR_VALUE=5\n", Values{}},
        {"[REGISTERS]\nHR_VALUE=65536\n", std::nullopt},
        {"[REGISTERS]\nHR_VALUE=-32769\n", std::nullopt},
        {"[REGISTERS]\nHR_VALUE=1.5\n", std::nullopt},
        {"[REGISTERS]\nHR_VALUE=\n", std::nullopt},
        {"[REGISTERS]\nHR_VALUE\n", std::nullopt},
        {"[REGISTERS]\n=5\n", std::nullopt},
    };
    for (const Row& row : rows) {
        if (row.Expected) {
            EXPECT_EQ(ReadRegisterValuesText(row.Text), *row.Expected) << row.Text;
        } else {
            EXPECT_THROW(ReadRegisterValuesText(row.Text), SimulatorError) << row.Text;
        }
    }
    // A file that cannot be read throws too.
    EXPECT_THROW(ReadRegisterValuesFile(QStringLiteral("no-such-folder/values.ini")),
                 SimulatorError);
}

} // namespace
