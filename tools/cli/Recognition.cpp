#include "Recognition.h"

#include "descriptions/CDescriptionsController.h"
#include "services/ApplicationFolders.h"

#include <QDir>

DeviceSearch::Outcome RecogniseConnectedDevice() {
    CDescriptionsController::BuildDescriptionCatalogue(
        QDir(ProgramFolder()).filePath(QStringLiteral("descriptors")));
    return DeviceSearch::RecogniseDevice({});
}
