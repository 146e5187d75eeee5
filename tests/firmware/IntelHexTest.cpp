/*
 * Checks the Intel HEX reader and the model-name lookup. Well-formed texts must give the expected
 * image. Broken ones must fail with the line number, the exact error text and an empty image. An
 * image larger than kFlashSize is refused. ModelNameOf must read the tag found exactly at
 * kModelTagAddress, and the sample firmwares must parse to their models. ImageText and HexRecord
 * convert between images and text, so the rows stay short.
 */
#include "IntelHex.h"

#include "SimulatedLibrary.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Each segment becomes its unpadded upper-case hex address, a colon, two digits per byte, and a
// trailing space. A segment at 0x10 holding 01 02 0A gives "10:01020A ".
std::string ImageText(const std::vector<ImageSegment>& image) {
    std::string text;
    for (const ImageSegment& segment : image) {
        // Room for eight hex digits, the colon and the terminator.
        char head[16];
        std::snprintf(head, sizeof head, "%X:", static_cast<unsigned>(segment.address));
        text += head;
        for (const std::uint8_t b : segment.bytes) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(b));
            text += hex;
        }
        text += ' ';
    }
    return text;
}

// One record line with its checksum.
std::string HexRecord(std::uint8_t type, std::uint16_t address,
                      const std::vector<std::uint8_t>& data) {
    // The record holds the byte count, the high and low address bytes, the type, then the data.
    // The checksum is appended so that all bytes sum to zero modulo 256. For example,
    // HexRecord(0x01, 0, {}) sums to 0x01 and yields ":00000001FF\n".
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(data.size()),
                                    static_cast<std::uint8_t>(address >> 8),
                                    static_cast<std::uint8_t>(address & 0xFF), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    std::uint8_t sum = 0;
    for (const std::uint8_t b : bytes) {
        sum = static_cast<std::uint8_t>(sum + b);
    }
    // When the sum is already 0, 0x100 truncates back to 0 in the cast.
    bytes.push_back(static_cast<std::uint8_t>(0x100 - sum));
    std::string line = ":";
    for (const std::uint8_t b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(b));
        line += hex;
    }
    return line + "\n";
}

TEST(IntelHexTest, ReadsWellFormedImages) {
    const struct {
        const char* name;
        const char* text;
        const char* image;
    } rows[] = {
        {"one record", ":0300100001020AE0\n:00000001FF\n", "10:01020A "},
        {"CRLF, lower case, blank lines and trailing blanks",
         ":0300100001020ae0\r\n\r\n:00000001ff  \r\n\r\n", "10:01020A "},
        {"runs that follow each other are joined, in address order",
         ":020002000304F5\n:020000000102FB\n:00000001FF\n", "0:01020304 "},
        {"runs with a gap stay apart", ":0100000011EE\n:0100050022D8\n:00000001FF\n", "0:11 5:22 "},
        {"extended linear address", ":020000040001F9\n:0100000011EE\n:00000001FF\n", "10000:11 "},
        {"extended segment address", ":020000021000EC\n:0100000011EE\n:00000001FF\n", "10000:11 "},
        {"start addresses are accepted",
         ":0400000300001000E9\n:0400000500001000E7\n:0100000011EE\n:00000001FF\n", "0:11 "},
        {"empty data records are skipped", ":0000000000\n:0100000011EE\n:00000001FF\n", "0:11 "},
        {"a record ending exactly at a 64 KiB boundary", ":01FFFF0011F0\n:00000001FF\n",
         "FFFF:11 "},
    };
    for (const auto& row : rows) {
        const HexReadResult read = ReadIntelHex(row.text);
        EXPECT_TRUE(read.ok) << row.name << ": line " << read.line << ": " << read.error;
        EXPECT_EQ(ImageText(read.image), row.image) << row.name;
    }
}

TEST(IntelHexTest, RefusesBrokenTextsAndNamesTheLine) {
    const struct {
        const char* name;
        const char* text;
        std::size_t line;
        const char* error;
    } rows[] = {
        {"bad checksum", ":0100000011EE\n:0100010022CD\n:00000001FF\n", 2, "checksum mismatch"},
        {"no end record", ":0100000011EE\n", 2, "end-of-file record missing"},
        {"empty text", "", 1, "end-of-file record missing"},
        {"end record only", ":00000001FF\n", 1, "no data records"},
        {"record after the end", ":0100000011EE\n:00000001FF\n:0100010022CC\n", 3,
         "record after the end-of-file record"},
        {"two end records", ":0100000011EE\n:00000001FF\n:00000001FF\n", 3,
         "record after the end-of-file record"},
        {"no colon", "0100000011EE\n:00000001FF\n", 1, "record does not start with ':'"},
        {"odd digit count", ":0100000011E\n:00000001FF\n", 1, "odd number of hexadecimal digits"},
        {"not hexadecimal", ":01000000G1EE\n:00000001FF\n", 1, "not a hexadecimal digit"},
        {"byte count too large", ":0200000011ED\n:00000001FF\n", 1,
         "record length does not match its byte count"},
        {"shorter than a record", ":0000\n", 1, "record length does not match its byte count"},
        {"unknown type", ":00000006FA\n:00000001FF\n", 1, "unknown record type"},
        {"end record with data", ":0100000011EE\n:01000001AA54\n", 2,
         "end-of-file record with data"},
        {"address record of one byte", ":01000004AA51\n:00000001FF\n", 1,
         "address record without exactly two data bytes"},
        {"start record of two bytes", ":020000050000F9\n:00000001FF\n", 1,
         "start address record without exactly four data bytes"},
        {"crosses a 64 KiB boundary", ":02FFFF001122CD\n:00000001FF\n", 1,
         "data record crosses a 64 KiB boundary"},
        {"overlap", ":020000000102FB\n:0100010022DC\n:00000001FF\n", 2,
         "data overlaps earlier data at 0x00000001"},
    };
    for (const auto& row : rows) {
        const HexReadResult read = ReadIntelHex(row.text);
        EXPECT_FALSE(read.ok) << row.name;
        EXPECT_EQ(read.line, row.line) << row.name;
        EXPECT_EQ(read.error, row.error) << row.name;
        EXPECT_TRUE(read.image.empty()) << row.name;
    }
}

// Writes 32 zero bytes at every 32-byte step from 0 up to and including kFlashSize. The last
// record therefore starts at or before kFlashSize, and the data always exceeds the flash size.
TEST(IntelHexTest, RefusesImagesLargerThanTheFlash) {
    const std::vector<std::uint8_t> zeros(32, 0);
    std::string text;
    for (std::uint32_t address = 0; address <= kFlashSize; address += 32) {
        // Each 64 KiB block starts with an extended linear address record. The 16-bit record
        // address keeps only the low bits, so address 0x10000 becomes upper byte 1 with record
        // address 0.
        if (address % 0x10000 == 0) {
            const auto upper = static_cast<std::uint8_t>(address >> 16);
            text += HexRecord(0x04, 0, {0, upper});
        }
        text += HexRecord(0x00, static_cast<std::uint16_t>(address), zeros);
    }
    text += HexRecord(0x01, 0, {});
    const HexReadResult read = ReadIntelHex(text);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "image larger than the device's flash");
}

// Builds an image of a single segment holding the string's bytes at the given address.
std::vector<ImageSegment> TagImage(std::uint32_t address, const std::string& bytes) {
    return {{address, std::vector<std::uint8_t>(bytes.begin(), bytes.end())}};
}

// The padding makes a four-letter name plus zeros fill exactly kModelTagSize. A name is accepted
// only if it is printable, non-empty, followed by zero bytes alone, and held by a complete tag
// starting at kModelTagAddress, either at a segment's start or inside it. A name filling the whole
// tag needs no zero byte.
TEST(IntelHexTest, ModelNameComesFromTheTagAddress) {
    const std::string padding(kModelTagSize - 4, '\0');
    const std::string full(kModelTagSize, 'M');
    const struct {
        const char* name;
        std::vector<ImageSegment> image;
        std::string model;
    } rows[] = {
        {"padded name", TagImage(kModelTagAddress, "NX48" + padding), "NX48"},
        {"tag inside a longer run",
         TagImage(kModelTagAddress - 2, "ab" + std::string("NX48") + padding), "NX48"},
        {"name filling the tag", TagImage(kModelTagAddress, full), full},
        {"tag cut short", TagImage(kModelTagAddress, "NX48" + padding.substr(1)), ""},
        {"tag elsewhere", TagImage(kModelTagAddress + 1, "NX48" + padding), ""},
        {"garbage after the name",
         TagImage(kModelTagAddress, "NX48" + std::string(1, '\0') + "x" + padding.substr(2)), ""},
        {"unprintable name",
         TagImage(kModelTagAddress, "NX\x01"
                                    "8" +
                                        padding),
         ""},
        {"empty name", TagImage(kModelTagAddress, std::string(kModelTagSize, '\0')), ""},
        {"no image", {}, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ModelNameOf(row.image), row.model) << row.name;
    }
}

// The files are parsed as raw bytes. The corrupted sample must fail with a checksum mismatch, and
// its empty image yields no model.
TEST(IntelHexTest, SampleFirmwaresNameTheirModels) {
    const struct {
        const char* file;
        bool ok;
        const char* model;
    } rows[] = {
        {"nx48.hex", true, "NX48"},
        {"nxg100.hex", true, "NXG100"},
        {"nxt4.hex", true, "NXT4"},
        {"nx48-corrupted.hex", false, ""},
    };
    for (const auto& row : rows) {
        QFile file(SampleFirmware(row.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << row.file;
        const QByteArray text = file.readAll();
        const HexReadResult read = ReadIntelHex(std::string_view(text.constData(), text.size()));
        EXPECT_EQ(read.ok, row.ok) << row.file << ": " << read.error;
        EXPECT_EQ(ModelNameOf(read.image), row.model) << row.file;
        if (!row.ok) {
            EXPECT_EQ(read.error, "checksum mismatch");
        }
    }
}

} // namespace
