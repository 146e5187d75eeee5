/*
 * Checks how a device's picture is chosen and loaded from the images folder beside the program. A
 * product with its own bitmap gets it, anything else gets generic.bmp, and a missing generic
 * picture is an error. The last test shows the picture and the firmware number through the search
 * frame.
 */
#include "ui/DevicePicture.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "ui/ProportionalPicture.h"
#include "ui/TContainerSearchDevice.h"
#include "ui/TFrameSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString Images() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/images/");
}

TEST(DevicePicture, IsTheProductsOwnOrTheGenericOne) {
    struct Row {
        const char* productName;
        const char* file;
    };
    const std::vector<Row> rows{
        {"NX48", "NX48.bmp"},
        {"NXT4", "NXT4.bmp"},
        {"NX99", "generic.bmp"},
        {"", "generic.bmp"},
        // A name that would lead out of the folder has no picture of its own.
        {"../images/NX48", "generic.bmp"},
        {"..\\images\\NX48", "generic.bmp"},
    };
    // Empty and unknown names fall back to generic.bmp, as do names containing .. or either path
    // separator.
    for (const Row& row : rows) {
        EXPECT_EQ(DevicePicturePath(QString::fromUtf8(row.productName)),
                  Images() + QString::fromUtf8(row.file))
            << row.productName;
    }
}

TEST(DevicePicture, ItsBackgroundIsTransparent) {
    const QImage picture = LoadDevicePicture(QStringLiteral("NX48"));
    ASSERT_FALSE(picture.isNull());
    // Both left corners must be fully transparent and the centre fully opaque.
    EXPECT_EQ(qAlpha(picture.pixel(0, picture.height() - 1)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 255);
}

TEST(DevicePicture, WithoutTheGenericPictureLoadingFails) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("images")));
    // The program folder now points at an empty images folder, so even the generic fallback is
    // missing. Loading must throw an error naming generic.bmp, and the folder is reset afterwards.
    SetProgramFolder(folder.path());
    try {
        LoadDevicePicture(QStringLiteral("NX99"));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(QStringLiteral("generic.bmp")), -1)
            << error.what();
    }
    SetProgramFolder({});
}

TEST(DevicePicture, ADeviceWithoutItsOwnPictureShowsTheGenericOne) {
    CTranslationController::LoadLanguages();
    Device device;
    // 0x2A is 42, the firmware number expected in the device text and from
    // GetRecognisedFirmwareVersion. Languages are loaded first so that GetText(50) reads the
    // loaded tables.
    device.Identification = {0x0777, 1, 0x10, 0x2A};
    device.About.ProductName = QStringLiteral("NX99");
    device.About.ComercialName = QStringLiteral("Indicador NX99");
    CConfigurationController::SetCurrentDevice(device);
    TFrameSearch search;
    search.ShowDevicePanel();
    ASSERT_NE(search.SearchDevice(), nullptr);
    EXPECT_EQ(search.SearchDevice()->ImageDevice->Picture(), LoadDevicePicture(QString()));
    EXPECT_TRUE(search.SearchDevice()->EditDevice->toPlainText().contains(
        CTranslationController::GetText(50) + QStringLiteral("42")));
    EXPECT_EQ(CConfigurationController::GetRecognisedFirmwareVersion(), 42);
    CConfigurationController::SetCurrentDevice(Device{});
}

} // namespace
