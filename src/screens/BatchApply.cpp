/*
 * Writes a batch configuration to devices. ApplyConfiguration optionally checks the password,
 * turns the batch texts into a write plan, writes it and optionally reads it back. It then
 * optionally writes a new slave address and condenses the results into one outcome.
 * WritePendingBatchEdits runs it only when the texts hold edits and the user agrees.
 * WriteBatchSeries runs it once per device, asking each time for the address to give that device.
 */
#include "screens/BatchApply.h"

#include "comm/CCommunicationController.h"
#include "comm/ModbusFrames.h"
#include "screens/BatchWriting.h"
#include "services/TextNumbers.h"

namespace {

constexpr Question kNewAddress{TextNumber::BatchConfiguration, TextNumber::NewAddress,
                               TextNumber::NewAddressLabel};
constexpr Question kNextDevice{TextNumber::Write, TextNumber::NextDevice, 0};
constexpr Question kPendingEdits{TextNumber::Configure, TextNumber::WritePendingEdits, 0};

// Every write in this file goes through DuringTransfer with the caller's hooks.
ControllerResult Write(const WorkflowHooks& hooks, const RegisterIdentificationList& registers,
                       const std::vector<std::int64_t>& values) {
    return DuringTransfer(
        hooks, [&] { return CCommunicationController::WriteRegisters(registers, values); });
}

} // namespace

ApplyResult ApplyConfiguration(const ApplyRequest& request, const WorkflowHooks& hooks) {
    ApplyResult result;
    // Only a given-up password check stops here; any other outcome lets the write proceed.
    if (request.CheckPassword &&
        CheckDevicePassword(request.Password, hooks) == PasswordCheckOutcome::GivenUp) {
        result.Outcome = ApplyOutcome::PasswordGivenUp;
        return result;
    }
    const BatchConfiguration& configuration = request.Configuration;
    const ScreenWriting::WritePlan plan = BatchWriting::PlanBatchWrite(
        BatchWriting::ReadBatchValues(configuration.Texts, configuration.Registers));
    // A refused value writes no configuration, yet the address write below still runs.
    if (plan.Refusal) {
        Tell(hooks.Report, *plan.Refusal);
        result.Refusal = plan.Refusal;
    } else {
        result.ConfigurationResult = Write(hooks, plan.Registers, plan.Values);
        ReportResult(hooks, result.ConfigurationResult);
        if (request.ReadBack &&
            result.ConfigurationResult == ControllerResult::Done) {
            result.ReadBack = DuringTransfer(
                hooks, [&plan] { return ReadBackWritten(plan.Registers, plan.Values); });
        }
    }
    // This runs whatever happened to the configuration write, so a device can get its new address
    // even after a refusal or a failure.
    if (request.NewAddress) {
        const BatchWriting::BatchValues address =
            BatchWriting::PlanAddressWrite(configuration.Target, *request.NewAddress);
        result.AddressResult = Write(hooks, address.Registers, address.Values);
        ReportResult(hooks, result.AddressResult);
    }
    // A refusal outranks a transfer failure; with neither, Outcome keeps its default.
    if (result.Refusal) {
        result.Outcome = ApplyOutcome::ValueRefused;
    } else if (result.ConfigurationResult != ControllerResult::Done ||
               result.AddressResult != ControllerResult::Done) {
        result.Outcome = ApplyOutcome::TransferFailed;
    }
    return result;
}

ApplyResult WritePendingBatchEdits(const PendingBatchEdits& request, const WorkflowHooks& hooks) {
    const BatchConfiguration& configuration = request.Configuration;
    ApplyResult result;
    if (!BatchWriting::HasPendingEdits(
            BatchWriting::ReadBatchValues(configuration.Texts, configuration.Registers))) {
        result.Outcome = ApplyOutcome::NothingChanged;
        return result;
    }
    if (request.AskFirst && !Confirmed(hooks.Prompts, kPendingEdits)) {
        result.Outcome = ApplyOutcome::Declined;
        return result;
    }
    // Passes no password check, no password, no new address and no read-back, so only the pending
    // texts are written.
    return ApplyConfiguration({configuration, false, {}, std::nullopt, false}, hooks);
}

BatchSeriesResult WriteBatchSeries(const BatchConfiguration& configuration,
                                   const WorkflowHooks& hooks, const SeriesRecording& recording) {
    BatchSeriesResult result;
    // Past the highest address there is none to propose; the first is as good as any.
    int proposed = recording.LastAddress.value_or(0) % ModbusFrames::kHighestSlaveAddress;
    for (;;) {
        const std::optional<QString> answer =
            AskedText(hooks.Prompts, kNewAddress, QString::number(proposed + 1));
        if (!answer) {
            result.Outcome = BatchSeriesOutcome::Stopped;
            return result;
        }
        const std::optional<int> address = BatchWriting::ParseNewAddress(*answer);
        if (!address) {
            result.Outcome = BatchSeriesOutcome::AddressInvalid;
            return result;
        }
        // The next prompt proposes the address after this one, whatever the outcome of the write.
        proposed = *address;
        Notify(recording.DeviceConnected);
        // Devices are read back only when there is a callback to record them.
        const bool readBack = static_cast<bool>(recording.DeviceWritten);
        const ApplyResult applied =
            ApplyConfiguration({configuration, true, {}, address, readBack}, hooks);
        // Refusals and transfer failures are recorded and the series continues; only a given-up
        // password ends it from here.
        if (applied.Outcome == ApplyOutcome::PasswordGivenUp) {
            result.Outcome = BatchSeriesOutcome::PasswordGivenUp;
            return result;
        }
        result.Devices.push_back({*address, applied});
        if (recording.DeviceWritten && !recording.DeviceWritten(result.Devices.back())) {
            result.Outcome = BatchSeriesOutcome::NotRecorded;
            return result;
        }
        if (!Confirmed(hooks.Prompts, kNextDevice)) {
            result.Outcome = BatchSeriesOutcome::Stopped;
            return result;
        }
    }
}
