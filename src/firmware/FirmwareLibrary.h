#pragma once

#include <QLibrary>
#include <QString>

#include <cstdint>

// The calls of the maker's firmware-update library, named and typed as the library exports them.
struct FirmUpdFunctions {
    std::uint8_t (*FirmUpdInit)() = nullptr;
    std::uint16_t (*FirmUpdGetZelkorIDFromName)(const char* modelName) = nullptr;
    void (*FirmUpdSetCommPort)(std::uint8_t port) = nullptr;
    void (*FirmUpdOpen)(const char* path, std::int32_t mode, std::uint16_t modelId) = nullptr;
    std::uint8_t (*FirmUpdGetError)() = nullptr;
    std::uint8_t (*FirmUpdIsValidFirmwareFile)(std::uint16_t modelId) = nullptr;
    const char* (*FirmUpdGetDeviceName)(std::uint16_t modelId) = nullptr;
    std::uint16_t (*FirmUpdGetBootloaderID)(std::uint16_t modelId) = nullptr;
    std::uint8_t (*FirmUpdEnterBootloaderMode)() = nullptr;
    void (*FirmUpdSelectDevice)(std::uint16_t vendorId, std::uint16_t productId,
                                std::uint16_t bootloaderId) = nullptr;
    std::uint8_t (*FirmUpdInitBootloaderMode)() = nullptr;
    std::uint8_t (*FirmUpdEraseMemory)() = nullptr;
    std::uint8_t (*FirmUpdWriteMemory)() = nullptr;
    std::uint8_t (*FirmUpdWriteProgramSize)(std::uint32_t size) = nullptr;
    std::uint8_t (*FirmUpdWaitDeviceListChange)() = nullptr;
};

// The firmware-update library, loaded at run time from a folder (normally the executable's).
// A library that is missing or lacks a call is not loaded; the update then cannot start.
class FirmwareLibrary {
public:
    // The library's file name on this platform.
    static QString FileName();

    explicit FirmwareLibrary(const QString& folder);
    FirmwareLibrary(const FirmwareLibrary&) = delete;
    FirmwareLibrary& operator=(const FirmwareLibrary&) = delete;

    // True when the file was loaded and every call found.
    bool IsLoaded() const { return loaded_; }
    // Why the library is not loaded; empty when it is.
    const QString& ErrorString() const { return error_; }
    // Every pointer is set when IsLoaded, none otherwise.
    const FirmUpdFunctions& Functions() const { return functions_; }

private:
    bool ResolveAll();

    // Never unloaded: the library keeps its session state for the whole run, as the program
    // keeps it loaded from its first use.
    QLibrary library_;
    FirmUpdFunctions functions_;
    QString error_;
    bool loaded_ = false;
};
