/*
 * Shows the exception's message, read as UTF-8, in an error box captioned with the program's name.
 */
#include "ui/ErrorDisplay.h"

#include "services/ProgramIdentity.h"
#include "ui/PromptService.h"

void ShowEscapedError(const std::exception& error) {
    PromptService::ShowMessage(QString::fromUtf8(error.what()), PromptService::MessageIcon::Error,
                               ProgramName());
}
