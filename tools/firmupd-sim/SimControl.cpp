#include "SimControl.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// With the default unit a whole update takes about 7 s, the time the form's progress bar needs
// to fill.
constexpr long kDefaultUnitMs = 240;
constexpr long kLongestUnitMs = 10000;

long UnitMs() {
    const char* text = std::getenv("FIRMUPD_SIM_DELAY_MS");
    if (text == nullptr || *text == '\0') {
        return kDefaultUnitMs;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0) {
        return kDefaultUnitMs;
    }
    return value > kLongestUnitMs ? kLongestUnitMs : value;
}

} // namespace

bool SimFailsAt(std::string_view step) {
    const char* failing = std::getenv("FIRMUPD_SIM_FAIL");
    return failing != nullptr && step == failing;
}

void SimulateWork(int units) {
    const long unit = UnitMs();
    if (unit > 0 && units > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(unit * units));
    }
}
