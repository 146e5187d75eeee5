#pragma once

#include "ui/TFormMain.h"

#include <chrono>
#include <memory>

// The main window as the tests drive it: its searches step without pausing (or with the pause
// given) and it searches again at once after the firmware window, so that the tests stay fast.
std::unique_ptr<TFormMain>
QuickMainWindow(std::chrono::milliseconds searchProgressWait = std::chrono::milliseconds(0));
