#pragma once

#include "descriptions/XmlAccess.h"
#include "model/Interface.h"

// Reader of format 2 interface descriptions (every version but 1): format 1 and the monitoring
// list.
namespace CInterfaceDescriptionV2Parser {

// Builds the interface from the root element "Interface"; an unreadable register list raises
// DescriptionError.
InterfaceStructure ReadInterface(const XmlElement& root);

} // namespace CInterfaceDescriptionV2Parser
