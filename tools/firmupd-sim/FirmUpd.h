#pragma once

// The C interface of the firmware-update library. "True" results are non-zero bytes; the
// step results are 1 on success. Every call is meant for one thread at a time.

#include <stdint.h>

#if defined(_WIN32)
#define FIRMUPD_API __declspec(dllexport)
#else
#define FIRMUPD_API __attribute__((visibility("default")))
#endif

extern "C" {

// Starts a session: forgets the opened file, the port and the device state. True = ready.
FIRMUPD_API uint8_t FirmUpdInit(void);
// The identifier of a device model by its name; 0 for no model.
FIRMUPD_API uint16_t FirmUpdGetZelkorIDFromName(const char* name);
// The serial port the device is on: the number of its port name.
FIRMUPD_API void FirmUpdSetCommPort(uint8_t port);
// Reads a firmware file (zero-terminated path of at most 256 bytes) for the model `modelId`;
// `mode` is accepted as the form passes it (100) and otherwise ignored.
FIRMUPD_API void FirmUpdOpen(const char* path, int32_t mode, uint16_t modelId);
// True when the last opened file cannot be used (or none was opened).
FIRMUPD_API uint8_t FirmUpdGetError(void);
// 1 when the opened file is built for the model `modelId`.
FIRMUPD_API uint8_t FirmUpdIsValidFirmwareFile(uint16_t modelId);
// The model's name; an empty text for no model. Valid until the library is unloaded.
FIRMUPD_API const char* FirmUpdGetDeviceName(uint16_t modelId);
// The identifier the model's bootloader answers with; 0 for no model.
FIRMUPD_API uint16_t FirmUpdGetBootloaderID(uint16_t modelId);
// 1 when the device left its application for the bootloader.
FIRMUPD_API uint8_t FirmUpdEnterBootloaderMode(void);
// Chooses the bootloader to talk to by vendor, product and bootloader identifier.
FIRMUPD_API void FirmUpdSelectDevice(uint16_t vendorId, uint16_t productId, uint16_t bootloaderId);
// 1 when the selected bootloader answered.
FIRMUPD_API uint8_t FirmUpdInitBootloaderMode(void);
// 1 when the device's program memory was erased.
FIRMUPD_API uint8_t FirmUpdEraseMemory(void);
// 1 when the opened image was written.
FIRMUPD_API uint8_t FirmUpdWriteMemory(void);
// 1 when the program size was recorded (0 = the written image's own size); the device then
// restarts its application.
FIRMUPD_API uint8_t FirmUpdWriteProgramSize(uint32_t size);
// Waits until the machine's device list changes (the restarting device leaves and comes back).
FIRMUPD_API uint8_t FirmUpdWaitDeviceListChange(void);

// Simulator only: the calls since the last FirmUpdInit with their arguments and results, one
// per line (the first 200); valid until the next call.
FIRMUPD_API const char* FirmUpdSimGetTrace(void);
}
