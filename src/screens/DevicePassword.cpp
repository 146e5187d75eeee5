/*
 * Loops between reading the device's password and asking for another until the two agree or the
 * user gives up.
 */
#include "screens/DevicePassword.h"

#include "comm/CCommunicationController.h"
#include "services/CConfigurationController.h"
#include "services/TextNumbers.h"

namespace {

constexpr Question kWrongPassword{TextNumber::Write, TextNumber::WrongPassword,
                                  TextNumber::PasswordLabel};

} // namespace

PasswordCheckOutcome CheckDevicePassword(const PasswordCheckRequest& request,
                                         const WorkflowHooks& hooks) {
    if (!request.Password.isEmpty()) {
        CConfigurationController::SetPassword(request.Password);
    }
    for (;;) {
        const std::int32_t password =
            DuringTransfer(hooks, [] { return CCommunicationController::ReadDevicePassword(); });
        // The device's number is compared as decimal text, so a stored "01234" does not match a
        // device holding 1234.
        if (QString::number(password) == CConfigurationController::GetPassword()) {
            return PasswordCheckOutcome::Agreed;
        }
        const std::optional<QString> answer =
            AskedText(hooks.Prompts, kWrongPassword, CConfigurationController::GetPassword());
        if (!answer) {
            return PasswordCheckOutcome::GivenUp;
        }
        // The answer is stored before it is tried, so it stays the stored password even when the
        // next round fails or is given up.
        CConfigurationController::SetPassword(*answer);
    }
}
