/*
 * Sorts and de-duplicates the addresses, then walks them once. The current run grows while each
 * address is one past its end and the run is shorter than maxLength. Each closed run of at least
 * two addresses is kept.
 */
#include "comm/RegisterRuns.h"

#include <algorithm>

std::vector<RegisterRun> PlanRegisterRuns(std::vector<std::uint16_t> addresses,
                                          std::uint16_t maxLength) {
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    std::vector<RegisterRun> runs;
    RegisterRun run;
    const auto close = [&] {
        if (run.Count >= 2) {
            runs.push_back(run);
        }
    };
    for (const std::uint16_t address : addresses) {
        // The sum is widened to 32 bits so that a run ending at 65535 does not wrap round to 0.
        // With maxLength 3, the addresses 10, 11, 12, 13 and 20 give {10, 3}; the lone 13 and 20
        // are dropped. A maxLength of 0 or 1 gives no runs at all.
        const bool continues = run.Count > 0 && run.Count < maxLength &&
                               std::uint32_t{run.Start} + run.Count == address;
        if (continues) {
            ++run.Count;
            continue;
        }
        close();
        run = {address, 1};
    }
    close();
    return runs;
}
