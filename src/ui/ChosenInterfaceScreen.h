#pragma once

#include "model/Interface.h"

#include <cstddef>

// The interface screen chosen last on a configuration screen. The main window keeps one for the
// whole run, so that the choice outlives every configuration screen; it holds the list it points
// into, so that a rebuilt catalogue cannot leave it dangling.
struct ChosenInterfaceScreen {
    InterfaceScreenListPtr Screens;
    std::size_t Index = 0;
};
