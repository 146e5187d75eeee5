#include "CDeviceDescriptionV5Parser.h"

#include "DescriptionError.h"

namespace CDeviceDescriptionV5Parser {

Device ReadDevice(const XmlElement& root)
{
    throw DescriptionError(root.Path() + QStringLiteral(": version 5 reader not built yet"));
}

} // namespace CDeviceDescriptionV5Parser
