#pragma once

#include <cstdint>
#include <vector>

// Runs of registers at consecutive addresses, each read with one request where the device allows
// it: a screen of fifty registers then costs a few transactions instead of fifty.
struct RegisterRun {
    std::uint16_t Start = 0;
    std::uint16_t Count = 0;

    bool operator==(const RegisterRun&) const = default;
};

// A Modbus read reply carries its byte count in one byte: 125 registers at most.
inline constexpr std::uint16_t MaxRunLength = 125;

// The runs of two or more consecutive addresses among `addresses` (in any order, repeats
// allowed), in ascending order, none longer than `maxLength`. Addresses left alone are no run.
std::vector<RegisterRun> PlanRegisterRuns(std::vector<std::uint16_t> addresses,
                                          std::uint16_t maxLength = MaxRunLength);
