#pragma once

// What the client of the pseudo-terminal set as its line: the baud rate and the bits one
// character takes on the wire (start, data, parity, stop).
struct LineSpeed {
    int BaudRate = 9600;
    int BitsPerCharacter = 10;

    // Microseconds one character takes on the wire.
    long CharacterMicroseconds() const;
    // Microseconds of silence that end a frame: 3.5 characters, and 1750 above 19200 baud.
    long FrameGapMicroseconds() const;
};

// Reads the settings of the terminal `fd`; the defaults when they cannot be read.
LineSpeed ReadLineSpeed(int fd);
