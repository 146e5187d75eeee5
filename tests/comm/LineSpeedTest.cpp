#include "LineSpeed.h"

#include <QSerialPort>

#include <gtest/gtest.h>

#include <vector>

#include <pty.h>
#include <unistd.h>

namespace {

// The simulator paces its replies by what the client set on the terminal, custom rates included.
TEST(LineSpeedTest, ReadsWhatTheClientSetOnTheTerminal) {
    int master = -1;
    int terminal = -1;
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    QSerialPort port(QString::fromLocal8Bit(ttyname(terminal)));
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    // Parity and character size stay out: a pseudo-terminal keeps eight bits without parity.
    struct Row {
        qint32 BaudRate;
        QSerialPort::StopBits StopBits;
        int BitsPerCharacter;
        long FrameGapMicroseconds;
    };
    const std::vector<Row> rows{
        {256000, QSerialPort::OneStop, 10, 1750},
        {19200, QSerialPort::TwoStop, 11, 2002},
        {9600, QSerialPort::OneStop, 10, 3643},
        {1200, QSerialPort::TwoStop, 11, 32081},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(port.setBaudRate(row.BaudRate) && port.setStopBits(row.StopBits))
            << row.BaudRate;
        const LineSpeed speed = ReadLineSpeed(terminal);
        EXPECT_EQ(speed.BaudRate, row.BaudRate);
        EXPECT_EQ(speed.BitsPerCharacter, row.BitsPerCharacter) << row.BaudRate;
        EXPECT_EQ(speed.FrameGapMicroseconds(), row.FrameGapMicroseconds) << row.BaudRate;
    }
    port.close();
    close(terminal);
    close(master);
}

} // namespace
