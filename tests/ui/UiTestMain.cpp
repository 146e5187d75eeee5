#include "PromptScript.h"
#include "ui/TApplication.h"
#include "ui/TFormMain.h"
#include "ui/TFrameSearch.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs the program outside ctest's environment; widgets need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    PromptService::SetPromptHandler(RefuseUnscriptedPrompt);
    // Searches step without pausing, so that the tests stay fast.
    TFrameSearch::SetProgressWait(std::chrono::milliseconds(0));
    TFormMain::SetFirmwareRestartWait(std::chrono::milliseconds(0));
    return RUN_ALL_TESTS();
}
