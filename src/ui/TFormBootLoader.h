#pragma once

#include <QDialog>
#include <QString>

class ProportionalPicture;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
struct FirmwareUpdateHooks;

// The firmware update of the recognised device: the firmware files of a folder, the update with
// the chosen one through the firmware-update library, and the update's own log. Its texts are
// the same English ones in every language. The update itself is RunFirmwareUpdate; the window
// only shows what it reports.
class TFormBootLoader : public QDialog {
    Q_OBJECT

public:
    // The window as it opens (FormShow).
    explicit TFormBootLoader(QWidget* parent = nullptr);

    // Shows the current device, lists the default firmware folder, clears the log; Apply stays
    // disabled until a file is chosen.
    void FormShow();
    // Lets the user pick another folder and lists it.
    void ButtonBrowseFirmwaresClick();
    // Apply follows the list's selection; the selected name is kept for the update.
    void LbFirmwaresClick();
    // The update with the selected file. Ends with a message and the window closed once the
    // device has been touched; otherwise the window stays open.
    void ButtonAplicarFirmwareClick();
    // One step of the progress bar, which fills in 20 steps.
    void TimerProgressoTimer();
    // Escape and the close box do nothing while the update runs.
    void reject() override;

    // The folder whose firmware files are listed.
    const QString& FirmwareFolder() const { return firmwareFolder_; }
    // The file name the next update uses.
    const QString& SelectedFileName() const { return selectedFileName_; }

    ProportionalPicture* Image1 = nullptr;
    QLabel* LabelTituloDispositivos = nullptr;
    QLabel* LabelTextoNome = nullptr;
    QLabel* LabelNome = nullptr;
    QLabel* LabelTextoModelo = nullptr;
    QLabel* LabelModelo = nullptr;
    QLabel* LabelTextoFirmware = nullptr;
    QLabel* LabelFirmware = nullptr;
    QLabel* LabelTituloFirmwares = nullptr;
    QListWidget* LbFirmwares = nullptr;
    QPushButton* ButtonBrowseFirmwares = nullptr;
    QPushButton* ButtonAplicarFirmware = nullptr;
    QProgressBar* prbProgresso = nullptr;
    QGroupBox* GroupLog = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    QTimer* TimerProgresso = nullptr;

protected:
    // The Enter key in the list box starts the update (LbFirmwaresKeyPress).
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window cannot be closed while the update runs (FormClose).
    void closeEvent(QCloseEvent* event) override;

private:
    void ListFolder(const QString& folder);
    void AddLog(const QString& text);
    void AddLogText(const QString& text);
    void SetHourglass(bool on);
    void EnableButtons(bool enabled);
    FirmwareUpdateHooks Hooks();

    QString firmwareFolder_;
    QString selectedFileName_;
    int ticks_ = 0;
    bool updated_ = false;
    // Set from the first log line of an update to its end: the list box still takes the Enter
    // key and a double click while pending events run, which must not start a second update.
    bool updating_ = false;
    bool hourglass_ = false;
};
