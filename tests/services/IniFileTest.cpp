/*
 * Tests IniFile's parsing, lookups, edits and saving to disk. Text enters through FromBytes or
 * Read and is queried with ReadString, ReadInteger, Sections and Keys. It is changed with
 * WriteString, WriteInteger and EraseSection, and leaves through ToBytes or Save. The read cases
 * fix how lenient the parser is about case, spacing, line endings, encodings and broken lines.
 * Other tests check that edits keep untouched lines and file order, that writes which would not
 * read back are refused, and that a failed save leaves the target unchanged.
 */
#include "services/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

IniFile Parse(const char* text) {
    return IniFile::FromBytes(QByteArray(text));
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

struct ReadCase {
    const char* name;
    QByteArray text;
    const char* section;
    const char* key;
    const char* expected; // nullptr: the key is missing
};

class IniReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, FindsTheValue) {
    const ReadCase& row = GetParam();
    const IniFile file = IniFile::FromBytes(row.text);
    // A sentinel default tells a missing key apart from a key whose value is empty.
    const QString missing = QStringLiteral("(missing)");
    const QString value =
        file.ReadString(QString::fromUtf8(row.section), QString::fromUtf8(row.key), missing);
    EXPECT_EQ(value, row.expected ? QString::fromUtf8(row.expected) : missing);
}

// Names match without regard to case, and spaces around names and values are trimmed. A repeated
// key or section gives its first value. Bytes that are not valid UTF-8 are read as Latin-1. Lines
// that are neither a header nor key=value are skipped, and an entry before any header belongs to
// no section.
INSTANTIATE_TEST_SUITE_P(
    Tolerance, IniReadTest,
    testing::Values(
        ReadCase{"Plain", "[A]\nK=v\n", "A", "K", "v"},
        ReadCase{"NamesWithoutCase", "[Interface]\nAutoWrite=0\n", "INTERFACE", "autowrite", "0"},
        ReadCase{"SpacesAroundEquals", "[A]\n  K  =  v w  \n", "A", "K", "v w"},
        ReadCase{"SpacesInHeader", "  [ A ]  \nK=v\n", "A", "K", "v"},
        ReadCase{"CrLf", "[A]\r\nK=v\r\nL=w\r\n", "A", "L", "w"},
        ReadCase{"LoneCr", "[A]\rK=v\rL=w", "A", "L", "w"},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[A]\nK=v\n", "A", "K", "v"},
        ReadCase{"NoFinalLineEnd", "[A]\nK=v", "A", "K", "v"},
        ReadCase{"EqualsInValue", "[A]\nK=a=b\n", "A", "K", "a=b"},
        ReadCase{"EmptyValue", "[A]\nK=\n", "A", "K", ""},
        ReadCase{"FirstOfDuplicateKeys", "[A]\nK=1\nk=2\n", "A", "K", "1"},
        ReadCase{"FirstOfDuplicateSections", "[A]\nK=1\n[a]\nK=2\n", "A", "K", "1"},
        ReadCase{"Utf8Value", "[A]\nK=Portugu\xC3\xAAs\n", "A", "K", "Portugu\xC3\xAAs"},
        ReadCase{"Latin1WhenNotUtf8", "[A]\nK=Portugu\xEAs\n", "A", "K", "Portugu\xC3\xAAs"},
        ReadCase{"CommentIsNoEntry", "[A]\n;K=v\n", "A", "K", nullptr},
        ReadCase{"GarbageLinesSkipped", "[A]\ngarbage\n=v\n[broken\nK=v\n", "A", "K", "v"},
        ReadCase{"EntryBeforeAnySection", "K=v\n[A]\n", "A", "K", nullptr},
        ReadCase{"KeyOfAnotherSection", "[A]\n[B]\nK=v\n", "A", "K", nullptr},
        ReadCase{"MissingSection", "[A]\nK=v\n", "B", "K", nullptr},
        ReadCase{"EmptyFile", "", "A", "K", nullptr},
        ReadCase{"NulBytes", QByteArray("[A]\n\0\0=\nK=v\n", 12), "A", "K", "v"}),
    [](const testing::TestParamInfo<ReadCase>& row) { return std::string(row.param.name); });

// ReadInteger accepts a leading minus and a $ prefix for hexadecimal, so $10 gives 16. Trailing
// text, an empty value or a value beyond 32 bits returns the given default, here -1.
TEST(IniFileTest, IntegersFallBackOnMissingAndGarbageValues) {
    const IniFile file = Parse("[A]\nN=42\nNEG=-7\nHEX=$10\nBAD=12abc\nEMPTY=\nHUGE=99999999999\n");
    const struct {
        const char* key;
        std::int32_t expected;
    } rows[] = {{"N", 42},     {"NEG", -7},  {"HEX", 16},    {"BAD", -1},
                {"EMPTY", -1}, {"HUGE", -1}, {"MISSING", -1}};
    for (const auto& row : rows) {
        EXPECT_EQ(file.ReadInteger(QStringLiteral("A"), QString::fromUtf8(row.key), -1),
                  row.expected)
            << row.key;
    }
}

TEST(IniFileTest, SectionsAndKeysKeepFileOrder) {
    // Sections repeated in another case are listed once, under their first spelling. Keys of such
    // a section come only from its first occurrence: b repeats B and is dropped, and D from the
    // later [ZETA] is not listed.
    const IniFile file = Parse("[Zeta]\nB=1\nA=2\nb=3\nC=4\n[alpha]\n[ZETA]\nD=5\n[Mid]\nX=1\n");
    EXPECT_EQ(file.Sections(), (QStringList{QStringLiteral("Zeta"), QStringLiteral("alpha"),
                                            QStringLiteral("Mid")}));
    EXPECT_EQ(file.Keys(QStringLiteral("zeta")),
              (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_TRUE(file.Keys(QStringLiteral("alpha")).isEmpty());
    EXPECT_TRUE(file.Keys(QStringLiteral("none")).isEmpty());
}

TEST(IniFileTest, WritesReplaceInPlaceAndAppendAfterTheLastEntry) {
    // A replaced key is rewritten as K=9 with its spaces removed, but keeps its place. A new key
    // goes straight after L=2, the last entry of its section, ahead of the blank line. A new
    // section is added at the end, and every line is output with CRLF.
    IniFile file = Parse("; settings\n[A]\nK = 1\n; note\nL=2\n\n[B]\nM=3\n");
    EXPECT_TRUE(file.WriteString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("9")));
    EXPECT_TRUE(file.WriteString(QStringLiteral("A"), QStringLiteral("New"), QStringLiteral("x")));
    EXPECT_TRUE(file.WriteInteger(QStringLiteral("C"), QStringLiteral("N"), -5));
    EXPECT_EQ(file.ToBytes(),
              QByteArray("; settings\r\n[A]\r\nK=9\r\n; "
                         "note\r\nL=2\r\nNew=x\r\n\r\n[B]\r\nM=3\r\n[C]\r\nN=-5\r\n"));
    EXPECT_EQ(file.ReadInteger(QStringLiteral("C"), QStringLiteral("N"), 0), -5);
}

// Each row would not read back as written. The cases are a key holding = or starting with a space,
// ; or [, an empty name, a line break in any part, or ] in a section name. A refused write leaves
// the file unchanged.
TEST(IniFileTest, WritesThatCouldNotBeReadBackAreRefused) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } rows[] = {{"A", "K=L", "v"}, {"A", "", "v"},     {"A", " K", "v"},  {"A", ";K", "v"},
                {"A", "[K", "v"},  {"A", "K", "v\nw"}, {"A", "K\r", "v"}, {"A]", "K", "v"},
                {"", "K", "v"},    {"A\n", "K", "v"}};
    for (const auto& row : rows) {
        IniFile file = Parse("[A]\nK=old\n");
        EXPECT_FALSE(file.WriteString(QString::fromUtf8(row.section), QString::fromUtf8(row.key),
                                      QString::fromUtf8(row.value)))
            << row.section << "/" << row.key << "=" << row.value;
        EXPECT_EQ(file.ToBytes(), QByteArray("[A]\r\nK=old\r\n"));
    }
}

TEST(IniFileTest, EraseSectionRemovesEverySectionOfThatName) {
    IniFile file = Parse("[DEVICE]\nID=1\n[Other]\nX=1\n[device]\nID=2\n[REGISTERS]\nR=3\n");
    // Both [DEVICE] and [device] go because names match without case. Erasing a missing section
    // does nothing, and a later write of that name adds a fresh section at the end.
    file.EraseSection(QStringLiteral("Device"));
    EXPECT_EQ(file.Sections(), (QStringList{QStringLiteral("Other"), QStringLiteral("REGISTERS")}));
    EXPECT_EQ(
        file.ReadString(QStringLiteral("DEVICE"), QStringLiteral("ID"), QStringLiteral("gone")),
        QStringLiteral("gone"));
    file.EraseSection(QStringLiteral("missing"));
    file.WriteInteger(QStringLiteral("DEVICE"), QStringLiteral("ID"), 7);
    EXPECT_EQ(file.ToBytes(),
              QByteArray("[Other]\r\nX=1\r\n[REGISTERS]\r\nR=3\r\n[DEVICE]\r\nID=7\r\n"));
}

// Each row is malformed, binary or 100000 bytes long. The loops only have to finish while reading
// every key found, and ToBytes must give the same bytes after a second parse.
TEST(IniFileTest, HostileTextNeverBreaksTheReader) {
    const QByteArray rows[] = {QByteArray("\0\0[", 3),
                               "[[[]]]=\n]=[\n",
                               "=\n=\n==\n",
                               "\xFF\xFE[\0A\0]\0",
                               QByteArray(100000, '['),
                               QByteArray(100000, '='),
                               "[A]\n" + QByteArray(100000, 'k') + "=v"};
    for (const QByteArray& text : rows) {
        const IniFile file = IniFile::FromBytes(text);
        for (const QString& section : file.Sections()) {
            for (const QString& key : file.Keys(section)) {
                (void)file.ReadInteger(section, key, 0);
            }
        }
        // What is written back reads back the same.
        EXPECT_EQ(IniFile::FromBytes(file.ToBytes()).ToBytes(), file.ToBytes());
    }
}

class IniFileOnDiskTest : public testing::Test {
protected:
    QString PathOf(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    QTemporaryDir folder_;
};

TEST_F(IniFileOnDiskTest, SaveAndReadRoundTrip) {
    IniFile file;
    file.WriteString(QStringLiteral("COMMUNICATION"), QStringLiteral("PORT"),
                     QStringLiteral("COM3"));
    file.WriteInteger(QStringLiteral("COMMUNICATION"), QStringLiteral("ADDRESS"), 12);
    const QString path = PathOf(QStringLiteral("round.ini"));
    // Save of a section created by writes must produce a file that Read parses to identical bytes,
    // with lookups still ignoring case.
    ASSERT_TRUE(file.Save(path));
    const std::optional<IniFile> read = IniFile::Read(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ToBytes(), file.ToBytes());
    EXPECT_EQ(read->ReadInteger(QStringLiteral("communication"), QStringLiteral("address"), 0), 12);
    // Only round.ini may remain, so Save's temporary file must be gone after a successful save.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{QStringLiteral("round.ini")})
        << "no temporary file is left behind";
}

// Read gives no value for a missing file, for a directory, and for a file one byte over
// MaxFileSize, even when that file holds only comment characters.
TEST_F(IniFileOnDiskTest, MissingDirectoryAndOversizedFilesAreNotRead) {
    EXPECT_FALSE(IniFile::Read(PathOf(QStringLiteral("missing.ini"))));
    EXPECT_FALSE(IniFile::Read(folder_.path()));
    const QString large = PathOf(QStringLiteral("large.ini"));
    WriteBytes(large, QByteArray(IniFile::MaxFileSize + 1, ';'));
    EXPECT_FALSE(IniFile::Read(large));
}

TEST_F(IniFileOnDiskTest, FailedSaveLeavesTheOldFileIntact) {
    // The temporary file's name is the target's name plus a suffix; for a name at the file
    // system's limit of 255 bytes that name cannot be made, whatever the user's rights.
    const QString target = PathOf(QString(250, QLatin1Char('c')));
    WriteBytes(target, "[A]\r\nK=old\r\n");
    IniFile file = Parse("[A]\nK=old\n");
    file.WriteString(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("new"));
    // The new value is accepted in memory; only Save fails, and the target keeps its old bytes.
    EXPECT_FALSE(file.Save(target));
    EXPECT_EQ(ReadBytes(target), QByteArray("[A]\r\nK=old\r\n"));

    const QString notAFolder = PathOf(QStringLiteral("plain"));
    WriteBytes(notAFolder, "x");
    // Saving beneath a regular file used as a folder fails without touching that file.
    EXPECT_FALSE(file.Save(notAFolder + QStringLiteral("/file.ini")));
    EXPECT_EQ(ReadBytes(notAFolder), QByteArray("x"));
}

} // namespace
