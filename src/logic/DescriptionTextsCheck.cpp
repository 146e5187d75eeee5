/*
 * Warns when a text that a description shows through the translation tables is missing in any
 * language index. Each of the two entry points walks its description's displayed elements in
 * document order and hands them to one fresh TextCheck. That TextCheck's set of texts already
 * looked up lives only for that call. So a text repeated inside one description is reported once,
 * at its first element, and again in the next description that uses it.
 */
#include "logic/DescriptionTextsCheck.h"

#include "services/CTranslationController.h"

#include <QSet>

namespace {

// Texts without a single letter, such as an empty one or a plain number, are never looked up.
bool HasLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// A mnemonic or an affix is translated when it is written as a word ("Horas"), not as a code or a
// unit ("DPPO", "mA", "°C", "min"): letters only, a first word of four letters or more, and no
// capital after the first character.
bool IsWord(const QString& text) {
    // Words are split at spaces only. "Set point" has the first word "Set" of three letters and is
    // not a word, while "Horas" passes. "mA" and "°C" fail the length test, and "DPPO" fails the
    // capital test below.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.front().size() < 4) {
        return false;
    }
    for (const QString& word : words) {
        if (!std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); })) {
            return false;
        }
    }
    const QString trimmed = text.trimmed();
    // The words above guarantee at least four letters, so the trimmed text is never empty and
    // begin() + 1 stays in range.
    return std::none_of(trimmed.begin() + 1, trimmed.end(), [](QChar c) { return c.isUpper(); });
}

class TextCheck {
public:
    explicit TextCheck(const CheckReporter& report)
        : report_(report) {}

    void Always(const pugi::xml_node& element) { Check(element, false); }
    void IfWord(const pugi::xml_node& element) { Check(element, true); }

private:
    void Check(const pugi::xml_node& element, bool onlyWords) {
        const QString text = XmlText(element);
        // A text that fails IsWord under IfWord is not remembered, so the same text reached later
        // through Always is still looked up.
        if (!HasLetter(text) || (onlyWords && !IsWord(text)) || seen_.contains(text)) {
            return;
        }
        seen_.insert(text); // once per file is enough to send the author to the language files
        const std::int32_t number = CTranslationController::FindTextNumber(text);
        QStringList missing;
        for (std::int32_t language = 0; language < CTranslationController::LanguageCount;
             ++language) {
            // A text number of 0 is taken as not found, so every language index from 0 to
            // LanguageCount - 1 is listed. Otherwise only the languages with an empty text are
            // listed, e.g. "0, 2" when languages 0 and 2 lack it.
            if (number == 0 ||
                CTranslationController::GetTextInLanguage(number, language).isEmpty()) {
                missing << QString::number(language);
            }
        }
        if (!missing.isEmpty()) {
            report_.Warning(element, QStringLiteral("missing-text"),
                            QStringLiteral("\"%1\" has no translation in language %2")
                                .arg(text, missing.join(QStringLiteral(", "))));
        }
    }

    const CheckReporter& report_;
    QSet<QString> seen_;
};

} // namespace

void CheckDeviceDescriptionTexts(const pugi::xml_node& device, int version,
                                 const CheckReporter& report) {
    TextCheck texts(report);
    texts.Always(device.child("About").child("ComercialName"));
    texts.Always(device.child("About").child("Description"));
    const pugi::xml_node registers = device.child("Registers");
    // Physical registers are walked before virtual ones, each with the information element of its
    // own list.
    for (const auto& [list, information] : {std::pair{"PhysicalRegisters", "PhysicalInformation"},
                                            std::pair{"VirtualRegisters", "VirtualInformation"}}) {
        for (const pugi::xml_node& entry : registers.child(list).children("Register")) {
            const pugi::xml_node names = entry.child(information);
            texts.Always(names.child("ExpandedName"));
            texts.Always(names.child("Description"));
            texts.IfWord(names.child("Mnemonic"));
            const pugi::xml_node formatting = entry.child("VisualFormatting");
            for (const pugi::xml_node& option :
                 formatting.child("ComplexRepresentation").child("Enumeration").children()) {
                texts.Always(option.child("Representation"));
            }
            texts.IfWord(formatting.child("AffixAppend").child("Prefix"));
            texts.IfWord(formatting.child("AffixAppend").child("Suffix"));
            if (version == 5) {
                continue; // it has no before-write rules
            }
            texts.Always(entry.child("SpecialDependency")
                             .child("BeforeWriteRules")
                             .child("PreWriteValidation")
                             .child("RequestUserConfirmation")
                             .child("Message"));
        }
    }
}

void CheckInterfaceDescriptionTexts(const pugi::xml_node& interface, const CheckReporter& report) {
    TextCheck texts(report);
    for (const pugi::xml_node& category : interface.child("Categories").children("Category")) {
        texts.Always(category.child("CategoryInformation").child("ExpandedName"));
        for (const pugi::xml_node& screen : category.child("Screens").children("Screen")) {
            texts.Always(screen.child("ScreenInformation").child("ExpandedName"));
        }
    }
}
