#pragma once

#include "model/Device.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// What the tests of the communication controller and the device search share.

// `device` with one more physical register, named `uniqueIdentifier` (also its mnemonic).
Device WithPhysicalRegister(const Device& device, const QString& uniqueIdentifier,
                            std::uint16_t address);

// The test device with its personalization register HR_PASC at 31.
Device ControllerTestDevice();

// Loads a language file in which text n reads "#n", and makes its language current, so that log
// lines show which text number they were made from.
void UseNumberedTexts();

// The communication settings the tests use: 115200 baud, 8 data bits, no parity, one stop bit.
void UseLine(const QString& port, int address = 1, int timeoutMs = 20);

// Collects the log lines while it lives: the text after the date and time, or "-" for the
// separator.
class LogRecorder {
public:
    LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;
    ~LogRecorder();

    const QStringList& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    QStringList lines_;
};
