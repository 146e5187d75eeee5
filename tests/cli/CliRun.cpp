#include "CliRun.h"

#include <QProcess>

namespace {

// Long enough for a loaded machine, even for a whole configuration read from the simulator; a
// command that takes longer is hanging.
constexpr int kMostMilliseconds = 60000;

} // namespace

CliRun RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kMostMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    CliRun run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
               QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromUtf8(process.readAllStandardError())};
    return run;
}

CliRun RunCli(const QStringList& arguments) {
    return RunProgram(QStringLiteral(PANDREL_CLI_PROGRAM), arguments);
}

CliRun RunDeviceCommand(const QString& command, const QString& port, int address,
                        const QStringList& arguments) {
    return RunCli(QStringList{command, QStringLiteral("--port"), port, QStringLiteral("--address"),
                              QString::number(address), QStringLiteral("--timeout"),
                              QStringLiteral("20")} +
                  arguments);
}
