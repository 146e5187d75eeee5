/*
 * Runs the simulator from the command line. It parses and checks the options, reads the device
 * description and an optional values file, and builds a SimulatedBus with the chosen start address
 * and device count. It wraps that bus in a DeviceSimulator with the requested line faults and
 * starts it. It then optionally links a path to the terminal and prints the terminal path. It
 * blocks until a stop signal arrives, then stops the simulator and removes the link. Any exception
 * along the way is printed to stderr and the process exits with 1.
 */
#include "DeviceSimulator.h"
#include "RegisterValuesFile.h"

#include "comm/ModbusFrames.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "descriptions/DescriptionError.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

// Parsed command-line settings, with defaults that apply when an option is absent.
struct Options {
    QString Description;
    QString Values;
    QString Link;
    int Address = 1;
    int Devices = 1;
    LineFaults Faults;
};

int IntegerOption(const QCommandLineParser& parser, const QString& name, int fallback, int minimum,
                  int maximum = std::numeric_limits<int>::max()) {
    if (!parser.isSet(name)) {
        return fallback;
    }
    bool valid = false;
    const int value = parser.value(name).toInt(&valid);
    if (!valid || value < minimum || value > maximum) {
        throw SimulatorError(
            maximum == std::numeric_limits<int>::max()
                ? QStringLiteral("--%1 needs a whole number of at least %2").arg(name).arg(minimum)
                : QStringLiteral("--%1 needs a whole number from %2 to %3")
                      .arg(name)
                      .arg(minimum)
                      .arg(maximum));
    }
    return value;
}

Options ParseOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves the device that a description file describes as a Modbus RTU slave on a "
        "pseudo-terminal, until stopped. Prints the terminal's path."));
    parser.addHelpOption();
    const auto valued = [&](const char* name, const char* help, const char* valueName) {
        parser.addOption(
            {QString::fromLatin1(name), QString::fromLatin1(help), QString::fromLatin1(valueName)});
    };
    const auto flag = [&](const char* name, const char* help) {
        parser.addOption({QString::fromLatin1(name), QString::fromLatin1(help)});
    };
    valued("description", "Device description file (.zdd).", "FILE");
    valued("values", "INI file with raw register values in section [REGISTERS] (UID=RAW).", "FILE");
    valued("address", "Slave address of the device (1..247, default 1).", "N");
    valued("link", "Make PATH a symbolic link to the terminal.", "PATH");
    flag("echo", "Repeat every request at once, as a two-wire converter does.");
    valued("corrupt-every", "Flip a bit in every Nth reply.", "N");
    valued("drop-every", "Leave out every Nth reply.", "N");
    valued("delay-ms", "Wait N milliseconds before answering.", "N");
    valued("turnaround-ms", "Answer N milliseconds after the request has arrived.", "N");
    valued("late-every",
           "Send every Nth reply --late-ms after its request arrived, serving nothing meanwhile.",
           "N");
    valued("late-ms", "How late --late-every replies come (default 1000).", "M");
    valued("noise-every", "Put a few bytes of garbage ahead of every Nth reply.", "N");
    valued("reply-from", "Answer with slave address N (1..247) instead of the device's own.", "N");
    flag("wire-timing", "Pace echo and reply bytes at the baud rate the client set.");
    valued("devices",
           "K devices: each time the address register moves the device away from the "
           "start address, the next fresh device answers there.",
           "K");
    // Qt handles --help here and ends the process on an unknown option, before any of the checks
    // below.
    parser.process(arguments);
    if (!parser.positionalArguments().isEmpty()) {
        throw SimulatorError(
            QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().front()));
    }
    Options options;
    options.Description = parser.value(QStringLiteral("description"));
    if (options.Description.isEmpty()) {
        throw SimulatorError(QStringLiteral("--description FILE is required"));
    }
    options.Values = parser.value(QStringLiteral("values"));
    options.Link = parser.value(QStringLiteral("link"));
    options.Address =
        IntegerOption(parser, QStringLiteral("address"), 1, ModbusFrames::kLowestSlaveAddress,
                      ModbusFrames::kHighestSlaveAddress);
    options.Devices = IntegerOption(parser, QStringLiteral("devices"), 1, 1);
    options.Faults.Echo = parser.isSet(QStringLiteral("echo"));
    // Each fault counter falls back to 0 when unset and must be at least 1 when given, so 0 can
    // only come from an absent option.
    options.Faults.CorruptEvery = IntegerOption(parser, QStringLiteral("corrupt-every"), 0, 1);
    options.Faults.DropEvery = IntegerOption(parser, QStringLiteral("drop-every"), 0, 1);
    options.Faults.DelayMs = IntegerOption(parser, QStringLiteral("delay-ms"), 0, 0);
    options.Faults.WireTiming = parser.isSet(QStringLiteral("wire-timing"));
    options.Faults.TurnaroundMs = IntegerOption(parser, QStringLiteral("turnaround-ms"), 0, 0);
    options.Faults.LateEvery = IntegerOption(parser, QStringLiteral("late-every"), 0, 1);
    // The fallback is the LateMs value already in LineFaults, so --late-ms changes the default
    // only when it is given.
    options.Faults.LateMs =
        IntegerOption(parser, QStringLiteral("late-ms"), options.Faults.LateMs, 0);
    options.Faults.NoiseEvery = IntegerOption(parser, QStringLiteral("noise-every"), 0, 1);
    // The fallback 0 lies below the accepted range, so only an absent --reply-from yields it.
    options.Faults.ReplyFrom =
        IntegerOption(parser, QStringLiteral("reply-from"), 0, ModbusFrames::kLowestSlaveAddress,
                      ModbusFrames::kHighestSlaveAddress);
    return options;
}

// Converts a DescriptionError into a SimulatorError, prefixing the path when the message lacks it.
// For example, the message "bad element" read from "dev.zdd" becomes "dev.zdd: bad element".
Device ReadDescription(const QString& path) {
    try {
        return CDeviceDescriptionController::ReadDeviceDescription(path);
    } catch (const DescriptionError& error) {
        // Errors about the file itself name it already; those about an element do not.
        const QString message = error.Message();
        throw SimulatorError(
            message.startsWith(path) ? message : QStringLiteral("%1: %2").arg(path, message));
    }
}

// Replaces an old link of a previous run, never a real file.
void MakeLink(const QString& link, const QString& target) {
    const std::filesystem::path path(link.toStdString());
    std::error_code error;
    // A missing path or a regular file is left alone. In the regular-file case, create_symlink
    // then fails and the error is reported.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        std::filesystem::remove(path, error);
    }
    // create_symlink overwrites error, so only its own outcome is checked below.
    std::filesystem::create_symlink(target.toStdString(), path, error);
    if (error) {
        throw SimulatorError(QStringLiteral("cannot link %1: %2")
                                 .arg(link, QString::fromLocal8Bit(error.message().c_str())));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // Blocked in every thread, so that the main thread can wait for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // Threads created after this call inherit the mask, so it has to come before the simulator
    // starts.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        const Options options = ParseOptions(QCoreApplication::arguments());
        const Device description = ReadDescription(options.Description);
        // Without --values the hash is empty, and devices keep only what the description gives
        // them.
        const QHash<QString, std::uint16_t> values = options.Values.isEmpty()
                                                         ? QHash<QString, std::uint16_t>()
                                                         : ReadRegisterValuesFile(options.Values);
        // The SimulatedBus constructor can throw SimulatorError for bad values or counts, which
        // the catch below reports.
        DeviceSimulator simulator(
            SimulatedBus(description, values, options.Address, options.Devices), options.Faults);
        simulator.Start();
        if (!options.Link.isEmpty()) {
            MakeLink(options.Link, simulator.PortPath());
        }
        // The path is flushed at once, because stdout is fully buffered when piped and a reader
        // would otherwise wait.
        std::printf("%s\n", simulator.PortPath().toLocal8Bit().constData());
        std::fflush(stdout);
        int signal = 0;
        // Returns once SIGINT, SIGTERM or SIGHUP arrives. The signal number itself is not used.
        sigwait(&stopSignals, &signal);
        simulator.Stop();
        if (!options.Link.isEmpty()) {
            std::error_code error;
            // Removal errors are ignored, since the process is exiting anyway.
            std::filesystem::remove(options.Link.toStdString(), error);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
    }
    return 1;
}
