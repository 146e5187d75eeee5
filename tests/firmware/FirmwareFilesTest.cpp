/*
 * Checks the firmware-file helpers against real files in a temporary folder. It covers which names
 * count as firmware, listing a folder's matches, choosing between a chosen folder and a default
 * one, and deriving the default folder from the program folder. Each test gets its own folder from
 * the fixture, and TearDown resets the program folder so one test's SetProgramFolder cannot reach
 * the next test.
 */
#include "firmware/FirmwareFiles.h"

#include "services/ApplicationFolders.h"

#include "TextPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FirmwareFilesTest : public testing::Test {
protected:
    // Clearing the program folder after each test keeps DefaultFirmwareFolder from resolving into
    // a temporary folder that has already been deleted.
    void TearDown() override { SetProgramFolder({}); }

    // Creates an empty file in the fixture's folder. A failed ASSERT here returns from Touch only,
    // so the calling test goes on and reports any later mismatch as well.
    void Touch(const QString& name) {
        QFile file(folder_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }

    QTemporaryDir folder_;
};

// Only a lower-case "hex" ending counts, with or without a dot. So "Chex", bare "hex" and
// ".hidden.hex" match, while "B.HEX", "D.Hex" and "E.hex.bak" do not.
TEST_F(FirmwareFilesTest, NamesEndingInLowerCaseHexAreListed) {
    const struct {
        const char* name;
        bool listed;
    } rows[] = {
        {"A.hex", true},  {"B.HEX", false},     {"Chex", true},   {"hex", true},
        {"D.Hex", false}, {"E.hex.bak", false}, {"F.bin", false}, {".hidden.hex", true},
    };
    QStringList expected;
    for (const auto& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        EXPECT_EQ(IsFirmwareFileName(name), row.listed) << row.name;
        Touch(name);
        if (row.listed) {
            expected.append(name);
        }
    }
    // The rule looks at names only, so a folder counts as well.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("oldhex")));
    expected.append(QStringLiteral("oldhex"));
    // The listing is compared as a sorted list. For example, ".hidden.hex" sorts before "A.hex"
    // because '.' comes before 'A'.
    expected.sort();
    EXPECT_EQ(ListFirmwareFiles(folder_.path()), expected);
}

TEST_F(FirmwareFilesTest, AFolderThatCannotBeReadListsNothing) {
    // Both a path that does not exist and an empty path must give an empty list rather than an
    // error.
    EXPECT_TRUE(ListFirmwareFiles(folder_.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(ListFirmwareFiles(QString()).isEmpty());
}

// The chosen folder is passed with a trailing slash, yet the expected path has a single separator.
// When the file is not in the chosen folder, the default folder is used and a slash is added to
// it: "/default" gives "/default/there.hex".
TEST_F(FirmwareFilesTest, TheChosenFolderWinsWhenItHoldsTheFile) {
    Touch(QStringLiteral("here.hex"));
    const QString chosen = folder_.path() + QLatin1Char('/');
    EXPECT_EQ(ResolveFirmwarePath(chosen, QStringLiteral("here.hex"), QStringLiteral("/default/")),
              folder_.filePath(QStringLiteral("here.hex")));
    EXPECT_EQ(ResolveFirmwarePath(folder_.path(), QStringLiteral("there.hex"),
                                  QStringLiteral("/default")),
              QStringLiteral("/default/there.hex"));
}

// The program folder gives the same result with or without a trailing slash: one separator, then
// "firmwares/" with its own trailing slash.
TEST_F(FirmwareFilesTest, TheDefaultFolderSitsBesideTheProgram) {
    SetProgramFolder(folder_.path());
    EXPECT_EQ(DefaultFirmwareFolder(), folder_.path() + QStringLiteral("/firmwares/"));
    SetProgramFolder(folder_.path() + QLatin1Char('/'));
    EXPECT_EQ(DefaultFirmwareFolder(), folder_.path() + QStringLiteral("/firmwares/"));
}

} // namespace
