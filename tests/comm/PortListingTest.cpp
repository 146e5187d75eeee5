#include "comm/PortListing.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

namespace {

QStringList Names(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) {
        list << QString::fromLatin1(name);
    }
    return list;
}

TEST(PortListingTest, ComPortNamesAreFilteredAndCutOff) {
    struct Row {
        const char* Name;
        QStringList Listed, Offered;
    };
    const std::vector<Row> rows{
        {"plain", Names({"COM3", "COM1"}), Names({"COM3", "COM1"})},
        {"printer port skipped, lower case kept", Names({"LPT1", "com7", "Com12"}),
         Names({"com7", "Com12"})},
        {"COM0 ends the listing", Names({"COM2", "COM0", "COM4"}), Names({"COM2"})},
        {"a name that is no number ends it", Names({"COM2", "COMX", "COM4"}), Names({"COM2"})},
        {"seven characters end it", Names({"COM999", "COM1000", "COM5"}), Names({"COM999"})},
        {"even when not a COM port", Names({"COM1", "LPT1234", "COM5"}), Names({"COM1"})},
        {"nothing", {}, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FilterComPortNames(row.Listed), row.Offered) << row.Name;
    }
}

TEST(PortListingTest, ConfiguredPortIsAddedWhenItExistsUnlisted) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString link = folder.filePath(QStringLiteral("port"));
    QFile file(link);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QStringList listed = Names({"/dev/ttyUSB0", "/dev/ttyS0"});
    EXPECT_EQ(WithConfiguredPort(listed, link), listed + QStringList{link});
    EXPECT_EQ(WithConfiguredPort(listed, QStringLiteral("/dev/ttyUSB0")), listed) << "listed once";
    EXPECT_EQ(WithConfiguredPort(listed, folder.filePath(QStringLiteral("gone"))), listed);
    EXPECT_EQ(WithConfiguredPort(listed, QString()), listed);
}

TEST(PortListingTest, ListsAPseudoTerminalThatIsConfigured) {
    int master = -1;
    int terminal = -1;
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    const QString path = QString::fromLocal8Bit(ttyname(terminal));
    const QStringList ports = ListSerialPorts(path);
    EXPECT_EQ(ports.count(path), 1);
    EXPECT_EQ(ports.back(), path);
    close(terminal);
    close(master);
}

} // namespace
