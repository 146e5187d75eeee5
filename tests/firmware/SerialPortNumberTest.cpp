/*
 * Checks PortNumberFromName. The first run of ASCII digits in the last component of the port name
 * must be read as a number from 0 to 255. A name with no such run, or a number outside that range,
 * must give no value.
 */
#include "firmware/SerialPortNumber.h"

#include <gtest/gtest.h>

namespace {

// Leading zeros drop (COM007 gives 7), and only the first run counts (ttyUSB3-link7 gives 3).
// Digits in earlier components are ignored, and an empty last component, 256, an overlong run or
// non-ASCII digits all give no value.
TEST(SerialPortNumberTest, TakesTheFirstDigitsOfTheLastComponent) {
    const struct {
        const char* port;
        std::optional<std::uint8_t> number;
    } rows[] = {
        {"COM3", 3},
        {"COM10", 10},
        {"COM12", 12},
        {"com255", 255},
        {"COM007", 7},
        {"\\\\.\\COM12", 12},
        {"/dev/ttyUSB3", 3},
        {"/dev/ttyS0", 0},
        {"/dev/ttyACM10", 10},
        {"/dev/pts/5", 5},
        {"/dev/usb2/ttyUSB1", 1},
        {"/dev/ttyUSB3-link7", 3},
        {"COM", std::nullopt},
        {"", std::nullopt},
        {"/tmp/pandrel-port", std::nullopt},
        {"/dev/usb2/", std::nullopt},
        {"COM256", std::nullopt},
        {"COM99999999999999999999", std::nullopt},
        {"COM\xd9\xa3", std::nullopt}, // ARABIC-INDIC DIGIT THREE is no port number
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PortNumberFromName(QString::fromUtf8(row.port)), row.number) << row.port;
    }
}

} // namespace
