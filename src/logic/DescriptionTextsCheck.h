#pragma once

#include "logic/CheckReporter.h"

// The texts of a description that the program shows through its translation tables (names,
// descriptions, options, confirmation messages, and mnemonics and affixes written as words; the
// same that tools/strings/extract_description_texts.py lists) must be in the language files that
// are loaded, in every language; otherwise the user reads the author's language.
void CheckDeviceDescriptionTexts(const pugi::xml_node& device, int version,
                                 const CheckReporter& report);
void CheckInterfaceDescriptionTexts(const pugi::xml_node& interface, const CheckReporter& report);
