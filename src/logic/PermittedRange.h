#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Which raw values a register's limits let through, as bounds. The limits are conditions on
// VALUE; where the branches that the current values choose come down to comparisons of VALUE with
// expressions of other values ("VALUE>=-110*10^HR_DPPO", "VALUE<HR_SCHI", joined by "&"), those
// expressions give the bounds. Anything else is said to be so, never guessed at.
namespace CRegistersLogicController {

struct PermittedRange {
    enum class Kind {
        // Lower and Upper are the smallest and largest raw values that pass; an absent one does
        // not limit.
        Bounded,
        // No value passes with the current values.
        Nothing,
        // The limits read a register whose value is not known yet.
        ValuesUnknown,
        // The limits are no such comparisons, or depend on VALUE in another way.
        NotABound,
    };
    Kind Status = Kind::Bounded;
    std::optional<std::int64_t> Lower;
    std::optional<std::int64_t> Upper;

    bool operator==(const PermittedRange&) const = default;
};

// The range of the register of the current description, from the cached values of the registers
// its limits read. Errors of the limits' expressions make it NotABound.
PermittedRange GetPermittedRange(const QString& uniqueIdentifier);

} // namespace CRegistersLogicController
