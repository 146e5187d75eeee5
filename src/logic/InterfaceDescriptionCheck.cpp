/*
 * Checks an interface description against the identifiers of the device's registers. Category
 * identifiers must differ among categories, and screen identifiers must differ across all
 * categories. Every Register of a screen and of the monitoring list must be a device register, and
 * every category the Order lists must be described. The Order is checked after all categories are
 * collected, so it may name a category described after it.
 */
#include "logic/InterfaceDescriptionCheck.h"

namespace {

// Reports an identifier seen before among `seen`, then remembers it.
void CheckUnique(const pugi::xml_node& identifier, const QString& what, QSet<QString>& seen,
                 const CheckReporter& report) {
    const QString text = XmlText(identifier).trimmed();
    // An empty identifier is neither reported nor remembered; every repeat after the first is
    // reported.
    if (text.isEmpty()) {
        return;
    }
    if (seen.contains(text)) {
        report.Error(identifier, QStringLiteral("duplicate-identifier"),
                     QStringLiteral("the %1 %2 is described twice").arg(what, text));
    }
    seen.insert(text);
}

void CheckRegisters(const pugi::xml_node& list, const QString& owner,
                    const QSet<QString>& deviceRegisters, const CheckReporter& report) {
    for (const pugi::xml_node& entry : list.children("Register")) {
        const QString name = XmlText(entry).trimmed();
        // An empty Register entry is reported too, unless the set holds an empty identifier.
        if (!deviceRegisters.contains(name)) {
            // The screen would show a row for a register the device does not have.
            report.Error(entry, QStringLiteral("unknown-register"),
                         QStringLiteral("%1 names %2, which is no register of the device's "
                                        "description")
                             .arg(owner, name));
        }
    }
}

} // namespace

void CheckInterfaceDescription(const pugi::xml_node& interface,
                               const QSet<QString>& deviceRegisters, const CheckReporter& report) {
    QSet<QString> categories;
    // One set serves all screens, so the same screen identifier in two categories is a duplicate.
    QSet<QString> screens;
    for (const pugi::xml_node& category : interface.child("Categories").children("Category")) {
        CheckUnique(category.child("CategoryInformation").child("UniqueIdentifier"),
                    QStringLiteral("category"), categories, report);
        for (const pugi::xml_node& screen : category.child("Screens").children("Screen")) {
            const pugi::xml_node identifier =
                screen.child("ScreenInformation").child("UniqueIdentifier");
            CheckUnique(identifier, QStringLiteral("screen"), screens, report);
            CheckRegisters(screen.child("Registers"),
                           QStringLiteral("the screen %1").arg(XmlText(identifier).trimmed()),
                           deviceRegisters, report);
        }
    }
    for (const pugi::xml_node& entry : interface.child("Order").children("Category")) {
        const QString name = XmlText(entry).trimmed();
        // Empty category identifiers are never remembered, so an empty Order entry is always
        // reported.
        if (!categories.contains(name)) {
            report.Error(entry, QStringLiteral("unknown-category"),
                         QStringLiteral("the order names the category %1, which is not "
                                        "described")
                             .arg(name));
        }
    }
    CheckRegisters(interface.child("Monitoring").child("Registers"),
                   QStringLiteral("the monitoring list"), deviceRegisters, report);
}
