/*
 * Parses register values for the simulator from INI text. ReadRegisterValuesFile reads the whole
 * file and hands it to ReadRegisterValuesText, prefixing any SimulatorError with the path. The
 * text is scanned line by line while tracking whether the current section is REGISTERS, and each
 * UID=RAW line there becomes a hash entry once RawValue has checked its range.
 */
#include "RegisterValuesFile.h"

#include "SimulatedBus.h"

#include "descriptions/TextConversion.h"

#include <QFile>

namespace {

const QLatin1String kSection("REGISTERS");

// Negative values stand for their 16-bit two's complement, as the device would hold them.
std::uint16_t RawValue(const QString& text, int lineNumber) {
    const std::optional<std::int32_t> value = ParseInteger(text);
    // Range is checked before the cast: -1 becomes 0xFFFF and -32768 becomes 0x8000, while 65536
    // or -32769 raises an error naming the 1-based line.
    if (!value || *value < -32768 || *value > 65535) {
        throw SimulatorError(QStringLiteral("line %1: \"%2\" is not a 16-bit register value")
                                 .arg(lineNumber)
                                 .arg(text));
    }
    return static_cast<std::uint16_t>(*value);
}

} // namespace

QHash<QString, std::uint16_t> ReadRegisterValuesFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw SimulatorError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    try {
        return ReadRegisterValuesText(file.readAll());
    } catch (const SimulatorError& error) {
        throw SimulatorError(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error.what())));
    }
}

QHash<QString, std::uint16_t> ReadRegisterValuesText(const QByteArray& text) {
    QHash<QString, std::uint16_t> values;
    bool inSection = false;
    int lineNumber = 0;
    for (const QByteArray& rawLine : text.split('\n')) {
        ++lineNumber;
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Every section header resets inSection, so lines after any other header are skipped
            // until REGISTERS appears again.
            inSection =
                line.sliced(1, line.size() - 2).trimmed().compare(kSection, Qt::CaseInsensitive) ==
                0;
            continue;
        }
        if (!inSection) {
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        // Checks both cases: left(-1) returns the whole line, so a line without '=' fails here,
        // and so does "=5". A UID given twice keeps its last value, because insert replaces the
        // entry.
        if (equals < 0 || key.isEmpty()) {
            throw SimulatorError(QStringLiteral("line %1: expected UID=RAW").arg(lineNumber));
        }
        values.insert(key, RawValue(line.sliced(equals + 1).trimmed(), lineNumber));
    }
    return values;
}
