#include "SerialPortNumber.h"

namespace {

// QChar::isDigit would also take other scripts' digits, which no port name carries.
bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<std::uint8_t> PortNumberFromName(const QString& portName) {
    // Only the last component, so that a folder such as "/dev/usb2/" does not lend its number.
    const QString name = portName.mid(portName.lastIndexOf(QLatin1Char('/')) + 1);
    qsizetype i = 0;
    while (i < name.size() && !IsAsciiDigit(name[i])) {
        ++i;
    }
    if (i == name.size()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (; i < name.size() && IsAsciiDigit(name[i]); ++i) {
        value = value * 10 + (name[i].unicode() - u'0');
        if (value > UINT8_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint8_t>(value);
}
