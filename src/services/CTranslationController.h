#pragma once

#include <QString>

#include <cstdint>

// Every text the program shows, by text number in the current language, and the translation of
// texts taken from description files through the same tables. User-interface thread only.
namespace CTranslationController {

// Languages 0..3; language 0 is the one descriptions are written in.
inline constexpr std::int32_t LanguageCount = 4;
// The language of the texts that are not translated, such as the firmware window's.
inline constexpr std::int32_t EnglishLanguage = 1;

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

// The locale of Qt's own translations for `language`: "pt_BR", "en", "es", "de"; empty outside
// 0..3.
QString ToolkitLocale(std::int32_t language);
// Makes the texts Qt itself shows (standard buttons, the file dialogs, edit menus) speak the
// current language, read from Qt's translation folder; the machine's language plays no part.
// Called at start and whenever the language may have changed. False when the current language
// needs translations that are not installed: Qt then speaks English.
bool UseToolkitTranslations();

} // namespace CTranslationController
