#include "CDeviceDescriptionV1Parser.h"

#include "DescriptionError.h"

namespace CDeviceDescriptionV1Parser {

Device ReadDevice(const XmlElement& root)
{
    throw DescriptionError(root.Path() + QStringLiteral(": version 1 reader not built yet"));
}

} // namespace CDeviceDescriptionV1Parser
