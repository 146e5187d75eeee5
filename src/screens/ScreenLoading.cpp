/*
 * Prepares the configuration screen's register lists, editor rows, description text and result
 * messages from the register logic and the value cache. MakeEditorRows writes into that cache: it
 * stores composed virtual values first and clears dynamic values after the rows are built, so
 * calling it changes what later reads of the cache see. Descriptions come back as formatted pieces
 * for a widget to insert, and the communication controller's results become text numbers.
 */
#include "screens/ScreenLoading.h"

#include "logic/RangeText.h"
#include "logic/RegisterRules.h"
#include "logic/RegisterValueCache.h"
#include "logic/TypeConversions.h"
#include "logic/ValueRepresentation.h"
#include "logic/VirtualRegisters.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

namespace ScreenLoading {

namespace {

using namespace CRegistersLogicController;
using CTranslationController::GetText;
using CTranslationController::TranslateText;

// Point size of the mnemonic heading that opens a description; the other headings use 10 points.
constexpr int kMnemonicPointSize = 18;

// Blank line that ends each section of a description.
const QString kParagraphEnd = QStringLiteral("\n\n");

RegisterInformation InformationOf(const QString& uniqueIdentifier) {
    const RegisterInformationPtr information = FindRegister(uniqueIdentifier)->GetInformation();
    // A register without information yields default-constructed fields, so its key and description
    // are built from those.
    return information ? *information : RegisterInformation();
}

QString RowKey(const QString& uniqueIdentifier, KeyKind keys) {
    const RegisterInformation information = InformationOf(uniqueIdentifier);
    if (keys == KeyKind::Mnemonic) {
        return information.Mnemonic;
    }
    // Example: a name translating to "Flow" with mnemonic "FL" gives the key "Flow (FL)".
    return TranslateText(information.ExpandedName) + QStringLiteral(" (") + information.Mnemonic +
           QLatin1Char(')');
}

// Keeps the entries whose unique identifier passes keep, in their original order.
template <typename Keep>
RegisterIdentificationList Filtered(const RegisterIdentificationList& registers, Keep keep) {
    RegisterIdentificationList kept;
    for (const RegisterIdentification& entry : registers) {
        if (keep(entry.uniqueIdentifier)) {
            kept.push_back(entry);
        }
    }
    return kept;
}

} // namespace

RegisterIdentificationList ScreenDependencies(const RegisterIdentificationList& screen) {
    return GetRelatedRegisters(screen, false);
}

RegisterIdentificationList RelatedRegisters(const RegisterIdentificationList& screen) {
    return GetRelatedRegisters(screen, true);
}

RegisterIdentificationList DisplayableRegisters(const RegisterIdentificationList& registers) {
    return Filtered(registers, [](const QString& uid) { return IsDisplayable(uid); });
}

RegisterIdentificationList UnknownRegisters(const RegisterIdentificationList& registers) {
    // A register counts as unknown when the cache holds NoValue for it, which a failed read or a
    // failed composition leaves.
    return Filtered(registers, [](const QString& uid) { return GetRegisterValue(uid) == NoValue; });
}

std::vector<EditorRow> MakeEditorRows(const RegisterIdentificationList& registers, KeyKind keys,
                                      DynamicValues dynamic) {
    std::vector<EditorRow> rows;
    rows.reserve(registers.size());
    for (const RegisterIdentification& entry : registers) {
        try {
            ComposeVirtualValue(entry.uniqueIdentifier);
        } catch (const ConversionError&) {
            // Components that are not all known make no number: the value stays unknown and
            // shows empty, as a register whose read failed.
            StoreRegisterValue(entry.uniqueIdentifier, NoValue);
        }
        // The key and the translated display text are set here; ReadOnly and PickList are filled
        // by the second loop.
        rows.push_back({RowKey(entry.uniqueIdentifier, keys),
                        TranslateText(GetDisplayValue(entry.uniqueIdentifier)),
                        false,
                        {}});
    }
    // Every value is shown before any is forgotten: one register's text may use another's value.
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const QString& uid = registers[i].uniqueIdentifier;
        const QStringList options = GetEnumerationTexts(uid);
        const bool writable = IsWritable(uid);
        // A writable register with options is read-only as well, so it changes only through its
        // pick list; a read-only register with options gets no list at all.
        rows[i].ReadOnly = !writable || !options.isEmpty();
        if (writable) {
            for (const QString& option : options) {
                rows[i].PickList << TranslateText(option);
            }
        }
        if (dynamic == DynamicValues::Forget && IsDynamic(uid)) {
            StoreRegisterValue(uid, NoValue);
        }
    }
    return rows;
}

std::vector<DescriptionPiece> RegisterDescription(const QString& uniqueIdentifier,
                                                  RuleDisclosure rule) {
    const RegisterInformation information = InformationOf(uniqueIdentifier);
    const bool writable = IsWritable(uniqueIdentifier);
    // Every piece after the first keeps the display font that the first piece starts; pieces given
    // only text take the 10-point regular defaults.
    std::vector<DescriptionPiece> pieces{
        {information.Mnemonic + QLatin1Char('\n'), kMnemonicPointSize, true, true},
        {information.UniqueIdentifier + kParagraphEnd},
        {GetText(TextNumber::NameHeading), 10, true},
        {TranslateText(information.ExpandedName) + kParagraphEnd},
        {GetText(TextNumber::DescriptionHeading), 10, true},
        {TranslateText(information.Description) + kParagraphEnd},
        {GetText(TextNumber::AccessHeading), 10, true},
        {GetText(writable ? TextNumber::ReadWrite : TextNumber::ReadOnly) + kParagraphEnd},
    };
    // A read-only register ends at its access section, with no permitted values and no rule link.
    if (!writable) {
        return pieces;
    }
    pieces.push_back({GetText(TextNumber::PermittedValuesHeading), 10, true});
    pieces.push_back({GetPermittedValuesText(uniqueIdentifier) + QLatin1Char('\n')});
    const bool shown = rule == RuleDisclosure::Shown;
    // A down triangle while the rule is shown and a right triangle while it is hidden, each with
    // the matching Hide or Show text.
    DescriptionPiece toggle{(shown ? QStringLiteral("\u25be ") : QStringLiteral("\u25b8 ")) +
                            GetText(shown ? TextNumber::HideRule : TextNumber::ShowRule)};
    toggle.Link = RuleLink;
    pieces.push_back(toggle);
    pieces.push_back({kParagraphEnd});
    // The lower and upper limits follow the toggle only when the rule is shown, each as its own
    // heading and value.
    if (shown) {
        const Range& range = FindRegister(uniqueIdentifier)->Constraints.Range;
        pieces.push_back({GetText(TextNumber::LowerLimitHeading), 10, true});
        pieces.push_back({range.LowerLimit->ToString() + kParagraphEnd});
        pieces.push_back({GetText(TextNumber::UpperLimitHeading), 10, true});
        pieces.push_back({range.UpperLimit->ToString() + kParagraphEnd});
    }
    return pieces;
}

// Named results map directly; Done gives 0, so success shows no message.
std::int32_t ResultMessageNumber(ControllerResult result) {
    switch (result) {
    case ControllerResult::Done:
        return 0;
    case ControllerResult::PortNotOpened:
        return TextNumber::PortNotOpened;
    case ControllerResult::PortNotClosed:
        return TextNumber::PortNotClosed;
    case ControllerResult::ReadFailed:
        return TextNumber::RegistersNotRead;
    case ControllerResult::WriteFailed:
        return TextNumber::RegistersNotWritten;
    }
    // The numbers the controller never returns but the messages have always covered.
    switch (ResultNumber(result)) {
    case 1:
        return TextNumber::CommunicationFailed;
    case 6:
        return TextNumber::UnexpectedAnswer;
    case 7:
        return TextNumber::RegistersNotRead;
    case 8:
        return TextNumber::RegistersNotWritten;
    default:
        return 0;
    }
}

} // namespace ScreenLoading
