#pragma once

#include <QString>

#include <cstdint>

// Every text the program shows, by text number in the current language, and the translation of
// texts taken from description files through the same tables. User-interface thread only.
namespace CTranslationController {

// Languages 0..3; language 0 is the one descriptions are written in.
inline constexpr std::int32_t LanguageCount = 4;

// Reads the language files "*.zsl" of the folder "strings" in ProgramFolder().
void LoadLanguages();
// Reads the language files of `folder`, replacing everything read before. Files are taken in
// name order; a later file of a language replaces an earlier one. Unreadable files, files whose
// root is not "Strings" and files of another language number are left out silently.
void LoadLanguagesFrom(const QString& folder);

// The text of `number` in the current language (the LANGUAGE setting); empty when there is none.
QString GetText(std::int32_t number);
// Empty for number 0, a language outside 0..3 or a number the language lacks.
QString GetTextInLanguage(std::int32_t number, std::int32_t language);
// The number under which `text` occurs (exact comparison), or 0. Languages are searched 0 to 3
// and the last language holding the text decides; within a language the smallest number wins.
std::int32_t FindTextNumber(const QString& text);
// The current-language text of the number of `text`, or `text` itself when it has no number.
QString TranslateText(const QString& text);
// The language-0 text of the number of `text`, or `text` itself when it has no number.
QString TranslateTextToBase(const QString& text);

} // namespace CTranslationController
