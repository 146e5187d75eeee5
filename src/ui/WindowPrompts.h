#pragma once

#include "screens/PromptPort.h"

// The workflows' questions answered by the program's dialogs, through the prompt service, so
// that tests script them as they script every other prompt.
PromptPort WindowPrompts();
