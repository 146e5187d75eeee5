#pragma once

#include "comm/ControllerResult.h"
#include "model/Interface.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Whether what was written to a device holds there: the written registers read again through
// the communication controller, as any screen reads them.

struct ValueReadBack {
    QString UniqueIdentifier;
    std::int64_t Written = 0;
    // None when the read failed.
    std::optional<std::int64_t> Read;

    bool Held() const { return Read == Written; }
};

struct ReadBackResult {
    // The result code of the read.
    ControllerResult ResultCode = ControllerResult::Done;
    // The physical registers of the write, in write order: virtual registers are written through
    // their components, which are among them.
    std::vector<ValueReadBack> Values;
};

// Reads the physical registers among `registers` and pairs each with values[i]. The cache keeps
// the written values afterwards: what a device sends back must not change how the screen's texts
// convert for the next device.
ReadBackResult ReadBackWritten(const RegisterIdentificationList& registers,
                               const std::vector<std::int64_t>& values);
