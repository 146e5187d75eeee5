#include "CInterfaceDescriptionV1Parser.h"

#include "DescriptionError.h"
#include "TextConversion.h"

namespace CInterfaceDescriptionV1Parser {

namespace {

// Register lists and the category order: the text of every child element, whatever its name.
template <typename Entry>
std::shared_ptr<const std::vector<Entry>> ReadIdentifierList(const XmlElement& list) {
    std::vector<Entry> entries;
    for (const XmlElement& child : list.ChildElements()) {
        QString text = child.Text();
        if (text.isEmpty()) {
            throw DescriptionError(QStringLiteral("%1: empty identifier").arg(child.Path()));
        }
        entries.push_back({std::move(text)});
    }
    return std::make_shared<const std::vector<Entry>>(std::move(entries));
}

// A name that cannot be read blanks all three texts but leaves the file readable.
template <typename Information>
Information ReadInformation(const XmlElement& information) {
    try {
        return {information.FirstChild("UniqueIdentifier").Text(),
                information.FirstChild("ExpandedName").Text(),
                information.FirstChild("Description").Text()};
    } catch (const DescriptionError&) {
        return {};
    }
}

// The four numbers are taken together: one that is no number makes them all 0.
DeviceIdentification ReadDeviceIdentification(const XmlElement& identification) {
    const std::optional<std::int32_t> numbers[] = {
        ReadNumber(identification.FirstChild("DeviceIdentifier")),
        ReadNumber(identification.FirstChild("DeviceVersion")),
        ReadNumber(identification.FirstChild("DeviceHardwareVersion")),
        ReadNumber(identification.FirstChild("DeviceFirmwareVersion")),
    };
    for (const std::optional<std::int32_t>& number : numbers) {
        if (!number) {
            return {};
        }
    }
    // Each 16-bit field keeps the low 16 bits of the number read.
    return {static_cast<std::uint16_t>(*numbers[0]), static_cast<std::uint16_t>(*numbers[1]),
            static_cast<std::uint16_t>(*numbers[2]), static_cast<std::uint16_t>(*numbers[3])};
}

// List children are taken as nodes, not only elements: a stray text or comment among the
// screens is an empty screen, as it is among the categories.
InterfaceScreenListPtr ReadScreens(const XmlElement& screens) {
    InterfaceScreenList list;
    for (const XmlNode& node : screens.ChildNodes()) {
        const XmlElement screen(node.Node);
        list.push_back({ReadInformation<ScreenInformation>(screen.FirstChild("ScreenInformation")),
                        ReadRegisters(screen.FirstChild("Registers"))});
    }
    return std::make_shared<const InterfaceScreenList>(std::move(list));
}

CategoryListPtr ReadCategories(const XmlElement& categories) {
    CategoryList list;
    for (const XmlNode& node : categories.ChildNodes()) {
        const XmlElement category(node.Node);
        list.push_back(
            {ReadInformation<CategoryInformation>(category.FirstChild("CategoryInformation")),
             ReadScreens(category.FirstChild("Screens"))});
    }
    return std::make_shared<const CategoryList>(std::move(list));
}

} // namespace

InterfaceStructure ReadInterface(const XmlElement& root) {
    const XmlElement identification = root.FirstChild("Identification");
    InterfaceStructure structure;
    structure.version = ReadNumber(identification.FirstChild("Version")).value_or(0);
    structure.deviceIdentification =
        ReadDeviceIdentification(identification.FirstChild("DeviceIdentification"));
    structure.categories = ReadCategories(root.FirstChild("Categories"));
    structure.order = ReadIdentifierList<CategoryOrder>(root.FirstChild("Order"));
    return structure;
}

RegisterIdentificationListPtr ReadRegisters(const XmlElement& registers) {
    return ReadIdentifierList<RegisterIdentification>(registers);
}

std::optional<std::int32_t> ReadNumber(const XmlElement& element) {
    try {
        return ParseInteger(element.Text());
    } catch (const DescriptionError&) {
        return std::nullopt;
    }
}

} // namespace CInterfaceDescriptionV1Parser
