#pragma once

#include "Device.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// How the configuration screen presents one device model: categories of screens of registers,
// the order of the categories and the monitoring list. Records are small and immutable once
// read; their lists are held by shared pointer, so copies of a record share its lists.

// One entry of a register list: the `UniqueIdentifier` of a register of the device description.
struct RegisterIdentification {
    QString uniqueIdentifier;

    bool operator==(const RegisterIdentification&) const = default;
};

using RegisterIdentificationList = std::vector<RegisterIdentification>;
using RegisterIdentificationListPtr = std::shared_ptr<const RegisterIdentificationList>;

struct ScreenInformation {
    QString uniqueIdentifier;
    QString expandedName;
    QString description;
};

struct InterfaceScreen {
    ScreenInformation information;
    RegisterIdentificationListPtr registers = std::make_shared<const RegisterIdentificationList>();
};

using InterfaceScreenList = std::vector<InterfaceScreen>;
using InterfaceScreenListPtr = std::shared_ptr<const InterfaceScreenList>;

struct CategoryInformation {
    QString uniqueIdentifier;
    QString expandedName;
    QString description;
};

struct Category {
    CategoryInformation information;
    InterfaceScreenListPtr screens = std::make_shared<const InterfaceScreenList>();
};

using CategoryList = std::vector<Category>;
using CategoryListPtr = std::shared_ptr<const CategoryList>;

// One entry of the category order: the unique identifier of a category.
struct CategoryOrder {
    QString uniqueIdentifier;
};

using CategoryOrderList = std::vector<CategoryOrder>;
using CategoryOrderListPtr = std::shared_ptr<const CategoryOrderList>;

// The refresh interval of a monitoring list that gives none (or none that reads as a number).
inline constexpr std::int32_t kUnsetRefreshInterval = 0x7FFFFFFF;

struct MonitoringScreen {
    std::int32_t refreshInterval = kUnsetRefreshInterval; // milliseconds
    RegisterIdentificationListPtr registers = std::make_shared<const RegisterIdentificationList>();
};

// One interface description. The default record is the empty one that a device without an
// interface description gets: version 0, all four numbers 0, no categories, the empty monitoring.
struct InterfaceStructure {
    CategoryListPtr categories = std::make_shared<const CategoryList>();
    std::int32_t version = 0; // the interface description's own version
    DeviceIdentification deviceIdentification;
    CategoryOrderListPtr order = std::make_shared<const CategoryOrderList>();
    MonitoringScreen monitoring;
};
