// Takes pictures of the program's screens and dialogs, in each language, without a display, with
// the sample process indicator simulated on a pseudo-terminal for the search screen:
//   pandrel-screenshots OUTPUT_FOLDER [LANGUAGE...]
// Run with QT_QPA_PLATFORM=offscreen (set when missing); QT_SCALE_FACTOR=2 gives pictures at
// twice the size, which the names then carry as "@2x".

#include "DeviceSimulator.h"
#include "RegisterValuesFile.h"

#include "comm/CCommunicationController.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "screens/ConfigurationFile.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/IniFile.h"
#include "services/TextNumbers.h"
#include "ui/CategoryPanels.h"
#include "ui/PromptService.h"
#include "ui/TApplication.h"
#include "ui/TDialog.h"
#include "ui/TDialogAbout.h"
#include "ui/TDialogCompare.h"
#include "ui/TFormBootLoader.h"
#include "ui/TFormConnectionParameters.h"
#include "ui/TFormMain.h"
#include "ui/TFormOptions.h"
#include "ui/TFrameBatch.h"
#include "ui/TFrameConfiguration.h"
#include "ui/TFrameFeatures.h"
#include "ui/TPanelTraffic.h"
#include "ui/TPanelTrend.h"
#include "ui/TRegisterPanel.h"
#include "ui/ValueListEditor.h"

#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

const QStringList kLanguageTags = {QStringLiteral("pt"), QStringLiteral("en"), QStringLiteral("es"),
                                   QStringLiteral("de")};

// The sample process indicator on a pseudo-terminal, for the search screen to recognise.
std::unique_ptr<DeviceSimulator> ServeSampleDevice() {
    const QDir folder(ProgramFolder());
    auto simulator = std::make_unique<DeviceSimulator>(
        SimulatedBus(
            CDeviceDescriptionController::ReadDeviceDescription(
                folder.filePath(QStringLiteral("descriptors/nx48-indicator.zdd"))),
            ReadRegisterValuesFile(folder.filePath(QStringLiteral("simulator/nx48-indicator.ini"))),
            1, 1),
        LineFaults{});
    simulator->Start();
    return simulator;
}

// The settings the program starts with: the language, and the simulated device's port with the
// line settings a pseudo-terminal takes.
bool WriteSettings(const QString& folder, int language, const QString& port) {
    IniFile file;
    const QString interface = QStringLiteral("INTERFACE");
    const QString communication = QStringLiteral("COMMUNICATION");
    file.WriteInteger(interface, QStringLiteral("LANGUAGE"), language);
    file.WriteString(communication, QStringLiteral("PORT"), port);
    file.WriteInteger(communication, QStringLiteral("BAUDRATE"), 7);
    file.WriteInteger(communication, QStringLiteral("DATABITS"), 3);
    file.WriteInteger(communication, QStringLiteral("PARITY"), 2);
    file.WriteInteger(communication, QStringLiteral("STOPBITS"), 0);
    file.WriteInteger(communication, QStringLiteral("TIMEOUT"), 50);
    file.WriteInteger(communication, QStringLiteral("ADDRESS"), 1);
    return QDir().mkpath(folder) && file.Save(QDir(folder).filePath(QStringLiteral("default.ini")));
}

void UsePort(const QString& port) {
    CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
    settings.Port = port;
    CConfigurationController::SetCommunicationSettings(settings);
}

void UseAddress(int address) {
    CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
    settings.Address = address;
    CConfigurationController::SetCommunicationSettings(settings);
}

class Camera {
public:
    Camera(QString folder, QString suffix)
        : folder_(std::move(folder))
        , suffix_(std::move(suffix)) {}

    bool Take(QWidget& widget, const QString& name) const {
        widget.show();
        QCoreApplication::processEvents();
        const QString path = QDir(folder_).filePath(name + suffix_ + QStringLiteral(".png"));
        if (!widget.grab().save(path)) {
            std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    }

private:
    QString folder_;
    QString suffix_;
};

// Shows the screen of that name (in the descriptions' language) with the value of the register
// `mnemonic` chosen, as a click on its node and its row would.
void ChooseScreen(TFrameConfiguration& configuration, const QString& screen,
                  const QString& mnemonic) {
    const QString text = CTranslationController::TranslateText(screen);
    if (QTreeWidgetItem* node = configuration.PanelCategories->FindScreen(text)) {
        configuration.PanelCategories->setCurrentItem(node);
    }
    TValueListEditor& editor = *configuration.EditorScreen;
    for (int row = 0; row < editor.RowCount(); ++row) {
        if (editor.Key(row) == mnemonic) {
            editor.setCurrentCell(row, 0);
        }
    }
}

// Scrolls the text so that its first `text` stands at the top: found backwards from the end, it is
// brought into view from below.
void ShowFromTop(QTextEdit& edit, const QString& text) {
    edit.moveCursor(QTextCursor::End);
    edit.find(text, QTextDocument::FindBackward);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(cursor.selectionStart());
    edit.setTextCursor(cursor);
}

// The configuration screen of the recognised device: as it opens, and on an alarm's screen with
// a register's description. No question is answered here: leaving declines to save.
bool PictureConfiguration(TFormMain& form, const Camera& camera, const QString& tag) {
    PromptService::SetPromptHandler([](const PromptService::Prompt& prompt) {
        std::fprintf(stderr, "note: declined \"%s\"\n", qPrintable(prompt.Text));
        return PromptService::PromptAnswer{};
    });
    bool done = true;
    form.ShowConfiguration();
    if (auto* configuration = qobject_cast<TFrameConfiguration*>(form.CurrentFrame())) {
        // The values of one moment: the monitoring list does not change while it is pictured.
        configuration->TimerMonitoring->stop();
        done &= camera.Take(form, QStringLiteral("configuration-") + tag);
        ChooseScreen(*configuration, QStringLiteral("Alarme 1"), QStringLiteral("HYA1"));
        done &= camera.Take(form, QStringLiteral("configuration-alarm-") + tag);
        // The setpoint's permitted values with the rule they come from, as its link shows it.
        ChooseScreen(*configuration, QStringLiteral("Alarme 1"), QStringLiteral("SPA1"));
        configuration->Registers->ToggleRule();
        ShowFromTop(*configuration->EditDescription,
                    CTranslationController::GetText(TextNumber::PermittedValuesHeading));
        done &= camera.Take(form, QStringLiteral("configuration-rule-") + tag);
        configuration->Registers->ToggleRule();
    } else {
        std::fprintf(stderr, "error: the configuration screen did not open\n");
        done = false;
    }
    form.ShowStart();
    PromptService::SetPromptHandler({});
    return done;
}

// The traffic view and the trend plot below the configuration screen, after a few monitoring
// ticks a second apart: the frames of the session so far, and the monitored values over them.
bool PicturePanels(TFormMain& form, const Camera& camera, const QString& tag) {
    PromptService::SetPromptHandler([](const PromptService::Prompt& prompt) {
        std::fprintf(stderr, "note: declined \"%s\"\n", qPrintable(prompt.Text));
        return PromptService::PromptAnswer{};
    });
    bool done = true;
    form.ShowConfiguration();
    auto* configuration = qobject_cast<TFrameConfiguration*>(form.CurrentFrame());
    auto* traffic = form.findChild<TPanelTraffic*>();
    auto* trend = form.findChild<TPanelTrend*>();
    if (configuration && traffic && trend) {
        configuration->TimerMonitoring->stop();
        const QSize size = form.size();
        form.resize(size.expandedTo(QSize(1000, 720)));
        for (int tick = 0; tick < 4; ++tick) {
            QEventLoop second;
            QTimer::singleShot(1000, &second, &QEventLoop::quit);
            second.exec();
            configuration->TimerMonitoringTimer();
        }
        form.FeaturesBar()->ButtonTraffic->click();
        traffic->RefreshList();
        done &= camera.Take(form, QStringLiteral("traffic-") + tag);
        form.FeaturesBar()->ButtonTrend->click();
        trend->Redraw();
        done &= camera.Take(form, QStringLiteral("trend-") + tag);
        form.resize(size);
    } else {
        std::fprintf(stderr, "error: the configuration screen or its panels did not open\n");
        done = false;
    }
    form.ShowStart();
    PromptService::SetPromptHandler({});
    return done;
}

// The batch screen with the recognised device's configuration saved and loaded again, a
// register's description shown; then the question that starts each device of the series.
bool PictureBatch(TFormMain& form, const Camera& camera, const QString& tag) {
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("nx48.cfg"));
    const Device device = CConfigurationController::GetCurrentDevice();
    const RegisterIdentificationList registers = ConfigurationFile::AllRegisters(device);
    if (!folder.isValid() ||
        CCommunicationController::ReadRegisters(registers) != ControllerResult::Done ||
        !ConfigurationFile::SaveConfiguration(
            path, device.Identification, {registers, ConfigurationFile::CachedValues(registers)})) {
        std::fprintf(stderr, "error: cannot save the configuration for the batch screen\n");
        return false;
    }
    PromptService::SetPromptHandler([&path](const PromptService::Prompt& prompt) {
        if (prompt.Kind == PromptService::PromptKind::OpenFile) {
            return PromptService::PromptAnswer{PromptService::Accepted, path};
        }
        std::fprintf(stderr, "note: declined \"%s\"\n", qPrintable(prompt.Text));
        return PromptService::PromptAnswer{};
    });
    bool done = true;
    form.ShowBatch();
    if (auto* batch = qobject_cast<TFrameBatch*>(form.CurrentFrame())) {
        TValueListEditor& editor = *batch->EditorScreen;
        for (int row = 0; row < editor.RowCount(); ++row) {
            if (editor.Key(row) == QStringLiteral("SPA1")) {
                editor.setCurrentCell(row, 0);
            }
        }
        done &= camera.Take(form, QStringLiteral("batch-") + tag);
        TDialog address(&form, TDialog::Layout::WithInput, TDialog::Buttons::OkCancel);
        address.SetTexts(46, 90, 15);
        address.SetInputText(QStringLiteral("1"));
        done &= camera.Take(address, QStringLiteral("batch-address-") + tag);
        address.hide();
    } else {
        std::fprintf(stderr, "error: the batch screen did not open\n");
        done = false;
    }
    form.ShowStart();
    PromptService::SetPromptHandler({});
    return done;
}

// The compare dialog with a saved configuration that differs from the device in each way a
// verdict tells: values that can be written, one outside its limits, the address and a register
// the description lacks.
bool PictureCompare(TFormMain& form, const Camera& camera, const QString& tag) {
    const Device device = CConfigurationController::GetCurrentDevice();
    ConfigurationFile::SavedConfiguration saved{ConfigurationFile::AllRegisters(device), {}};
    if (CCommunicationController::ReadRegisters(saved.Registers) != ControllerResult::Done) {
        std::fprintf(stderr, "error: cannot read the configuration for the compare dialog\n");
        return false;
    }
    saved.Values = ConfigurationFile::CachedValues(saved.Registers);
    const std::vector<std::pair<QString, std::int64_t>> changes{{QStringLiteral("HR_FILT"), 25},
                                                                {QStringLiteral("HR_SPA1"), 2300},
                                                                {QStringLiteral("HR_OFFS"), 5000},
                                                                {QStringLiteral("HR_ADDR"), 5}};
    for (const auto& [uid, value] : changes) {
        for (std::size_t i = 0; i < saved.Registers.size(); ++i) {
            if (saved.Registers[i].uniqueIdentifier == uid) {
                saved.Values[i] = value;
            }
        }
    }
    saved.Registers.push_back({QStringLiteral("HR_GHOST")});
    saved.Values.push_back(3);
    TDialogCompare dialog(saved, &form);
    dialog.Compare();
    const bool done = camera.Take(dialog, QStringLiteral("compare-") + tag);
    dialog.hide();
    return done;
}

bool PictureLanguage(const Camera& camera, const QString& tag) {
    bool done = true;
    TFormMain form;
    done &= camera.Take(form, QStringLiteral("start-") + tag);
    // The search screen with the simulated device recognised.
    form.ShowSearch();
    done &= camera.Take(form, QStringLiteral("search-") + tag);
    done &= PictureConfiguration(form, camera, tag);
    done &= PicturePanels(form, camera, tag);
    done &= PictureBatch(form, camera, tag);
    done &= PictureCompare(form, camera, tag);

    TFormConnectionParameters parameters(&form);
    done &= camera.Take(parameters, QStringLiteral("connection-") + tag);
    parameters.hide();

    // A search that fails: its status line under the search button.
    const QString port = CConfigurationController::GetCommunicationSettings().Port;
    UsePort(QStringLiteral("/no-such-folder/ttyNONE"));
    form.ShowSearch();
    done &= camera.Take(form, QStringLiteral("search-failed-") + tag);
    UsePort(port);
    // An address no device may have: nothing is sent, and the search says why.
    const int address = CConfigurationController::GetCommunicationSettings().Address;
    UseAddress(256);
    form.ShowSearch();
    done &= camera.Take(form, QStringLiteral("search-address-") + tag);
    UseAddress(address);

    TFormOptions options(&form);
    done &= camera.Take(options, QStringLiteral("options-") + tag);
    options.hide();
    TDialogAbout about(&form);
    done &= camera.Take(about, QStringLiteral("about-") + tag);
    about.hide();

    TDialog question(&form, TDialog::Layout::MessageOnly, TDialog::Buttons::YesNo);
    question.SetTexts(5, 63, 10);
    done &= camera.Take(question, QStringLiteral("dialog-question-") + tag);
    question.hide();
    TDialog input(&form, TDialog::Layout::WithInput, TDialog::Buttons::OkCancel);
    input.SetTexts(6, 116, 61);
    input.SetInputText(QStringLiteral("0"));
    done &= camera.Take(input, QStringLiteral("dialog-input-") + tag);
    input.hide();
    return done;
}

// The firmware update window, in English whatever the language: as it opens with a file chosen,
// and with the log of an update by the simulated library when its closing message appears.
bool PictureFirmware(const Camera& camera) {
    TFormMain form;
    form.show();
    form.ShowSearch();
    qputenv("FIRMUPD_SIM_DELAY_MS", "0");
    TFormBootLoader bootLoader(&form);
    const QList<QListWidgetItem*> found =
        bootLoader.LbFirmwares->findItems(QStringLiteral("nx48.hex"), Qt::MatchExactly);
    if (found.isEmpty()) {
        std::fprintf(stderr, "error: no firmware nx48.hex to choose\n");
        return false;
    }
    bootLoader.LbFirmwares->setCurrentItem(found.front());
    bool done = camera.Take(bootLoader, QStringLiteral("firmware"));
    PromptService::SetPromptHandler([&](const PromptService::Prompt& prompt) {
        if (prompt.Buttons == PromptService::MessageButtons::Ok) {
            done &= camera.Take(bootLoader, QStringLiteral("firmware-updated"));
        }
        return PromptService::PromptAnswer{PromptService::Accepted, {}};
    });
    bootLoader.ButtonAplicarFirmwareClick();
    PromptService::SetPromptHandler({});
    return done;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: pandrel-screenshots OUTPUT_FOLDER [pt|en|es|de...]\n");
        return 1;
    }
    const QString& output = arguments.front();
    QStringList tags = arguments.mid(1);
    if (tags.isEmpty()) {
        tags = kLanguageTags;
    }
    QTemporaryDir settingsFolder;
    if (!settingsFolder.isValid() || !QDir().mkpath(output)) {
        std::fprintf(stderr, "error: cannot prepare the folders\n");
        return 1;
    }
    std::unique_ptr<DeviceSimulator> simulator;
    try {
        simulator = ServeSampleDevice();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: cannot serve the sample device: %s\n", error.what());
        return 1;
    }
    const QString suffix = application.devicePixelRatio() > 1 ? QStringLiteral("@2x") : QString();
    const Camera camera(output, suffix);
    bool done = true;
    for (const QString& tag : tags) {
        const int language = static_cast<int>(kLanguageTags.indexOf(tag));
        if (language < 0) {
            std::fprintf(stderr, "error: unknown language %s\n", qPrintable(tag));
            return 1;
        }
        // Each language from a fresh start, as the program would begin with that setting.
        const QString userFolder = settingsFolder.filePath(tag + QStringLiteral("/"));
        SetUserDataFolder(userFolder);
        if (!WriteSettings(userFolder, language, simulator->PortPath())) {
            std::fprintf(stderr, "error: cannot write the settings\n");
            return 1;
        }
        done &= PictureLanguage(camera, tag);
    }
    done &= PictureFirmware(camera);
    return done ? 0 : 1;
}
