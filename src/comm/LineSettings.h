#pragma once

#include <cstdint>

// The line settings as numbers, whatever carries the bytes: baud rates by stored index, the
// read time-outs and RTS hold of each baud rate, and the timing of characters and frames.

// Time-outs of a read and the RTS hold after a write, in milliseconds, for one baud rate.
struct LineTiming {
    int IntervalMs = 0; // longest silence between two bytes of one frame
    int PerByteMs = 0;  // total read time per expected byte ...
    int ConstantMs = 0; // ... plus this
    int RtsHoldMs = 0;  // RTS stays raised this long after the write returns
};

// The baud rate a stored baud-rate index stands for; unknown indexes give 9600.
std::int32_t BaudRateForIndex(int index);
// The timing of `baudRate` with the user's extra reply time added to the constant term.
LineTiming LineTimingFor(std::int32_t baudRate, std::uint32_t extraReplyTime);
// Microseconds one character of `bitsPerCharacter` bits takes on the wire.
long CharacterMicroseconds(std::int32_t baudRate, int bitsPerCharacter);
// The silence that separates two frames: 3.5 characters of `bitsPerCharacter` bits, and 1750 us
// above 19200 baud, where the characters would make it too short to tell.
long FrameGapMicroseconds(std::int32_t baudRate, int bitsPerCharacter);
// Bits one character takes on the wire with the stored setting indexes: start, data, parity, stop.
int BitsPerCharacter(int dataBitsIndex, int parityIndex, int stopBitsIndex);
