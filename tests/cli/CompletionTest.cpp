/*
 * Runs the shell completion script in a separate bash process. Complete builds a bash command that
 * loads the script, fills bash's completion variables from the given words and calls the
 * completion function. It returns the candidates printed one per line. The test checks a table of
 * word lists against candidates that must appear and candidates that must not, and skips itself
 * when /bin/bash is absent.
 */
#include "CliRun.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

// The bash completion, sourced into a real bash and asked as bash asks it.

namespace {

// Resolved at compile time from the source-directory macro, so the script is read from the source
// tree when the test runs.
const QString kCompletion =
    QStringLiteral(PANDREL_SOURCE_DIR "/tools/cli/pandrel-cli.bash-completion");

// The candidates the completion offers for the last of `words`.
QStringList Complete(const QStringList& words) {
    // With bash -c, the first argument after the script becomes $0 and the rest become $1 onward:
    // $0 is the program name and $1 the completion file. shift drops the file, so "$@" holds only
    // the words. For the words {"pandrel-cli", "ev"}, COMP_CWORD is 1, the current word is "ev"
    // and the previous word is "pandrel-cli".
    QString script = QStringLiteral("source \"$1\"; shift; COMP_WORDS=(\"$@\"); "
                                    "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                                    "_pandrel_cli \"$0\" \"${COMP_WORDS[COMP_CWORD]}\" "
                                    "\"${COMP_WORDS[COMP_CWORD - 1]}\"; "
                                    "printf '%s\\n' \"${COMPREPLY[@]}\"");
    const CliRun run = RunProgram(QStringLiteral("bash"),
                                  QStringList{QStringLiteral("-c"), script,
                                              QStringLiteral(PANDREL_CLI_PROGRAM), kCompletion} +
                                      words);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    // printf with an empty COMPREPLY still prints one newline. Skipping empty parts turns that
    // into an empty list.
    return run.Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(CliCompletion, OffersTheCommandsAndEachCommandsOptions) {
    if (!QFileInfo::exists(QStringLiteral("/bin/bash"))) {
        GTEST_SKIP() << "no bash";
    }
    struct Row {
        const char* Name;
        QStringList Words;
        QStringList Offered;
        QStringList NotOffered;
    };
    // Rows test membership only, so extra candidates never fail a row. An empty NotOffered list
    // checks nothing.
    const std::vector<Row> rows{
        {"commands by prefix",
         {QStringLiteral("pandrel-cli"), QStringLiteral("ev")},
         {QStringLiteral("eval"), QStringLiteral("evaluate")},
         {QStringLiteral("read")}},
        {"the tool's options",
         {QStringLiteral("pandrel-cli"), QStringLiteral("--")},
         {QStringLiteral("--help"), QStringLiteral("--version")},
         {}},
        {"a device command's options",
         {QStringLiteral("pandrel-cli"), QStringLiteral("read"), QStringLiteral("--")},
         {QStringLiteral("--description"), QStringLiteral("--port"), QStringLiteral("--trace"),
          QStringLiteral("--help")},
         {QStringLiteral("--raw"), QStringLiteral("--")}},
        {"options by prefix",
         {QStringLiteral("pandrel-cli"), QStringLiteral("show"), QStringLiteral("--r")},
         {QStringLiteral("--register"), QStringLiteral("--raw")},
         {QStringLiteral("--description")}},
        {"a folder for --folder",
         {QStringLiteral("pandrel-cli"), QStringLiteral("catalogue"), QStringLiteral("--folder"),
          QStringLiteral("descrip")},
         {QStringLiteral("descriptors")},
         {}},
        {"no options after --",
         {QStringLiteral("pandrel-cli"), QStringLiteral("eval"), QStringLiteral("--"),
          QStringLiteral("--h")},
         {},
         {QStringLiteral("--help")}},
    };
    for (const Row& row : rows) {
        // Each row starts a fresh bash, so no completion state carries from one row to the next.
        const QStringList offered = Complete(row.Words);
        for (const QString& word : row.Offered) {
            EXPECT_TRUE(offered.contains(word))
                << row.Name << ": " << word.toStdString() << " not in "
                << offered.join(QLatin1Char(' ')).toStdString();
        }
        for (const QString& word : row.NotOffered) {
            EXPECT_FALSE(offered.contains(word)) << row.Name << ": " << word.toStdString();
        }
    }
}

} // namespace
