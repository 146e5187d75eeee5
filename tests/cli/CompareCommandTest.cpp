/*
 * Runs pandrel-cli compare and apply --verify against a SampleDevice simulator, using files
 * written by pandrel-cli save and then edited through IniFile. Saved produces such a file, Compare
 * runs the comparison on it, and Verdicts maps each register's identifier to its verdict in the
 * JSON output. The tests check the JSON of an identical and a differing comparison and the
 * statuses of failed comparisons. They also check that a verified apply names the register whose
 * value did not hold.
 */
#include "CliRun.h"
#include "SampleDevice.h"

#include "services/IniFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// pandrel-cli compare and apply --verify against the simulated sample indicator: the JSON and
// exit status of a comparison, and a read-back that finds a value that did not hold.

namespace {

// The exit status both when compare finds a difference and when apply --verify reads back a value
// that did not hold.
constexpr int kDiffers = 10;

using Changes = std::map<std::string, QString>;

class CompareCommand : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // The port comes from whichever simulator device_ currently holds, so the options follow a
    // replacement.
    QStringList Device(int address = 1) const {
        return {QStringLiteral("--port"),    device_->Simulator().PortPath(),
                QStringLiteral("--address"), QString::number(address),
                QStringLiteral("--timeout"), QStringLiteral("20")};
    }

    // The device's configuration as pandrel-cli save writes it, with `changes` made to the file.
    QString Saved(const char* name, const Changes& changes = {}) const {
        const QString path = folder_.filePath(QString::fromLatin1(name));
        const CliRun run =
            RunCli(QStringList{QStringLiteral("save")} + Device() + QStringList{path});
        EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
        // A file that cannot be read becomes an empty IniFile, and the failed save has already
        // been reported above.
        IniFile file = IniFile::Read(path).value_or(IniFile());
        for (const auto& [key, value] : changes) {
            // Only "ID" goes to the DEVICE section. Every other key is written as a register, even
            // one the description lacks, such as HR_GHOST.
            const QString section =
                key == "ID" ? QStringLiteral("DEVICE") : QStringLiteral("REGISTERS");
            file.WriteString(section, QString::fromStdString(key), value);
        }
        EXPECT_TRUE(file.Save(path));
        return path;
    }

    CliRun Compare(const QString& path, int address = 1) const {
        return RunCli(QStringList{QStringLiteral("compare")} + Device(address) + QStringList{path});
    }

    // The verdicts of the comparison by register.
    static std::map<QString, QString> Verdicts(const QJsonObject& json) {
        std::map<QString, QString> verdicts;
        // A register listed twice keeps its last verdict.
        for (const QJsonValue& entry : json[QStringLiteral("registers")].toArray()) {
            verdicts[entry[QStringLiteral("uniqueIdentifier")].toString()] =
                entry[QStringLiteral("verdict")].toString();
        }
        return verdicts;
    }

    QTemporaryDir folder_;
    // Held by pointer so that a test can replace the simulator with one serving a different number
    // of devices.
    std::unique_ptr<SampleDevice> device_ = std::make_unique<SampleDevice>();
};

TEST_F(CompareCommand, TheDevicesOwnFileIsTheSame) {
    const CliRun run = Compare(Saved("own.cfg"));
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.Output.toUtf8()).object();
    EXPECT_EQ(json[QStringLiteral("differences")].toInt(), 0);
    const QJsonArray registers = json[QStringLiteral("registers")].toArray();
    ASSERT_FALSE(registers.isEmpty());
    const QJsonObject filter = registers[0].toObject();
    // keys() come sorted, so this checks the exact set of fields on an entry.
    EXPECT_EQ(filter.keys(),
              (QStringList{QStringLiteral("deviceRaw"), QStringLiteral("deviceText"),
                           QStringLiteral("fileRaw"), QStringLiteral("fileText"),
                           QStringLiteral("mnemonic"), QStringLiteral("uniqueIdentifier"),
                           QStringLiteral("verdict")}));
    for (const auto& [uid, verdict] : Verdicts(json)) {
        EXPECT_EQ(verdict, QStringLiteral("same")) << uid.toStdString();
    }
    EXPECT_EQ(Verdicts(json).count(QStringLiteral("IR_PV")), 0U) << "a value that moves";
}

TEST_F(CompareCommand, EachDifferenceHasItsVerdict) {
    // Four edits, one per verdict: a writable change, a value outside its limits, a register that
    // cannot be written, and one the description does not have.
    const CliRun run = Compare(Saved("changed.cfg", {{"HR_FILT", QStringLiteral("25")},
                                                     {"HR_OFFS", QStringLiteral("5000")},
                                                     {"HR_ADDR", QStringLiteral("5")},
                                                     {"HR_GHOST", QStringLiteral("3")}}));
    ASSERT_EQ(run.ExitCode, kDiffers) << run.Errors.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.Output.toUtf8()).object();
    EXPECT_EQ(json[QStringLiteral("differences")].toInt(), 4);
    const std::map<QString, QString> verdicts = Verdicts(json);
    EXPECT_EQ(verdicts.at(QStringLiteral("HR_FILT")), QStringLiteral("writable"));
    EXPECT_EQ(verdicts.at(QStringLiteral("HR_OFFS")), QStringLiteral("out-of-limits"));
    EXPECT_EQ(verdicts.at(QStringLiteral("HR_ADDR")), QStringLiteral("not-writable"));
    EXPECT_EQ(verdicts.at(QStringLiteral("HR_GHOST")), QStringLiteral("not-in-description"));
    for (const QJsonValue& entry : json[QStringLiteral("registers")].toArray()) {
        if (entry[QStringLiteral("uniqueIdentifier")] == QStringLiteral("HR_FILT")) {
            EXPECT_EQ(entry[QStringLiteral("fileRaw")].toInt(), 25);
            EXPECT_EQ(entry[QStringLiteral("deviceRaw")].toInt(), 10);
            // The raw value 25 shows as "2.5 s" and the device's raw 10 as "1.0 s".
            EXPECT_EQ(entry[QStringLiteral("fileText")], QStringLiteral("2.5 s"));
            EXPECT_EQ(entry[QStringLiteral("deviceText")], QStringLiteral("1.0 s"));
        }
        if (entry[QStringLiteral("uniqueIdentifier")] == QStringLiteral("HR_GHOST")) {
            // A register missing from the description has no device value and an empty mnemonic.
            EXPECT_TRUE(entry[QStringLiteral("deviceRaw")].isNull());
            EXPECT_EQ(entry[QStringLiteral("mnemonic")], QString());
        }
    }
}

TEST_F(CompareCommand, FailuresGiveTheirExitStatus) {
    struct Row {
        const char* Name;
        QString Path;
        int Address;
        int ExitCode;
        const char* Error;
    };
    const std::vector<Row> rows{
        {"another device's file", Saved("other.cfg", {{"ID", QStringLiteral("770")}}), 1, 1,
         "was saved from another device"},
        {"no file", folder_.filePath(QStringLiteral("none.cfg")), 1, 1, "could not be read"},
        {"no device answers", Saved("own.cfg"), 7, 4, "did not answer"},
    };
    for (const Row& row : rows) {
        const CliRun run = Compare(row.Path, row.Address);
        EXPECT_EQ(run.ExitCode, row.ExitCode) << row.Name;
        EXPECT_TRUE(run.Errors.startsWith(QStringLiteral("error: ")) &&
                    run.Errors.contains(QString::fromLatin1(row.Error)))
            << row.Name << ": " << run.Errors.toStdString();
        EXPECT_TRUE(run.Output.isEmpty()) << row.Name;
    }
}

TEST_F(CompareCommand, ApplyVerifiedLeavesNothingToCompare) {
    const QString path = Saved("changed.cfg", {{"HR_FILT", QStringLiteral("25")}});
    const CliRun apply = RunCli(QStringList{QStringLiteral("apply"), QStringLiteral("--verify")} +
                                Device() + QStringList{path});
    EXPECT_EQ(apply.ExitCode, 0) << apply.Errors.toStdString();
    EXPECT_EQ(Compare(path).ExitCode, 0);
}

// Two devices of a series end up at one address; the one there first answers the read-back, with
// the configuration it was given before.
TEST_F(CompareCommand, ApplyVerifyNamesTheValueThatDidNotHold) {
    // The old simulator is destroyed before the two-device one is created.
    device_.reset();
    device_ = std::make_unique<SampleDevice>(QHash<QString, std::uint16_t>{}, 2);
    const QStringList moveToFive{QStringLiteral("--new-address"), QStringLiteral("5")};
    CliRun run =
        RunCli(QStringList{QStringLiteral("apply"), QStringLiteral("--verify")} + Device() +
               moveToFive + QStringList{Saved("first.cfg", {{"HR_FILT", QStringLiteral("25")}})});
    // The first device moves to 5, and reading it back there finds HR_FILT at 25.
    EXPECT_EQ(run.ExitCode, 0) << "read back at its new address: " << run.Errors.toStdString();

    // The second device is also moved to 5, but the read-back there reaches the first device,
    // which still holds 25 instead of the 30 just written.
    run =
        RunCli(QStringList{QStringLiteral("apply"), QStringLiteral("--verify")} + Device() +
               moveToFive + QStringList{Saved("second.cfg", {{"HR_FILT", QStringLiteral("30")}})});
    EXPECT_EQ(run.ExitCode, kDiffers);
    EXPECT_TRUE(run.Errors.startsWith(QStringLiteral("error: ")) &&
                run.Errors.contains(QStringLiteral("HR_FILT (written 30, holds 25)")))
        << run.Errors.toStdString();
    // Only the values that did not hold are named.
    EXPECT_FALSE(run.Errors.contains(QStringLiteral("HR_SPA1"))) << "the values that held";
}

} // namespace
