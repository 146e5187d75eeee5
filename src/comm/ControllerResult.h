#pragma once

// What a transfer of the communication controller came to. The numbers are the ones the log,
// the messages and pandrel-cli's exit status have always used; the screens also know 1, 6, 7
// and 8, which the controller never returns, and a result carrying one still gets its message.
enum class ControllerResult : int {
    Done = 0,
    PortNotOpened = 2,
    PortNotClosed = 3,
    ReadFailed = 4,
    WriteFailed = 5,
};

// The stored number, for a log line, a message or an exit status.
constexpr int ResultNumber(ControllerResult result) {
    return static_cast<int>(result);
}
