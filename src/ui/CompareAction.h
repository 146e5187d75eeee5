#pragma once

class TFrameConfiguration;

// The configuration screen's "Compare with file…": asks for a saved configuration (refused when
// saved from another device, as the batch screen refuses it), shows it beside the device's values
// in the compare dialog, and afterwards shows the screen's values as the device holds them now.
// The monitoring reads nothing meanwhile.
void CompareWithFile(TFrameConfiguration& frame);
