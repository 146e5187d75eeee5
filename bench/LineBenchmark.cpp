// Reads 100 registers, one request each, from the device simulator on a pseudo-terminal at
// 115200 baud: once with our Modbus master and once with libmodbus. Our figure is also given
// without the waits the line protocol asks of the master (the RTS hold after sending and the
// silent interval that ends the read of a reply); bench/compare_line_benchmark.py compares that
// with libmodbus's time per request.

#include "DeviceSimulator.h"

#include "comm/ModbusMaster.h"
#include "comm/SerialLine.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <array>
#include <chrono>
#include <memory>

namespace {

constexpr int kRegisters = 100;
constexpr int kBaudRateIndex = 7; // 115200
constexpr int kBaudRate = 115200;
constexpr int kOneStopBit = 0;
constexpr int kNoParity = 2;
constexpr int kEightDataBits = 3;
constexpr std::uint32_t kExtraReplyTimeMs = 300;
constexpr std::uint16_t kSlave = 1;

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

// Microseconds per request over the timed loop, put beside the benchmark's own figures.
class RequestClock {
public:
    void Start() { start_ = std::chrono::steady_clock::now(); }
    double MicrosecondsPerRequest(const benchmark::State& state) const {
        const std::chrono::duration<double, std::micro> elapsed =
            std::chrono::steady_clock::now() - start_;
        return elapsed.count() / (static_cast<double>(state.iterations()) * kRegisters);
    }

private:
    std::chrono::steady_clock::time_point start_;
};

void OurMaster(benchmark::State& state) {
    const std::unique_ptr<DeviceSimulator> simulator = StartSimulator();
    ModbusMaster master;
    if (master.Open(simulator->PortPath(), kBaudRateIndex, kExtraReplyTimeMs, kOneStopBit,
                    kNoParity, kEightDataBits) != ModbusMaster::kOpened) {
        state.SkipWithError("cannot open the simulator's terminal");
        return;
    }
    RequestClock clock;
    clock.Start();
    const auto readAll = [&master] {
        for (std::uint16_t address = 0; address < kRegisters; ++address) {
            std::array<std::int16_t, 1> value{};
            if (master.Request(kSlave, 3, value, 1, address) != ModbusMaster::kDone ||
                value[0] != 3 * address) {
                return false;
            }
        }
        return true;
    };
    for (auto _ : state) {
        if (!readAll()) {
            state.SkipWithError("a read failed");
            break;
        }
    }
    const double perRequest = clock.MicrosecondsPerRequest(state);
    const LineTiming timing = LineTimingFor(kBaudRate, kExtraReplyTimeMs);
    const double protocolWait = 1000.0 * (timing.RtsHoldMs + timing.IntervalMs);
    state.counters["request_us"] = perRequest;
    state.counters["protocol_wait_us"] = protocolWait;
    state.counters["net_request_us"] = perRequest - protocolWait;
    master.Close();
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
    RequestClock clock;
    clock.Start();
    const auto readAll = [context] {
        for (int address = 0; address < kRegisters; ++address) {
            std::uint16_t value = 0;
            if (modbus_read_registers(context, address, 1, &value) != 1 || value != 3 * address) {
                return false;
            }
        }
        return true;
    };
    for (auto _ : state) {
        if (!readAll()) {
            state.SkipWithError("a read failed");
            break;
        }
    }
    const double perRequest = clock.MicrosecondsPerRequest(state);
    state.counters["request_us"] = perRequest;
    state.counters["net_request_us"] = perRequest;
    modbus_close(context);
    modbus_free(context);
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
