/*
 * Checks the register value cache: an unknown identifier reads as NoValue, identifiers are
 * case-sensitive keys, storing again overwrites, and ClearRegisterValues empties every entry.
 */
#include "logic/RegisterValueCache.h"

#include <gtest/gtest.h>

namespace {

using namespace CRegistersLogicController;

TEST(RegisterValueCacheTest, UnknownStoredAndClearedValues) {
    ClearRegisterValues();
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_NEVER")), NoValue);
    // NoValue is the largest int64, so storing it, as HR_GONE does, reads back the same as never
    // storing.
    EXPECT_EQ(NoValue, 0x7FFFFFFFFFFFFFFF);

    StoreRegisterValue(QStringLiteral("HR_DPPO"), 2);
    StoreRegisterValue(QStringLiteral("hr_dppo"), -1);
    StoreRegisterValue(QStringLiteral("HR_GONE"), NoValue);
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_DPPO")), 2);
    EXPECT_EQ(GetRegisterValue(QStringLiteral("hr_dppo")), -1) << "letter case makes two entries";
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_GONE")), NoValue);

    StoreRegisterValue(QStringLiteral("HR_DPPO"), 3);
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_DPPO")), 3);

    ClearRegisterValues();
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_DPPO")), NoValue);
    EXPECT_EQ(GetRegisterValue(QStringLiteral("hr_dppo")), NoValue);
}

} // namespace
