/*
 * Runs the batch series with a report file beside the saved configuration, or runs the plain
 * series when the user agrees to go on without the report. A SeriesRecording hooks into the
 * series: DeviceConnected reads each device's identity and DeviceWritten appends that device's
 * line. Both share the recording flag and the identity held on this function's stack.
 */
#include "screens/ReportedSeries.h"

#include "screens/CommissioningRecord.h"
#include "screens/CommissioningReport.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <QDir>

namespace {

using CTranslationController::GetText;

constexpr Question kGoOnWithout{TextNumber::BatchConfiguration, TextNumber::ReportGoOnWithout, 0};

// Tells why the report cannot be written; true when the user goes on without it.
bool GoOnWithoutReport(const WorkflowHooks& hooks, const QString& path, const QString& reason) {
    Tell(hooks.Report, GetText(TextNumber::ReportUnwritable)
                           .replace(QStringLiteral("[FILE]"), QDir::toNativeSeparators(path))
                           .replace(QStringLiteral("[REASON]"), reason));
    return Confirmed(hooks.Prompts, kGoOnWithout);
}

} // namespace

BatchSeriesResult WriteReportedSeries(const ReportedSeriesRequest& request,
                                      const WorkflowHooks& hooks) {
    const CommissioningReport::ReportFile file(request.ConfigurationPath);
    if (const std::optional<QString> reason = file.CheckWritable()) {
        if (!GoOnWithoutReport(hooks, file.CsvPath(), *reason)) {
            return {BatchSeriesOutcome::NotRecorded, {}};
        }
        // The user said yes: the series runs without a recorder, so nothing is reported.
        return WriteBatchSeries(request.Configuration, hooks);
    }

    const Device& device = request.Configuration.Target;
    bool recording = true;
    DeviceIdentity identity;
    SeriesRecording recorder;
    recorder.LastAddress = CommissioningReport::LastAddress(file.Lines());
    // The lambdas capture locals by reference; they stay valid because WriteBatchSeries returns
    // before this function does.
    recorder.DeviceConnected = [&] {
        if (recording) {
            // The identity is kept for the DeviceWritten call of the same device, which puts it
            // into that device's line.
            identity = DuringTransfer(hooks, [&device] { return ReadDeviceIdentity(device); });
        }
    };
    recorder.DeviceWritten = [&](const SeriesDevice& written) {
        if (!recording) {
            return true;
        }
        const QDateTime time = request.Clock ? request.Clock() : QDateTime::currentDateTime();
        const std::optional<QString> reason =
            file.Append(RecordLine({time, written.Address, &device, identity, written.Result}));
        if (!reason) {
            Tell(hooks.Log,
                 GetText(TextNumber::ReportLineWritten) + QDir::toNativeSeparators(file.CsvPath()));
            return true;
        }
        // After one failed append, later devices are neither identified nor recorded, and their
        // DeviceWritten returns true so the series goes on; only the user's answer here decides
        // whether it stops.
        recording = false;
        return GoOnWithoutReport(hooks, file.CsvPath(), *reason);
    };
    return WriteBatchSeries(request.Configuration, hooks, recorder);
}
