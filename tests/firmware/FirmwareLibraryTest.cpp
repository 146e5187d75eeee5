/*
 * Checks the loader of the firmware-update library in two ways. At compile time, each of the
 * fifteen function-pointer fields must have exactly the type of the library's declared function.
 * At run time, the simulated library must resolve every call, while a folder with no library, or a
 * library lacking a call, must leave the loader unloaded with an error that names the cause.
 */
#include "firmware/FirmwareLibrary.h"

#include "FirmUpd.h"
#include "SimulatedLibrary.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The loader's pointer types must be the library's own, or calls would pass their arguments
// wrongly without any error.
#define SAME_SIGNATURE(call)                                                                       \
    static_assert(std::is_same_v<decltype(&::call), decltype(FirmUpdFunctions::call)>, #call)
// A mismatch stops the build, and the static_assert message is the call's name.
SAME_SIGNATURE(FirmUpdInit);
SAME_SIGNATURE(FirmUpdGetZelkorIDFromName);
SAME_SIGNATURE(FirmUpdSetCommPort);
SAME_SIGNATURE(FirmUpdOpen);
SAME_SIGNATURE(FirmUpdGetError);
SAME_SIGNATURE(FirmUpdIsValidFirmwareFile);
SAME_SIGNATURE(FirmUpdGetDeviceName);
SAME_SIGNATURE(FirmUpdGetBootloaderID);
SAME_SIGNATURE(FirmUpdEnterBootloaderMode);
SAME_SIGNATURE(FirmUpdSelectDevice);
SAME_SIGNATURE(FirmUpdInitBootloaderMode);
SAME_SIGNATURE(FirmUpdEraseMemory);
SAME_SIGNATURE(FirmUpdWriteMemory);
SAME_SIGNATURE(FirmUpdWriteProgramSize);
SAME_SIGNATURE(FirmUpdWaitDeviceListChange);
#undef SAME_SIGNATURE

// Casting every pointer to const void* lets one loop check all fifteen calls for null.
TEST(FirmwareLibraryTest, TheSimulatedLibraryHasEveryCall) {
    const FirmwareLibrary library(SimulatedLibraryFolder());
    ASSERT_TRUE(library.IsLoaded()) << library.ErrorString().toStdString();
    // A loaded library must report no error text at all.
    EXPECT_TRUE(library.ErrorString().isEmpty());
    const FirmUpdFunctions& f = library.Functions();
    const void* const calls[] = {
        reinterpret_cast<const void*>(f.FirmUpdInit),
        reinterpret_cast<const void*>(f.FirmUpdGetZelkorIDFromName),
        reinterpret_cast<const void*>(f.FirmUpdSetCommPort),
        reinterpret_cast<const void*>(f.FirmUpdOpen),
        reinterpret_cast<const void*>(f.FirmUpdGetError),
        reinterpret_cast<const void*>(f.FirmUpdIsValidFirmwareFile),
        reinterpret_cast<const void*>(f.FirmUpdGetDeviceName),
        reinterpret_cast<const void*>(f.FirmUpdGetBootloaderID),
        reinterpret_cast<const void*>(f.FirmUpdEnterBootloaderMode),
        reinterpret_cast<const void*>(f.FirmUpdSelectDevice),
        reinterpret_cast<const void*>(f.FirmUpdInitBootloaderMode),
        reinterpret_cast<const void*>(f.FirmUpdEraseMemory),
        reinterpret_cast<const void*>(f.FirmUpdWriteMemory),
        reinterpret_cast<const void*>(f.FirmUpdWriteProgramSize),
        reinterpret_cast<const void*>(f.FirmUpdWaitDeviceListChange),
    };
    for (const void* call : calls) {
        EXPECT_NE(call, nullptr);
    }
}

// The first row's error is built from FileName(); the second names the one call the partial
// library does not export. Only the end of the message is compared, so whatever comes before it is
// left free.
TEST(FirmwareLibraryTest, AMissingLibraryOrCallIsNotLoaded) {
    const QTemporaryDir empty;
    const struct {
        const char* name;
        QString folder;
        QString error;
    } rows[] = {
        {"no library", empty.path(), FirmwareLibrary::FileName() + QStringLiteral(" not found")},
        {"library without FirmUpdGetZelkorIDFromName", QStringLiteral(FIRMUPD_PARTIAL_DIR),
         QStringLiteral(" lacks FirmUpdGetZelkorIDFromName")},
    };
    for (const auto& row : rows) {
        const FirmwareLibrary library(row.folder);
        EXPECT_FALSE(library.IsLoaded()) << row.name;
        EXPECT_TRUE(library.ErrorString().endsWith(row.error))
            << row.name << ": " << library.ErrorString().toStdString();
        // The partial library does export FirmUpdInit, so a null pointer here shows that a failed
        // load exposes none of the calls, not just the missing ones.
        EXPECT_EQ(library.Functions().FirmUpdInit, nullptr) << row.name;
    }
}

} // namespace
