/*
 * Implements ScriptedPeer. The constructor opens a raw pseudo-terminal and a pipe, then starts a
 * thread that runs Serve until the destructor writes to the pipe. Serve cuts what the client sends
 * into eight-byte requests, records each one under the mutex and writes back whatever the script
 * returns. Requests copies the record under the same mutex, so tests can read it while the thread
 * runs.
 */
#include "ScriptedPeer.h"

#include "comm/ModbusFrames.h"

#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Serve cuts the input into chunks of this size without looking at the bytes; a shorter remainder
// waits for more input.
constexpr qsizetype kRequestLength = 8;

} // namespace

ScriptedPeer::ScriptedPeer(Script script)
    : script_(std::move(script)) {
    // cfmakeraw on a zeroed termios puts the terminal in raw mode, so bytes pass unchanged and
    // without echo.
    termios raw{};
    ::cfmakeraw(&raw);
    if (::openpty(&master_, &terminal_, nullptr, &raw, nullptr) != 0 || ::pipe(stopPipe_) != 0) {
        throw std::runtime_error("cannot open a pseudo-terminal");
    }
    portPath_ = QString::fromLocal8Bit(::ttyname(terminal_));
    thread_ = std::thread([this] { Serve(); });
}

ScriptedPeer::~ScriptedPeer() {
    const char stop = 0;
    // Any byte on the pipe wakes the poll in Serve and ends it; the write is retried when a signal
    // interrupts it, so join does not wait forever.
    while (::write(stopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    for (const int fd : {master_, terminal_, stopPipe_[0], stopPipe_[1]}) {
        ::close(fd);
    }
}

std::vector<QByteArray> ScriptedPeer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ScriptedPeer::Send(const QByteArray& bytes) {
    // A short write counts as a failure too.
    if (::write(master_, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size()) {
        throw std::runtime_error("cannot write to the pseudo-terminal");
    }
}

QByteArray ScriptedPeer::RegisterReply(const QByteArray& request, std::uint16_t value) {
    const auto function = static_cast<std::uint8_t>(request[1]);
    if (ModbusFrames::IsSingleWrite(function)) {
        // A single write is echoed whole, CRC included.
        return request;
    }
    // For a read, the reply is the address and function copied, byte count 2, then the value high
    // byte first; 0x1234 gives 12 34 before the CRC.
    QByteArray reply = request.first(2);
    reply.append(char{2});
    reply.append(static_cast<char>(value >> 8));
    reply.append(static_cast<char>(value & 0xFF));
    return ModbusFrames::WithCrc(reply);
}

void ScriptedPeer::Serve() {
    QByteArray pending;
    for (;;) {
        pollfd descriptors[2] = {{stopPipe_[0], POLLIN, 0}, {master_, POLLIN, 0}};
        // poll waits with no timeout; a byte on the stop pipe or a poll error ends the thread.
        if (::poll(descriptors, 2, -1) < 0 || descriptors[0].revents != 0) {
            return;
        }
        char chunk[256];
        const ssize_t received = ::read(master_, chunk, sizeof chunk);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received <= 0) {
            return;
        }
        pending.append(chunk, received);
        while (pending.size() >= kRequestLength) {
            const QByteArray request = pending.first(kRequestLength);
            pending.remove(0, kRequestLength);
            int index = 0;
            {
                std::lock_guard lock(mutex_);
                // index is the count before this request is added, so the first request gets 0;
                // the script runs outside the lock, so it cannot hold up Requests.
                index = static_cast<int>(requests_.size());
                requests_.push_back(request);
            }
            const QByteArray reply = script_(request, index);
            // An empty reply means silence; a failed write ends the thread.
            if (!reply.isEmpty() && ::write(master_, reply.constData(), reply.size()) < 0) {
                return;
            }
        }
    }
}
