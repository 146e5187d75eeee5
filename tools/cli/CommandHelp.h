#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What `pandrel-cli --help` and `pandrel-cli COMMAND --help` print. The manual page is made from
// these texts and the shell completion reads their options, so a command or an option added here
// reaches both.

struct OptionHelp {
    QString Name;     // "--port"
    QString Argument; // "P", empty for a flag
    QString Text;
};

struct CommandHelp {
    QString Name;
    QString Synopsis; // what follows "pandrel-cli NAME"
    QString Summary;  // one line, for the list of commands
    QString Details;  // paragraphs below the usage line
    std::vector<OptionHelp> Options;
    // Talks to a device: takes the device options and fails a transfer with codes 2 to 5.
    bool TalksToDevice = false;
};

// Every command, in the order the help lists them.
const std::vector<CommandHelp>& CommandHelps();
// The command called `name`; null when there is none.
const CommandHelp* FindCommandHelp(const QString& name);

// `pandrel-cli --help`.
QString ToolHelpText();
// `pandrel-cli COMMAND --help`.
QString CommandHelpText(const CommandHelp& command);
// `pandrel-cli --version`.
QString VersionText();
// The one-line usage of a command, for the error of a call that does not fit it.
QString UsageLine(const CommandHelp& command);
