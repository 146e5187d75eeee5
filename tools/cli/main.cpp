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
        {QStringLiteral("apply"), RunApply},
    };
    return table;
}

void PrintError(const QString& message) {
    std::fprintf(stderr, "error: %s\n", message.toUtf8().constData());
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
    if (arguments.isEmpty() || !CommandTable().contains(arguments.front())) {
        QStringList names;
        for (const auto& entry : CommandTable()) {
            names << entry.first;
        }
        PrintError(QStringLiteral("usage: pandrel-cli <%1> [arguments]")
                       .arg(names.join(QLatin1Char('|'))));
        return 1;
    }
    const QString name = arguments.takeFirst();
    CliArguments commandArguments(arguments);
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
