#include "Commands.h"
#include "DeviceJson.h"
#include "DeviceOptions.h"
#include "Recognition.h"

#include "services/CConfigurationController.h"

#include <QJsonObject>

// Prints the status text number always; exits 0 when recognised, with the result code of the
// failed read on a communication failure, and with 1 when no description fits the device.
int RunRecognise(CliArguments& arguments) {
    ApplyDeviceOptions(arguments);
    if (!arguments.Positional().isEmpty()) {
        throw CliError(QStringLiteral("usage: pandrel-cli recognise --port P [--address N] "
                                      "[--baud-index I] [--parity-index I] [--stop-bits-index I] "
                                      "[--timeout MS] [--folder DIR] [--trace]"));
    }
    const DeviceSearch::Outcome outcome = RecogniseConnectedDevice();

    QJsonObject json{{QStringLiteral("status"), outcome.TextNumber}};
    if (outcome.TextNumber == DeviceSearch::TextRecognised) {
        const QJsonObject device = DeviceToJson(CConfigurationController::GetCurrentDevice());
        json[QStringLiteral("device")] = QJsonObject{
            {QStringLiteral("identification"), device[QStringLiteral("identification")]},
            {QStringLiteral("productName"),
             device[QStringLiteral("about")][QStringLiteral("productName")]}};
    }
    PrintJson(QJsonDocument(json));
    switch (outcome.TextNumber) {
    case DeviceSearch::TextRecognised:
        return 0;
    case DeviceSearch::TextCommunicationFailed:
    case DeviceSearch::TextAddressOutOfRange:
        return ResultNumber(outcome.ReadResult);
    default:
        return 1;
    }
}
