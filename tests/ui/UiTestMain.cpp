#include "PromptScript.h"
#include "ui/TApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs the program outside ctest's environment; widgets need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    PromptService::SetPromptHandler(RefuseUnscriptedPrompt);
    return RUN_ALL_TESTS();
}
