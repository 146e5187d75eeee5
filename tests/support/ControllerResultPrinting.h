#pragma once

#include "comm/ControllerResult.h"

#include <ostream>

// A failed expectation names a controller result by the number the log shows.
inline void PrintTo(ControllerResult result, std::ostream* out) {
    *out << ResultNumber(result);
}
