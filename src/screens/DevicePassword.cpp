#include "screens/DevicePassword.h"

#include "comm/CCommunicationController.h"
#include "services/CConfigurationController.h"

namespace {

constexpr Question kWrongPassword{6, 116, 61};

} // namespace

PasswordCheckOutcome CheckDevicePassword(const PasswordCheckRequest& request,
                                         const WorkflowHooks& hooks) {
    if (!request.Password.isEmpty()) {
        CConfigurationController::SetPassword(request.Password);
    }
    for (;;) {
        const std::int32_t password =
            DuringTransfer(hooks, [] { return CCommunicationController::ReadDevicePassword(); });
        if (QString::number(password) == CConfigurationController::GetPassword()) {
            return PasswordCheckOutcome::Agreed;
        }
        const std::optional<QString> answer =
            AskedText(hooks.Prompts, kWrongPassword, CConfigurationController::GetPassword());
        if (!answer) {
            return PasswordCheckOutcome::GivenUp;
        }
        CConfigurationController::SetPassword(*answer);
    }
}
