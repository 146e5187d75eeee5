#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The program's folder, where descriptors/ and strings/ are found, is the application's.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pandrel"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
