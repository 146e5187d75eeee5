/*
 * Recognises the connected device against the descriptions in the program folder's descriptors
 * directory. RequireRecognisedDevice turns any outcome other than recognition into a CLI error.
 */
#include "Recognition.h"

#include "CliCommon.h"
#include "DeviceOptions.h"

#include "descriptions/CDescriptionsController.h"
#include "services/ApplicationFolders.h"

#include <QDir>

DeviceSearch::Outcome RecogniseConnectedDevice() {
    // The catalogue is rebuilt on each call, so a --folder set earlier by ApplyDeviceOptions
    // decides which descriptions are used.
    CDescriptionsController::BuildDescriptionCatalogue(
        QDir(ProgramFolder()).filePath(QStringLiteral("descriptors")));
    return DeviceSearch::RecogniseDevice({});
}

void RequireRecognisedDevice() {
    const DeviceSearch::Outcome outcome = RecogniseConnectedDevice();
    // Communication failures keep their transfer exit status; other unrecognised outcomes report
    // the status text number in the message.
    if (outcome.TextNumber == DeviceSearch::TextCommunicationFailed ||
        outcome.TextNumber == DeviceSearch::TextAddressOutOfRange) {
        FailTransfer(outcome.ReadResult);
    }
    if (outcome.TextNumber != DeviceSearch::TextRecognised) {
        throw CliError(QStringLiteral("no supported device was recognised (status %1)")
                           .arg(outcome.TextNumber));
    }
}
