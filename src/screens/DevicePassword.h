#pragma once

#include "screens/WorkflowHooks.h"

#include <QString>

// The device password check that comes before every write of the write button: the password the
// device holds against the stored one, with the user asked for another until they agree.

struct PasswordCheckRequest {
    // When not empty, stored and tried in place of the stored password.
    QString Password;
};

enum class PasswordCheckOutcome {
    Agreed,
    GivenUp, // the user cancelled the question, or nobody could be asked
};

// Asks through Prompts.AskText (texts Write, WrongPassword and PasswordLabel, pre-filled with the
// password tried last); each answer becomes the stored password and is tried on the device.
PasswordCheckOutcome CheckDevicePassword(const PasswordCheckRequest& request,
                                         const WorkflowHooks& hooks);
