#include "logic/ValueRepresentation.h"

#include "logic/ExpressionEvaluation.h"
#include "logic/RegisterIndex.h"
#include "logic/RegisterRules.h"
#include "logic/RegisterValueCache.h"
#include "logic/TypeConversions.h"

#include <algorithm>
#include <cmath>

namespace CRegistersLogicController {

namespace {

using namespace TypeConversions;

// From 309 decimals on, 10^n is infinite and every shown digit a zero; the bound keeps the text
// from growing with whatever an exponent expression yields.
constexpr std::int32_t kMaxDecimals = 308;

// The number of decimals an exponent expression gives for the number x, a 32-bit integer: only
// the low 32 bits of the result count.
std::int32_t Decimals(const QString& exponent, double x) {
    return static_cast<std::int32_t>(EvaluateExpression(exponent, TruncatedToInt64(x)));
}

QString ScaledForDisplay(const QString& text, const QString& exponent) {
    const std::optional<double> x = ReadRegionalFloat(text);
    if (!x || exponent.isEmpty()) {
        return text;
    }
    const std::int32_t decimals = Decimals(exponent, *x);
    const double divisor = std::pow(10.0, decimals);
    return RegionalFixedText(*x / (divisor >= 1 ? divisor : 1),
                             std::clamp(decimals, 0, kMaxDecimals));
}

// Unlike the shown direction, a negative exponent divides here.
QString ScaledForRaw(const QString& text, const QString& exponent) {
    const std::optional<double> x = ReadRegionalFloat(text);
    if (!x || exponent.isEmpty()) {
        return text;
    }
    return RegionalGeneralText(std::pow(10.0, Decimals(exponent, *x)) * *x);
}

// The representation text of the first association whose value text equals `text`.
QString Represented(const ComplexRepresentation* representation, const QString& text) {
    if (const auto* enumeration = dynamic_cast<const Enumeration*>(representation)) {
        for (const AssociationPtr& association : enumeration->Associations) {
            if (association && QString::localeAwareCompare(text, association->Value) == 0) {
                return association->Representation;
            }
        }
        return QString();
    }
    if (const auto* decimal = dynamic_cast<const DecimalFormatting*>(representation)) {
        return ScaledForDisplay(text, decimal->Exponent);
    }
    return text;
}

// The value text of the first association whose representation text equals `text`, letter case
// aside, as the user may type it.
QString Unrepresented(const ComplexRepresentation* representation, const QString& text) {
    if (const auto* enumeration = dynamic_cast<const Enumeration*>(representation)) {
        for (const AssociationPtr& association : enumeration->Associations) {
            if (association &&
                association->Representation.compare(text, Qt::CaseInsensitive) == 0) {
                return association->Value;
            }
        }
        return QString();
    }
    if (const auto* decimal = dynamic_cast<const DecimalFormatting*>(representation)) {
        return ScaledForRaw(text, decimal->Exponent);
    }
    return text;
}

// Typed with or without the prefix and suffix, and with or without the blanks around them: "2.0",
// "2.0 s" and " 2.0s" all read as 2.0 where the suffix is " s". A text holding the whole suffix is
// cut before its first occurrence, as the shown text is.
QString WithoutAffixes(const AffixAppend& affixes, const QString& text) {
    QString inner = text.trimmed();
    for (const QString& prefix : {affixes.Prefix, affixes.Prefix.trimmed()}) {
        if (!prefix.isEmpty() && inner.startsWith(prefix, Qt::CaseInsensitive)) {
            inner = inner.mid(prefix.size());
            break;
        }
    }
    const QString unit = affixes.Suffix.trimmed();
    if (const qsizetype suffix = affixes.Suffix.isEmpty() ? -1 : inner.indexOf(affixes.Suffix);
        suffix >= 0) {
        inner = inner.left(suffix);
    } else if (!unit.isEmpty() && inner.endsWith(unit, Qt::CaseInsensitive)) {
        inner.chop(unit.size());
    }
    return inner.trimmed();
}

} // namespace

RegisterPtr FindRegister(const QString& uniqueIdentifier) {
    const RegisterIndex& index = CurrentRegisterIndex();
    const auto found = index.ByIdentifier.constFind(uniqueIdentifier);
    return found != index.ByIdentifier.cend() ? found.value() : std::make_shared<const Register>();
}

RegisterPtr FindRegisterByAddress(std::uint16_t address) {
    const RegisterIndex& index = CurrentRegisterIndex();
    const auto found = index.ByAddress.constFind(address);
    return found != index.ByAddress.cend() ? found.value() : std::make_shared<const Register>();
}

QString GetDisplayValue(const QString& uniqueIdentifier) {
    return GetDisplayText(uniqueIdentifier, GetRegisterValue(uniqueIdentifier));
}

QString GetDisplayText(const QString& uniqueIdentifier, std::int64_t value) {
    if (value == NoValue) {
        return QString();
    }
    const RegisterPtr reg = FindRegister(uniqueIdentifier);
    const VisualFormatting& formatting = reg->VisualFormatting;
    const StatementPtr& transformation = formatting.ValueTransformation.TransformationFormulae;
    if (IsStatementPresent(transformation)) {
        value = EvaluateStatement(transformation, value);
    }
    const QString text = Represented(formatting.ComplexRepresentation.get(),
                                     ValueToText(formatting.TypeConversion, value));
    return formatting.AffixAppend.Prefix + text + formatting.AffixAppend.Suffix;
}

std::int64_t GetRawValue(const QString& uniqueIdentifier, const QString& text) {
    if (text.isEmpty()) {
        return NoValue;
    }
    const RegisterPtr reg = FindRegister(uniqueIdentifier);
    const VisualFormatting& formatting = reg->VisualFormatting;
    const QString inner = Unrepresented(formatting.ComplexRepresentation.get(),
                                        WithoutAffixes(formatting.AffixAppend, text));
    const std::int64_t value = TextToValue(formatting.TypeConversion, inner);
    const StatementPtr& reverse = formatting.ValueTransformation.ReverseFormulae;
    return IsStatementPresent(reverse) ? EvaluateStatement(reverse, value) : value;
}

QStringList GetEnumerationTexts(const QString& uniqueIdentifier) {
    const RegisterPtr reg = FindRegister(uniqueIdentifier);
    QStringList texts;
    if (const auto* enumeration =
            dynamic_cast<const Enumeration*>(reg->VisualFormatting.ComplexRepresentation.get())) {
        for (const AssociationPtr& association : enumeration->Associations) {
            if (association) {
                texts.append(association->Representation);
            }
        }
    }
    return texts;
}

} // namespace CRegistersLogicController
