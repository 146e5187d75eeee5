#pragma once

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// Saved configurations of the sample indicator served by SampleDevice, for the batch screen and
// pandrel-cli apply.

using Changes = std::vector<std::pair<const char*, std::int64_t>>;

// A saved configuration that differs from what the simulated devices start with (1.0 s, 220.0,
// no response delay), saved from a device at another address: the address register comes between
// the filter and the delay in the file, and no write may move a device there.
inline const Changes kSampleChanges{
    {"HR_FILT", 25}, {"HR_SPA1", 2500}, {"HR_ADDR", 5}, {"HR_TRSP", 50}};

// The address of a physical register of the current device; a failure of the test otherwise.
std::uint16_t AddressOf(const QString& uniqueIdentifier);
std::uint16_t AddressOf(const char* uniqueIdentifier);

// The sample indicator of the catalogue becomes the current device.
void MakeSampleCurrent();

// Reads the whole configuration of the device at the configured address and saves it to `path`
// with `changes` made, as the configuration screen saves it, and under the identification of
// another device when asked.
void SaveConfiguration(const QString& path, const Changes& changes, bool anotherDevice = false);
