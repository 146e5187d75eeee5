/*
 * Drives the batch screen's loading step of the main window built by QuickMainWindow, using
 * scripted prompt answers. It checks which saved configuration comes back and which messages are
 * shown. Each row sets the port and writes a file whose DEVICE section may differ from the
 * catalogue device chosen in SetUp. It then queues one answer per expected prompt and compares the
 * result, plus the message numbers found back through the translation tables. A second suite
 * checks the configuration file filter in every language.
 */
#include "../firmware/TextPrinting.h"
#include "PromptScript.h"
#include "QuickMainWindow.h"
#include "descriptions/CDescriptionsController.h"
#include "screens/ConfigurationFile.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "ui/SavedConfigurationChoice.h"
#include "ui/TFormMain.h"
#include "ui/WindowPrompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The batch screen's loading steps from the main window: a saved configuration file checked
// against the connected device.

namespace {

using namespace ConfigurationFile;

// 0x0301, 0x22 and 0x23 are 769, 34 and 35, the numbers written in kSameDevice.
const DeviceIdentification kDevice{0x0301, 3, 0x22, 0x23};

QStringList Names(const RegisterIdentificationList& registers) {
    QStringList names;
    for (const RegisterIdentification& entry : registers) {
        names << entry.uniqueIdentifier;
    }
    return names;
}

// The first steps of the batch screen, from the main window.
struct BatchRow {
    const char* Name;
    const char* Port;
    const char* Device; // the DEVICE section of the file offered
    std::vector<int> Answers;
    bool Loaded;
};

class BatchLoading : public testing::TestWithParam<BatchRow> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        SetUserDataFolder(folder_.filePath(QStringLiteral("Trevik/")));
        form_ = QuickMainWindow();
        // The catalogue device whose identifier equals kDevice's becomes current; if none matches,
        // the current device stays as it was.
        for (const DevicePtr& device : CDescriptionsController::GetCatalogueDevices()) {
            if (device->Identification.DeviceIdentifier == kDevice.DeviceIdentifier) {
                CConfigurationController::SetCurrentDevice(*device);
            }
        }
    }
    void TearDown() override {
        form_.reset();
        // Objects the window scheduled for deferred deletion are destroyed now, before the user
        // data folder is cleared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUserDataFolder({});
    }

    QTemporaryDir folder_;
    std::unique_ptr<TFormMain> form_;
};

TEST_P(BatchLoading, ChecksTheFileAgainstTheDevice) {
    const BatchRow& row = GetParam();
    CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
    settings.Port = QString::fromLatin1(row.Port);
    CConfigurationController::SetCommunicationSettings(settings);
    const QString path = folder_.filePath(QStringLiteral("saved.cfg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The two registers are read back in file order, which is the order the loaded check compares.
    file.write(QByteArray("[DEVICE]\n") + row.Device + "[REGISTERS]\nHR_FILT=25\nHR_SPA1=-3\n");
    file.close();

    PromptScript script;
    for (int answer : row.Answers) {
        // Answers are consumed one per prompt, in order. The path goes along so that an accepted
        // file dialog returns the written file.
        script.Answer(answer, path);
    }
    const std::optional<ChosenConfiguration> loaded = form_->LoadBatchConfiguration();
    ASSERT_EQ(loaded.has_value(), row.Loaded);
    if (loaded) {
        EXPECT_EQ(loaded->Path, path);
        EXPECT_EQ(Names(loaded->Configuration.Registers),
                  (QStringList{QStringLiteral("HR_FILT"), QStringLiteral("HR_SPA1")}));
        EXPECT_EQ(loaded->Configuration.Values, (std::vector<std::int64_t>{25, -3}));
    }
    std::vector<std::int32_t> messages;
    for (const PromptService::Prompt& prompt : script.Asked()) {
        if (prompt.Kind == PromptService::PromptKind::Message) {
            // Messages are compared by text number, so the check holds whatever language is
            // loaded.
            messages.push_back(CTranslationController::FindTextNumber(prompt.Text));
        } else {
            EXPECT_EQ(prompt.Kind, PromptService::PromptKind::OpenFile);
            EXPECT_EQ(prompt.DefaultSuffix, QStringLiteral("cfg"));
            EXPECT_EQ(prompt.Filter, ConfigurationFileFilter());
        }
    }
    // An empty port gives only message 115. A file with VERSION=2 gives the other-version message,
    // and the second answer then decides whether it loads. A file with ID=770 gives the
    // other-device message and is not loaded even though both answers accept.
    const std::vector<std::int32_t> expected = [&row]() -> std::vector<std::int32_t> {
        if (!*row.Port) {
            return {115};
        }
        if (QByteArray(row.Device).contains("VERSION=2")) {
            return {TextOtherVersion};
        }
        if (QByteArray(row.Device).contains("ID=770")) {
            return {TextOtherDevice};
        }
        return {};
    }();
    EXPECT_EQ(messages, expected);
}

using PromptService::Accepted;
using PromptService::Refused;
const char* const kSameDevice = "ID=769\nFIRMWARE=35\nHARDWARE=34\nVERSION=3\n";
// The empty prefix leaves the test names as BatchLoading/ followed by the row name.
INSTANTIATE_TEST_SUITE_P(
    , BatchLoading,
    testing::Values(BatchRow{"TheSameDevice", "COM3", kSameDevice, {Accepted}, true},
                    BatchRow{"AnotherDevice",
                             "COM3",
                             "ID=770\nFIRMWARE=35\nHARDWARE=34\nVERSION=3\n",
                             {Accepted, Accepted},
                             false},
                    BatchRow{"AnotherVersionTaken",
                             "COM3",
                             "ID=769\nFIRMWARE=35\nHARDWARE=34\nVERSION=2\n",
                             {Accepted, Accepted},
                             true},
                    BatchRow{"AnotherVersionRefused",
                             "COM3",
                             "ID=769\nFIRMWARE=35\nHARDWARE=34\nVERSION=2\n",
                             {Accepted, Refused},
                             false},
                    BatchRow{"FileDialogCancelled", "COM3", kSameDevice, {Refused}, false},
                    BatchRow{"NoPortChosen", "", kSameDevice, {Accepted}, false}),
    [](const testing::TestParamInfo<BatchRow>& shown) { return std::string(shown.param.Name); });

// Both configuration file dialogs offer configuration files first, by name in the program's
// language, and every file after them.
class ConfigurationFilter : public testing::TestWithParam<int> {};

TEST_P(ConfigurationFilter, NamesConfigurationsThenAllFiles) {
    CTranslationController::LoadLanguages();
    CConfigurationController::SetLanguage(GetParam());
    const auto text = [](int number) {
        return CTranslationController::GetTextInLanguage(number, GetParam());
    };
    const QString filter = ConfigurationFileFilter();
    // The filter is two entries joined by ";;": text 354 with the .cfg pattern in both cases, then
    // text 355 for every file. Both texts must exist in each language.
    EXPECT_EQ(filter.split(QStringLiteral(";;")),
              (QStringList{text(354) + QStringLiteral(" (*.cfg *.CFG)"),
                           text(355) + QStringLiteral(" (*)")}));
    EXPECT_FALSE(text(354).isEmpty());
    EXPECT_FALSE(text(355).isEmpty());

    PromptScript script;
    // Refusing the single save dialog must make ChooseConfigurationFile return an empty path after
    // asking once with the same filter.
    script.Answer(PromptService::Refused);
    EXPECT_TRUE(WindowPrompts().ChooseConfigurationFile().isEmpty());
    ASSERT_EQ(script.Asked().size(), 1u);
    EXPECT_EQ(script.Asked().front().Kind, PromptService::PromptKind::SaveFile);
    EXPECT_EQ(script.Asked().front().Filter, filter);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ConfigurationFilter, testing::Range(0, 4));

} // namespace
