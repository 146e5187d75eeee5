/*
 * Turns a register's limits into text in its own display format. StatedValues is the common path:
 * for a register with options it lists those whose raw values pass IsInRange. Otherwise it formats
 * the bounds from GetPermittedRange through GetDisplayText, swapping them when the transformation
 * reverses their order. GetPermittedValuesText and OutOfRangeMessage both start from it and fall
 * back to texts saying why no values can be stated, with Filled putting the pieces into translated
 * patterns.
 */
#include "logic/RangeText.h"

#include "logic/PermittedRange.h"
#include "logic/RegisterRules.h"
#include "logic/ValueRepresentation.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <QStringList>

#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace CRegistersLogicController {

namespace {

using CTranslationController::GetText;
using CTranslationController::TranslateText;

// Replaces the bracketed words in one pass, so that a replacement that holds such a word (a
// typed "[RANGE]") stays as it is.
QString Filled(const QString& pattern, const std::vector<std::pair<QString, QString>>& words) {
    QString result;
    qsizetype position = 0;
    while (position < pattern.size()) {
        bool replaced = false;
        // At each position the words are tried in order, and the first that starts there wins;
        // "[LOW] to [HIGH]" with "0.0" and "20.0 s" gives "0.0 to 20.0 s".
        for (const auto& [word, replacement] : words) {
            if (QStringView(pattern).sliced(position).startsWith(word)) {
                result += replacement;
                position += word.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            result += pattern[position++];
        }
    }
    return result;
}

// The options whose values pass the limits, or all of them; empty when the register has none.
std::optional<QString> PermittedOptions(const QString& uniqueIdentifier) {
    const QStringList options = GetEnumerationTexts(uniqueIdentifier);
    if (options.isEmpty()) {
        return std::nullopt;
    }
    QStringList permitted;
    for (const QString& option : options) {
        try {
            // The raw value is looked up by the untranslated option, and only the listed text is
            // translated.
            if (IsInRange(uniqueIdentifier, GetRawValue(uniqueIdentifier, option))) {
                permitted.append(TranslateText(option));
            }
        } catch (const std::exception&) {
            // An option the limits cannot judge is not offered as permitted.
        }
    }
    // Equal counts mean that no option failed or threw, so the full list is summed up as any
    // option.
    if (permitted.size() == options.size()) {
        return GetText(TextNumber::RangeAnyOption);
    }
    return permitted.isEmpty() ? GetText(TextNumber::RangeNothing)
                               : permitted.join(QStringLiteral(", "));
}

// A transformation such as 2000-VALUE shows the larger raw value as the smaller number.
bool ShownReversed(const QString& uniqueIdentifier, std::int64_t raw) {
    const StatementPtr& transformation =
        FindRegister(uniqueIdentifier)->VisualFormatting.ValueTransformation.TransformationFormulae;
    // The largest raw value has no next value to compare with.
    if (!IsStatementPresent(transformation) || raw == std::numeric_limits<std::int64_t>::max()) {
        return false;
    }
    // Only the order at this one raw value is tested: under 2000-VALUE, raw 5 shows as 1995 and
    // raw 6 as 1994, so the display is reversed.
    return EvaluateStatement(transformation, raw) > EvaluateStatement(transformation, raw + 1);
}

QString BoundsText(const QString& uniqueIdentifier, const PermittedRange& range) {
    std::optional<std::int64_t> lower = range.Lower;
    std::optional<std::int64_t> upper = range.Upper;
    // The direction is judged at whichever bound exists, the lower one first.
    const std::optional<std::int64_t> probe = lower ? lower : upper;
    if (!probe) {
        return GetText(TextNumber::RangeAnyValue);
    }
    if (ShownReversed(uniqueIdentifier, *probe)) {
        // When reversed, the raw lower bound shows as the larger number. Raw 0 to 2000 under
        // 2000-VALUE shows 2000 for raw 0, so the two change places, and a lone raw lower bound is
        // shown as "at most".
        std::swap(lower, upper);
    }
    const auto shown = [&uniqueIdentifier](std::int64_t raw) {
        return GetDisplayText(uniqueIdentifier, raw);
    };
    if (lower && upper) {
        if (*lower == *upper) {
            return Filled(GetText(TextNumber::RangeOnly),
                          {{QStringLiteral("[VALUE]"), shown(*lower)}});
        }
        // The unit once, after the second number: "0.0 to 20.0 s".
        QString low = shown(*lower);
        const QString& suffix = FindRegister(uniqueIdentifier)->VisualFormatting.AffixAppend.Suffix;
        // The suffix is taken off only when the low text really ends with it.
        if (!suffix.isEmpty() && low.endsWith(suffix)) {
            low.chop(suffix.size());
        }
        return Filled(GetText(TextNumber::RangeBetween),
                      {{QStringLiteral("[LOW]"), low}, {QStringLiteral("[HIGH]"), shown(*upper)}});
    }
    if (lower) {
        return Filled(GetText(TextNumber::RangeAtLeast),
                      {{QStringLiteral("[LOW]"), shown(*lower)}});
    }
    return Filled(GetText(TextNumber::RangeAtMost), {{QStringLiteral("[HIGH]"), shown(*upper)}});
}

// The text, or nothing when the limits cannot be stated as values.
std::optional<QString> StatedValues(const QString& uniqueIdentifier) {
    // Options come before limits, so a register with options never shows numeric bounds.
    if (std::optional<QString> options = PermittedOptions(uniqueIdentifier)) {
        return options;
    }
    const PermittedRange range = GetPermittedRange(uniqueIdentifier);
    switch (range.Status) {
    case PermittedRange::Kind::Bounded:
        try {
            return BoundsText(uniqueIdentifier, range);
        } catch (const std::exception&) {
            // A bound the representation cannot show (a BCD1 value of letters) is no range.
            return std::nullopt;
        }
    case PermittedRange::Kind::Nothing:
        return GetText(TextNumber::RangeNothing);
    case PermittedRange::Kind::ValuesUnknown:
    case PermittedRange::Kind::NotABound:
        // Both give nothing and leave the choice of message to the caller.
        break;
    }
    return std::nullopt;
}

} // namespace

QString GetPermittedValuesText(const QString& uniqueIdentifier) {
    if (std::optional<QString> stated = StatedValues(uniqueIdentifier)) {
        return *stated;
    }
    // Also reached when the bounds could not be shown; the range is then Bounded, so the text used
    // is RangeNotABound.
    return GetText(GetPermittedRange(uniqueIdentifier).Status == PermittedRange::Kind::ValuesUnknown
                       ? TextNumber::RangeValuesUnknown
                       : TextNumber::RangeNotABound);
}

QString GetShownName(const QString& uniqueIdentifier) {
    const RegisterInformationPtr information = FindRegister(uniqueIdentifier)->GetInformation();
    // Without information the identifier is shown; with an empty translated name the mnemonic is
    // shown, or the identifier when that is empty too.
    if (!information) {
        return uniqueIdentifier;
    }
    const QString name = TranslateText(information->ExpandedName);
    if (name.isEmpty()) {
        return information->Mnemonic.isEmpty() ? uniqueIdentifier : information->Mnemonic;
    }
    return information->Mnemonic.isEmpty()
               ? name
               : QStringLiteral("%1 (%2)").arg(name, information->Mnemonic);
}

QString OutOfRangeMessage(const QString& uniqueIdentifier, const QString& typed) {
    const std::vector<std::pair<QString, QString>> words{
        {QStringLiteral("[VALUE]"), typed.trimmed()},
        {QStringLiteral("[NAME]"), GetShownName(uniqueIdentifier)},
    };
    // Filled replaces in one pass, so a typed value such as "[RANGE]" stays as it was typed.
    if (const std::optional<QString> stated = StatedValues(uniqueIdentifier)) {
        std::vector<std::pair<QString, QString>> withRange = words;
        withRange.emplace_back(QStringLiteral("[RANGE]"), *stated);
        return Filled(GetText(TextNumber::ValueOutsideRange), withRange);
    }
    // Without stated values, the pattern used takes no [RANGE].
    return Filled(GetText(TextNumber::ValueAgainstRule), words);
}

} // namespace CRegistersLogicController
