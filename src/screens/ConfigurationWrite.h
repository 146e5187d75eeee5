#pragma once

#include "model/Interface.h"
#include "screens/ScreenWriting.h"
#include "screens/WorkflowHooks.h"

#include <functional>

// The writes of the configuration screen: the write button, the immediate write of the decimal
// point and the unwritten edits of a screen that is left.

struct ConfigurationWriteRequest {
    ScreenWriting::EditedRows Rows;
    // The registers whose changed rows are written: the screen's, or the one written at once.
    RegisterIdentificationList Registers;
    // Unwritten edits only: the user is asked (text 63) before they are written.
    bool AskFirst = false;
};

struct ConfigurationWriteHooks : WorkflowHooks {
    // The write button's work after the password check: the busy cursor on, and off again.
    std::function<void()> WorkStarted;
    std::function<void()> WorkEnded;
    // The values were written and their after-write rules held: the screen reads them again.
    std::function<void()> Written;
};

enum class ConfigurationWriteOutcome {
    PasswordGivenUp,  // nothing was written
    NothingChanged,   // unwritten edits only: no row differs from the device's value
    Declined,         // unwritten edits only: the user did not want them written
    ValueRefused,     // a value failed its check and its message was reported; nothing was sent
    NotConfirmed,     // a before-write rule was not confirmed; nothing was sent
    TransferFailed,   // the write failed and its message was reported
    AfterWriteFailed, // written, but an after-write rule failed
    Written,
};

struct ConfigurationWriteResult {
    ConfigurationWriteOutcome Outcome = ConfigurationWriteOutcome::PasswordGivenUp;
    // A new decimal point position was on the screen: every decimal value of the device follows
    // it, so the whole screen is built again, whatever became of the write.
    bool RebuildScreen = false;
};

// The write button: the device password, then the changed registers of the request.
ConfigurationWriteResult WriteConfigurationScreen(const ConfigurationWriteRequest& request,
                                                  const ConfigurationWriteHooks& hooks);
// The changed registers of the request with their checks and rules, without the password.
ConfigurationWriteOutcome WriteChangedRegisters(const ConfigurationWriteRequest& request,
                                                const ConfigurationWriteHooks& hooks);
// The unwritten edits of a screen that is left, without the password.
ConfigurationWriteOutcome WritePendingEdits(const ConfigurationWriteRequest& request,
                                            const ConfigurationWriteHooks& hooks);
