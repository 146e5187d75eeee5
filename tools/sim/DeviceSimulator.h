#pragma once

#include "SimulatedBus.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Faults a test or a demo can ask the simulated line to show. Every Nth reply counts the replies
// the device has made, whatever became of them; 0 means never.
struct LineFaults {
    bool Echo = false;    // repeat every request at once, as a two-wire converter does
    int CorruptEvery = 0; // flip a bit in every Nth reply
    int DropEvery = 0;    // leave out every Nth reply
    int DelayMs = 0;      // wait this long after the request was handled before answering
    // Pace echo and reply bytes at the baud rate the client set; the request then counts as
    // arrived when its last byte would have, sent at that rate.
    bool WireTiming = false;
    int TurnaroundMs = 0; // answer no sooner than this long after the request arrived
    int LateEvery = 0;    // send every Nth reply LateMs after its request arrived
    int LateMs = 1000;
    int NoiseEvery = 0; // put garbage (LineNoise) ahead of every Nth reply
    int ReplyFrom = 0;  // answer with this slave address instead of the device's own (0: own)
};

// Serves a SimulatedBus on a pseudo-terminal from its own thread. The client opens PortPath()
// as a serial port; the simulator keeps the terminal's other side open so that clients may come
// and go.
class DeviceSimulator {
public:
    DeviceSimulator(SimulatedBus bus, LineFaults faults);
    DeviceSimulator(const DeviceSimulator&) = delete;
    DeviceSimulator& operator=(const DeviceSimulator&) = delete;
    ~DeviceSimulator();

    // Opens the pseudo-terminal and starts serving; raises SimulatorError when it cannot.
    void Start();
    // Stops serving and closes the pseudo-terminal; returns at once when not started.
    void Stop();

    // The path of the terminal the client opens (/dev/pts/N).
    QString PortPath() const { return portPath_; }
    // A copy of the bus as it is now.
    SimulatedBus Bus() const;
    // How many frames have been received so far, whatever became of them.
    int FramesReceived() const;
    // Waits until at least `count` frames have been received; false when `timeout` passed first.
    bool WaitForFrames(int count, std::chrono::milliseconds timeout) const;

private:
    using Clock = std::chrono::steady_clock;

    // What a Handle call has to answer: a complete request and when it came.
    struct Request {
        QByteArray Frame;
        qsizetype Echoed = 0;        // leading bytes already echoed while the device was busy
        Clock::time_point FirstRead; // when its first byte was read
        Clock::time_point Arrival;   // when it had completely arrived
    };

    void Serve();
    // Reads what the client sent into pending_; false when the terminal failed.
    bool Receive();
    // Takes the first `length` pending bytes as a request.
    Request TakeRequest(qsizetype length);
    void Handle(const Request& request);
    // Keeps the line while the device is busy until `deadline`: requests queue in pending_, the
    // converter echoes them at once. False when asked to stop.
    bool BusyUntil(Clock::time_point deadline);
    // Waits until `fd` is ready for `events` or `timeoutUs` (negative: no limit) has passed.
    // 1 ready, 0 timed out, -1 asked to stop or failed.
    int WaitFor(int fd, short events, long timeoutUs) const;
    // Writes `bytes` from `start` on; paced, each byte when its last bit would have arrived.
    bool WriteAll(const QByteArray& bytes, Clock::time_point start, bool paced);
    std::chrono::microseconds CharacterTime() const;

    LineFaults faults_;
    QString portPath_;
    int master_ = -1;
    int terminal_ = -1; // the client's side, held open
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;

    // Received bytes not yet handled, when each was read, and how many of them were echoed.
    QByteArray pending_;
    std::vector<Clock::time_point> pendingReadAt_;
    qsizetype pendingEchoed_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable framesChanged_;
    SimulatedBus bus_;
    int frames_ = 0;
    int replies_ = 0;
    int noises_ = 0;
};
