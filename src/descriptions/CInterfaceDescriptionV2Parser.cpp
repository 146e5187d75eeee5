/*
 * Reads a format 2 interface as format 1, then fills the monitoring record from the "Monitoring"
 * element.
 */
#include "CInterfaceDescriptionV2Parser.h"

#include "CInterfaceDescriptionV1Parser.h"

namespace CInterfaceDescriptionV2Parser {

InterfaceStructure ReadInterface(const XmlElement& root) {
    InterfaceStructure structure = CInterfaceDescriptionV1Parser::ReadInterface(root);
    const XmlElement monitoring = root.FirstChild("Monitoring");
    // An interval that is no number or cannot be read becomes kUnsetRefreshInterval instead of
    // failing the file.
    structure.monitoring.refreshInterval =
        CInterfaceDescriptionV1Parser::ReadNumber(monitoring.FirstChild("RefreshInterval"))
            .value_or(kUnsetRefreshInterval);
    structure.monitoring.registers =
        CInterfaceDescriptionV1Parser::ReadRegisters(monitoring.FirstChild("Registers"));
    return structure;
}

} // namespace CInterfaceDescriptionV2Parser
