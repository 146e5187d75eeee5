#pragma once

#include "descriptions/XmlAccess.h"
#include "model/Interface.h"

#include <cstdint>
#include <optional>

// Reader of format 1 interface descriptions. Format 2 is format 1 plus the monitoring list, so
// its reader builds on the pieces below.
namespace CInterfaceDescriptionV1Parser {

// Builds the interface from the root element "Interface"; the monitoring record stays empty.
// An unreadable register list raises DescriptionError.
InterfaceStructure ReadInterface(const XmlElement& root);

// The text of every child element of a "Registers" element; an empty one raises DescriptionError.
RegisterIdentificationListPtr ReadRegisters(const XmlElement& registers);

// The number an element's text holds; nothing when the text is no number or cannot be read.
std::optional<std::int32_t> ReadNumber(const XmlElement& element);

} // namespace CInterfaceDescriptionV1Parser
