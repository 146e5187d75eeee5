#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>

// The --values file: an INI file whose section [REGISTERS] holds lines UID=RAW, RAW a number as
// description files write them (decimal, or hexadecimal after "0x", "x" or "$") from -32768 to
// 65535; a negative number stands for its 16-bit two's complement. Section names
// are matched without case, unique identifiers with case; blank lines and lines starting with
// ";" or "#" are skipped, and so are other sections. Failures raise SimulatorError.
QHash<QString, std::uint16_t> ReadRegisterValuesFile(const QString& path);
QHash<QString, std::uint16_t> ReadRegisterValuesText(const QByteArray& text);
