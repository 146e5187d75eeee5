#include "Commands.h"

int RunDescribe(CliArguments& arguments)
{
    (void)arguments.Positional();
    throw CliError(QStringLiteral("describe: not built yet"));
}
