#pragma once

#include "comm/PortListing.h"
#include "services/CConfigurationController.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the connection parameters dialog shows, as list indexes; -1 where nothing is chosen or a
// text could not be read.
struct ConnectionChoice {
    QString Port;
    std::int32_t BaudRate = -1;
    std::int32_t DataBits = -1;
    std::int32_t Parity = -1;
    std::int32_t StopBits = -1;
    std::int32_t Address = 1;
    std::int32_t Timeout = -1;
};

// The text number of the first thing the choice lacks, checked in the order port, baud rate,
// data bits, parity, stop bits, address, timeout (texts 72 to 78); 0 when nothing is missing.
int FirstMissingChoice(const ConnectionChoice& choice);

// The settings an accepted choice stores: the list indexes as they are, except the data bits,
// whose only item means eight (stored as 3).
CommunicationSettings SettingsOfChoice(const ConnectionChoice& choice);

// The item of the data-bits list that shows `storedDataBits` (data bits minus 5), or -1 for a
// number of bits the list does not offer.
int DataBitsItem(std::int32_t storedDataBits);

// The connection parameters dialog: the serial port and its line settings, and the time-out of
// the Modbus requests. The port is picked from the machine's ports or typed, as a link or a
// pseudo-terminal is.
class TFormConnectionParameters : public QDialog {
    Q_OBJECT

public:
    // Lists the machine's serial ports and shows the settings.
    explicit TFormConnectionParameters(QWidget* parent = nullptr);

    void FormShow();
    void ApplyTexts();
    void LoadFromSettings();
    // Stores what is shown and returns true, or shows what is missing and returns false. A port
    // that does not exist now is stored only when the user says so: an adapter may be plugged
    // in later, but a typing error should not go unnoticed.
    bool StoreSettings();
    ConnectionChoice ShownChoice() const;

    QGroupBox* GroupSerial = nullptr;
    QLabel* LabelPort = nullptr;
    QComboBox* ComboPort = nullptr;
    QLabel* LabelSecondBits = nullptr;
    QComboBox* ComboSecondBits = nullptr;
    QLabel* LabelDataBits = nullptr;
    QComboBox* ComboDataBits = nullptr;
    QLabel* LabelParity = nullptr;
    QComboBox* ComboParity = nullptr;
    QLabel* LabelStopBits = nullptr;
    QComboBox* ComboStopBits = nullptr;
    QGroupBox* GroupModbus = nullptr;
    QLabel* LabelTimeout = nullptr;
    QLineEdit* EditTimeout = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    void FormCreate();
    // The location of the port the user picked or typed.
    QString ShownPort() const;
    void PortPicked(int index);
    void ButtonOkClick();
    void ButtonCancelClick();

    std::vector<SerialPortEntry> ports_;
};
