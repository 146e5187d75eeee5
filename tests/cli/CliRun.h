#pragma once

#include <QString>
#include <QStringList>

// Runs the built pandrel-cli as a process, as scripts and users run it.

struct CliRun {
    int ExitCode = -1; // -1 when it did not finish in time or crashed
    QString Output;
    QString Errors;
};

// pandrel-cli ARGUMENTS..., in the build's bin folder (the tests' working folder).
CliRun RunCli(const QStringList& arguments);

// pandrel-cli COMMAND --port PORT --address ADDRESS --timeout 20 ARGUMENTS...: a device command
// against a simulator, with a time-out short enough for a silent device to fail fast.
CliRun RunDeviceCommand(const QString& command, const QString& port, int address,
                        const QStringList& arguments);

// A program of the system (bash, ...), found on the path; the same -1 when it failed to run.
CliRun RunProgram(const QString& program, const QStringList& arguments);
