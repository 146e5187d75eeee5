#include "CDeviceDescriptionV6Parser.h"

#include "DescriptionError.h"

namespace CDeviceDescriptionV6Parser {

Device ReadDevice(const XmlElement& root)
{
    throw DescriptionError(root.Path() + QStringLiteral(": version 6 reader not built yet"));
}

} // namespace CDeviceDescriptionV6Parser
