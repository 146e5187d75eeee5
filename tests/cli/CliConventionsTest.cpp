/*
 * Runs pandrel-cli with a table of argument lists and checks each exit status and the fragments
 * expected on standard output and standard error. It also checks the "error: " prefix on failures
 * and that every stream ends in exactly one line break. A second test takes the command names from
 * the tool's help and asks each command for its own help. It then checks that help's usage line,
 * its sections and the layout of its option column.
 */
#include "CliRun.h"

#include "services/ProgramIdentity.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

// The conventions of the command line: help and version on standard output with status 0, "--"
// ending the options, errors on standard error as "error: ..." and every message a whole line.

namespace {

const QString kDescription = QStringLiteral("descriptors/nx48-indicator.zdd");

// The names of the "Commands:" block of the tool's help.
QStringList ListedCommands(const QString& help) {
    QStringList names;
    // Takes the text from "Commands:" up to the next blank line and drops that heading. It keeps
    // the first word of each remaining line, so "  read   Reads a register" gives "read". Help
    // without the block gives an empty list.
    const qsizetype start = help.indexOf(QStringLiteral("Commands:\n"));
    if (start < 0) {
        return names;
    }
    const qsizetype end = help.indexOf(QStringLiteral("\n\n"), start);
    const QStringList lines = help.mid(start, end - start).split(QLatin1Char('\n')).mid(1);
    for (const QString& line : lines) {
        names << line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    }
    return names;
}

// Checks both streams: each must be empty or end in a line break, and neither may end in a blank
// line.
void ExpectWholeLines(const CliRun& run, const std::string& name) {
    for (const QString* text : {&run.Output, &run.Errors}) {
        EXPECT_TRUE(text->isEmpty() || text->endsWith(QLatin1Char('\n')))
            << name << ": the last line ends without a line break: " << text->toStdString();
        EXPECT_FALSE(text->endsWith(QStringLiteral("\n\n"))) << name << ": a blank last line";
    }
}

TEST(CliConventions, InvocationsGiveTheirStatusAndOutput) {
    struct Row {
        const char* Name;
        QStringList Arguments;
        int ExitCode;
        QStringList OutputHas;
        QStringList ErrorsHas;
    };
    // The version line must match exactly, built from ProgramName and ProgramVersion.
    const QString version =
        QStringLiteral("pandrel-cli (%1) %2\n").arg(ProgramName(), ProgramVersion());
    // --help wins over other options, but not after "--": "eval -- --help extra" is a failure.
    // "-a*2" with a=4 gives -8.
    const std::vector<Row> rows{
        {"the tool's help",
         {QStringLiteral("--help")},
         0,
         {QStringLiteral("Usage: pandrel-cli COMMAND"), QStringLiteral("\nCommands:\n"),
          QStringLiteral("\nOptions:\n  --help"), QStringLiteral("  --version"),
          QStringLiteral("\nExit status:\n  0  ")},
         {}},
        {"the version", {QStringLiteral("--version")}, 0, {version}, {}},
        {"a command's help",
         {QStringLiteral("eval"), QStringLiteral("--help")},
         0,
         {QStringLiteral("Usage: pandrel-cli eval "), QStringLiteral("Exit status:")},
         {}},
        {"help among other options",
         {QStringLiteral("show"), QStringLiteral("--register"), QStringLiteral("X"),
          QStringLiteral("--help")},
         0,
         {QStringLiteral("Usage: pandrel-cli show ")},
         {}},
        {"a device command's help lists the device options and transfer codes",
         {QStringLiteral("read"), QStringLiteral("--help")},
         0,
         {QStringLiteral("  --port P "), QStringLiteral("  --trace "),
          QStringLiteral("  4  the device did not answer a read")},
         {}},
        {"no command", {}, 1, {}, {QStringLiteral("error: no command given\n")}},
        {"an unknown command",
         {QStringLiteral("frobnicate")},
         1,
         {},
         {QStringLiteral("error: unknown command \"frobnicate\"\n"),
          QStringLiteral("pandrel-cli --help")}},
        {"an expression after --",
         {QStringLiteral("eval"), QStringLiteral("--"), QStringLiteral("-1+2")},
         0,
         {QStringLiteral("1\n")},
         {}},
        {"variables after --",
         {QStringLiteral("eval"), QStringLiteral("--"), QStringLiteral("-a*2"),
          QStringLiteral("a=4")},
         0,
         {QStringLiteral("-8\n")},
         {}},
        {"an expression after -- with a description",
         {QStringLiteral("evaluate"), QStringLiteral("--description"), kDescription,
          QStringLiteral("--"), QStringLiteral("-1+2")},
         0,
         {QStringLiteral("1\n")},
         {}},
        {"--help after -- is an argument, not a request for help",
         {QStringLiteral("eval"), QStringLiteral("--"), QStringLiteral("--help"),
          QStringLiteral("extra")},
         1,
         {},
         {QStringLiteral("error: ")}},
        {"an option after -- is an argument",
         {QStringLiteral("describe"), QStringLiteral("--"), QStringLiteral("--no-such-file")},
         0,
         {QStringLiteral("\"readable\": false")},
         {}},
        {"an unknown option",
         {QStringLiteral("eval"), QStringLiteral("--bogus"), QStringLiteral("1")},
         1,
         {},
         {QStringLiteral("error: unknown option --bogus\n")}},
        {"an option without its value",
         {QStringLiteral("evaluate"), QStringLiteral("1"), QStringLiteral("--description")},
         1,
         {},
         {QStringLiteral("error: option --description needs a value\n")}},
        {"an option's value cut off by --",
         {QStringLiteral("evaluate"), QStringLiteral("--description"), QStringLiteral("--"),
          QStringLiteral("1")},
         1,
         {},
         {QStringLiteral("error: option --description needs a value\n")}},
        {"the evaluator's message",
         {QStringLiteral("eval"), QStringLiteral("1+")},
         1,
         {},
         {QStringLiteral("error: Syntax error in expression 1+\n")}},
        {"an unreadable description",
         {QStringLiteral("evaluate"), QStringLiteral("--description"),
          QStringLiteral("no-such.zdd"), QStringLiteral("1")},
         1,
         {},
         {QStringLiteral("error: no-such.zdd")}},
        {"a missing port",
         {QStringLiteral("recognise")},
         1,
         {},
         {QStringLiteral("error: --port P is required\n")}},
    };
    for (const Row& row : rows) {
        const CliRun run = RunCli(row.Arguments);
        EXPECT_EQ(run.ExitCode, row.ExitCode) << row.Name << ": " << run.Errors.toStdString();
        for (const QString& fragment : row.OutputHas) {
            EXPECT_TRUE(run.Output.contains(fragment))
                << row.Name << ": no \"" << fragment.toStdString() << "\" in\n"
                << run.Output.toStdString();
        }
        for (const QString& fragment : row.ErrorsHas) {
            EXPECT_TRUE(run.Errors.contains(fragment))
                << row.Name << ": no \"" << fragment.toStdString() << "\" in\n"
                << run.Errors.toStdString();
        }
        // A success must write nothing to standard error. A failure's message must begin with
        // "error: ".
        if (row.ExitCode == 0) {
            EXPECT_TRUE(run.Errors.isEmpty()) << row.Name << ": " << run.Errors.toStdString();
        } else {
            EXPECT_TRUE(run.Errors.startsWith(QStringLiteral("error: "))) << row.Name;
        }
        ExpectWholeLines(run, row.Name);
    }
}

// A command the dispatcher has but the help leaves out (or the reverse) is found here.
TEST(CliConventions, EveryListedCommandHasItsHelp) {
    const CliRun tool = RunCli({QStringLiteral("--help")});
    const QStringList commands = ListedCommands(tool.Output);
    // At least ten names are required, so a help whose Commands block is not found fails here
    // instead of checking nothing.
    ASSERT_GE(commands.size(), 10) << tool.Output.toStdString();
    for (const QString& command : commands) {
        const CliRun run = RunCli({command, QStringLiteral("--help")});
        const std::string name = command.toStdString();
        EXPECT_EQ(run.ExitCode, 0) << name << ": " << run.Errors.toStdString();
        // The usage line must name the command just as the tool's help listed it.
        EXPECT_TRUE(run.Output.startsWith(QStringLiteral("Usage: pandrel-cli %1 ").arg(command)))
            << run.Output.toStdString();
        EXPECT_TRUE(run.Output.contains(QStringLiteral("\nOptions:\n  --"))) << name;
        EXPECT_TRUE(run.Output.contains(QStringLiteral("\nExit status:\n"))) << name;
        EXPECT_TRUE(run.Errors.isEmpty()) << name << ": " << run.Errors.toStdString();
        ExpectWholeLines(run, name);
        // help2man and the completion read the option column; keep it a column.
        static const QRegularExpression optionLine(QStringLiteral("^  --\\S* ?\\S*\\s{2,}\\S"));
        // The options block runs from "Options:" to the next blank line.
        const QString options = run.Output.section(QStringLiteral("Options:\n"), 1)
                                    .section(QStringLiteral("\n\n"), 0, 0);
        for (const QString& line : options.split(QLatin1Char('\n'))) {
            EXPECT_TRUE(optionLine.match(line).hasMatch() ||
                        line.startsWith(QStringLiteral("    ")))
                << name << ": " << line.toStdString();
        }
    }
}

} // namespace
