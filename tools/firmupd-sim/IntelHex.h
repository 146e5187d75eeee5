#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Intel HEX firmware images as the simulated firmware-update library reads them.

// One run of consecutive bytes of an image.
struct ImageSegment {
    std::uint32_t address = 0;
    std::vector<std::uint8_t> bytes;
};

// An image, or the line (1-based; one past the last line for a missing end record) and the
// reason that make the text unusable.
struct HexReadResult {
    bool ok = false;
    std::size_t line = 0;
    std::string error;
    std::vector<ImageSegment> image; // sorted by address, neither overlapping nor touching
};

// The most data bytes the simulated device's flash holds.
inline constexpr std::size_t kFlashSize = 1024 * 1024;
// Where an image names the device model it is built for: the model name in ASCII, padded with
// zero bytes to kModelTagSize.
inline constexpr std::uint32_t kModelTagAddress = 0xFFE0;
inline constexpr std::size_t kModelTagSize = 32;

// Accepts data, end-of-file, extended segment/linear address and start address records; every
// record's checksum must hold, the end record must come last, data must not overlap.
HexReadResult ReadIntelHex(std::string_view text);

// The model name an image carries at kModelTagAddress; empty when any of those bytes is missing,
// the name is not printable ASCII, or the padding is not all zero.
std::string ModelNameOf(const std::vector<ImageSegment>& image);

// The number of data bytes of an image.
std::size_t ImageSize(const std::vector<ImageSegment>& image);
