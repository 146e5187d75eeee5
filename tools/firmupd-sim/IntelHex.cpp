/*
 * Turns Intel HEX text into a firmware image. ReadIntelHex reads the text line by line: it decodes
 * each non-empty line with DecodeRecord, applies the rules of each record type, keeps the base
 * address set by extended address records, and collects data runs together with their line
 * numbers. Assemble then sorts the runs by address, merges runs that touch and reports overlaps by
 * the line that caused them. ModelNameOf and ImageSize only read the finished image.
 */
#include "IntelHex.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

enum RecordType : std::uint8_t {
    kData = 0x00,
    kEndOfFile = 0x01,
    kExtendedSegmentAddress = 0x02,
    kStartSegmentAddress = 0x03,
    kExtendedLinearAddress = 0x04,
    kStartLinearAddress = 0x05,
};

// Byte count, two address bytes, type, checksum.
constexpr std::size_t kRecordOverhead = 5;

// The source line travels with the segment so that an overlap found after sorting can still be
// reported at its line.
struct LocatedSegment {
    ImageSegment segment;
    std::size_t line = 0;
};

std::optional<std::uint8_t> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    return std::nullopt;
}

// Dropping a trailing '\r' lets files with CRLF line ends parse the same as LF files.
std::string_view TrimRight(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

// Always eight upper-case digits: 0xFFE0 prints as 0x0000FFE0.
std::string Hex32(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// The bytes of one record line, or the reason it is not one.
std::optional<std::string> DecodeRecord(std::string_view line, std::vector<std::uint8_t>& bytes) {
    // The caller skips empty lines, so `line` has at least one character here.
    if (line.front() != ':') {
        return "record does not start with ':'";
    }
    line.remove_prefix(1);
    if (line.size() % 2 != 0) {
        return "odd number of hexadecimal digits";
    }
    bytes.clear();
    for (std::size_t i = 0; i < line.size(); i += 2) {
        const auto high = HexDigit(line[i]);
        const auto low = HexDigit(line[i + 1]);
        if (!high || !low) {
            return "not a hexadecimal digit";
        }
        bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
    }
    // The size test comes first so that bytes[0] exists. A record must be its data count plus 5
    // bytes: a count of 0x10 needs 21 bytes, or 42 digits after ':'.
    if (bytes.size() < kRecordOverhead || bytes.size() != bytes[0] + kRecordOverhead) {
        return "record length does not match its byte count";
    }
    // All bytes, the checksum included, must add to 0 modulo 256. For ":00000001FF",
    // 00+00+00+01+FF is 0x100, which is 0 in a byte.
    std::uint8_t sum = 0;
    for (const std::uint8_t b : bytes) {
        sum = static_cast<std::uint8_t>(sum + b);
    }
    if (sum != 0) {
        return "checksum mismatch";
    }
    return std::nullopt;
}

// Sorts the data and joins runs that follow each other; overlapping data is an error.
HexReadResult Assemble(std::vector<LocatedSegment> segments) {
    HexReadResult result;
    // A stable sort keeps file order among equal addresses, so a repeated address is reported at
    // the later line: the earlier run has at least one byte and so overlaps it.
    std::stable_sort(segments.begin(), segments.end(), [](const auto& a, const auto& b) {
        return a.segment.address < b.segment.address;
    });
    for (auto& located : segments) {
        ImageSegment& next = located.segment;
        if (!result.image.empty()) {
            ImageSegment& last = result.image.back();
            // The end is computed in 64 bits so a run ending at the top of the address space does
            // not wrap to 0.
            const std::uint64_t lastEnd = std::uint64_t{last.address} + last.bytes.size();
            if (next.address < lastEnd) {
                result.line = located.line;
                result.error = "data overlaps earlier data at " + Hex32(next.address);
                result.image.clear();
                return result;
            }
            // A run that starts exactly where the last one ends is appended to it. A last run of
            // 16 bytes at 0x100 ends at 0x110: a run at 0x110 joins it, and one at 0x120 starts a
            // new segment.
            if (next.address == lastEnd) {
                last.bytes.insert(last.bytes.end(), next.bytes.begin(), next.bytes.end());
                continue;
            }
        }
        result.image.push_back(std::move(next));
    }
    result.ok = true;
    return result;
}

} // namespace

HexReadResult ReadIntelHex(std::string_view text) {
    std::vector<LocatedSegment> segments;
    std::vector<std::uint8_t> bytes;
    // The upper address bits set by the latest extended address record; 0 until one appears.
    std::uint32_t base = 0;
    // The data bytes of all records so far, checked against the flash size as each record arrives.
    std::size_t total = 0;
    std::size_t lineNumber = 0;
    bool ended = false;

    const auto fail = [](std::size_t line, std::string error) {
        HexReadResult result;
        result.line = line;
        result.error = std::move(error);
        return result;
    };

    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = TrimRight(text.substr(0, end));
        // A last line without '\n' gives npos, and the whole rest of the text is consumed.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        // Only blank lines may follow the end-of-file record.
        if (ended) {
            return fail(lineNumber, "record after the end-of-file record");
        }
        if (auto error = DecodeRecord(line, bytes)) {
            return fail(lineNumber, *error);
        }
        const std::size_t count = bytes[0];
        // The 16-bit offset is big-endian, and the record data starts after the count, the two
        // offset bytes and the type.
        const std::uint32_t offset = static_cast<std::uint32_t>(bytes[1] << 8 | bytes[2]);
        const std::uint8_t* data = bytes.data() + 4;
        switch (bytes[3]) {
        case kData: {
            // Bytes past the end of a 64 KiB window would wrap around within it; no tool
            // writes such records on purpose.
            if (offset + count > 0x10000) {
                return fail(lineNumber, "data record crosses a 64 KiB boundary");
            }
            // Ending exactly at 2^32 is allowed: base 0xFFFF0000, offset 0xFFF0 and 16 bytes reach
            // 0x100000000.
            if (std::uint64_t{base} + offset + count > 0x100000000ULL) {
                return fail(lineNumber, "data record beyond the 32-bit address space");
            }
            total += count;
            if (total > kFlashSize) {
                return fail(lineNumber, "image larger than the device's flash");
            }
            // Data records with no bytes are accepted but add no segment.
            if (count > 0) {
                segments.push_back(
                    {{base + offset, std::vector<std::uint8_t>(data, data + count)}, lineNumber});
            }
            break;
        }
        case kEndOfFile:
            if (count != 0) {
                return fail(lineNumber, "end-of-file record with data");
            }
            ended = true;
            break;
        case kExtendedSegmentAddress:
        case kExtendedLinearAddress: {
            if (count != 2) {
                return fail(lineNumber, "address record without exactly two data bytes");
            }
            const std::uint32_t value = static_cast<std::uint32_t>(data[0] << 8 | data[1]);
            // A linear record sets bits 16 to 31 and a segment record multiplies by 16: the value
            // 0x1234 gives base 0x12340000 or 0x00012340.
            base = bytes[3] == kExtendedLinearAddress ? value << 16 : value << 4;
            break;
        }
        case kStartSegmentAddress:
        case kStartLinearAddress:
            // Where the program starts matters to a debugger, not to the bootloader.
            if (count != 4) {
                return fail(lineNumber, "start address record without exactly four data bytes");
            }
            break;
        default:
            return fail(lineNumber, "unknown record type");
        }
    }
    if (!ended) {
        // Reported one past the last line read, as HexReadResult documents.
        return fail(lineNumber + 1, "end-of-file record missing");
    }
    if (segments.empty()) {
        return fail(lineNumber, "no data records");
    }
    return Assemble(std::move(segments));
}

// Uses the first segment that covers all 32 tag bytes, from 0xFFE0 to 0xFFFF. Since Assemble
// merges touching runs, a tag written over several consecutive records lies in one segment.
std::string ModelNameOf(const std::vector<ImageSegment>& image) {
    for (const ImageSegment& segment : image) {
        const std::uint64_t end = std::uint64_t{segment.address} + segment.bytes.size();
        if (segment.address > kModelTagAddress || end < kModelTagAddress + kModelTagSize) {
            continue;
        }
        const auto tag = segment.bytes.begin() + (kModelTagAddress - segment.address);
        const auto tagEnd = tag + kModelTagSize;
        // The name ends at the first zero byte, or fills the tag. "AB" followed by 30 zeros gives
        // "AB", 32 printable bytes give a 32-character name, and a leading zero gives an empty
        // name.
        const auto nameEnd = std::find(tag, tagEnd, std::uint8_t{0});
        const bool printable =
            std::all_of(tag, nameEnd, [](std::uint8_t b) { return b >= 0x20 && b <= 0x7E; });
        const bool padded = std::all_of(nameEnd, tagEnd, [](std::uint8_t b) { return b == 0; });
        if (!printable || !padded) {
            return {};
        }
        return std::string(tag, nameEnd);
    }
    return {};
}

std::size_t ImageSize(const std::vector<ImageSegment>& image) {
    std::size_t size = 0;
    for (const ImageSegment& segment : image) {
        size += segment.bytes.size();
    }
    return size;
}
