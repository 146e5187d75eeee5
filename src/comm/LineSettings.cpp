/*
 * Turns stored setting indexes and baud rates into line parameters: the baud rate of an index, the
 * read timing of a rate, and the length of a character and of the silent gap that ends an RTU
 * frame. Everything is lookup in constant tables or plain arithmetic.
 */
#include "comm/LineSettings.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Baud rates by stored index.
constexpr std::array<std::int32_t, 9> kBaudRates{1200,  2400,  4800,   9600,  19200,
                                                 38400, 57600, 115200, 256000};
// Served for any index outside the table, negative or too large.
constexpr std::int32_t kFallbackBaudRate = 9600;

// Read time-outs and RTS hold by baud rate; the last row serves every faster rate.
struct TimingRow {
    std::int32_t BaudRate;
    LineTiming Timing;
};
constexpr std::array<TimingRow, 6> kTimingRows{{
    {1200, {640, 32, 48, 8}},
    {2400, {320, 16, 24, 3}},
    {4800, {160, 8, 12, 2}},
    {9600, {80, 4, 6, 1}},
    {19200, {40, 3, 3, 1}},
    {0, {1, 2, 2, 1}},
}};

// The constant term is a 16-bit quantity; a huge `Timeout` setting saturates instead of wrapping
// round to a short time-out.
constexpr std::uint32_t kMaxConstantMs = std::numeric_limits<std::uint16_t>::max();

} // namespace

std::int32_t BaudRateForIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kBaudRates.size())) {
        return kFallbackBaudRate;
    }
    return kBaudRates[static_cast<std::size_t>(index)];
}

LineTiming LineTimingFor(std::int32_t baudRate, std::uint32_t extraReplyTime) {
    // The search stops before the last row, so an unlisted rate such as 38400 gets the last row,
    // whose 0 is never compared.
    auto row =
        std::find_if(kTimingRows.begin(), kTimingRows.end() - 1,
                     [baudRate](const TimingRow& entry) { return entry.BaudRate == baudRate; });
    LineTiming timing = row->Timing;
    // The 64-bit sum cannot overflow before clamping: 9600 baud with extraReplyTime 100 gives 180,
    // while 0xFFFFFFFF clamps to 65535.
    const std::uint64_t constant =
        std::uint64_t{static_cast<std::uint32_t>(timing.ConstantMs)} + extraReplyTime;
    timing.ConstantMs = static_cast<int>(std::min<std::uint64_t>(constant, kMaxConstantMs));
    return timing;
}

long CharacterMicroseconds(std::int32_t baudRate, int bitsPerCharacter) {
    return 1000000L * bitsPerCharacter / baudRate;
}

long FrameGapMicroseconds(std::int32_t baudRate, int bitsPerCharacter) {
    constexpr std::int32_t kFixedGapAbove = 19200;
    constexpr long kFixedGapUs = 1750;
    // 9600 baud, 11 bits: 1145 µs per character, times 7/2 gives 4007; above 19200 the gap is
    // 1750.
    return baudRate > kFixedGapAbove ? kFixedGapUs
                                     : CharacterMicroseconds(baudRate, bitsPerCharacter) * 7 / 2;
}

int BitsPerCharacter(int dataBitsIndex, int parityIndex, int stopBitsIndex) {
    constexpr int kNoParity = 2;
    // Data-bits index 3, parity index 2, stop-bits index 0 give 1 + 8 + 0 + 1 = 10.
    return 1 + (dataBitsIndex + 5) + (parityIndex == kNoParity ? 0 : 1) +
           (stopBitsIndex == 0 ? 1 : 2);
}
