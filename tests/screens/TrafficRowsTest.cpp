/*
 * Checks TrafficRows cell by cell. The fixture loads the English texts and the sample description,
 * and CellsOf wraps raw bytes and the request they follow into a logged frame at 12,345 µs. Each
 * test then compares the cell at a Column index with the text expected. The filter and row-text
 * tests need no fixture.
 */
#include "screens/TrafficRows.h"
#include "comm/ModbusFrames.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "screens/CsvText.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <gtest/gtest.h>

#include <array>

// What the traffic view shows of a frame, with the sample indicator's description current: which
// frames a filter passes, each column's cell for every verdict, and the text of copied and saved
// rows.

namespace {

using FrameTrace::Verdict;
using TrafficRows::Column;

QByteArray Hex(const char* hex) {
    // QByteArray::fromHex skips the spaces, so frames can be written out byte by byte.
    return QByteArray::fromHex(hex);
}

// A frame with its CRC, as it was on the line.
QByteArray Framed(const char* hex) {
    return ModbusFrames::WithCrc(Hex(hex));
}

class TrafficRowCells : public testing::Test {
protected:
    void SetUp() override {
        CTranslationController::LoadLanguagesFrom(ProgramFolder() + QStringLiteral("/strings"));
        // Language 1 gives the English texts the expected cells use. Because SetUp sets it for
        // each test, a test that switches language does not affect the next one.
        CConfigurationController::SetLanguage(1);
        CConfigurationController::SetCurrentDevice(
            CDeviceDescriptionController::ReadDeviceDescription(
                QStringLiteral("descriptors/nx48-indicator.zdd")));
    }

    static QStringList CellsOf(Verdict verdict, const QByteArray& bytes, const QByteArray& request,
                               qint64 sinceRequestUs = -1) {
        // The entry holds a time of 12,345 µs, the verdict, the bytes and the time since the
        // request, paired with the request's bytes.
        return TrafficRows::Cells({{12'345, verdict, bytes, sinceRequestUs}, request});
    }

    static QString Cell(const QStringList& cells, Column column) {
        // The Column value is the cell's index in the list.
        return cells[static_cast<int>(column)];
    }
};

struct CellRow {
    const char* what;
    Verdict verdict;
    QByteArray bytes;
    QByteArray request;
    // Direction, slave, function, register, address, values, verdict.
    std::array<const char*, 7> expected;
};

TEST_F(TrafficRowCells, NameWhatEachFrameIsAbout) {
    // Registers 10 to 11 are IR_PV and IR_PKHI; 107 is HR_FILT.
    const QByteArray readPv = Framed("01 03 00 0a 00 02");
    const QByteArray writeFilt = Framed("01 06 00 6b 00 19");
    // Worked values: the reply words 0x092b and 0x0a01 are 2347 and 2561. A byte count of 0x10
    // with only two data bytes yields 2347 alone. 0x83 is function 3 with its top bit set, so
    // exception 2 is listed under function 3. 0xfff0 is 65520, an address no register has. The
    // time-out has no bytes, so it shows no direction, and its other cells come from the request.
    const std::vector<CellRow> rows{
        {"a read request",
         Verdict::Sent,
         readPv,
         readPv,
         {"\u2192", "1", "3", "IR_PV, IR_PKHI", "10-11", "", "sent"}},
        {"its echo",
         Verdict::Echo,
         readPv,
         readPv,
         {"\u2190", "1", "3", "IR_PV, IR_PKHI", "10-11", "", "echo"}},
        {"its reply, named by the request",
         Verdict::Accepted,
         Framed("01 03 04 09 2b 0a 01"),
         readPv,
         {"\u2190", "1", "3", "IR_PV, IR_PKHI", "10-11", "2347 2561", "accepted"}},
        {"a reply whose byte count claims more than came",
         Verdict::Accepted,
         Hex("01 03 10 09 2b"),
         readPv,
         {"\u2190", "1", "3", "IR_PV, IR_PKHI", "10-11", "2347", "accepted"}},
        {"a single write",
         Verdict::Sent,
         writeFilt,
         writeFilt,
         {"\u2192", "1", "6", "HR_FILT", "107", "25", "sent"}},
        {"an exception, with its code",
         Verdict::Exception,
         Framed("01 83 02"),
         readPv,
         {"\u2190", "1", "3", "IR_PV, IR_PKHI", "10-11", "", "exception 2"}},
        {"a time-out, about the request",
         Verdict::TimedOut,
         QByteArray(),
         readPv,
         {"", "1", "3", "IR_PV, IR_PKHI", "10-11", "", "time-out"}},
        {"another slave's write reply names its register",
         Verdict::Stale,
         Framed("07 06 00 6b 00 05"),
         readPv,
         {"\u2190", "7", "6", "HR_FILT", "107", "5", "stale"}},
        {"a late read reply names no register",
         Verdict::Stale,
         Framed("01 03 02 00 07"),
         readPv,
         {"\u2190", "1", "3", "", "", "7", "stale"}},
        {"the header byte of a damaged reply",
         Verdict::BadCrc,
         Hex("01"),
         readPv,
         {"\u2190", "1", "", "", "", "", "bad CRC"}},
        {"noise names nothing",
         Verdict::Noise,
         Hex("ff 01"),
         readPv,
         {"\u2190", "", "", "", "", "", "noise"}},
        {"an address no register has",
         Verdict::Sent,
         Framed("01 03 ff f0 00 01"),
         Framed("01 03 ff f0 00 01"),
         {"\u2192", "1", "3", "", "65520", "", "sent"}},
        {"a request too short for its fields",
         Verdict::Sent,
         Hex("01 03 00"),
         Hex("01 03 00"),
         {"\u2192", "1", "3", "", "", "", "sent"}},
    };
    const Column columns[] = {Column::Direction, Column::Slave,  Column::Function, Column::Register,
                              Column::Address,   Column::Values, Column::Verdict};
    for (const CellRow& row : rows) {
        const QStringList cells = CellsOf(row.verdict, row.bytes, row.request);
        // ASSERT ends the test on a wrong cell count, before Cell could index past the end of the
        // list.
        ASSERT_EQ(cells.size(), TrafficRows::kColumnCount) << row.what;
        for (std::size_t i = 0; i < std::size(columns); ++i) {
            EXPECT_EQ(Cell(cells, columns[i]), QString::fromUtf8(row.expected[i]))
                << row.what << ", column " << i;
        }
    }
}

TEST_F(TrafficRowCells, ShowTimesInMillisecondsAndTheBytesInHex) {
    const QByteArray request = Framed("01 03 00 0a 00 01");
    // Traced: 12,345 µs shows as 12.345 ms, and 7,670 µs as 7.67 with the trailing zero dropped.
    const QStringList answered =
        CellsOf(Verdict::Accepted, Framed("01 03 02 09 2b"), request, 7'670);
    EXPECT_EQ(Cell(answered, Column::Time), QStringLiteral("12.345"));
    EXPECT_EQ(Cell(answered, Column::AnswerTime), QStringLiteral("7.67"));
    EXPECT_EQ(Cell(answered, Column::Bytes),
              QString::fromLatin1(Framed("01 03 02 09 2b").toHex(' ')));
    // A sent frame, given the default -1 as its time since the request, has an empty answer-time
    // cell.
    EXPECT_EQ(Cell(CellsOf(Verdict::Sent, request, request), Column::AnswerTime), QString());
}

TEST_F(TrafficRowCells, FollowTheLanguage) {
    // Language 0 switches the titles and the verdict texts.
    CConfigurationController::SetLanguage(0);
    EXPECT_EQ(TrafficRows::ColumnTitle(Column::Verdict), QStringLiteral("Veredito"));
    EXPECT_EQ(TrafficRows::VerdictText(Verdict::TimedOut), QStringLiteral("tempo esgotado"));
    EXPECT_EQ(TrafficRows::TitleCells().size(), TrafficRows::kColumnCount);
}

TEST(TrafficFilter, PassesTheVerdictsItNames) {
    using TrafficRows::VerdictFilter;
    for (const Verdict verdict : TrafficRows::kVerdicts) {
        // Sent and Accepted are the fine verdicts, and Problems passes every other verdict.
        const bool fine = verdict == Verdict::Sent || verdict == Verdict::Accepted;
        EXPECT_TRUE(VerdictFilter::All().Passes(verdict));
        EXPECT_EQ(VerdictFilter::Problems().Passes(verdict), !fine);
        EXPECT_TRUE(VerdictFilter::Only(verdict).Passes(verdict));
        // Only passes no other verdict: this is checked against Accepted for Sent, and against
        // Sent for every other verdict.
        EXPECT_FALSE(VerdictFilter::Only(verdict).Passes(
            verdict == Verdict::Sent ? Verdict::Accepted : Verdict::Sent));
    }
}

TEST(RowText, QuotesWhatWouldSplitACsvCellAndTabsACopy) {
    const QStringList cells{QStringLiteral("1.5"), QStringLiteral("IR_PV, IR_PKHI"),
                            QStringLiteral("say \"hi\""), QStringLiteral("two\nlines"), QString()};
    // A cell is quoted when it holds a comma, a quote or a line break, with its quotes doubled.
    // The empty last cell leaves a trailing comma.
    EXPECT_EQ(CsvText::Line(cells),
              QStringLiteral("1.5,\"IR_PV, IR_PKHI\",\"say \"\"hi\"\"\",\"two\nlines\","));
    // An empty cell stays as nothing between two tabs.
    EXPECT_EQ(TrafficRows::TabLine({QStringLiteral("a"), QString(), QStringLiteral("b")}),
              QStringLiteral("a\t\tb"));
}

} // namespace
