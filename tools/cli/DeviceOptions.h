#pragma once

#include "CliCommon.h"

#include "comm/ControllerResult.h"
#include "model/Interface.h"

// The options of the commands that talk to a device: --port P (required), --address N (1),
// --baud-index I (7), --parity-index I (2), --stop-bits-index I (0), --timeout MS (300),
// --folder DIR, the home of descriptors/ and strings/ in place of the executable's folder, and
// --trace, every frame on standard error with its time and the master's verdict. Takes them
// from `arguments` and makes them the communication settings (eight data bits). An address or
// port name the line cannot take fails as the program fails it: code 2, nothing sent.
void ApplyDeviceOptions(CliArguments& arguments);

// The registers named by `uniqueIdentifiers` in the current description. One it lacks would be
// skipped without a word, so a typo is an error instead.
RegisterIdentificationList RegisterArguments(const QStringList& uniqueIdentifiers);

// The exit status and the "error:" message for a failed transfer, by result code.
[[noreturn]] void FailTransfer(ControllerResult result);
