#include "LineSpeed.h"

#include "comm/LineSettings.h"

#if defined(__linux__)
// termios2 carries any baud rate, also those set with BOTHER such as 256000; it comes from the
// kernel headers, which clash with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>
#else
#include <termios.h>
#endif

long LineSpeed::CharacterMicroseconds() const {
    return ::CharacterMicroseconds(BaudRate, BitsPerCharacter);
}

long LineSpeed::FrameGapMicroseconds() const {
    return ::FrameGapMicroseconds(BaudRate, BitsPerCharacter);
}

LineSpeed ReadLineSpeed(int fd) {
    LineSpeed speed;
#if defined(__linux__)
    termios2 settings{};
    if (ioctl(fd, TCGETS2, &settings) != 0) {
        return speed;
    }
    const unsigned baudRate = settings.c_ospeed;
#else
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return speed;
    }
    // The BSDs keep the baud rate itself in speed_t.
    const unsigned baudRate = static_cast<unsigned>(cfgetospeed(&settings));
#endif
    if (baudRate > 0) {
        speed.BaudRate = static_cast<int>(baudRate);
    }
    const int dataBits = 5 + static_cast<int>((settings.c_cflag & CSIZE) / CS6);
    speed.BitsPerCharacter = 1 + dataBits + ((settings.c_cflag & PARENB) != 0 ? 1 : 0) +
                             ((settings.c_cflag & CSTOPB) != 0 ? 2 : 1);
    return speed;
}
