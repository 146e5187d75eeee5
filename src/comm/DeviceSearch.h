#pragma once

#include "comm/ControllerResult.h"
#include "services/TextNumbers.h"

#include <cstdint>
#include <functional>

// Recognition of the device on the configured port and address: every catalogue description is
// tried in turn, its identification registers are read, and the first whose numbers agree leads
// to the catalogue's best description for them, which becomes the current device.
namespace DeviceSearch {

// Status texts of the search, by text number.
inline constexpr std::int32_t TextPreparing = TextNumber::SearchPreparing;
inline constexpr std::int32_t TextSearching = TextNumber::SearchSearching;
inline constexpr std::int32_t TextRecognised = TextNumber::SearchRecognised;
inline constexpr std::int32_t TextCommunicationFailed = TextNumber::SearchCommunicationFailed;
inline constexpr std::int32_t TextVersionNotSupported = TextNumber::SearchVersionNotSupported;
inline constexpr std::int32_t TextNotFound = TextNumber::SearchNotFound;
inline constexpr std::int32_t TextAddressOutOfRange = TextNumber::SearchAddressOutOfRange;

// Only the bits of this mask count when versions are compared.
inline constexpr std::int64_t VersionMask = 0x6E;

// One step of the search: the status text and the bar position (0..100, beyond 100 with many
// descriptions). The search screen waits and lets pending events run at each step.
using Progress = std::function<void(std::int32_t textNumber, int position)>;

struct Outcome {
    // TextRecognised, TextCommunicationFailed, TextAddressOutOfRange (nothing was sent: the
    // settings' address is not one a device may have), TextVersionNotSupported or TextNotFound.
    std::int32_t TextNumber = TextNotFound;
    // The result of the read that failed when TextNumber is TextCommunicationFailed, else Done.
    ControllerResult ReadResult = ControllerResult::Done;
};

// Runs the whole search with the communication settings. Afterwards the current device is the
// best match when recognised, and an empty device otherwise. `progress` may be empty.
Outcome RecogniseDevice(const Progress& progress);

} // namespace DeviceSearch
