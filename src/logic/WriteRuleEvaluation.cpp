#include "logic/WriteRuleEvaluation.h"

#include "logic/ConfirmationPrompt.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "services/CTranslationController.h"

#include <algorithm>
#include <cstdint>

namespace CRegistersLogicController {

namespace {

constexpr std::int64_t kLastModbusAddress = 0xFFFF;

// Addresses outside the 16-bit Modbus range name no register; clamping also keeps an interval
// such as the whole 32-bit range from running for minutes.
void ForgetAddressInterval(const AddressInterval& interval) {
    const std::int64_t first = std::max<std::int64_t>(interval.FirstAddress, 0);
    const std::int64_t last = std::min<std::int64_t>(interval.LastAddress, kLastModbusAddress);
    for (std::int64_t address = first; address <= last; ++address) {
        const RegisterPtr reg = FindRegisterByAddress(static_cast<std::uint16_t>(address));
        if (dynamic_cast<const PhysicalRegister*>(reg.get())) {
            StoreRegisterValue(UniqueIdentifierOf(*reg), NoValue);
        }
    }
}

} // namespace

bool ApplyBeforeWriteRule(const BeforeWriteRulePtr& rule) {
    const auto* confirmation = dynamic_cast<const RequestUserConfirmation*>(rule.get());
    if (!confirmation) {
        return true;
    }
    // Without a prompt nobody can confirm; a write that the description wants confirmed must
    // never go ahead unasked, so it is refused.
    const ConfirmationPrompt& prompt = GetConfirmationPrompt();
    if (!prompt) {
        return false;
    }
    return prompt(CTranslationController::TranslateText(confirmation->Message)) != PromptRefused;
}

bool ApplyAfterWriteRule(const AfterWriteRulePtr& rule) {
    if (const auto* list = dynamic_cast<const RegistersList*>(rule.get())) {
        // Identifiers that name no register are stored all the same; nothing reads them.
        for (const QString& identifier : list->Registers) {
            StoreRegisterValue(identifier, NoValue);
        }
    } else if (const auto* interval = dynamic_cast<const AddressInterval*>(rule.get())) {
        ForgetAddressInterval(*interval);
    }
    return true;
}

} // namespace CRegistersLogicController
