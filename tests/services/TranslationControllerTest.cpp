/*
 * Tests the translation tables read from language files. Each file names its language in the
 * root's language attribute and numbers its text-only children from 1. LoadLanguagesFrom reads
 * every .zsl file of a folder and replaces all earlier tables, and the lookups turn numbers into
 * texts and texts back into numbers. The TranslationFiles fixture writes files into a temporary
 * folder, loads them, then queries the tables. Broken or out-of-range files are left out while the
 * others are still read, and a later file of one language replaces the earlier one whole.
 */
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace CTranslationController;

// A language file whose texts are numbered 1..count, "<prefix> <n>" unless overridden.
QByteArray NumberedStrings(int language, const char* prefix, int count,
                           const std::map<int, const char*>& overrides) {
    // For language 1, prefix "en", count 2 and override {2, "On"}, this builds <S>en 1</S> then
    // <S>On</S>, so the override takes number 2.
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Strings language=\"" +
                      QByteArray::number(language) + "\">\n";
    for (int number = 1; number <= count; ++number) {
        const auto found = overrides.find(number);
        const QByteArray value = found != overrides.end()
                                     ? QByteArray(found->second)
                                     : prefix + QByteArray(" ") + QByteArray::number(number);
        text += "  <S>" + value + "</S>\n";
    }
    return text + "</Strings>\n";
}

class TranslationFiles : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Language 1 is made current, so GetText in these tests reads the language 1 table.
        CConfigurationController::SetLanguage(1);
    }

    // Undoes the program folder that LoadLanguagesReadsTheProgramFolder sets, so later tests do
    // not read from a removed temporary folder.
    void TearDown() override { SetProgramFolder({}); }

    void Write(const char* name, const QByteArray& bytes) const {
        QFile file(QDir(folder_.path()).filePath(QString::fromUtf8(name)));
        // The QFile closes when it leaves scope, so the bytes are on disk before Load runs. A
        // failed ASSERT here only returns from this helper.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        file.write(bytes);
    }

    void Load() const { LoadLanguagesFrom(folder_.path()); }

    QTemporaryDir folder_;
};

struct NumberingCase {
    const char* name;
    const char* children;           // inside <Strings language="0">
    std::vector<const char*> texts; // texts 1..n
};

class NumberingTest : public TranslationFiles, public testing::WithParamInterface<NumberingCase> {};

TEST_P(NumberingTest, OnlyTextOnlyChildrenTakeNumbers) {
    const NumberingCase& row = GetParam();
    Write("pt.zsl",
          QByteArray("<!DOCTYPE Strings>\n<Strings language=\"0\">") + row.children + "</Strings>");
    Load();
    // Skipped children take no number. In EmptyElementSkipped the <c/> is passed over, so "four"
    // becomes text 3.
    for (std::size_t index = 0; index < row.texts.size(); ++index) {
        EXPECT_EQ(GetTextInLanguage(static_cast<std::int32_t>(index + 1), 0),
                  QString::fromUtf8(row.texts[index]))
            << "text " << index + 1;
    }
    // The number just past the last counted text must be empty; for NoChildren that is text 1.
    EXPECT_TRUE(GetTextInLanguage(static_cast<std::int32_t>(row.texts.size() + 1), 0).isEmpty())
        << "no text beyond the last";
}

INSTANTIATE_TEST_SUITE_P(
    Children, NumberingTest,
    testing::Values(
        NumberingCase{
            "EmptyElementSkipped", "<a>one</a><b>two</b><c/><d>four</d>", {"one", "two", "four"}},
        NumberingCase{"CdataSkipped", "<a><![CDATA[x]]></a><b>y</b>", {"y"}},
        NumberingCase{"CommentSkipped", "<a><!-- c --></a><b>x<!-- c -->y</b><c>z</c>", {"z"}},
        NumberingCase{"NestedSkipped", "<a><b>x</b></a><c>y</c><d>t<e/></d>", {"y"}},
        NumberingCase{"WhiteSpaceOnlySkipped", "<a>   </a><b>y</b>", {"y"}},
        NumberingCase{"CommentsBetweenTakeNoNumber",
                      "\n <!-- note -->\n <a>x</a>\n <!-- n -->\n <b>y</b>\n",
                      {"x", "y"}},
        NumberingCase{"NamesNotLookedAt", "<x>1</x><y>2</y><x>3</x>", {"1", "2", "3"}},
        NumberingCase{
            "EntitiesDecoded", "<a>&lt;b&gt; &amp; &#233; [PARAM]</a>", {"<b> & \xC3\xA9 [PARAM]"}},
        NumberingCase{"NoChildren", "", {}}),
    [](const testing::TestParamInfo<NumberingCase>& row) { return std::string(row.param.name); });

struct LeftOutCase {
    const char* name;
    const char* fileName;
    const char* content;
};

class LeftOutTest : public TranslationFiles, public testing::WithParamInterface<LeftOutCase> {};

TEST_P(LeftOutTest, FileIsLeftOutAndTheOthersAreRead) {
    const LeftOutCase& row = GetParam();
    // The bad file sits next to a good language 2 file. It must add nothing, so "x" gets no number
    // and only language 2 has a text 1.
    Write(row.fileName, row.content);
    Write("z-good.zsl", "<Strings language=\"2\"><a>good</a></Strings>");
    Load();
    EXPECT_EQ(FindTextNumber(QStringLiteral("x")), 0);
    for (std::int32_t language = 0; language < LanguageCount; ++language) {
        EXPECT_EQ(GetTextInLanguage(1, language),
                  language == 2 ? QStringLiteral("good") : QString())
            << "language " << language;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LeftOutTest,
    testing::Values(
        LeftOutCase{"RootNameWithCase", "a.zsl", "<strings language=\"1\"><a>x</a></strings>"},
        LeftOutCase{"LanguageFour", "a.zsl", "<Strings language=\"4\"><a>x</a></Strings>"},
        LeftOutCase{"LanguageNegative", "a.zsl", "<Strings language=\"-1\"><a>x</a></Strings>"},
        LeftOutCase{"LanguageNotANumber", "a.zsl", "<Strings language=\"en\"><a>x</a></Strings>"},
        LeftOutCase{"LanguageMissing", "a.zsl", "<Strings><a>x</a></Strings>"},
        LeftOutCase{"Malformed", "a.zsl", "<Strings language=\"1\"><a>x</b></Strings>"},
        LeftOutCase{"NotXml", "a.zsl", "language=1\nx\n"}, LeftOutCase{"EmptyFile", "a.zsl", ""},
        LeftOutCase{"OtherExtension", "a.xml", "<Strings language=\"1\"><a>x</a></Strings>"},
        LeftOutCase{"TwoRoots", "a.zsl",
                    "<Strings language=\"1\"><a>x</a></Strings><Strings language=\"1\"/>"},
        LeftOutCase{"UndeclaredEntity", "a.zsl", "<Strings language=\"1\"><a>x&deg;</a></Strings>"},
        LeftOutCase{"UnreadableEncoding", "a.zsl",
                    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"
                    "<Strings language=\"1\"><a>x</a></Strings>"}),
    [](const testing::TestParamInfo<LeftOutCase>& row) { return std::string(row.param.name); });

TEST_F(TranslationFiles, DeclaredWindowsEncodingIsDecoded) {
    // The expected texts hold only if these single bytes are read with the declared encoding
    // rather than as UTF-8.
    Write("de.zsl", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                    "<Strings language=\"1\"><a>\xb0"
                    "C</a><b>Durchflu\xdf \x80</b></Strings>");
    Load();
    EXPECT_EQ(GetTextInLanguage(1, 1), QString::fromUtf8("\u00b0C"));
    EXPECT_EQ(GetTextInLanguage(2, 1), QString::fromUtf8("Durchflu\u00df \u20ac"));
}

TEST_F(TranslationFiles, FoldersNamedLikeLanguageFilesAreSkipped) {
    // A folder ending in .zsl must be skipped without failing the load, because en.zsl is still
    // read.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("folder.zsl")));
    Write("en.zsl", "<Strings language=\"1\"><a>x</a></Strings>");
    Load();
    EXPECT_EQ(GetText(1), QStringLiteral("x"));
}

TEST_F(TranslationFiles, LaterFileOfALanguageReplacesTheEarlierOne) {
    Write("a.zsl", NumberedStrings(1, "first", 3, {{2, "Old"}}));
    // Uppercase B sorts before lowercase a in plain character order. "second 1" winning therefore
    // shows that files are taken in name order compared without case: a.zsl, B.zsl, c.zsl.
    Write("B.zsl", NumberedStrings(1, "second", 1, {}));
    Write("c.zsl", NumberedStrings(0, "pt", 3, {}));
    Load();
    EXPECT_EQ(GetTextInLanguage(1, 1), QStringLiteral("second 1"));
    EXPECT_TRUE(GetTextInLanguage(2, 1).isEmpty()) << "nothing of the replaced table is kept";
    EXPECT_EQ(FindTextNumber(QStringLiteral("Old")), 0);
    EXPECT_EQ(GetTextInLanguage(3, 0), QStringLiteral("pt 3"));
}

TEST_F(TranslationFiles, LoadingAgainForgetsWhatWasRead) {
    Write("en.zsl", NumberedStrings(1, "en", 2, {}));
    Load();
    ASSERT_EQ(GetText(2), QStringLiteral("en 2"));
    // Loading from a folder that does not exist empties the tables, and TranslateText then gives
    // its input back unchanged.
    LoadLanguagesFrom(QDir(folder_.path()).filePath(QStringLiteral("missing")));
    EXPECT_TRUE(GetText(2).isEmpty());
    EXPECT_EQ(TranslateText(QStringLiteral("en 2")), QStringLiteral("en 2"));
}

TEST_F(TranslationFiles, LoadLanguagesReadsTheProgramFolder) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("strings")));
    Write("strings/en.zsl", NumberedStrings(1, "en", 1, {}));
    // LoadLanguages reads the strings subfolder of the program folder set here; TearDown clears
    // that folder again.
    SetProgramFolder(folder_.path());
    LoadLanguages();
    EXPECT_EQ(GetText(1), QStringLiteral("en 1"));
}

// Language 0 holds "Shared" at 12, language 1 at 30; "Twice" occurs at 3 and 5 in language 0;
// there is no file of language 3.
class LookupTest : public TranslationFiles {
protected:
    void SetUp() override {
        TranslationFiles::SetUp();
        Write("0.zsl",
              NumberedStrings(0, "pt", 40,
                              {{3, "Twice"}, {5, "Twice"}, {7, "Ligado"}, {12, "Shared"}}));
        Write("1.zsl", NumberedStrings(1, "en", 40, {{7, "On"}, {30, "Shared"}}));
        Write("2.zsl", NumberedStrings(2, "es", 40, {{7, "Encendido"}}));
        Load();
    }
};

// "Shared" yields 30 from language 1 rather than 12 from language 0. "Twice" yields its first
// number, 3. Matching is case-sensitive, so "on" gives 0, and an empty or unknown text also gives
// 0.
TEST_F(LookupTest, FindTextNumberSearchesTheLanguagesInOrder) {
    const struct {
        const char* text;
        std::int32_t number;
    } rows[] = {{"Shared", 30}, {"Twice", 3},   {"Ligado", 7}, {"On", 7},    {"Encendido", 7},
                {"on", 0},      {"Unknown", 0}, {"", 0},       {"pt 40", 40}};
    for (const auto& row : rows) {
        EXPECT_EQ(FindTextNumber(QString::fromUtf8(row.text)), row.number) << row.text;
    }
}

TEST_F(LookupTest, TranslateTextUsesTheCurrentLanguage) {
    const struct {
        std::int32_t language;
        const char* text;
        const char* translated;
    } rows[] = {{1, "Ligado", "On"},
                {2, "On", "Encendido"},
                {0, "Shared", "pt 30"},
                {1, "Shared", "Shared"},
                {1, "Unknown", "Unknown"},
                {3, "On", ""}, // its number is found, but language 3 has no text for it
                {5, "On", ""}};
    // Each row finds the text's number, then reads that number in the current language. "Shared"
    // is 30 even with language 0 current, so language 0 gives "pt 30". Unknown texts come back
    // unchanged, while a known number with no text in the language gives empty text.
    for (const auto& row : rows) {
        CConfigurationController::SetLanguage(row.language);
        EXPECT_EQ(TranslateText(QString::fromUtf8(row.text)), QString::fromUtf8(row.translated))
            << row.text << " in language " << row.language;
    }
}

TEST_F(LookupTest, TranslateTextToBaseGivesTheLanguageZeroText) {
    CConfigurationController::SetLanguage(2);
    const struct {
        const char* text;
        const char* base;
    } rows[] = {{"Encendido", "Ligado"},
                {"On", "Ligado"},
                {"Ligado", "Ligado"},
                {"Shared", "pt 30"},
                {"Unknown", "Unknown"}};
    // Language 2 is current, but each known text goes through its number to the language 0 text.
    // For example, "On" is 7, and language 0 text 7 is "Ligado".
    for (const auto& row : rows) {
        EXPECT_EQ(TranslateTextToBase(QString::fromUtf8(row.text)), QString::fromUtf8(row.base))
            << row.text;
    }
}

TEST_F(LookupTest, NumbersAndLanguagesWithoutTextGiveEmptyText) {
    EXPECT_EQ(GetText(1), QStringLiteral("en 1"));
    const struct {
        std::int32_t number;
        std::int32_t language;
    } rows[] = {{0, 1}, {41, 1}, {-1, 1}, {1, 3}, {1, 4}, {1, -1}, {INT32_MAX, 0}, {INT32_MIN, 0}};
    for (const auto& row : rows) {
        EXPECT_TRUE(GetTextInLanguage(row.number, row.language).isEmpty())
            << row.number << " in language " << row.language;
    }
    CConfigurationController::SetLanguage(3);
    EXPECT_TRUE(GetText(1).isEmpty()) << "no fall-back to another language";
}

} // namespace

namespace {

// Qt's translation files are named after the locale of each program language.
TEST(ToolkitTranslations, OneLocalePerLanguage) {
    const QStringList locales{QStringLiteral("pt_BR"), QStringLiteral("en"), QStringLiteral("es"),
                              QStringLiteral("de")};
    // Languages 0 to 3 each map to one locale name in order, and values outside that range give an
    // empty name.
    for (int language = 0; language < 4; ++language) {
        EXPECT_EQ(CTranslationController::ToolkitLocale(language), locales[language]);
    }
    EXPECT_TRUE(CTranslationController::ToolkitLocale(-1).isEmpty());
    EXPECT_TRUE(CTranslationController::ToolkitLocale(4).isEmpty());
}

} // namespace
