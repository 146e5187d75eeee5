// Reads a screen of 50 registers from the device simulator on a pseudo-terminal, paced at the
// line's baud rate (--wire-timing) with a device that answers 2 ms after a request
// (--turnaround-ms 2), at 9600 and at 115200 baud: through the communication controller one
// register per request and in runs, and with libmodbus the same ways. Each gives the time of
// one screen (screen_ms) and the floor the wire sets for it (floor_ms: the bytes of every
// request and reply at the baud rate, plus the turnaround and the inter-frame gap of each
// transaction), and their ratio. bench/compare_line_benchmark.py checks the goals.

#include "DeviceSimulator.h"

#include "comm/CCommunicationController.h"
#include "comm/LineSettings.h"
#include "logic/RegisterValueCache.h"
#include "services/CConfigurationController.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRegisters = 50;
constexpr int kTurnaroundMs = 2;
constexpr int kBitsPerCharacter = 10; // start, eight data bits, no parity, one stop bit
constexpr int kOneStopBit = 0;
constexpr int kNoParity = 2;
constexpr int kEightDataBits = 3;
constexpr int kTimeoutSettingMs = 300;
constexpr std::uint16_t kSlave = 1;

// A device whose registers R0..R49 sit at addresses 0..49, hold three times their address, and
// may be read in runs.
Device ScreenDevice() {
    RegisterList registers;
    for (std::uint16_t address = 0; address < kRegisters; ++address) {
        const QString name = QStringLiteral("R%1").arg(address);
        registers.push_back(std::make_shared<const PhysicalRegister>(
            Register(), std::make_shared<const PhysicalInformation>(
                            RegisterInformation(name, name, {}, {}), address)));
    }
    Device device;
    device.Registers.RegisterList = std::make_shared<const RegisterList>(std::move(registers));
    device.Communication.SupportedProtocols = MakeSharedList<ProtocolParameters>(
        {std::make_shared<const ModbusRTUParameters>(3, 6, true, false)});
    return device;
}

std::unique_ptr<DeviceSimulator> StartSimulator(const Device& device) {
    QHash<QString, std::uint16_t> values;
    for (std::uint16_t address = 0; address < kRegisters; ++address) {
        values.insert(QStringLiteral("R%1").arg(address), static_cast<std::uint16_t>(3 * address));
    }
    auto simulator = std::make_unique<DeviceSimulator>(
        SimulatedBus(device, values, kSlave, 1),
        LineFaults{.WireTiming = true, .TurnaroundMs = kTurnaroundMs});
    simulator->Start();
    return simulator;
}

// Milliseconds the wire takes at least for `transactions` requests that bring `registers`
// register values back in all.
double FloorMs(std::int32_t baudRate, int transactions, int registers) {
    const double characterMs = 1000.0 * kBitsPerCharacter / baudRate;
    const int bytes = transactions * (8 + 5) + 2 * registers;
    const double gapMs = FrameGapMicroseconds(baudRate, kBitsPerCharacter) / 1000.0;
    return bytes * characterMs + transactions * (kTurnaroundMs + gapMs);
}

// Runs the benchmark loop over `readScreen` (false when a read failed) and reports the mean
// screen time against the floor.
void ReportScreens(benchmark::State& state, std::int32_t baudRate, int transactions,
                   const std::function<bool()>& readScreen) {
    using Clock = std::chrono::steady_clock;
    double totalMs = 0;
    int screens = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!readScreen()) {
            state.SkipWithError("a read failed");
            return;
        }
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++screens;
        // What the serial port leaves for the event loop, as the program's loop would take it.
        QCoreApplication::processEvents();
    }
    const double screenMs = totalMs / screens;
    const double floorMs = FloorMs(baudRate, transactions, kRegisters);
    state.counters["screen_ms"] = screenMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["to_floor"] = screenMs / floorMs;
}

// Our controller, as a configuration screen reads: the port opened and closed per screen.
void Ours(benchmark::State& state, int baudRateIndex, bool runs) {
    const Device device = ScreenDevice();
    const std::unique_ptr<DeviceSimulator> simulator = StartSimulator(device);
    CConfigurationController::SetCurrentDevice(device);
    CommunicationSettings settings;
    settings.Port = simulator->PortPath();
    settings.BaudRate = baudRateIndex;
    settings.DataBits = kEightDataBits;
    settings.Parity = kNoParity;
    settings.StopBits = kOneStopBit;
    settings.Timeout = kTimeoutSettingMs;
    settings.Address = kSlave;
    settings.BlockRead = runs;
    CConfigurationController::SetCommunicationSettings(settings);
    RegisterIdentificationList screen;
    for (int address = 0; address < kRegisters; ++address) {
        screen.push_back({QStringLiteral("R%1").arg(address)});
    }
    ReportScreens(state, BaudRateForIndex(baudRateIndex), runs ? 1 : kRegisters, [&] {
        CRegistersLogicController::ClearRegisterValues();
        return CCommunicationController::ReadRegisters(screen) == ControllerResult::Done &&
               CRegistersLogicController::GetRegisterValue(QStringLiteral("R49")) == 3 * 49;
    });
}

// libmodbus on the same simulator, its port kept open.
void Libmodbus(benchmark::State& state, int baudRateIndex, bool runs) {
    const std::unique_ptr<DeviceSimulator> simulator = StartSimulator(ScreenDevice());
    const QByteArray path = simulator->PortPath().toLocal8Bit();
    const std::int32_t baudRate = BaudRateForIndex(baudRateIndex);
    modbus_t* context = modbus_new_rtu(path.constData(), baudRate, 'N', 8, 1);
    if (!context || modbus_set_slave(context, kSlave) != 0 || modbus_connect(context) != 0) {
        state.SkipWithError("libmodbus cannot open the simulator's terminal");
        modbus_free(context);
        return;
    }
    modbus_set_response_timeout(context, 0, kTimeoutSettingMs * 1000);
    std::vector<std::uint16_t> values(kRegisters);
    ReportScreens(state, baudRate, runs ? 1 : kRegisters, [&] {
        if (runs) {
            return modbus_read_registers(context, 0, kRegisters, values.data()) == kRegisters &&
                   values.back() == 3 * 49;
        }
        for (int address = 0; address < kRegisters; ++address) {
            if (modbus_read_registers(context, address, 1, &values[address]) != 1) {
                return false;
            }
        }
        return values.back() == 3 * 49;
    });
    modbus_close(context);
    modbus_free(context);
}

constexpr int kBaud9600 = 3;
constexpr int kBaud115200 = 7;

BENCHMARK_CAPTURE(Ours, OnePerRequestAt9600, kBaud9600, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, RunsAt9600, kBaud9600, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, OnePerRequestAt115200, kBaud115200, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, RunsAt115200, kBaud115200, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Libmodbus, OnePerRequestAt9600, kBaud9600, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Libmodbus, RunsAt9600, kBaud9600, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Libmodbus, OnePerRequestAt115200, kBaud115200, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Libmodbus, RunsAt115200, kBaud115200, true)->Unit(benchmark::kMillisecond);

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
