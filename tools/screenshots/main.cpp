// Takes pictures of the program's screens and dialogs, in each language, without a display:
//   pandrel-screenshots OUTPUT_FOLDER [LANGUAGE...]
// Run with QT_QPA_PLATFORM=offscreen (set when missing); QT_SCALE_FACTOR=2 gives pictures at
// twice the size, which the names then carry as "@2x".

#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/IniFile.h"
#include "ui/TApplication.h"
#include "ui/TDialog.h"
#include "ui/TDialogAbout.h"
#include "ui/TFormMain.h"
#include "ui/TFormOptions.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QStringList kLanguageTags = {QStringLiteral("pt"), QStringLiteral("en"), QStringLiteral("es"),
                                   QStringLiteral("de")};

// The settings the program starts with: the language, and a port so that the search opens.
bool WriteSettings(const QString& folder, int language) {
    IniFile file;
    file.WriteInteger(QStringLiteral("INTERFACE"), QStringLiteral("LANGUAGE"), language);
    file.WriteString(QStringLiteral("COMMUNICATION"), QStringLiteral("PORT"),
                     QStringLiteral("COM3"));
    return QDir().mkpath(folder) && file.Save(QDir(folder).filePath(QStringLiteral("default.ini")));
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

bool PictureLanguage(const Camera& camera, const QString& tag) {
    bool done = true;
    TFormMain form;
    done &= camera.Take(form, QStringLiteral("start-") + tag);
    form.ShowSearch();
    done &= camera.Take(form, QStringLiteral("search-") + tag);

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
    const QString output = arguments.front();
    QStringList tags = arguments.mid(1);
    if (tags.isEmpty()) {
        tags = kLanguageTags;
    }
    QTemporaryDir settingsFolder;
    if (!settingsFolder.isValid() || !QDir().mkpath(output)) {
        std::fprintf(stderr, "error: cannot prepare the folders\n");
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
        if (!WriteSettings(userFolder, language)) {
            std::fprintf(stderr, "error: cannot write the settings\n");
            return 1;
        }
        done &= PictureLanguage(camera, tag);
    }
    return done ? 0 : 1;
}
