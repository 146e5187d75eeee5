#include "CommandHelp.h"
#include "Commands.h"

#include "descriptions/DescriptionReader.h"
#include "logic/DeviceSession.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <map>

namespace {

const std::map<QString, std::function<int(CliArguments&)>>& CommandTable() {
    static const std::map<QString, std::function<int(CliArguments&)>> table{
        {QStringLiteral("describe"), RunDescribe},   {QStringLiteral("catalogue"), RunCatalogue},
        {QStringLiteral("eval"), RunEval},           {QStringLiteral("evaluate"), RunEvaluate},
        {QStringLiteral("show"), RunShow},           {QStringLiteral("parse"), RunParse},
        {QStringLiteral("recognise"), RunRecognise}, {QStringLiteral("read"), RunRead},
        {QStringLiteral("write"), RunWrite},         {QStringLiteral("save"), RunSave},
        {QStringLiteral("apply"), RunApply},         {QStringLiteral("check"), RunCheck},
        {QStringLiteral("compare"), RunCompare},
    };
    return table;
}

void PrintText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

// Messages come from many places (the evaluator, the readers, the language files); some end in
// a line break of their own, most do not. Each ends in exactly one, so that the next message or
// the shell's prompt starts on a line of its own.
void PrintError(QString message) {
    while (message.endsWith(QLatin1Char('\n')) || message.endsWith(QLatin1Char('\r'))) {
        message.chop(1);
    }
    const QByteArray bytes = QStringLiteral("error: %1\n").arg(message).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

int Usage(const QString& problem) {
    PrintError(problem + QStringLiteral("\nusage: pandrel-cli COMMAND [OPTION]... [--] "
                                        "[ARGUMENT]...\nRun \"pandrel-cli --help\" for the "
                                        "commands."));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // The device a command works on, and the base registers of the descriptions it reads.
    DeviceSession session;
    const UseSession useSession(session);
    DescriptionReader reader;
    const UseDescriptionReader useReader(reader);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        return Usage(QStringLiteral("no command given"));
    }
    const QString name = arguments.takeFirst();
    if (name == QLatin1String("--help")) {
        PrintText(ToolHelpText());
        return 0;
    }
    if (name == QLatin1String("--version")) {
        PrintText(VersionText());
        return 0;
    }
    const CommandHelp* help = FindCommandHelp(name);
    if (help == nullptr || !CommandTable().contains(name)) {
        return Usage(QStringLiteral("unknown command \"%1\"").arg(name));
    }
    CliArguments commandArguments(arguments);
    if (commandArguments.HasOption(QStringLiteral("--help"))) {
        PrintText(CommandHelpText(*help));
        return 0;
    }
    try {
        return CommandTable().at(name)(commandArguments);
    } catch (const CliError& error) {
        PrintError(QString::fromUtf8(error.what()));
        return error.ExitStatus;
    } catch (const std::exception& error) {
        PrintError(QString::fromUtf8(error.what()));
        return 1;
    }
}
