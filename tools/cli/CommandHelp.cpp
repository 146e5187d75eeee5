/*
 * Keeps one table of every command, its synopsis, texts and options, and builds from it the tool
 * help, each command's help, usage lines and the version text. MakeCommandHelps fills the table
 * once, and CommandHelps caches it. While filling it, the shared device options are added to
 * commands that talk to a device, and "--help" to all of them. The text builders lay options out
 * in a fixed column, wrap paragraphs to 79 characters and list exit statuses by whether the
 * command talks to a device.
 */
#include "CommandHelp.h"

#include "services/ProgramIdentity.h"

#include <algorithm>

namespace {

// Options and their texts line up in one column, as help2man expects them.
constexpr qsizetype kTextColumn = 28;

// Short helper that turns each UTF-8 literal of the tables into a QString.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// The rows every command with TalksToDevice gets after its own options; there are eight.
std::vector<OptionHelp> DeviceOptions() {
    return {
        {S("--port"), S("P"), S("the serial port the device is on (required)")},
        {S("--address"), S("N"), S("the device's Modbus address, 1 to 247 (default 1)")},
        {S("--baud-index"), S("I"),
         S("the baud rate by its index in the program's list (default 7)")},
        {S("--parity-index"), S("I"), S("the parity by its index (default 2)")},
        {S("--stop-bits-index"), S("I"), S("the stop bits by their index (default 0)")},
        {S("--timeout"), S("MS"),
         S("how long to wait for an answer, in milliseconds (default 300)")},
        {S("--folder"), S("DIR"),
         S("the home of descriptors/ and strings/ in place of the program's folder")},
        {S("--trace"), {}, S("print every frame on standard error with its time and verdict")},
    };
}

// These single rows are shared by several commands so their wording stays the same everywhere.
OptionHelp DescriptionOption() {
    return {S("--description"), S("FILE"), S("the device description whose registers are meant")};
}

OptionHelp ValueOption() {
    return {S("--value"), S("UID=RAW"),
            S("a raw value of a register, known before the command runs (repeatable)")};
}

OptionHelp LocaleOption() {
    return {S("--locale"), S("NAME"),
            S("the locale of the numbers, such as de_DE (default: the C locale)")};
}

std::vector<CommandHelp> MakeCommandHelps() {
    // The order here is the order of the tool's command list and of the search in FindCommandHelp.
    std::vector<CommandHelp> commands{
        {S("describe"),
         S("FILE..."),
         S("what the loader reads from device descriptions, as JSON"),
         S("Reads each device description as the program's loader reads it and prints a JSON "
           "array, one object per file; an unreadable file says why. The files are read in "
           "order, so a register of an earlier file can be the base of a later one."),
         {},
         false},
        {S("catalogue"),
         S("[--folder DIR]"),
         S("the devices and interface descriptions of a folder, as JSON"),
         S("Builds the catalogue of descriptions the program would build and prints its devices "
           "and interface descriptions as JSON."),
         {{S("--folder"), S("DIR"), S("read DIR/descriptors/ in place of the program's folder")}},
         false},
        {S("eval"),
         S("[--] EXPR [NAME=VALUE...]"),
         S("evaluates an expression"),
         S("Evaluates EXPR with a fresh expression evaluator, each NAME a variable of VALUE, and "
           "prints the value. Put \"--\" before an expression that starts with \"-\"."),
         {},
         false},
        {S("evaluate"),
         S("--description FILE [--value UID=RAW...] [--VALUE RAW] [--] EXPR"),
         S("evaluates an expression over the registers of a description"),
         S("Evaluates EXPR as the program evaluates the expressions of a description, with its "
           "registers' values known, and prints the whole-number result."),
         {DescriptionOption(),
          ValueOption(),
          {S("--VALUE"), S("RAW"), S("the value VALUE stands for in EXPR (default 0)")}},
         false},
        {S("show"),
         S("--description FILE --register UID --raw RAW [--value UID=RAW...] [--locale NAME]"),
         S("shows a raw value as the program shows it"),
         S("Prints the text the program shows for the raw value RAW of register UID."),
         {DescriptionOption(),
          {S("--register"), S("UID"), S("the register whose value is shown")},
          {S("--raw"), S("RAW"), S("the raw value, a signed 64-bit integer")},
          ValueOption(),
          LocaleOption()},
         false},
        {S("parse"),
         S("--description FILE --register UID --text TEXT [--value UID=RAW...] [--locale NAME]"),
         S("turns a typed text into the raw value the program would write"),
         S("Prints the raw value that the program makes of TEXT typed for register UID."),
         {DescriptionOption(),
          {S("--register"), S("UID"), S("the register the text is typed for")},
          {S("--text"), S("TEXT"), S("the text as typed")},
          ValueOption(),
          LocaleOption()},
         false},
        {S("recognise"),
         S("--port P [device options]"),
         S("recognises the device on a port"),
         S("Runs the device search on the port and prints JSON: the status (text number 81 to "
           "84) and, when recognised, the device. Exits with 1 when no description fits the "
           "device."),
         {},
         true},
        {S("read"),
         S("--description FILE --port P [device options] UID..."),
         S("reads registers from the device"),
         S("Reads the registers UID... and prints UID=RAW for each in the order given; RAW is "
           "empty for a register that is not read from the device."),
         {DescriptionOption()},
         true},
        {S("write"),
         S("--description FILE --port P [device options] UID=RAW..."),
         S("writes registers to the device"),
         S("Writes the raw values in the order given; prints nothing on success."),
         {DescriptionOption()},
         true},
        {S("save"),
         S("--port P [device options] FILE.cfg"),
         S("saves the configuration of the device to a file"),
         S("Recognises the device, reads every register of its description and saves them to "
           "FILE.cfg as the configuration screen saves them."),
         {},
         true},
        {S("apply"),
         S("--port P [device options] [--new-address N] [--password P] [--verify] "
           "[--devices K [--no-report]] FILE.cfg"),
         S("writes a saved configuration to the device"),
         S("Recognises the device and writes the saved configuration FILE.cfg to it as the "
           "batch screen writes it; prints nothing on success. With --verify the written values "
           "are read back (at the new "
           "address, with --new-address) and every register whose value did not hold is named. "
           "With --devices K, writes a "
           "series of K devices connected one after another at --address, each moved to its own "
           "address, and records each in the commissioning report FILE.cfg.report.csv and "
           "FILE.cfg.report.html: its identification, serial number, the values written and read "
           "back, and the verdict. A series continues the report of an earlier one."),
         {{S("--new-address"), S("N"),
           S("move the device to address N afterwards; in a series, the first device (default: "
             "the address after the last in the report)")},
          {S("--password"), S("P"),
           S("the device password (default: the description's default password)")},
          {S("--devices"), S("K"), S("write a series of K devices, with its report")},
          {S("--no-report"), {}, S("write the series without a report")},
          {S("--verify"), {}, S("read the written values back and fail when one did not hold")}},
         true},
        {S("compare"),
         S("--port P [device options] [--locale NAME] FILE.cfg"),
         S("compares a saved configuration with the device, as JSON"),
         S("Recognises the device, reads the registers of the saved configuration FILE.cfg "
           "from it and prints a JSON object: \"file\", \"differences\" (how many registers "
           "are not the same) and \"registers\", one object per register of the file in file "
           "order (but for values that change by themselves and registers hidden under the "
           "file's and the device's values alike) with \"uniqueIdentifier\", \"mnemonic\" (empty "
           "when the description lacks "
           "the register), \"fileRaw\" and \"deviceRaw\" (raw values, null when unknown), "
           "\"fileText\" and \"deviceText\" (as the configuration screen shows them, in "
           "English) and \"verdict\": \"same\", \"writable\" (differs and the write button "
           "would write it), \"not-writable\" (differs, but hidden, read-only or the address "
           "under the device's values), \"out-of-limits\" (the file's value fails the "
           "register's limits) or \"not-in-description\". A file saved from another device is "
           "refused."),
         {LocaleOption()},
         true},
        {S("check"),
         S("[--json] FILE... | [--json] --folder DIR"),
         S("checks descriptions, language files and pictures for their author"),
         S("Checks device descriptions (.zdd), interface descriptions (.zid), language files "
           "(.zsl) and pictures (.bmp): what the program would leave out without a word, and "
           "what it reads but a screen then trips over. Prints one line per finding, "
           "FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE], and nothing for clean files. Codes: "
           "unreadable, unknown-register, unknown-category, unknown-device, "
           "duplicate-identifier, overlapping-address, bad-expression, base-read-later, "
           "missing-text, missing-picture. Exits with 1 when a finding is an error. Device "
           "descriptions are read in the order given; the "
           "language files and pictures are those beside their folder."),
         {{S("--folder"), S("DIR"), S("check the descriptors/, strings/ and images/ of DIR")},
          {S("--json"), {}, S("print the findings as a JSON array")}},
         false},
    };
    // Device options go after a command's own options, and "--help" goes last. "read" thus lists
    // --description, the eight device options, then --help, ten rows in all. "catalogue" has its
    // own --folder but gets no device rows.
    for (CommandHelp& command : commands) {
        if (command.TalksToDevice) {
            const std::vector<OptionHelp> device = DeviceOptions();
            command.Options.insert(command.Options.end(), device.begin(), device.end());
        }
        command.Options.push_back({S("--help"), {}, S("print this help and exit")});
    }
    return commands;
}

QString OptionLines(const std::vector<OptionHelp>& options) {
    QString text;
    for (const OptionHelp& option : options) {
        // Each option is indented by two spaces before its name and argument.
        QString head = S("  ") + option.Name;
        if (!option.Argument.isEmpty()) {
            head += QLatin1Char(' ') + option.Argument;
        }
        // A head too long for the column gets the text on a line of its own.
        head = head.size() < kTextColumn - 1
                   ? head.leftJustified(kTextColumn)
                   : head + QLatin1Char('\n') + QString(kTextColumn, QLatin1Char(' '));
        // A head shorter than 27 characters is padded to 28, leaving at least two spaces before
        // the text. "  --port P" (10 characters) gets 18 spaces. A longer head ends its line, and
        // the text starts after 28 spaces on the next.
        text += head + option.Text + QLatin1Char('\n');
    }
    return text;
}

// This row is added to every help separately from the table, so it appears only in help texts,
// after "--help".
OptionHelp EndOfOptions() {
    return {S("--"), {}, S("end the options: what follows is an argument")};
}

// A paragraph broken into lines that fit a terminal.
QString Wrapped(const QString& paragraph) {
    constexpr qsizetype kWidth = 79;
    QString text;
    QString line;
    // The text is split on single spaces with empty parts dropped, so runs of spaces collapse. A
    // newline inside the paragraph is not treated as a break.
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A line breaks before a word that would make it longer than 79 characters. A word longer
        // than 79 stays whole on a line of its own.
        if (!line.isEmpty() && line.size() + 1 + word.size() > kWidth) {
            text += line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : S(" ")) + word;
    }
    // The last line is always added, so an empty paragraph gives a single "\n".
    return text + line + QLatin1Char('\n');
}

// The exit status some commands add to those of every command: the device's values are not the
// saved configuration's.
QString OwnExitStatusLines(const QString& command) {
    // Only compare and apply have their own status, 10.
    if (command == QLatin1String("compare")) {
        return S("  10 a register differs from the file\n");
    }
    if (command == QLatin1String("apply")) {
        return S("  10 --verify: a written value did not hold\n");
    }
    return {};
}

// `command` empty: the whole tool's.
QString ExitStatusLines(bool talksToDevice, const QString& command) {
    QString text = S("Exit status:\n"
                     "  0  success\n"
                     "  1  a wrong call, an unreadable file or another failure\n");
    // Statuses 2 to 5 appear only for commands that open a serial port.
    if (talksToDevice) {
        text += S("  2  the serial port could not be opened: nothing was sent\n"
                  "  3  the serial port could not be closed\n"
                  "  4  the device did not answer a read\n"
                  "  5  a write failed\n");
    }
    // The tool-wide help lists status 10 once for both commands that use it.
    if (command.isEmpty()) {
        return text + S("  10 compare, apply --verify: the device's values are not the file's\n");
    }
    return text + OwnExitStatusLines(command);
}

} // namespace

const std::vector<CommandHelp>& CommandHelps() {
    // The static local is built on the first call only, so pointers from FindCommandHelp stay
    // valid until the program ends.
    static const std::vector<CommandHelp> commands = MakeCommandHelps();
    return commands;
}

const CommandHelp* FindCommandHelp(const QString& name) {
    const auto& commands = CommandHelps();
    // A linear, case-sensitive search for an exact name; "Check" finds nothing.
    const auto found =
        std::find_if(commands.begin(), commands.end(),
                     [&](const CommandHelp& command) { return command.Name == name; });
    return found == commands.end() ? nullptr : &*found;
}

QString UsageLine(const CommandHelp& command) {
    // For example "pandrel-cli check [--json] FILE... | [--json] --folder DIR".
    return S("pandrel-cli %1 %2").arg(command.Name, command.Synopsis);
}

QString ToolHelpText() {
    QString text = S("Usage: pandrel-cli COMMAND [OPTION]... [--] [ARGUMENT]...\n"
                     "  or:  pandrel-cli --help | --version\n") +
                   Wrapped(S("Does without windows what %1 does: reads device descriptions, "
                             "evaluates expressions, and recognises, reads, writes and "
                             "configures devices over Modbus RTU.")
                               .arg(ProgramName())) +
                   S("\nCommands:\n");
    std::vector<OptionHelp> commandLines;
    for (const CommandHelp& command : CommandHelps()) {
        // Commands are listed with the same column layout as options, name then summary, without
        // argument.
        commandLines.push_back({command.Name, {}, command.Summary});
    }
    text += OptionLines(commandLines);
    text += S("\nOptions:\n");
    text += OptionLines({{S("--help"), {}, S("print this help and exit")},
                         {S("--version"), {}, S("print the version and exit")},
                         EndOfOptions()});
    text +=
        S("\nJSON and results go to standard output, errors to standard error as\n"
          "\"error: MESSAGE\". Run \"pandrel-cli COMMAND --help\" for a command's options.\n\n");
    // Passing true lists the device statuses, since some commands need them, and the empty name
    // adds the shared status-10 line.
    text += ExitStatusLines(true, {});
    return text;
}

QString CommandHelpText(const CommandHelp& command) {
    // "--help" is already among the command's options, and the "--" row is appended after it.
    return S("Usage: ") + UsageLine(command) + QLatin1Char('\n') + Wrapped(command.Details) +
           S("\nOptions:\n") + OptionLines(command.Options) + OptionLines({EndOfOptions()}) +
           QLatin1Char('\n') + ExitStatusLines(command.TalksToDevice, command.Name);
}

QString VersionText() {
    return S("pandrel-cli (%1) %2\n").arg(ProgramName(), ProgramVersion());
}
