#pragma once

#include "screens/BatchApply.h"
#include "screens/WorkflowHooks.h"

#include <QDateTime>
#include <QString>

#include <functional>

// The batch series with its commissioning report beside the saved configuration: each device's
// identification, serial number, values written and read back and verdict, appended as the
// device is done. A series started again from the same file continues the report, and its first
// address proposed is the one after the last recorded.

struct ReportedSeriesRequest {
    BatchConfiguration Configuration;
    // The saved configuration; the report is "<it>.report.csv" and "<it>.report.html".
    QString ConfigurationPath;
    // The time of each device's line; the current time when empty.
    std::function<QDateTime()> Clock;
};

// When the report cannot be written, before the first device or at any later one, the reason is
// reported (text ReportUnwritable) and the user asked whether the devices are to be written
// without it (ReportGoOnWithout): No does not start the series, or ends it (NotRecorded).
BatchSeriesResult WriteReportedSeries(const ReportedSeriesRequest& request,
                                      const WorkflowHooks& hooks);
