/*
 * Checks that PlanRegisterRuns groups register addresses into runs of consecutive addresses, each
 * run being a start and a count. Input order and repeats do not matter, and single addresses are
 * left out. Runs never wrap from 65535 to 0. A run is split at a length limit, which is 125 by
 * default and can be passed as a second argument.
 */
#include "comm/RegisterRuns.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(RegisterRunsTest, ConsecutiveAddressesMakeRuns) {
    std::vector<std::uint16_t> many(130);
    std::iota(many.begin(), many.end(), std::uint16_t{0});
    struct Row {
        const char* Name;
        std::vector<std::uint16_t> Addresses;
        std::vector<RegisterRun> Runs;
    };
    const std::vector<Row> rows{
        {"none", {}, {}},
        {"one register is no run", {7}, {}},
        {"in list order or not", {12, 10, 11, 40, 3}, {{10, 3}}},
        {"repeats count once", {5, 6, 5, 6}, {{5, 2}}},
        {"two runs", {1, 2, 4, 5, 6}, {{1, 2}, {4, 3}}},
        {"at the top of the address range", {65534, 65535, 0}, {{65534, 2}}},
        {"no longer than a reply can carry", many, {{0, 125}, {125, 5}}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlanRegisterRuns(row.Addresses), row.Runs) << row.Name;
    }
    EXPECT_EQ(PlanRegisterRuns({1, 2, 3, 4, 5}, 2), (std::vector<RegisterRun>{{1, 2}, {3, 2}}))
        << "a left-over single address is no run";
}

} // namespace
