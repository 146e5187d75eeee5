/*
 * Tests the helpers that build the serial port list offered to the user. They filter COM names,
 * add a configured port that exists but is not listed, insert by-id style links after the device
 * they lead to, build descriptions and labels, and decide whether a port is present. Most tests
 * work on files and symlinks in temporary folders rather than on real devices. The last test opens
 * a real pseudo-terminal and lists the ports with that terminal configured.
 */
#include "comm/PortListing.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <pty.h>
#include <unistd.h>

namespace {

// Builds a QStringList from Latin-1 literals so the tables below stay short.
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
    // Names keep their listed order and case, and only names starting with COM in any case are
    // offered. The first COM0, COM name without a number, or name of seven or more characters
    // stops the listing whatever its prefix, so COM5 after LPT1234 is lost.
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

// Entries with a location only; description and link target stay empty.
std::vector<SerialPortEntry> Ports(const QStringList& locations) {
    std::vector<SerialPortEntry> ports;
    for (const QString& location : locations) {
        ports.push_back({location, {}, {}});
    }
    return ports;
}

TEST(PortListingTest, ConfiguredPortIsAddedWhenItExistsUnlisted) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString link = folder.filePath(QStringLiteral("port"));
    // Opening for writing creates the file, so the configured path exists on disk.
    QFile file(link);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::vector<SerialPortEntry> listed = Ports(Names({"/dev/ttyUSB0", "/dev/ttyS0"}));
    // An existing configured path that is not listed is appended at the end; a path already
    // listed, one that does not exist, or an empty one leaves the list unchanged.
    EXPECT_EQ(WithConfiguredPort(listed, link),
              Ports(Names({"/dev/ttyUSB0", "/dev/ttyS0"}) << link));
    EXPECT_EQ(WithConfiguredPort(listed, QStringLiteral("/dev/ttyUSB0")), listed) << "listed once";
    EXPECT_EQ(WithConfiguredPort(listed, folder.filePath(QStringLiteral("gone"))), listed);
    EXPECT_EQ(WithConfiguredPort(listed, QString()), listed);
}

// A temporary folder stands in for /dev/serial/by-id, files in another for the devices.
TEST(PortListingTest, StableLinksFollowThePortTheyLeadTo) {
    QTemporaryDir devices;
    QTemporaryDir byId;
    ASSERT_TRUE(devices.isValid() && byId.isValid());
    const auto device = [&devices](const char* name) {
        const QString path = devices.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    };
    const auto link = [&byId](const QString& target, const char* name) {
        const QString path = byId.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    };
    const QString usb0 = device("ttyUSB0");
    const QString usb1 = device("ttyUSB1");
    const QString acm0 = device("ttyACM0");
    const QString unlisted = device("ttyUSB7");
    // The B link is made before the A link, yet A comes first in expected: links to one device are
    // ordered by name, not by creation.
    const QString second = link(usb0, "usb-FTDI_FT232R_USB_UART_B-if00-port0");
    const QString first = link(usb0, "usb-FTDI_FT232R_USB_UART_A-if00-port0");
    const QString cdc = link(acm0, "usb-Trevik_Converter_42-if00");
    // Links to a device that is not listed, or to a path that does not exist, get no entry.
    link(unlisted, "usb-Other_Adapter-if00-port0");
    link(devices.filePath(QStringLiteral("unplugged")), "usb-Gone_Adapter-if00-port0");

    const std::vector<SerialPortEntry> listed{
        {usb0, QStringLiteral("FT232R USB UART (FTDI)"), {}},
        {usb1, {}, {}},
        {acm0, QStringLiteral("Converter"), {}},
    };
    // Each link gets its own entry right after the entry of the device it leads to, with the
    // device path as its target and no description.
    const std::vector<SerialPortEntry> expected{
        listed[0], {first, {}, usb0}, {second, {}, usb0}, listed[1], listed[2], {cdc, {}, acm0},
    };
    EXPECT_EQ(WithStableLinks(listed, byId.path()), expected);
    EXPECT_EQ(WithStableLinks(listed, byId.filePath(QStringLiteral("missing"))), listed)
        << "no adapter plugged in since start: the folder does not exist";
}

TEST(PortListingTest, DescriptionsAndLabels) {
    struct Row {
        const char* Product;
        const char* Maker;
        const char* Description;
    };
    // A description is the product followed by the maker in parentheses. The maker is left out
    // when the product already contains it, ignoring case; an empty product leaves the maker
    // alone; surrounding spaces are trimmed.
    for (const Row& row : std::vector<Row>{
             {"FT232R USB UART", "FTDI", "FT232R USB UART (FTDI)"},
             {"USB-Serial Controller", "Prolific Technology Inc.",
              "USB-Serial Controller (Prolific Technology Inc.)"},
             {"FTDI FT232R", "ftdi", "FTDI FT232R"},
             {"", "FTDI", "FTDI"},
             {" CP2102 ", "", "CP2102"},
             {"", "", ""},
         }) {
        EXPECT_EQ(PortDescription(QString::fromUtf8(row.Product), QString::fromUtf8(row.Maker)),
                  QString::fromUtf8(row.Description))
            << row.Product << "/" << row.Maker;
    }
    // A label shows a description after an em dash, or a link target after an arrow; with neither,
    // it is just the location.
    EXPECT_EQ(PortEntryLabel({QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R (FTDI)"), {}}),
              QStringLiteral("/dev/ttyUSB0 \u2014 FT232R (FTDI)"));
    EXPECT_EQ(PortEntryLabel(
                  {QStringLiteral("/dev/serial/by-id/usb-X"), {}, QStringLiteral("/dev/ttyUSB0")}),
              QStringLiteral("/dev/serial/by-id/usb-X \u2192 /dev/ttyUSB0"));
    EXPECT_EQ(PortEntryLabel({QStringLiteral("/dev/ttyS0"), {}, {}}), QStringLiteral("/dev/ttyS0"));
}

TEST(PortListingTest, APortIsPresentWhenListedOrOnDisk) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString onDisk = folder.filePath(QStringLiteral("link"));
    QFile file(onDisk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::vector<SerialPortEntry> listed = Ports(Names({"/no-such-folder/ttyUSB0"}));
    // Present means listed with exactly this path, or existing on disk; the comparison is
    // case-sensitive, so ttyusb0 does not match ttyUSB0.
    EXPECT_TRUE(IsPortPresent(QStringLiteral("/no-such-folder/ttyUSB0"), listed));
    EXPECT_TRUE(IsPortPresent(onDisk, listed));
    EXPECT_FALSE(IsPortPresent(folder.filePath(QStringLiteral("ttyUSB9")), listed));
    EXPECT_FALSE(IsPortPresent(QStringLiteral("/no-such-folder/ttyusb0"), listed));
}

TEST(PortListingTest, ListsAPseudoTerminalThatIsConfigured) {
    int master = -1;
    int terminal = -1;
    // openpty creates a real pseudo-terminal, and ttyname gives the path of its terminal side.
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    const QString path = QString::fromLocal8Bit(ttyname(terminal));
    // Passed as the configured port, the terminal must appear exactly once, as the last entry.
    const std::vector<SerialPortEntry> ports = ListSerialPorts(path);
    EXPECT_EQ(std::count_if(ports.begin(), ports.end(),
                            [&path](const SerialPortEntry& port) { return port.Location == path; }),
              1);
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(ports.back().Location, path);
    close(terminal);
    close(master);
}

} // namespace
