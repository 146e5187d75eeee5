/*
 * Builds report lines and checks them against the CommissioningReport functions. MakeLine and
 * RecordLine produce lines, EncodeLine and ParseLines turn them into CSV text and back, and
 * LastAddress picks the address a series resumes from. ReportFile appends lines to a CSV named
 * after a configuration path and rebuilds the HTML page from every line that CSV then holds.
 * ReportFiles gives each test a fresh temporary folder with English texts. RecordVerdict makes a
 * device description current, and Record builds a held record that each row then alters. Language
 * and current device are set through static calls, so each fixture sets them again in SetUp
 * instead of relying on an earlier test.
 */
#include "screens/CommissioningReport.h"
#include "comm/CCommunicationController.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "screens/CommissioningRecord.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The commissioning report without a device or a window: its lines as CSV, the address a series
// continues from, the HTML made from the CSV, files that cannot be written, and the verdict of a
// device's record.

namespace {

using namespace CommissioningReport;
using CTranslationController::GetText;

// Numbers that SetLanguage takes. The page test relies on kGerman selecting the texts whose German
// wording it searches the HTML for.
constexpr std::int32_t kEnglish = 1;
constexpr std::int32_t kGerman = 3;

// Fills the columns of a device whose values held, with equal Written and ReadBack lists, so each
// test changes only the columns it checks. The line is sized to ColumnCount, so every index used
// below is in range; columns not set here, such as SerialNumber, stay empty.
Line MakeLine(const QString& address, const QString& verdict = QString::fromLatin1(VerdictHeld),
              const QString& detail = {}) {
    Line line(ColumnCount);
    line[Time] = QStringLiteral("2026-03-02T10:15:00+01:00");
    line[Address] = address;
    line[Product] = QStringLiteral("NX48");
    line[Version] = QStringLiteral("3");
    line[Written] = QStringLiteral("HR_FILT=25 HR_SPA1=2500");
    line[ReadBack] = QStringLiteral("HR_FILT=25 HR_SPA1=2500");
    line[Verdict] = verdict;
    line[Detail] = detail;
    return line;
}

// Returns an empty array when the file cannot be opened, so a missing file fails the comparison
// that follows rather than this helper.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT_TRUE only returns from this helper and the calling test carries on. The file is
// closed when the QFile goes out of scope, so the bytes are on disk before the caller reads them.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each test gets its own temporary directory, removed with the fixture, and a configuration path
// inside it that is never created; the report file names are derived from that path.
class ReportFiles : public testing::Test {
protected:
    void SetUp() override {
        // Without a directory, every path below would point nowhere, so the test stops here.
        ASSERT_TRUE(folder_.isValid());
        CTranslationController::LoadLanguagesFrom(ProgramFolder() + QStringLiteral("/strings"));
        CConfigurationController::SetLanguage(kEnglish);
    }

    // What the folder holds besides the configuration, in name order.
    QStringList Left() const {
        // Hidden files are listed too, so a leftover temporary file whose name starts with a dot
        // would still show up. Sorting by name fixes the order of the expected lists.
        return QDir(folder_.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Must stay declared before configuration_: members are initialised in declaration order, and
    // configuration_ reads the folder's path.
    QTemporaryDir folder_;
    QString configuration_ = folder_.filePath(QStringLiteral("nx48.cfg"));
};

// A detail holding quotes, a comma and a newline must come back intact except for the newline,
// which becomes a space, as the expected line below shows. An empty product must come back as an
// empty field, not be dropped.
TEST(ReportLines, FieldsSurviveTheCsvWhateverTheyHold) {
    Line line = MakeLine(QStringLiteral("2"));
    line[Detail] = QStringLiteral("The value \"50,0\" is outside\nthe limits");
    line[Product] = QString();
    const QByteArray encoded = EncodeLine(line);
    EXPECT_TRUE(encoded.endsWith('\n'));
    EXPECT_EQ(encoded.count('\n'), 1) << "one record, one line of the file";
    // The header is put in front of the record to show that ParseLines does not return it as a
    // line.
    const std::vector<Line> parsed = ParseLines(EncodeLine(Header()) + encoded);
    ASSERT_EQ(parsed.size(), 1u) << "the header is no device";
    line[Detail] = QStringLiteral("The value \"50,0\" is outside the limits");
    EXPECT_EQ(parsed.front(), line);
}

// Each content holds one whole line, for address 2, followed or surrounded by damage. Only that
// line may come back, whatever follows it and whatever line endings surround it.
TEST(ReportLines, LinesCutShortOrForeignArePassedOver) {
    const QByteArray whole = EncodeLine(MakeLine(QStringLiteral("2")));
    // chopped(1) removes the whole line's newline, so the appended ",extra" lands in the same
    // record, one field too many; the first copy of the line is still whole.
    const std::vector<std::pair<const char*, QByteArray>> rows{
        {"cut in a field", whole + whole.left(40)},
        {"cut in a quote", whole + "2026,\"open"},
        {"too many fields", whole + whole.chopped(1) + ",extra\n"},
        {"blank lines and CR", "\r\n" + whole + "\r\n\n"},
    };
    for (const auto& [name, content] : rows) {
        const std::vector<Line> parsed = ParseLines(content);
        ASSERT_EQ(parsed.size(), 1u) << name;
        EXPECT_EQ(parsed.front()[Address], QStringLiteral("2")) << name;
    }
}

// The last line with a usable address wins, not the highest. In the fourth row "x", "0" and "248"
// are passed over, so the result is 5; no lines give nullopt.
TEST(ReportLines, TheSeriesContinuesAfterTheLastAddressRecorded) {
    struct Row {
        const char* Name;
        QStringList Addresses;
        std::optional<int> Last;
    };
    const std::vector<Row> rows{
        {"empty", {}, std::nullopt},
        {"in order", {QStringLiteral("2"), QStringLiteral("3")}, 3},
        {"the last, not the highest", {QStringLiteral("9"), QStringLiteral("4")}, 4},
        {"no address on the last line",
         {QStringLiteral("5"), QStringLiteral("x"), QStringLiteral("0"), QStringLiteral("248")},
         5},
    };
    for (const Row& row : rows) {
        std::vector<Line> lines;
        for (const QString& address : row.Addresses) {
            lines.push_back(MakeLine(address));
        }
        EXPECT_EQ(LastAddress(lines), row.Last) << row.Name;
    }
}

// JoinValues writes name=value pairs separated by single spaces, with NotRead shown as "?".
// SplitValues returns the pairs in the same order, and gives nothing for an entry with an empty
// name or a word without "=".
TEST(ReportLines, ValueListsKeepTheirOrder) {
    const RegisterValues values{{QStringLiteral("HR_FILT"), QStringLiteral("25")},
                                {QStringLiteral("HR_OFFS"), QStringLiteral("-5")},
                                {QStringLiteral("HR_SPA1"), QString::fromLatin1(NotRead)}};
    EXPECT_EQ(JoinValues(values), QStringLiteral("HR_FILT=25 HR_OFFS=-5 HR_SPA1=?"));
    EXPECT_EQ(SplitValues(JoinValues(values)), values);
    EXPECT_TRUE(SplitValues(QStringLiteral(" =3 junk ")).empty());
}

// The check must not create the files. Append writes the header only into a new CSV, then rebuilds
// the HTML from every line the CSV holds after the append, including lines added by other writers.
TEST_F(ReportFiles, LinesAreAppendedAndThePageIsMadeFromThemAll) {
    const ReportFile file(configuration_);
    EXPECT_EQ(file.CsvPath(), configuration_ + QStringLiteral(".report.csv"));
    EXPECT_EQ(file.HtmlPath(), configuration_ + QStringLiteral(".report.html"));
    EXPECT_EQ(file.CheckWritable(), std::nullopt);
    EXPECT_TRUE(Left().isEmpty()) << "the check creates nothing";

    ASSERT_EQ(file.Append(MakeLine(QStringLiteral("2"))), std::nullopt);
    EXPECT_TRUE(ReadAll(file.CsvPath()).startsWith(EncodeLine(Header())));
    // A line added by hand, as a later series sees it: the page is made from the CSV alone.
    QFile csv(file.CsvPath());
    ASSERT_TRUE(csv.open(QIODevice::Append));
    csv.write(EncodeLine(MakeLine(QStringLiteral("7"))));
    csv.close();
    // A second ReportFile on the same path sees the line added by hand, which shows that the lines
    // are read from the file, not kept in the object.
    const ReportFile again(configuration_);
    ASSERT_EQ(again.Append(MakeLine(QStringLiteral("8"))), std::nullopt);

    const std::vector<Line> lines = again.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(LastAddress(lines), 8);
    // Counting the encoded header shows that the later Append did not write it a second time.
    EXPECT_EQ(ReadAll(file.CsvPath()).count(EncodeLine(Header())), 1) << "one header";
    const QString html = QString::fromUtf8(ReadAll(file.HtmlPath()));
    // RenderHtml is given only the configuration's file name, not its full path.
    EXPECT_EQ(html, RenderHtml(QStringLiteral("nx48.cfg"), lines));
    EXPECT_EQ(Left(), (QStringList{QStringLiteral("nx48.cfg.report.csv"),
                                   QStringLiteral("nx48.cfg.report.html")}))
        << "no temporary file is left";
}

// The last 30 bytes form a line with no newline, as a crash while writing leaves it. Append must
// not join the new line onto those bytes, and the cut line must not be among the lines read back,
// which hold only addresses 4 and 5.
TEST_F(ReportFiles, ALineCutShortByACrashIsNotContinued) {
    const ReportFile file(configuration_);
    const QByteArray cut = EncodeLine(MakeLine(QStringLiteral("2"))).left(30);
    WriteAll(file.CsvPath(),
             EncodeLine(Header()) + EncodeLine(MakeLine(QStringLiteral("4"))) + cut);
    ASSERT_EQ(file.Append(MakeLine(QStringLiteral("5"))), std::nullopt);
    const std::vector<Line> lines = file.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][Address], QStringLiteral("4"));
    EXPECT_EQ(lines[1][Address], QStringLiteral("5"));
}

// The first two paths name folders that cannot hold a file: one does not exist, the other is a
// plain file. CheckWritable must give a non-empty reason, Append must return a reason, and neither
// may create anything in the folder.
TEST_F(ReportFiles, AFolderThatCannotBeWrittenIsToldAndNothingIsLeft) {
    WriteAll(folder_.filePath(QStringLiteral("plain-file")), "not a folder");
    const std::vector<std::pair<const char*, QString>> rows{
        {"missing folder", folder_.filePath(QStringLiteral("gone/nx48.cfg"))},
        {"a file where the folder should be",
         folder_.filePath(QStringLiteral("plain-file/nx48.cfg"))},
    };
    for (const auto& [name, path] : rows) {
        const ReportFile file(path);
        const std::optional<QString> reason = file.CheckWritable();
        ASSERT_TRUE(reason) << name;
        EXPECT_FALSE(reason->isEmpty()) << name;
        EXPECT_TRUE(file.Append(MakeLine(QStringLiteral("2")))) << name;
    }
    EXPECT_EQ(Left(), QStringList{QStringLiteral("plain-file")});

    // The page's name taken by a folder: the CSV line is whole, the page not half-written.
    const ReportFile file(configuration_);
    // A directory with the page's name makes the page unwritable. CheckWritable and Append both
    // report it, yet the CSV line stays whole and no temporary page file is left behind.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("nx48.cfg.report.html")));
    EXPECT_TRUE(file.CheckWritable());
    EXPECT_TRUE(file.Append(MakeLine(QStringLiteral("2"))));
    EXPECT_EQ(file.Lines().size(), 1u);
    EXPECT_EQ(Left(),
              (QStringList{QStringLiteral("nx48.cfg.report.csv"), QStringLiteral("plain-file")}));
}

// German is set before rendering, so every text comes from that language. The file name and the
// failure detail contain angle brackets, to show that both are HTML-escaped.
TEST_F(ReportFiles, ThePageIsInTheUsersLanguageAndShowsEachVerdict) {
    CConfigurationController::SetLanguage(kGerman);
    Line notHeld = MakeLine(QStringLiteral("3"), QString::fromLatin1(VerdictNotHeld),
                            QStringLiteral("HR_SPA1"));
    notHeld[ReadBack] = QStringLiteral("HR_FILT=25 HR_SPA1=2200");
    const QString html = RenderHtml(QStringLiteral("a<b>.cfg"),
                                    {MakeLine(QStringLiteral("2")), notHeld, [] {
                                         Line refused = MakeLine(QStringLiteral("4"),
                                                                 QString::fromLatin1(VerdictFailed),
                                                                 QStringLiteral("<port> closed"));
                                         refused[Written].clear();
                                         refused[ReadBack].clear();
                                         return refused;
                                     }()});
    for (const std::int32_t number : {TextNumber::ReportTitle, TextNumber::ReportTime,
                                      TextNumber::ReportSerialNumber, TextNumber::ReportHeld}) {
        EXPECT_TRUE(html.contains(GetText(number).toHtmlEscaped())) << number;
    }
    EXPECT_TRUE(html.contains(QStringLiteral("Inbetriebnahmeprotokoll")));
    // The count compares Written with ReadBack: the held line shows both values taken, and the
    // line whose set point came back as 2200 shows one of two.
    EXPECT_TRUE(html.contains(QStringLiteral("2 von 2 übernommen")));
    EXPECT_TRUE(html.contains(QStringLiteral("1 von 2 übernommen")));
    EXPECT_FALSE(html.contains(QStringLiteral("0 von 0"))) << "nothing written, nothing counted";
    // A value that did not hold is shown as its written value, an arrow, then the value read back.
    EXPECT_TRUE(html.contains(QStringLiteral("HR_SPA1: 2500 \u2192 2200")));
    EXPECT_TRUE(html.contains(QStringLiteral("class=\"not-held\">Nicht übernommen: HR_SPA1")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("class=\"failed\">Fehlgeschlagen: &lt;port&gt; closed")));
    EXPECT_TRUE(html.contains(QStringLiteral("a&lt;b&gt;.cfg")));
    EXPECT_FALSE(html.contains(QStringLiteral("<port>")));
    // The time column is shown with a space in place of the T and without its offset.
    EXPECT_TRUE(html.contains(QStringLiteral("2026-03-02 10:15:00")));
}

// The verdict from what happened to the device: the first failure wins over values not held.
class RecordVerdict : public testing::Test {
protected:
    // RecordLine uses the current device and the translated texts, so both are set before each
    // test. device_ lives in the fixture because Record stores a pointer to it.
    void SetUp() override {
        CTranslationController::LoadLanguagesFrom(ProgramFolder() + QStringLiteral("/strings"));
        CConfigurationController::SetLanguage(kEnglish);
        device_ = CDeviceDescriptionController::ReadDeviceDescription(
            QStringLiteral("descriptors/nx48-indicator.zdd"));
        CConfigurationController::SetCurrentDevice(device_);
    }

    // A record whose identification succeeded and whose written values were each read back
    // unchanged, so its line says held with no detail. Each row below changes one or two fields of
    // it.
    DeviceRecord Record() const {
        DeviceRecord record;
        record.Time = QDateTime(QDate(2026, 3, 2), QTime(10, 15), QTimeZone(3600));
        record.Address = 4;
        record.Recognised = &device_;
        // The three numbers appear in the line as 0x plus four hex digits; for example 0x22
        // becomes 0x0022 in the test below.
        record.Identity = {ControllerResult::Done, 0x0301, 0x22, 0x23, QStringLiteral("25194821")};
        ReadBackResult readBack;
        readBack.Values = {{QStringLiteral("HR_FILT"), 25, 25},
                           {QStringLiteral("HR_SPA1"), 2500, 2500}};
        record.Result.ReadBack = readBack;
        return record;
    }

    Device device_;
};

// The Time column keeps the record's zone offset of one hour. Written and ReadBack both come from
// the read-back values, since the record has no separate list of the values written.
TEST_F(RecordVerdict, NamesTheDeviceAndEveryValue) {
    const Line line = RecordLine(Record());
    EXPECT_EQ(line[Time], QStringLiteral("2026-03-02T10:15:00+01:00"));
    EXPECT_EQ(line[Address], QStringLiteral("4"));
    EXPECT_EQ(line[Product], QStringLiteral("NX48"));
    EXPECT_EQ(line[Version], QStringLiteral("3"));
    EXPECT_EQ(line[DeviceIdentifier], QStringLiteral("0x0301"));
    EXPECT_EQ(line[HardwareVersion], QStringLiteral("0x0022"));
    EXPECT_EQ(line[FirmwareVersion], QStringLiteral("0x0023"));
    EXPECT_EQ(line[SerialNumber], QStringLiteral("25194821"));
    EXPECT_EQ(line[Written], QStringLiteral("HR_FILT=25 HR_SPA1=2500"));
    EXPECT_EQ(line[ReadBack], QStringLiteral("HR_FILT=25 HR_SPA1=2500"));
    EXPECT_EQ(line[Verdict], QStringLiteral("held"));
    EXPECT_EQ(line[Detail], QString());
}

// Each row starts from the held record. A value read differently or not read at all gives not
// held, with that register in the detail. A failed read-back, a failed address write, a refusal,
// another device identifier or a failed identification gives failed, with the matching text.
TEST_F(RecordVerdict, TellsWhatDidNotHoldOrTheFirstFailure) {
    using Change = void (*)(DeviceRecord&);
    struct Row {
        const char* Name;
        Change Make;
        const char* Verdict;
        QString Detail;
    };
    const QString refusal = QStringLiteral("HR_FILT refused");
    const std::vector<Row> rows{
        {"a value came back otherwise",
         [](DeviceRecord& r) { r.Result.ReadBack->Values[1].Read = 2200; }, VerdictNotHeld,
         QStringLiteral("HR_SPA1")},
        {"a value was not read", [](DeviceRecord& r) { r.Result.ReadBack->Values[0].Read.reset(); },
         VerdictNotHeld, QStringLiteral("HR_FILT")},
        {"the read-back failed",
         [](DeviceRecord& r) {
             r.Result.ReadBack->ResultCode = ControllerResult::ReadFailed;
             r.Result.ReadBack->Values[0].Read.reset();
         },
         VerdictFailed, GetText(TextNumber::RegistersNotRead)},
        {"the address write failed",
         [](DeviceRecord& r) {
             // The set point also came back different, but the address failure decides the verdict
             // and the detail.
             r.Result.AddressResult = ControllerResult::PortNotOpened;
             r.Result.ReadBack->Values[1].Read = 2200;
         },
         VerdictFailed, GetText(TextNumber::PortNotOpened)},
        {"a value was refused",
         [](DeviceRecord& r) {
             r.Result.Refusal = QStringLiteral("HR_FILT refused");
             // With no read-back at all, the refusal text alone becomes the detail.
             r.Result.ReadBack.reset();
         },
         VerdictFailed, refusal},
        {"another device", [](DeviceRecord& r) { r.Identity.DeviceIdentifier = 0x0401; },
         VerdictFailed,
         GetText(TextNumber::ReportAnotherDevice)
             .replace(QStringLiteral("[VALUE]"), QStringLiteral("0x0401"))},
        {"no identification",
         [](DeviceRecord& r) { r.Identity.ResultCode = ControllerResult::ReadFailed; },
         VerdictFailed, GetText(TextNumber::RegistersNotRead)},
    };
    for (const Row& row : rows) {
        DeviceRecord record = Record();
        row.Make(record);
        const Line line = RecordLine(record);
        EXPECT_EQ(line[Verdict], QString::fromLatin1(row.Verdict)) << row.Name;
        EXPECT_EQ(line[Detail], row.Detail) << row.Name;
    }
    // When identification fails, the identifier column stays empty instead of showing the record's
    // identifier number.
    DeviceRecord unread = Record();
    unread.Identity.ResultCode = ControllerResult::ReadFailed;
    EXPECT_TRUE(RecordLine(unread)[DeviceIdentifier].isEmpty()) << "nothing read, nothing shown";
}

// For this description only the composed IR_SERN is returned, not the halves it is made of. The
// two other descriptions give an empty list.
TEST_F(RecordVerdict, SerialNumbersAreTheReadOnlySnAndSerRegisters) {
    EXPECT_EQ(SerialNumberRegisters(device_),
              RegisterIdentificationList{{QStringLiteral("IR_SERN")}})
        << "the composed number stands for its parts";
    for (const char* path : {"descriptors/nxg100-display.zdd", "descriptors/nxt4-timer.zdd"}) {
        const Device other =
            CDeviceDescriptionController::ReadDeviceDescription(QString::fromLatin1(path));
        CConfigurationController::SetCurrentDevice(other);
        EXPECT_TRUE(SerialNumberRegisters(other).empty()) << path;
    }
}

} // namespace
