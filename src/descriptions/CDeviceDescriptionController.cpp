#include "CDeviceDescriptionController.h"

#include "DescriptionError.h"

namespace CDeviceDescriptionController {

std::vector<DevicePtr> LoadDeviceDescriptions(const QString&) { return {}; }

Device ReadDeviceDescription(const QString& path)
{
    throw DescriptionError(path + QStringLiteral(": loader not built yet"));
}

Device ReadDeviceDescriptionText(const QByteArray&)
{
    throw DescriptionError(QStringLiteral("loader not built yet"));
}

} // namespace CDeviceDescriptionController
