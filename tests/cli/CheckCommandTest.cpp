/*
 * Runs pandrel-cli check on fixture files and parses its JSON output. It checks each finding's
 * file, code, severity, line, column and message. A table gives one fixture per fault, and a
 * folder check finds a missing picture and a missing translation. The sample data and the clean
 * fixtures must give no findings, and the readable output must have the form path:line:column:
 * severity: message [code].
 */
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <vector>

// pandrel-cli check on one small file per fault: each finding with its code and its place.

namespace {

// PANDREL_FIXTURES_DIR is a string literal joined to "/check/" by literal concatenation.
const QString kFixtures = QStringLiteral(PANDREL_FIXTURES_DIR "/check/");

// A wrong status is recorded as a non-fatal failure, and the parsed array is still returned.
// Output that is not a JSON array parses to an empty array, which the callers' size checks catch.
QJsonArray CheckJson(const QStringList& arguments, int expectedExitCode) {
    const CliRun run =
        RunCli(QStringList{QStringLiteral("check"), QStringLiteral("--json")} + arguments);
    EXPECT_EQ(run.ExitCode, expectedExitCode) << run.Errors.toStdString();
    return QJsonDocument::fromJson(run.Output.toUtf8()).array();
}

TEST(CheckCommand, EachFaultIsFoundWithItsCodeAndPlace) {
    struct Row {
        QStringList Files; // in tests/fixtures/check/; the last is the one with the fault
        QString Code;
        int Line;
        int Column;
        QString Severity = QStringLiteral("error");
    };
    const QString clean = QStringLiteral("clean.zdd");
    // Rows whose fault is in a .zid list clean.zdd before it, and that file must add no finding.
    // unreadable.bmp has no place in the text, so its line and column are 0.
    const std::vector<Row> rows{
        {{QStringLiteral("unreadable-xml.zdd")}, QStringLiteral("unreadable"), 3, 29},
        {{QStringLiteral("unreadable-element.zdd")}, QStringLiteral("unreadable"), 2, 1},
        {{QStringLiteral("unreadable.zsl")}, QStringLiteral("unreadable"), 2, 1},
        {{QStringLiteral("unreadable.bmp")}, QStringLiteral("unreadable"), 0, 0},
        {{QStringLiteral("duplicate-identifier.zdd")},
         QStringLiteral("duplicate-identifier"),
         36,
         11},
        {{QStringLiteral("overlapping-address.zdd")},
         QStringLiteral("overlapping-address"),
         38,
         11},
        {{QStringLiteral("bad-expression.zdd")}, QStringLiteral("bad-expression"), 33, 40},
        {{QStringLiteral("unknown-register-expression.zdd")},
         QStringLiteral("unknown-register"),
         33,
         40},
        {{QStringLiteral("unknown-register-rule.zdd")}, QStringLiteral("unknown-register"), 37, 32},
        {{QStringLiteral("unknown-register-base.zdd")}, QStringLiteral("unknown-register"), 33, 42},
        {{QStringLiteral("base-read-later.zdd")}, QStringLiteral("base-read-later"), 33, 42},
        {{clean, QStringLiteral("unknown-register-screen.zid")},
         QStringLiteral("unknown-register"),
         24,
         47},
        {{clean, QStringLiteral("unknown-register-monitoring.zid")},
         QStringLiteral("unknown-register"),
         32,
         16},
        {{clean, QStringLiteral("duplicate-identifier.zid")},
         QStringLiteral("duplicate-identifier"),
         28,
         13},
        {{clean, QStringLiteral("unknown-category.zid")},
         QStringLiteral("unknown-category"),
         29,
         10},
        {{clean, QStringLiteral("unknown-device.zid")},
         QStringLiteral("unknown-device"),
         5,
         5,
         QStringLiteral("warning")},
    };
    for (const Row& row : rows) {
        QStringList files;
        for (const QString& file : row.Files) {
            files << kFixtures + file;
        }
        const QJsonArray findings =
            CheckJson(files, row.Severity == QLatin1String("error") ? 1 : 0);
        const std::string name = row.Files.back().toStdString();
        // Exactly one finding is expected, so any finding from the clean companion fails the row.
        ASSERT_EQ(findings.size(), 1)
            << name << ": " << QJsonDocument(findings).toJson().toStdString();
        const QJsonObject finding = findings.first().toObject();
        // The finding names the file exactly as passed, fixture folder included.
        EXPECT_EQ(finding[QStringLiteral("file")].toString(), files.back()) << name;
        EXPECT_EQ(finding[QStringLiteral("code")].toString(), row.Code) << name;
        EXPECT_EQ(finding[QStringLiteral("severity")].toString(), row.Severity) << name;
        EXPECT_EQ(finding[QStringLiteral("line")].toInt(), row.Line) << name;
        EXPECT_EQ(finding[QStringLiteral("column")].toInt(), row.Column) << name;
        EXPECT_FALSE(finding[QStringLiteral("message")].toString().isEmpty()) << name;
    }
}

// The texts and the picture are looked up where the program looks for them.
TEST(CheckCommand, AFolderIsCheckedWithItsLanguageFilesAndPictures) {
    const QJsonArray findings =
        CheckJson({QStringLiteral("--folder"), kFixtures + QStringLiteral("program")}, 0);
    ASSERT_EQ(findings.size(), 2) << QJsonDocument(findings).toJson().toStdString();
    EXPECT_EQ(findings[0][QStringLiteral("code")].toString(), QStringLiteral("missing-picture"));
    EXPECT_EQ(findings[0][QStringLiteral("line")].toInt(), 9);
    EXPECT_EQ(findings[1][QStringLiteral("code")].toString(), QStringLiteral("missing-text"));
    EXPECT_TRUE(findings[1][QStringLiteral("message")].toString().contains(
        QStringLiteral("\"Untranslated text\" has no translation in language 3")));
}

TEST(CheckCommand, TheSampleDataAndACleanDescriptionAreClean) {
    // "." is the tests' working folder, so the program's own data there must check clean.
    EXPECT_EQ(CheckJson({QStringLiteral("--folder"), QStringLiteral(".")}, 0), QJsonArray());
    EXPECT_EQ(
        CheckJson(
            {kFixtures + QStringLiteral("clean.zdd"), kFixtures + QStringLiteral("clean.zid")}, 0),
        QJsonArray());
}

TEST(CheckCommand, TheReadableListNamesPlaceSeverityAndCode) {
    const CliRun run =
        RunCli({QStringLiteral("check"), kFixtures + QStringLiteral("overlapping-address.zdd")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Output.startsWith(kFixtures + QStringLiteral("overlapping-address.zdd:38:11: "
                                                                 "error: ")))
        << run.Output.toStdString();
    // The code closes the line in brackets.
    EXPECT_TRUE(run.Output.endsWith(QStringLiteral(" [overlapping-address]\n")));
    EXPECT_EQ(RunCli({QStringLiteral("check")}).ExitCode, 1) << "nothing to check is a wrong call";
}

} // namespace
