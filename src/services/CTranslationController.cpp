#include "CTranslationController.h"

#include "ApplicationFolders.h"
#include "CConfigurationController.h"
#include "descriptions/DescriptionError.h"
#include "descriptions/TextConversion.h"
#include "descriptions/XmlAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace CTranslationController {

namespace {

struct LanguageTable {
    std::vector<QString> texts;           // text number n at index n - 1
    QHash<QString, std::int32_t> numbers; // the smallest number of each text
};

struct TranslationState {
    std::array<LanguageTable, LanguageCount> languages;
    // Qt's translations in use and the locale they were read for; none for English.
    std::unique_ptr<QTranslator> toolkit;
    QString toolkitLocale = QStringLiteral("en");
};

TranslationState& State() {
    static TranslationState state;
    return state;
}

// The language a file holds and its table, or nothing for a file that is left out.
std::optional<std::pair<std::int32_t, LanguageTable>> ReadLanguageFile(const QString& path) {
    const std::unique_ptr<XmlDocument> document = XmlDocument::LoadFile(path);
    const XmlElement root = document->Root();
    if (root.Name() != QLatin1String("Strings") || !root.HasAttribute("language")) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> language = ParseInteger(root.Attribute("language"));
    if (!language || *language < 0 || *language >= LanguageCount) {
        return std::nullopt;
    }
    LanguageTable table;
    // Only elements holding plain text take a number, so that empty placeholders and comments
    // do not shift the numbers of the texts after them.
    for (const XmlElement& child : root.ChildElements()) {
        if (!child.IsTextOnly()) {
            continue;
        }
        const QString text = child.Text();
        table.texts.push_back(text);
        if (!table.numbers.contains(text)) {
            table.numbers.insert(text, static_cast<std::int32_t>(table.texts.size()));
        }
    }
    return std::make_pair(*language, std::move(table));
}

} // namespace

void LoadLanguages() {
    LoadLanguagesFrom(QDir(ProgramFolder()).filePath(QStringLiteral("strings")));
}

void LoadLanguagesFrom(const QString& folder) {
    TranslationState& state = State();
    state.languages = {};
    // Name order, case ignored, is the order in which the users' file system lists the files;
    // it makes "which file of a language wins" the same on every machine.
    const QFileInfoList files =
        QDir(folder, QStringLiteral("*.zsl"), QDir::Name | QDir::IgnoreCase, QDir::Files)
            .entryInfoList();
    for (const QFileInfo& file : files) {
        try {
            if (auto read = ReadLanguageFile(file.filePath())) {
                state.languages[static_cast<std::size_t>(read->first)] = std::move(read->second);
            }
        } catch (const DescriptionError&) {
            // A file that cannot be read is left out without a message.
        }
    }
}

QString GetText(std::int32_t number) {
    return GetTextInLanguage(number, CConfigurationController::GetLanguage());
}

QString GetTextInLanguage(std::int32_t number, std::int32_t language) {
    if (language < 0 || language >= LanguageCount || number <= 0) {
        return {};
    }
    const std::vector<QString>& texts = State().languages[static_cast<std::size_t>(language)].texts;
    if (static_cast<std::size_t>(number) > texts.size()) {
        return {};
    }
    return texts[static_cast<std::size_t>(number) - 1];
}

std::int32_t FindTextNumber(const QString& text) {
    std::int32_t number = 0;
    for (const LanguageTable& language : State().languages) {
        number = language.numbers.value(text, number);
    }
    return number;
}

QString TranslateText(const QString& text) {
    const std::int32_t number = FindTextNumber(text);
    return number != 0 ? GetText(number) : text;
}

QString TranslateTextToBase(const QString& text) {
    const std::int32_t number = FindTextNumber(text);
    return number != 0 ? GetTextInLanguage(number, 0) : text;
}

QString ToolkitLocale(std::int32_t language) {
    static const std::array<QString, LanguageCount> locales{
        QStringLiteral("pt_BR"), QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("de")};
    if (language < 0 || language >= LanguageCount) {
        return {};
    }
    return locales[static_cast<std::size_t>(language)];
}

bool UseToolkitTranslations() {
    TranslationState& state = State();
    const std::int32_t language = CConfigurationController::GetLanguage();
    const QString locale = ToolkitLocale(language);
    if (locale == state.toolkitLocale) {
        return true;
    }
    // Removing the translator tells every window, which then shows Qt's English.
    state.toolkit.reset();
    state.toolkitLocale = ToolkitLocale(EnglishLanguage);
    if (language == EnglishLanguage) {
        return true;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    state.toolkit = std::move(translator);
    state.toolkitLocale = locale;
    return true;
}

} // namespace CTranslationController
