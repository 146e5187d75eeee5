#pragma once

#include "SimulatedBus.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Faults a test or a demo can ask the simulated line to show.
struct LineFaults {
    bool Echo = false;       // repeat every request before answering, as a two-wire converter does
    int CorruptEvery = 0;    // flip a bit in every Nth reply (0: never)
    int DropEvery = 0;       // leave out every Nth reply (0: never)
    int DelayMs = 0;         // wait this long before answering
    bool WireTiming = false; // pace reply bytes at the baud rate the client set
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
    void Serve();
    void Handle(const QByteArray& frame);
    // Waits until `fd` is ready for `events` or `timeoutUs` (negative: no limit) has passed.
    // 1 ready, 0 timed out, -1 asked to stop or failed.
    int WaitFor(int fd, short events, long timeoutUs) const;
    bool WriteAll(const QByteArray& bytes, bool paced);

    LineFaults faults_;
    QString portPath_;
    int master_ = -1;
    int terminal_ = -1; // the client's side, held open
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable framesChanged_;
    SimulatedBus bus_;
    int frames_ = 0;
    int replies_ = 0;
};
