#include "descriptions/TextConversion.h"
#include "descriptions/XmlAccess.h"
#include "services/CTranslationController.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// The language files and the sample descriptions shipped in data/ must fit together: every text
// a description shows has a number, and a text shown in any language leads back to that same
// number, so that an enumeration option picked in English converts back to the description's
// Portuguese wording. The description texts are found by the rules of
// tools/strings/extract_description_texts.py, which lists them for the translators.

namespace {

using namespace CTranslationController;

// Tests run in the build's bin folder, where the build copies data/.
QString DataFolder(const char* name) {
    return QDir::current().filePath(QString::fromLatin1(name));
}

std::string Quoted(const QString& text) {
    return "\"" + text.toStdString() + "\"";
}

struct LanguageFile {
    QString name;
    std::int32_t language = -1;
    std::vector<XmlElement> elements;
};

// Keeps the parsed documents alive as long as the elements taken from them.
class LanguageFiles {
public:
    LanguageFiles() {
        const QDir folder(DataFolder("strings"));
        for (const QFileInfo& info :
             folder.entryInfoList({QStringLiteral("*.zsl")}, QDir::Files, QDir::Name)) {
            documents_.push_back(XmlDocument::LoadFile(info.filePath()));
            const XmlElement root = documents_.back()->Root();
            LanguageFile file{info.fileName(), -1, root.ChildElements()};
            if (root.HasAttribute("language")) {
                file.language = ParseInteger(root.Attribute("language")).value_or(-1);
            }
            files_.push_back(std::move(file));
        }
    }

    const std::vector<LanguageFile>& Files() const { return files_; }

private:
    std::vector<std::unique_ptr<XmlDocument>> documents_;
    std::vector<LanguageFile> files_;
};

std::size_t TextCount(const LanguageFile& file) {
    return static_cast<std::size_t>(
        std::count_if(file.elements.begin(), file.elements.end(),
                      [](const XmlElement& element) { return element.IsTextOnly(); }));
}

// The program's own texts are numbers 1 to 118; description texts follow them.
constexpr std::size_t ProgramTextCount = 118;

TEST(LanguageFilesTest, OneFileForEachLanguage) {
    const LanguageFiles files;
    std::set<std::int32_t> languages;
    for (const LanguageFile& file : files.Files()) {
        EXPECT_TRUE(file.language >= 0 && file.language < LanguageCount)
            << file.name.toStdString() << " has language " << file.language;
        EXPECT_TRUE(languages.insert(file.language).second)
            << file.name.toStdString() << " repeats language " << file.language;
    }
    EXPECT_EQ(files.Files().size(), static_cast<std::size_t>(LanguageCount));
}

TEST(LanguageFilesTest, AllLanguagesHaveTheSameNumberOfTexts) {
    const LanguageFiles files;
    ASSERT_FALSE(files.Files().empty());
    const std::size_t expected = TextCount(files.Files().front());
    EXPECT_GE(expected, ProgramTextCount);
    for (const LanguageFile& file : files.Files()) {
        EXPECT_EQ(TextCount(file), expected) << file.name.toStdString();
    }
}

// An element that holds no plain text takes no number and silently shifts every later text of
// its language; the "number" attribute each element carries makes such a slip visible.
TEST(LanguageFilesTest, EveryElementIsATextAtItsStatedNumber) {
    const LanguageFiles files;
    for (const LanguageFile& file : files.Files()) {
        for (std::size_t index = 0; index < file.elements.size(); ++index) {
            const XmlElement& element = file.elements[index];
            const std::string where =
                file.name.toStdString() + ", element " + std::to_string(index + 1);
            EXPECT_TRUE(element.IsTextOnly() && !element.Text().trimmed().isEmpty()) << where;
            ASSERT_TRUE(element.HasAttribute("number")) << where;
            EXPECT_EQ(element.Attribute("number"), QString::number(index + 1))
                << where << " says number " << element.Attribute("number").toStdString();
        }
    }
}

struct PlaceholderCase {
    std::int32_t number;
    std::vector<const char*> placeholders;
};

void PrintTo(const PlaceholderCase& row, std::ostream* out) {
    *out << "text " << row.number;
}

class LanguageFilePlaceholderTest : public testing::TestWithParam<PlaceholderCase> {
protected:
    void SetUp() override { LoadLanguagesFrom(DataFolder("strings")); }
};

// The value check messages get the register and the value put in by replacing these markers.
TEST_P(LanguageFilePlaceholderTest, EveryLanguageKeepsThePlaceholders) {
    const PlaceholderCase& row = GetParam();
    for (std::int32_t language = 0; language < LanguageCount; ++language) {
        const QString text = GetTextInLanguage(row.number, language);
        for (const char* placeholder : row.placeholders) {
            EXPECT_TRUE(text.contains(QLatin1String(placeholder)))
                << "text " << row.number << " of language " << language << " lacks " << placeholder
                << ": " << Quoted(text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ValueChecks, LanguageFilePlaceholderTest,
                         testing::Values(PlaceholderCase{70, {"[PARAM]", "[VALUE]"}},
                                         PlaceholderCase{71, {"[PARAM]"}}));

// A text with a letter in it; numbers and symbols need no translation.
bool HasLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Mnemonics and affixes are translated only when written as a word ("Horas"), not as a code or
// a unit ("DPPO", "bAud", "mA", "min"): letters only, a first word of at least four letters, no
// capital letter after the first character.
bool IsWord(const QString& text) {
    const QString trimmed = text.trimmed();
    const QStringList words =
        trimmed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.front().size() < 4) {
        return false;
    }
    const bool lettersOnly = std::all_of(words.begin(), words.end(), [](const QString& word) {
        return std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
    });
    return lettersOnly &&
           std::none_of(trimmed.begin() + 1, trimmed.end(), [](QChar c) { return c.isUpper(); });
}

XmlElement Path(XmlElement element, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        element = element.FirstChild(name);
    }
    return element;
}

QString VersionOf(const XmlElement& element) {
    return element.HasAttribute("version") ? element.Attribute("version").trimmed() : QString();
}

// The distinct user-visible texts of the description folder.
class DescriptionTexts {
public:
    explicit DescriptionTexts(const QString& folder) {
        const QDir directory(folder);
        for (const QString& pattern : {QStringLiteral("*.zdd"), QStringLiteral("*.zid")}) {
            for (const QFileInfo& info :
                 directory.entryInfoList({pattern}, QDir::Files, QDir::Name)) {
                const std::unique_ptr<XmlDocument> document =
                    XmlDocument::LoadFile(info.filePath());
                const XmlElement root = document->Root();
                if (info.suffix() == QLatin1String("zdd") &&
                    root.Name() == QLatin1String("Device")) {
                    AddDevice(root);
                } else if (info.suffix() == QLatin1String("zid") &&
                           root.Name() == QLatin1String("Interface")) {
                    AddInterface(root);
                }
            }
        }
    }

    const QStringList& Texts() const { return texts_; }

private:
    void Add(const XmlElement& element, bool always = true) {
        const QString text = element.Text();
        if (HasLetter(text) && (always || IsWord(text)) && !texts_.contains(text)) {
            texts_.push_back(text);
        }
    }

    void AddRegister(const XmlElement& entry, const char* information, const char* mnemonic,
                     bool confirmations) {
        const XmlElement info = entry.FirstChild(information);
        Add(info.FirstChild("ExpandedName"));
        Add(info.FirstChild("Description"));
        Add(info.FirstChild(mnemonic), false);
        const XmlElement formatting = entry.FirstChild("VisualFormatting");
        for (const XmlElement& association :
             Path(formatting, {"ComplexRepresentation", "Enumeration"}).ChildElements()) {
            Add(association.FirstChild("Representation"));
        }
        Add(Path(formatting, {"AffixAppend", "Prefix"}), false);
        Add(Path(formatting, {"AffixAppend", "Suffix"}), false);
        if (confirmations) {
            Add(Path(entry, {"SpecialDependency", "BeforeWriteRules", "PreWriteValidation",
                             "RequestUserConfirmation", "Message"}));
        }
    }

    void AddDevice(const XmlElement& root) {
        Add(Path(root, {"About", "ComercialName"}));
        Add(Path(root, {"About", "Description"}));
        const XmlElement registers = root.FirstChild("Registers");
        const QString version = VersionOf(root);
        if (version == QLatin1String("1")) {
            for (const XmlElement& entry :
                 registers.FirstChild("RegistersDescriptions").ChildElements()) {
                const bool internalName =
                    VersionOf(entry.FirstChild("Information")) == QLatin1String("1");
                AddRegister(entry, "Information", internalName ? "InternalName" : "Mnemonic",
                            false);
            }
            return;
        }
        // Version 5 has no before-write rules.
        const bool confirmations = version != QLatin1String("5");
        for (const XmlElement& entry : registers.FirstChild("PhysicalRegisters").ChildElements()) {
            AddRegister(entry, "PhysicalInformation", "Mnemonic", confirmations);
        }
        for (const XmlElement& entry : registers.FirstChild("VirtualRegisters").ChildElements()) {
            AddRegister(entry, "VirtualInformation", "Mnemonic", confirmations);
        }
    }

    void AddInterface(const XmlElement& root) {
        for (const XmlElement& category : root.FirstChild("Categories").ChildElements()) {
            Add(Path(category, {"CategoryInformation", "ExpandedName"}));
            for (const XmlElement& screen : category.FirstChild("Screens").ChildElements()) {
                Add(Path(screen, {"ScreenInformation", "ExpandedName"}));
            }
        }
    }

    QStringList texts_;
};

class ShippedTranslationsTest : public testing::Test {
protected:
    void SetUp() override { LoadLanguagesFrom(DataFolder("strings")); }
};

TEST_F(ShippedTranslationsTest, EveryDescriptionTextIsInThePortugueseFile) {
    const DescriptionTexts descriptions(DataFolder("descriptors"));
    ASSERT_FALSE(descriptions.Texts().isEmpty()) << "no description texts found";
    for (const QString& text : descriptions.Texts()) {
        const std::int32_t number = FindTextNumber(text);
        EXPECT_NE(number, 0) << "no number for " << Quoted(text);
        // Another language holding the same text under another number would win the lookup.
        EXPECT_EQ(GetTextInLanguage(number, 0), text)
            << Quoted(text) << " is found as number " << number;
    }
}

// Whatever language a text is shown in, looking it up gives a number whose texts are the same
// in every language; otherwise TranslateText or TranslateTextToBase would pick the wrong one.
TEST_F(ShippedTranslationsTest, EveryShownTextLeadsBackToTheSameTexts) {
    const LanguageFiles files;
    ASSERT_FALSE(files.Files().empty());
    const auto count = static_cast<std::int32_t>(TextCount(files.Files().front()));
    for (std::int32_t number = 1; number <= count; ++number) {
        for (std::int32_t shown = 0; shown < LanguageCount; ++shown) {
            const QString text = GetTextInLanguage(number, shown);
            const std::int32_t found = FindTextNumber(text);
            for (std::int32_t language = 0; language < LanguageCount; ++language) {
                EXPECT_EQ(GetTextInLanguage(found, language), GetTextInLanguage(number, language))
                    << "text " << number << " of language " << shown << ", " << Quoted(text)
                    << ", is found as number " << found << ", which differs in language "
                    << language;
            }
        }
    }
}

} // namespace
