#pragma once

#include <string_view>

// How the simulated library is steered from outside, so that a test or a demo can make any step
// fail and run at full speed. Both variables are read at every call.
//   FIRMUPD_SIM_FAIL      the step that fails: init, open, valid, enter, initboot, erase, write,
//                         size, or bootid (the bootloader answers with another identifier after
//                         the write); unset or any other text: nothing fails
//   FIRMUPD_SIM_DELAY_MS  the time unit of the simulated work in milliseconds (default 240,
//                         at most 10000); 0 runs without waiting

// True when FIRMUPD_SIM_FAIL names `step`.
bool SimFailsAt(std::string_view step);

// Blocks for `units` time units, as the device would keep the line busy.
void SimulateWork(int units);
