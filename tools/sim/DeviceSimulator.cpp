/*
 * Serves a SimulatedBus over a pseudo-terminal, from a thread of its own. Start opens the terminal
 * pair, makes the client's side raw, makes the master side non-blocking, creates a stop pipe and
 * only then starts Serve. Serve reads bytes into pending_, with the time each byte was read, and
 * cuts them into requests by function-code length or by a silence of one frame gap. Handle asks
 * the bus for an answer under mutex_, applies the LineFaults and writes the echo and the reply,
 * paced at the client's baud rate when asked. mutex_ guards bus_ and the counters that the
 * caller's thread reads, while pending_ and its companions belong to the serving thread alone.
 * Stop writes a byte to the stop pipe, which every WaitFor polls, so any wait the thread is in
 * returns -1 and the thread unwinds.
 */
#include "DeviceSimulator.h"

#include "LineNoise.h"
#include "LineSpeed.h"

#include "comm/ModbusFrames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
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
    // Fewer than two bytes carry no function code yet, so no length is known and Serve waits for
    // more bytes or for silence.
    if (pending.size() < 2) {
        return std::nullopt;
    }
    // Each code listed here has a fixed eight-byte request: address, function, four data bytes and
    // a two-byte CRC.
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
    // Any other code yields nullopt, so Serve ends such a frame only when the line falls silent.
    default:
        return std::nullopt;
    }
}

// `reply` as the slave at `address` would send it.
QByteArray WithSlaveAddress(const QByteArray& reply, int address) {
    // Drops the old CRC, puts `address` in the first byte and appends a fresh CRC, so the reply
    // still checks but names another slave.
    QByteArray body = reply.chopped(2);
    body[0] = static_cast<char>(address);
    return ModbusFrames::WithCrc(body);
}

// Reads errno, so it must be called straight after the failing call, before anything else can
// change errno.
SimulatorError SystemError(const char* call) {
    return SimulatorError(QStringLiteral("%1: %2").arg(
        QLatin1String(call), QString::fromLocal8Bit(std::strerror(errno))));
}

// Resets fd to -1, so a second Stop, such as the destructor's after an explicit Stop, finds
// nothing left to close.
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
    // A second Start while serving does nothing and keeps the same terminal and path.
    if (thread_.joinable()) {
        return;
    }
    try {
        // master_ is the simulator's side; terminal_ is the client's side, and ReadLineSpeed later
        // reads from it the line settings the client chose.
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
        // With the master side non-blocking, a read with nothing to deliver and a write into a
        // full buffer return EAGAIN instead of blocking the thread; Receive and WriteAll treat
        // that as a retry.
        if (::fcntl(master_, F_SETFL, O_NONBLOCK) != 0) {
            throw SystemError("fcntl");
        }
        // The read end of this pipe joins every poll in WaitFor; a byte written to it stops the
        // thread.
        if (::pipe(stopPipe_) != 0) {
            throw SystemError("pipe");
        }
    } catch (const SimulatorError&) {
        // No thread is running yet, so Stop only closes the descriptors opened so far.
        Stop();
        throw;
    }
    // The thread starts only after every descriptor is open, because Serve uses them without
    // locking.
    thread_ = std::thread([this] { Serve(); });
}

void DeviceSimulator::Stop() {
    if (thread_.joinable()) {
        // One byte makes stopPipe_[0] readable; the write is retried while a signal interrupts it.
        const char stop = 0;
        while (::write(stopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    // The descriptors are closed only after the join, so the thread never polls one that is
    // already closed.
    CloseDescriptor(master_);
    CloseDescriptor(terminal_);
    CloseDescriptor(stopPipe_[0]);
    CloseDescriptor(stopPipe_[1]);
}

// Copied under the lock because Handle changes bus_ on the serving thread.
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
    // Handle notifies after each frame; the result is false when the timeout passes with frames_
    // still below count.
    return framesChanged_.wait_for(lock, timeout, [&] { return frames_ >= count; });
}

void DeviceSimulator::Serve() {
#if defined(__linux__)
    // The thread's waits pace bytes a character apart (87 us at 115200 baud); the kernel's
    // default slack of 50 us per wait would stretch a reply by half.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
#endif
    for (;;) {
        // Requests that queued while the device was busy are as complete as those just read.
        for (auto length = RequestLength(pending_); length && pending_.size() >= *length;
             length = RequestLength(pending_)) {
            Handle(TakeRequest(*length));
        }
        // Runs of bytes whose length no function code tells are thrown away unhandled once they
        // pass 256 bytes, as a device drops overlong frames.
        if (pending_.size() > kMaxFrame) {
            TakeRequest(pending_.size());
        }
        // With nothing pending the wait has no limit; otherwise it lasts one frame gap, about 3.6
        // ms at 9600 baud with 10 bits. The gap is read from the terminal each time, so a change
        // of baud rate by the client takes effect.
        const long gapUs =
            pending_.isEmpty() ? -1 : ReadLineSpeed(terminal_).FrameGapMicroseconds();
        const int ready = WaitFor(master_, POLLIN, gapUs);
        // -1 means the stop pipe fired or poll failed; either way serving ends.
        if (ready < 0) {
            return;
        }
        if (ready == 0) {
            // Silence ends a frame: one whose length its function code does not tell is complete
            // now, a known one that is still short is lost.
            const Request request = TakeRequest(pending_.size());
            // A known-length frame that stopped short is dropped without a reply and without a
            // count: for example, five bytes of a function 3 request followed by silence.
            if (!RequestLength(request.Frame)) {
                Handle(request);
            }
            continue;
        }
        // A read error other than EAGAIN or EINTR, or a read of zero bytes, ends the thread.
        if (!Receive()) {
            return;
        }
    }
}

bool DeviceSimulator::Receive() {
    char chunk[512];
    const ssize_t received = ::read(master_, chunk, sizeof chunk);
    // Nothing could be read this time; the caller goes back to polling.
    if (received < 0 && (errno == EAGAIN || errno == EINTR)) {
        return true;
    }
    if (received <= 0) {
        return false;
    }
    pending_.append(chunk, received);
    // Keeps one timestamp per byte, so pendingReadAt_ stays as long as pending_; TakeRequest
    // relies on that.
    pendingReadAt_.insert(pendingReadAt_.end(), static_cast<std::size_t>(received), Clock::now());
    return true;
}

DeviceSimulator::Request DeviceSimulator::TakeRequest(qsizetype length) {
    Request request;
    // Requires 1 <= length <= pending_.size(), because front() and index length - 1 must exist.
    request.Frame = pending_.first(length);
    // Echoed bytes count for this request only as far as it reaches: with pendingEchoed_ 12 and
    // length 8, Echoed is 8 and 4 echoed bytes carry over to the next request.
    request.Echoed = std::min(length, pendingEchoed_);
    // Without WireTiming, CharacterTime is zero and Arrival is the read time of the last byte.
    // With it, at 9600 baud and 10 bits, eight bytes read together at t give an Arrival of about t
    // + 8.3 ms.
    request.FirstRead = pendingReadAt_.front();
    // On the wire the last byte comes a character time after the one before, however fast the
    // terminal handed them over.
    request.Arrival =
        std::max<Clock::time_point>(pendingReadAt_[static_cast<std::size_t>(length - 1)],
                                    request.FirstRead + CharacterTime() * length);
    // All three pending fields shrink together, keeping them in step.
    pending_.remove(0, length);
    pendingReadAt_.erase(pendingReadAt_.begin(), pendingReadAt_.begin() + length);
    pendingEchoed_ -= request.Echoed;
    return request;
}

void DeviceSimulator::Handle(const Request& request) {
    std::optional<QByteArray> reply;
    bool late = false;
    QByteArray noise;
    {
        std::lock_guard lock(mutex_);
        // Every frame counts, whether the bus answers it or not.
        ++frames_;
        reply = bus_.Answer(request.Frame);
        if (reply) {
            ++replies_;
            // replies_ grows before any fault applies, so every-N counts include dropped replies.
            // With DropEvery 3, the third and sixth replies are lost; an `every` of 0 never fires.
            const auto nth = [this](int every) { return every > 0 && replies_ % every == 0; };
            // The address is changed before corruption, so a corrupted reply carries a flipped bit
            // in its recomputed CRC.
            if (faults_.ReplyFrom > 0) {
                *reply = WithSlaveAddress(*reply, faults_.ReplyFrom);
            }
            if (nth(faults_.DropEvery)) {
                reply.reset();
            } else {
                if (nth(faults_.CorruptEvery)) {
                    // Flipping the low bit of the last CRC byte breaks the check but keeps the
                    // length and content of the frame.
                    reply->back() = static_cast<char>(reply->back() ^ 0x01);
                }
                late = nth(faults_.LateEvery);
                if (nth(faults_.NoiseEvery)) {
                    // noises_ counts noise bursts on their own, so LineNoise steps through its
                    // patterns in order.
                    noise = LineNoise(request.Frame, *reply, noises_++);
                }
            }
        }
    }
    // The notification is sent after the lock is released; waiters find frames_ already updated.
    framesChanged_.notify_all();

    // Bytes already echoed while the device was busy are not echoed again.
    const QByteArray echo = faults_.Echo ? request.Frame.sliced(request.Echoed) : QByteArray();
    // The noise goes out directly ahead of the reply, in the same write.
    const QByteArray answer = reply ? noise + *reply : QByteArray();
    const Clock::time_point due =
        request.Arrival + std::chrono::milliseconds(late ? faults_.LateMs : faults_.TurnaroundMs);
    // This path applies only when nothing is paced or delayed and the due time is no later than
    // the arrival, meaning TurnaroundMs is 0 and the reply is not late, or LateMs is 0.
    if (!faults_.WireTiming && faults_.DelayMs == 0 && due <= request.Arrival) {
        // Echo and reply in one write: a client reading with a 1 ms interval must not see a gap.
        if (!echo.isEmpty() || !answer.isEmpty()) {
            WriteAll(echo + answer, Clock::now(), false);
        }
        return;
    }
    // The echo comes back while the request is still on the wire, before any reply.
    if (!echo.isEmpty() &&
        !WriteAll(echo, request.FirstRead + CharacterTime() * request.Echoed, faults_.WireTiming)) {
        return;
    }
    // When the bus gave no answer or the reply was dropped, the device goes straight back to
    // listening.
    if (answer.isEmpty()) {
        return;
    }
    // DelayMs counts from now, after the echo, and `due` is still honoured afterwards. BusyUntil
    // returns at once for a past deadline, so the later of the two ends the wait.
    if (faults_.DelayMs > 0 &&
        !BusyUntil(Clock::now() + std::chrono::milliseconds(faults_.DelayMs))) {
        return;
    }
    if (!BusyUntil(due)) {
        return;
    }
    // If the delay already ran past `due`, the reply starts now rather than at a moment already
    // gone.
    WriteAll(answer, std::max<Clock::time_point>(due, Clock::now()), faults_.WireTiming);
}

// Waits by polling the line, so bytes the client sends meanwhile are read into pending_ and
// handled after this request.
bool DeviceSimulator::BusyUntil(Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return true;
        }
        const int ready = WaitFor(master_, POLLIN, static_cast<long>(left.count()));
        // 0 means the deadline was reached, which counts as success; -1 means stop or failure.
        if (ready <= 0) {
            return ready == 0;
        }
        if (!Receive()) {
            return false;
        }
        // New bytes are echoed at once, from the read time of the first unechoed byte;
        // pendingEchoed_ then marks them, so neither this loop nor Handle echoes them twice.
        if (faults_.Echo && pendingEchoed_ < pending_.size()) {
            const auto first = static_cast<std::size_t>(pendingEchoed_);
            if (!WriteAll(pending_.sliced(pendingEchoed_), pendingReadAt_[first],
                          faults_.WireTiming)) {
                return false;
            }
            pendingEchoed_ = pending_.size();
        }
    }
}

int DeviceSimulator::WaitFor(int fd, short events, long timeoutUs) const {
    // The stop pipe is always the first entry. poll ignores a negative descriptor, so WaitFor(-1,
    // 0, t) is a sleep that Stop can interrupt.
    pollfd descriptors[2] = {{stopPipe_[0], POLLIN, 0}, {fd, events, 0}};
    // Splits microseconds into seconds and nanoseconds: for example, 1500000 becomes 1 s and
    // 500000000 ns. A negative timeout passes no timespec at all.
    const timespec timeout{timeoutUs / 1000000, (timeoutUs % 1000000) * 1000};
    int result = 0;
    do {
        // After a signal interruption, poll is called again with the full timeout.
        result = ::ppoll(descriptors, 2, timeoutUs < 0 ? nullptr : &timeout, nullptr);
    } while (result < 0 && errno == EINTR);
    // A stop byte wins even when `fd` is ready as well.
    if (result < 0 || descriptors[0].revents != 0) {
        return -1;
    }
    return result == 0 ? 0 : 1;
}

bool DeviceSimulator::WriteAll(const QByteArray& bytes, Clock::time_point start, bool paced) {
    // Unpaced, the character time is zero: `due` equals `start`, and each write offers all the
    // remaining bytes.
    const std::chrono::microseconds characterTime =
        paced ? CharacterTime() : std::chrono::microseconds{};
    Clock::time_point due = start + characterTime;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const auto early =
            std::chrono::duration_cast<std::chrono::microseconds>(due - Clock::now()).count();
        // Sleeps until the byte's due time; a stop during the sleep abandons the write.
        if (early > 0 && WaitFor(-1, 0, static_cast<long>(early)) != 0) {
            return false;
        }
        if (WaitFor(master_, POLLOUT, -1) < 0) {
            return false;
        }
        // Paced, one byte goes out per write, and `due` moves on one character per byte. Byte k is
        // sent at start + (k+1) character times, for example the first one about 1042 us after
        // `start` at 9600 baud.
        const qsizetype size = paced ? 1 : bytes.size() - written;
        const ssize_t sent =
            ::write(master_, bytes.constData() + written, static_cast<size_t>(size));
        // EAGAIN and EINTR write nothing and are retried after the next POLLOUT.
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

std::chrono::microseconds DeviceSimulator::CharacterTime() const {
    // Zero without WireTiming, so no pacing or arrival stretching happens. Otherwise it is read
    // from the client's terminal on each call.
    return std::chrono::microseconds(
        faults_.WireTiming ? ReadLineSpeed(terminal_).CharacterMicroseconds() : 0);
}
