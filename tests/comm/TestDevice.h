#pragma once

#include "model/Device.h"

// A small description made in code for the simulator: identification registers at 0, 1 and 2,
// a plain register at 10, the address register at 20, the authentication register at 30 and a
// virtual register. Device identifier 7, hardware version 0x21, firmware version 0x12, default
// password "4862".
Device MakeTestDevice();
