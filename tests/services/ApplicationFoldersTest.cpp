/*
 * Checks that setting the program and user-data folders replaces their defaults and that setting
 * empty text restores them. The default program folder is checked only once a QCoreApplication
 * exists.
 */
#include "services/ApplicationFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(ApplicationFoldersTest, OverridesReplaceAndEmptyTextRestoresTheDefaults) {
    const QString userDefault = UserDataFolder();
    EXPECT_TRUE(userDefault.endsWith(QStringLiteral("/Trevik/"))) << userDefault.toStdString();

    SetProgramFolder(QStringLiteral("/elsewhere/program"));
    SetUserDataFolder(QStringLiteral("/elsewhere/user/"));
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/elsewhere/program"));
    EXPECT_EQ(UserDataFolder(), QStringLiteral("/elsewhere/user/"));

    SetProgramFolder({});
    SetUserDataFolder({});
    EXPECT_EQ(UserDataFolder(), userDefault);
    int argc = 1;
    char name[] = "services_tests";
    char* argv[] = {name, nullptr};
    // With the application object alive, the default ProgramFolder must be the folder that holds
    // this running test executable, found by the executable's own name.
    const QCoreApplication application(argc, argv);
    EXPECT_TRUE(QFileInfo::exists(QDir(ProgramFolder()).filePath(QStringLiteral("services_tests"))))
        << ProgramFolder().toStdString();
}

} // namespace
