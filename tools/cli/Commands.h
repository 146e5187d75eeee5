#pragma once

#include "CliCommon.h"

// Each subcommand of pandrel-cli: takes its arguments, prints its result, returns the exit
// status. Failures are raised as `CliError`.
int RunDescribe(CliArguments& arguments);
int RunCatalogue(CliArguments& arguments);
int RunEval(CliArguments& arguments);
int RunEvaluate(CliArguments& arguments);
int RunShow(CliArguments& arguments);
int RunParse(CliArguments& arguments);
int RunRecognise(CliArguments& arguments);
int RunRead(CliArguments& arguments);
int RunWrite(CliArguments& arguments);
int RunSave(CliArguments& arguments);
int RunApply(CliArguments& arguments);
int RunCompare(CliArguments& arguments);
int RunCheck(CliArguments& arguments);
