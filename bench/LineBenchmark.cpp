// Reads 100 registers, one request each, from the device simulator on a pseudo-terminal at
// 115200 baud: once with our Modbus master and once with libmodbus. Besides the benchmark's own
// mean times, each gives the median time of one request (request_us), which other processes on
// the machine disturb far less. Ours is also given without the waits the line protocol asks of
// the master, the RTS hold after sending and the silent interval that ends the read of a reply:
// net_request_us takes off the interval as it lasts on this machine, net_nominal_us its nominal
// millisecond. bench/compare_line_benchmark.py compares them with libmodbus's request_us.

#include "DeviceSimulator.h"

#include "comm/ModbusMaster.h"
#include "comm/SerialLine.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRegisters = 100;
constexpr int kBaudRateIndex = 7; // 115200
constexpr int kBaudRate = 115200;
constexpr int kOneStopBit = 0;
constexpr int kNoParity = 2;
constexpr int kEightDataBits = 3;
constexpr std::uint32_t kExtraReplyTimeMs = 300;
constexpr std::uint16_t kSlave = 1;

using Clock = std::chrono::steady_clock;

// A device whose registers R0..R99 sit at addresses 0..99 and hold three times their address.
std::unique_ptr<DeviceSimulator> StartSimulator() {
    RegisterList registers;
    QHash<QString, std::uint16_t> values;
    for (std::uint16_t address = 0; address < kRegisters; ++address) {
        const QString name = QStringLiteral("R%1").arg(address);
        registers.push_back(std::make_shared<const PhysicalRegister>(
            Register(), std::make_shared<const PhysicalInformation>(
                            RegisterInformation(name, name, {}, {}), address)));
        values.insert(name, static_cast<std::uint16_t>(3 * address));
    }
    Device device;
    device.Registers.RegisterList = std::make_shared<const RegisterList>(std::move(registers));
    auto simulator =
        std::make_unique<DeviceSimulator>(SimulatedBus(device, values, kSlave, 1), LineFaults{});
    simulator->Start();
    return simulator;
}

double Median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0;
    }
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// Microseconds `action` takes.
template <typename Action>
double Timed(Action&& action) {
    const Clock::time_point start = Clock::now();
    action();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Runs the benchmark loop, each iteration reading the 100 registers with `read` (false when a
// read failed); the median microseconds of one read.
double MedianRequest(benchmark::State& state, const std::function<bool(int address)>& read) {
    std::vector<double> samples;
    bool done = true;
    for (auto _ : state) {
        for (int address = 0; address < kRegisters && done; ++address) {
            samples.push_back(Timed([&] { done = read(address); }));
        }
        if (!done) {
            state.SkipWithError("a read failed");
            break;
        }
    }
    return Median(samples);
}

// How long the silent interval that ends a read lasts on this machine: a read of the line that
// gets nothing and gives up after the interval, as the master's read does after the reply. The
// operating system wakes a waiting thread late, so this is more than the interval itself.
double MeasuredInterval(const QString& port, const LineTiming& timing) {
    constexpr int kSamples = 200;
    SerialLine line;
    if (!line.Open(port) ||
        !line.Configure(kBaudRateIndex, kEightDataBits, kNoParity, kOneStopBit)) {
        return 1000.0 * timing.IntervalMs;
    }
    const LineTiming silence{timing.IntervalMs, 0, timing.IntervalMs, 0};
    std::vector<double> samples;
    for (int sample = 0; sample < kSamples; ++sample) {
        samples.push_back(Timed([&] { line.Read(1, silence); }));
    }
    line.Close();
    return Median(samples);
}

void OurMaster(benchmark::State& state) {
    const std::unique_ptr<DeviceSimulator> simulator = StartSimulator();
    const LineTiming timing = LineTimingFor(kBaudRate, kExtraReplyTimeMs);
    const double interval = MeasuredInterval(simulator->PortPath(), timing);
    ModbusMaster master;
    if (master.Open(simulator->PortPath(), kBaudRateIndex, kExtraReplyTimeMs, kOneStopBit,
                    kNoParity, kEightDataBits) != ModbusMaster::kOpened) {
        state.SkipWithError("cannot open the simulator's terminal");
        return;
    }
    const double request = MedianRequest(state, [&master](int address) {
        std::array<std::int16_t, 1> value{};
        return master.Request(kSlave, 3, value, 1, static_cast<std::uint16_t>(address)) ==
                   ModbusMaster::kDone &&
               value[0] == 3 * address;
    });
    master.Close();
    // The RTS hold is a busy wait and lasts what it should.
    const double hold = 1000.0 * timing.RtsHoldMs;
    state.counters["request_us"] = request;
    state.counters["interval_wait_us"] = interval;
    state.counters["net_request_us"] = request - hold - interval;
    state.counters["net_nominal_us"] = request - hold - 1000.0 * timing.IntervalMs;
}

void Libmodbus(benchmark::State& state) {
    const std::unique_ptr<DeviceSimulator> simulator = StartSimulator();
    const QByteArray path = simulator->PortPath().toLocal8Bit();
    modbus_t* context = modbus_new_rtu(path.constData(), kBaudRate, 'N', 8, 1);
    if (!context || modbus_set_slave(context, kSlave) != 0 || modbus_connect(context) != 0) {
        state.SkipWithError("libmodbus cannot open the simulator's terminal");
        modbus_free(context);
        return;
    }
    modbus_set_response_timeout(context, 0, kExtraReplyTimeMs * 1000);
    const double request = MedianRequest(state, [context](int address) {
        std::uint16_t value = 0;
        return modbus_read_registers(context, address, 1, &value) == 1 && value == 3 * address;
    });
    modbus_close(context);
    modbus_free(context);
    state.counters["request_us"] = request;
}

BENCHMARK(OurMaster)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Libmodbus)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The serial port wants the event machinery of a Qt application, as in the programs.
    QCoreApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
