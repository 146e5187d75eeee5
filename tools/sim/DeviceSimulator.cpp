#include "DeviceSimulator.h"

#include "LineSpeed.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#if __has_include(<pty.h>)
#include <pty.h>
#else
#include <util.h>
#endif

namespace {

// A Modbus RTU frame is at most 256 bytes; a device drops whatever runs longer.
constexpr qsizetype kMaxFrame = 256;

// The length of the request that `pending` starts with, when its function code tells it.
std::optional<qsizetype> RequestLength(const QByteArray& pending) {
    if (pending.size() < 2) {
        return std::nullopt;
    }
    switch (static_cast<std::uint8_t>(pending[1])) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 70:
    case 71:
        return 8;
    default:
        return std::nullopt;
    }
}

SimulatorError SystemError(const char* call) {
    return SimulatorError(QStringLiteral("%1: %2").arg(
        QLatin1String(call), QString::fromLocal8Bit(std::strerror(errno))));
}

void CloseDescriptor(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

DeviceSimulator::DeviceSimulator(SimulatedBus bus, LineFaults faults)
    : faults_(faults)
    , bus_(std::move(bus)) {}

DeviceSimulator::~DeviceSimulator() {
    Stop();
}

void DeviceSimulator::Start() {
    if (thread_.joinable()) {
        return;
    }
    try {
        if (::openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0) {
            throw SystemError("openpty");
        }
        // Raw, so that the terminal neither echoes the replies back nor translates bytes before
        // the client has set it up.
        termios settings{};
        if (::tcgetattr(terminal_, &settings) != 0) {
            throw SystemError("tcgetattr");
        }
        ::cfmakeraw(&settings);
        if (::tcsetattr(terminal_, TCSANOW, &settings) != 0) {
            throw SystemError("tcsetattr");
        }
        char name[256] = {};
        if (::ttyname_r(terminal_, name, sizeof name) != 0) {
            throw SystemError("ttyname_r");
        }
        portPath_ = QString::fromLocal8Bit(name);
        if (::fcntl(master_, F_SETFL, O_NONBLOCK) != 0) {
            throw SystemError("fcntl");
        }
        if (::pipe(stopPipe_) != 0) {
            throw SystemError("pipe");
        }
    } catch (const SimulatorError&) {
        Stop();
        throw;
    }
    thread_ = std::thread([this] { Serve(); });
}

void DeviceSimulator::Stop() {
    if (thread_.joinable()) {
        const char stop = 0;
        while (::write(stopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    CloseDescriptor(master_);
    CloseDescriptor(terminal_);
    CloseDescriptor(stopPipe_[0]);
    CloseDescriptor(stopPipe_[1]);
}

SimulatedBus DeviceSimulator::Bus() const {
    std::lock_guard lock(mutex_);
    return bus_;
}

int DeviceSimulator::FramesReceived() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

bool DeviceSimulator::WaitForFrames(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return framesChanged_.wait_for(lock, timeout, [&] { return frames_ >= count; });
}

void DeviceSimulator::Serve() {
    QByteArray pending;
    for (;;) {
        const long gapUs = pending.isEmpty() ? -1 : ReadLineSpeed(terminal_).FrameGapMicroseconds();
        const int ready = WaitFor(master_, POLLIN, gapUs);
        if (ready < 0) {
            return;
        }
        if (ready == 0) {
            // Silence ends a frame: one whose length its function code does not tell is complete
            // now, a known one that is still short is lost.
            if (!RequestLength(pending)) {
                Handle(pending);
            }
            pending.clear();
            continue;
        }
        char chunk[512];
        const ssize_t received = ::read(master_, chunk, sizeof chunk);
        if (received < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        if (received <= 0) {
            return;
        }
        pending.append(chunk, received);
        for (auto length = RequestLength(pending); length && pending.size() >= *length;
             length = RequestLength(pending)) {
            Handle(pending.first(*length));
            pending.remove(0, *length);
        }
        if (pending.size() > kMaxFrame) {
            pending.clear();
        }
    }
}

void DeviceSimulator::Handle(const QByteArray& frame) {
    std::optional<QByteArray> reply;
    {
        std::lock_guard lock(mutex_);
        ++frames_;
        reply = bus_.Answer(frame);
        if (reply) {
            ++replies_;
            if (faults_.DropEvery > 0 && replies_ % faults_.DropEvery == 0) {
                reply.reset();
            } else if (faults_.CorruptEvery > 0 && replies_ % faults_.CorruptEvery == 0) {
                reply->back() = static_cast<char>(reply->back() ^ 0x01);
            }
        }
    }
    framesChanged_.notify_all();

    QByteArray out = faults_.Echo ? frame : QByteArray();
    if (faults_.DelayMs > 0 || faults_.WireTiming) {
        // The echo comes back while the request is still on the wire, before any reply.
        if (!out.isEmpty() && !WriteAll(out, false)) {
            return;
        }
        out.clear();
        if (faults_.DelayMs > 0 && WaitFor(-1, 0, faults_.DelayMs * 1000L) != 0) {
            return;
        }
    }
    if (reply) {
        out += *reply;
    }
    // Echo and reply in one write: a client reading with a 1 ms interval must not see a gap.
    if (!out.isEmpty()) {
        WriteAll(out, faults_.WireTiming);
    }
}

int DeviceSimulator::WaitFor(int fd, short events, long timeoutUs) const {
    pollfd descriptors[2] = {{stopPipe_[0], POLLIN, 0}, {fd, events, 0}};
    const timespec timeout{timeoutUs / 1000000, (timeoutUs % 1000000) * 1000};
    int result = 0;
    do {
        result = ::ppoll(descriptors, 2, timeoutUs < 0 ? nullptr : &timeout, nullptr);
    } while (result < 0 && errno == EINTR);
    if (result < 0 || descriptors[0].revents != 0) {
        return -1;
    }
    return result == 0 ? 0 : 1;
}

bool DeviceSimulator::WriteAll(const QByteArray& bytes, bool paced) {
    using Clock = std::chrono::steady_clock;
    const std::chrono::microseconds characterTime(
        paced ? ReadLineSpeed(terminal_).CharacterMicroseconds() : 0);
    // Each paced byte is handed over when its last bit would have arrived.
    Clock::time_point due = Clock::now() + characterTime;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const auto early =
            std::chrono::duration_cast<std::chrono::microseconds>(due - Clock::now()).count();
        if (paced && early > 0 && WaitFor(-1, 0, early) != 0) {
            return false;
        }
        if (WaitFor(master_, POLLOUT, -1) < 0) {
            return false;
        }
        const qsizetype size = paced ? 1 : bytes.size() - written;
        const ssize_t sent =
            ::write(master_, bytes.constData() + written, static_cast<size_t>(size));
        if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        if (sent > 0) {
            written += sent;
            due += characterTime * sent;
        }
    }
    return true;
}
