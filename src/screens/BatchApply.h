#pragma once

#include "model/Device.h"
#include "model/Interface.h"
#include "screens/DevicePassword.h"
#include "screens/ValueReadBack.h"
#include "screens/WorkflowHooks.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Writing a saved configuration to devices: one device (the batch screen's unwritten edits,
// pandrel-cli apply), and the batch screen's series of devices, each moved to its own address.

// The configuration as the batch screen offers it.
struct BatchConfiguration {
    // The device connected now; its description names the address register.
    Device Target;
    // The offered registers (BatchWriting::BatchRegistersOf) and their values as shown, row by
    // row.
    RegisterIdentificationList Registers;
    QStringList Texts;
};

struct ApplyRequest {
    BatchConfiguration Configuration;
    bool CheckPassword = false;
    PasswordCheckRequest Password;
    // Where the device moves afterwards, even when its configuration was refused or failed.
    std::optional<int> NewAddress;
    // Whether the written values are read back before the device moves.
    bool ReadBack = false;
};

enum class ApplyOutcome {
    PasswordGivenUp, // nothing was written
    NothingChanged,  // unwritten edits only: every value is the one cached
    Declined,        // unwritten edits only: the user did not want them written
    ValueRefused,    // a value failed its check and was reported; the configuration was not sent
    TransferFailed,  // a write failed and was reported
    Applied,
};

struct ApplyResult {
    ApplyOutcome Outcome = ApplyOutcome::Applied;
    // The message of the value that failed its check, for ValueRefused.
    std::optional<QString> Refusal;
    // The results of the configuration's write and of the address's.
    ControllerResult ConfigurationResult = ControllerResult::Done;
    ControllerResult AddressResult = ControllerResult::Done;
    // With ReadBack, after a configuration write that succeeded.
    std::optional<ReadBackResult> ReadBack;
};

// The values are checked and kept cached, then written with the components of virtual
// registers (and read back when asked); then the new address, when there is one.
ApplyResult ApplyConfiguration(const ApplyRequest& request, const WorkflowHooks& hooks);

struct PendingBatchEdits {
    BatchConfiguration Configuration;
    // The user is asked (text 63) before they are written.
    bool AskFirst = false;
};

// Values that differ from the cached ones, written to the device connected now: no password is
// asked and its address stays.
ApplyResult WritePendingBatchEdits(const PendingBatchEdits& request, const WorkflowHooks& hooks);

enum class BatchSeriesOutcome {
    Stopped,         // the address question or the next-device question was answered No
    AddressInvalid,  // the address given is no slave address
    PasswordGivenUp, // for the device connected last
    NotRecorded,     // a device could not be recorded, and the series was not to go on without
};

// One device of a series, written to well or not.
struct SeriesDevice {
    int Address = 0;
    ApplyResult Result;
};

struct BatchSeriesResult {
    BatchSeriesOutcome Outcome = BatchSeriesOutcome::Stopped;
    std::vector<SeriesDevice> Devices;
};

// Whoever records a series, device by device; empty hooks record nothing.
struct SeriesRecording {
    // The address given to the last device recorded before; the series proposes the one after.
    std::optional<int> LastAddress;
    // The device is connected and about to be written to.
    std::function<void()> DeviceConnected;
    // The device has been written to (its values read back) and moved; false ends the series.
    std::function<bool(const SeriesDevice& device)> DeviceWritten;
};

// For each device: its new address (texts 46, 90, 15; one past the last device's is proposed),
// the password, the configuration and the address, then whether another follows (texts 6, 91).
BatchSeriesResult WriteBatchSeries(const BatchConfiguration& configuration,
                                   const WorkflowHooks& hooks,
                                   const SeriesRecording& recording = {});
