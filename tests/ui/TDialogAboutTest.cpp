/*
 * Tests the lines the about dialog builds from device descriptions and the texts the dialog itself
 * shows. MakeDevice fills only the name and the identification numbers the lines read. Each line
 * is the name, then "f" with the firmware version, then "v" with the version. SetUp loads the
 * languages and selects language 1, so GetText matches what the dialog displays.
 */
#include "ui/TDialogAbout.h"
#include "descriptions/CDescriptionsController.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using CTranslationController::GetText;

DevicePtr MakeDevice(const QString& name, std::uint16_t firmware, std::uint16_t version) {
    auto device = std::make_shared<Device>();
    device->About.ComercialName = name;
    device->Identification.DeviceIdentifier = 10;
    device->Identification.FirmwareVersion = firmware;
    device->Identification.Version = version;
    return device;
}

class AboutDialog : public testing::Test {
protected:
    void SetUp() override {
        CTranslationController::LoadLanguages();
        CConfigurationController::SetLanguage(1);
    }
};

TEST_F(AboutDialog, OneLinePerDescriptionEvenWhenTheyLookAlike) {
    const DevicePtr device = MakeDevice(QStringLiteral("Panel meter"), 11, 2);
    // Uses the same device twice and the 16-bit extremes 0 and 65535. Each description keeps its
    // own line in order, duplicates included.
    const QStringList lines =
        AboutDeviceLines({device, MakeDevice(QStringLiteral("X"), 0, 65535), device});
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Panel meter - f11 - v2"),
                                  QStringLiteral("X - f0 - v65535"),
                                  QStringLiteral("Panel meter - f11 - v2")}));
}

TEST_F(AboutDialog, NamesAreTranslated) {
    // A device named with text 46 of language 0 must be listed under text 46 of the current
    // language.
    const QString baseName = CTranslationController::GetTextInLanguage(46, 0);
    EXPECT_EQ(AboutDeviceLines({MakeDevice(baseName, 1, 1)}),
              QStringList{GetText(46) + QStringLiteral(" - f1 - v1")});
}

TEST_F(AboutDialog, ListsTheCatalogueAndTakesItsCaptions) {
    const DevicePtr device = MakeDevice(QStringLiteral("Panel meter"), 11, 2);
    InterfaceStructure screens;
    screens.deviceIdentification = device->Identification;
    // The dialog lists the catalogue built here, so the catalogue is built before the dialog. The
    // screens entry is tied to the device through its identification.
    CDescriptionsController::BuildDescriptionCatalogue({device}, {screens});
    TDialogAbout about;
    EXPECT_EQ(about.MemoDevices->toPlainText(), QStringLiteral("Panel meter - f11 - v2"));
    EXPECT_TRUE(about.MemoDevices->isReadOnly());
    EXPECT_EQ(about.windowTitle(), GetText(8));
    EXPECT_EQ(about.LabelVersion->text(), GetText(41));
    EXPECT_EQ(about.LabelVersionNumber->text(), QStringLiteral("1.3.0.01"));
    EXPECT_EQ(about.GroupDevices->title(), GetText(59));
    EXPECT_EQ(about.ButtonOk->text(), GetText(36));
}

} // namespace
