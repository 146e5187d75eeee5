#pragma once

#include "CliCommon.h"

#include <QString>

#include <cstdint>

// The first step of the commands that work on the registers of one description.

// Reads the description of "--description FILE", makes it the current device (which empties the
// value cache) and caches every "--value UID=RAW".
void OpenDescriptionSession(CliArguments& arguments);

// "--locale NAME" as the locale of shown and typed numbers; the C locale without the option.
void ApplyLocaleOption(CliArguments& arguments);

// A raw register value: a signed decimal 64-bit integer. `what` names it in the error.
std::int64_t RawValueArgument(const QString& text, const QString& what);
