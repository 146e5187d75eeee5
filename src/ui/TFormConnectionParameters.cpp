/*
 * Edits the serial-port and Modbus connection settings and stores them in the configuration
 * controller. FormCreate fills the port list from the system, and FormShow sets the texts in the
 * program's language and loads the stored settings into the fields. On OK, ShownChoice reads the
 * fields back, FirstMissingChoice rejects the first field that is unset or out of range, a port
 * the system did not list must be confirmed, and SettingsOfChoice builds what is stored. The list
 * fields are stored as their selected indexes, so a stored value is also the item selected when
 * the dialog opens. The port list shows a descriptive label per item, while the item's data holds
 * the name that is stored.
 */
#include "ui/TFormConnectionParameters.h"

#include "comm/PortListing.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/DialogButtons.h"
#include "ui/PromptService.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using CTranslationController::GetText;

namespace {

// The data-bits list offers eight bits only, which the settings keep as 8 - 5.
constexpr std::int32_t kEightDataBits = 3;
// The single "8" item sits at index 0 of the data-bits list.
constexpr int kEightDataBitsItem = 0;
// Parity items: even, odd, none.
constexpr std::int32_t kParityTexts[] = {TextNumber::ParityEven, TextNumber::ParityOdd,
                                         TextNumber::ParityNone};

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items = {}) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->setMinimumContentsLength(10);
    return list;
}

// An index outside the list leaves it without a selection.
void SelectIndex(QComboBox* list, std::int32_t index) {
    // For example, with the eight baud rates an index of 8 or -1 clears the selection, which
    // FirstMissingChoice then reports.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

} // namespace

// The checks run in field order and only the first failure is reported; an empty port and a
// negative baud rate give ChoosePort. The result is a text number, 0 when all fields are
// acceptable.
int FirstMissingChoice(const ConnectionChoice& choice) {
    if (choice.Port.isEmpty()) {
        return TextNumber::ChoosePort;
    }
    if (choice.BaudRate < 0) {
        return TextNumber::ChooseBaudRate;
    }
    if (choice.DataBits < 0) {
        return TextNumber::ChooseDataBits;
    }
    if (choice.Parity < 0) {
        return TextNumber::ChooseParity;
    }
    if (choice.StopBits < 0) {
        return TextNumber::ChooseStopBits;
    }
    // 0 and 256 both fail; 1 and 255 pass.
    if (choice.Address < 1 || choice.Address > 255) {
        return TextNumber::AddressRange;
    }
    if (choice.Timeout < 0) {
        return TextNumber::ValidTimeout;
    }
    return 0;
}

int DataBitsItem(std::int32_t storedDataBits) {
    // A stored 3 selects item 0; any other value gives -1, so the list starts unselected and OK
    // asks for the data bits.
    return storedDataBits == kEightDataBits ? kEightDataBitsItem : -1;
}

CommunicationSettings SettingsOfChoice(const ConnectionChoice& choice) {
    CommunicationSettings settings;
    settings.Port = choice.Port;
    settings.BaudRate = choice.BaudRate;
    // The data-bits index is not copied, since the only item means eight bits; the stored value is
    // always 3.
    settings.DataBits = kEightDataBits;
    settings.Parity = choice.Parity;
    settings.StopBits = choice.StopBits;
    settings.Timeout = choice.Timeout;
    settings.Address = choice.Address;
    return settings;
}

TFormConnectionParameters::TFormConnectionParameters(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TFormConnectionParameters"));
    // The dialog stays above other windows while it is open.
    setWindowFlag(Qt::WindowStaysOnTopHint);

    GroupSerial = new QGroupBox(this);
    GroupSerial->setObjectName(QStringLiteral("GroupSerial"));
    LabelPort = new QLabel(GroupSerial);
    ComboPort = MakeList(GroupSerial, "ComboPort");
    ComboPort->setEditable(true);
    // A typed name is a choice, not a new entry of the system's list, and the list's labels must
    // not complete what is typed: a label is no port name.
    ComboPort->setInsertPolicy(QComboBox::NoInsert);
    ComboPort->setCompleter(nullptr);
    // The typed port name is capped at the controller's maximum port length.
    ComboPort->lineEdit()->setMaxLength(CConfigurationController::MaxPortLength);
    ComboPort->setMinimumContentsLength(36);
    ComboPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated fires only on a user's pick, so PortPicked can swap the label for the name without
    // reacting to programmatic changes.
    connect(ComboPort, &QComboBox::activated, this, &TFormConnectionParameters::PortPicked);
    LabelSecondBits = new QLabel(GroupSerial);
    ComboSecondBits =
        MakeList(GroupSerial, "ComboSecondBits",
                 {QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                  QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                  QStringLiteral("57600"), QStringLiteral("115200")});
    LabelDataBits = new QLabel(GroupSerial);
    ComboDataBits = MakeList(GroupSerial, "ComboDataBits", {QStringLiteral("8")});
    LabelParity = new QLabel(GroupSerial);
    // Three empty items are created here and given their translated texts by ApplyTexts.
    ComboParity = MakeList(GroupSerial, "ComboParity", {QString(), QString(), QString()});
    LabelStopBits = new QLabel(GroupSerial);
    ComboStopBits = MakeList(GroupSerial, "ComboStopBits", {QStringLiteral("1")});
    auto* serialRows = new QFormLayout(GroupSerial);
    serialRows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    serialRows->addRow(LabelPort, ComboPort);
    serialRows->addRow(LabelSecondBits, ComboSecondBits);
    serialRows->addRow(LabelDataBits, ComboDataBits);
    serialRows->addRow(LabelParity, ComboParity);
    serialRows->addRow(LabelStopBits, ComboStopBits);

    GroupModbus = new QGroupBox(this);
    GroupModbus->setObjectName(QStringLiteral("GroupModbus"));
    LabelTimeout = new QLabel(GroupModbus);
    EditTimeout = new QLineEdit(GroupModbus);
    EditTimeout->setObjectName(QStringLiteral("EditTimeout"));
    // Digits only; a number too large for the settings is refused when the dialog stores it.
    EditTimeout->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,10}")), EditTimeout));
    auto* modbusRows = new QFormLayout(GroupModbus);
    modbusRows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    modbusRows->addRow(LabelTimeout, EditTimeout);
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{LabelPort, ComboPort},
                                {LabelSecondBits, ComboSecondBits},
                                {LabelDataBits, ComboDataBits},
                                {LabelParity, ComboParity},
                                {LabelStopBits, ComboStopBits},
                                {LabelTimeout, EditTimeout}}) {
        // Each label becomes its field's buddy, so a mnemonic in the label text moves focus to the
        // field.
        label->setBuddy(field);
    }

    const DialogButtons buttons = MakeDialogButtons(this, "ButtonOk", "ButtonCancel");
    ButtonOk = buttons.Accept;
    ButtonCancel = buttons.Reject;
    // OK closes the dialog only through ButtonOkClick, after the settings have been stored.
    connect(buttons.Box, &QDialogButtonBox::accepted, this,
            &TFormConnectionParameters::ButtonOkClick);
    connect(buttons.Box, &QDialogButtonBox::rejected, this,
            &TFormConnectionParameters::ButtonCancelClick);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 14);
    column->setSpacing(14);
    column->addWidget(GroupSerial);
    column->addWidget(GroupModbus);
    AddDialogButtons(column, buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // FormCreate must run before FormShow: LoadFromSettings looks for the stored port among the
    // items FormCreate adds.
    FormCreate();
    // The dialog is created each time it is opened, so this is the moment it is shown.
    FormShow();
}

void TFormConnectionParameters::FormCreate() {
    ports_ = ListSerialPorts(CConfigurationController::GetCommunicationSettings().Port);
    for (const SerialPortEntry& port : ports_) {
        // The label is what the list shows; the location, kept as item data, is what gets stored.
        // ports_ is kept for the presence check in StoreSettings.
        ComboPort->addItem(PortEntryLabel(port), port.Location);
    }
}

void TFormConnectionParameters::PortPicked(int index) {
    // The field shows the name that is stored, not the label that explains it.
    if (index >= 0) {
        // After a pick the field shows the location, so ShownPort returns it unchanged unless it
        // also equals some item's label.
        ComboPort->setEditText(ComboPort->itemData(index).toString());
    }
}

QString TFormConnectionParameters::ShownPort() const {
    const QString shown = ComboPort->currentText().trimmed();
    const int item = ComboPort->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Text that exactly matches a label, case included, is mapped to that item's location; any
    // other text is taken as a port name typed by the user.
    return item >= 0 ? ComboPort->itemData(item).toString() : shown;
}

void TFormConnectionParameters::FormShow() {
    ApplyTexts();
    LoadFromSettings();
}

void TFormConnectionParameters::ApplyTexts() {
    setWindowTitle(GetText(TextNumber::ConnectionParameters));
    GroupSerial->setTitle(GetText(TextNumber::SerialPort));
    LabelPort->setText(GetText(TextNumber::PortLabel));
    LabelSecondBits->setText(GetText(TextNumber::BaudRateLabel));
    LabelDataBits->setText(GetText(TextNumber::DataBitsLabel));
    LabelParity->setText(GetText(TextNumber::ParityLabel));
    for (int i = 0; i < ComboParity->count(); ++i) {
        // The loop assumes as many parity items as entries in kParityTexts; both hold three.
        ComboParity->setItemText(i, GetText(kParityTexts[i]));
    }
    LabelStopBits->setText(GetText(TextNumber::StopBitsLabel));
    GroupModbus->setTitle(GetText(TextNumber::Modbus));
    LabelTimeout->setText(GetText(TextNumber::TimeoutLabel));
    ButtonOk->setText(GetText(TextNumber::Ok));
    ButtonCancel->setText(GetText(TextNumber::Cancel));
}

void TFormConnectionParameters::LoadFromSettings() {
    const CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
    // The stored port is shown even when it is missing now, so that OK does not quietly replace
    // it; without one, the first port on offer.
    const int port = settings.Port.isEmpty() ? (ComboPort->count() > 0 ? 0 : -1)
                                             : ComboPort->findData(settings.Port);
    ComboPort->setCurrentIndex(port);
    ComboPort->setEditText(port >= 0 ? ComboPort->itemData(port).toString() : settings.Port);
    SelectIndex(ComboSecondBits, settings.BaudRate);
    // Data bits go through DataBitsItem because the stored value is not an index of the list.
    SelectIndex(ComboDataBits, DataBitsItem(settings.DataBits));
    SelectIndex(ComboParity, settings.Parity);
    SelectIndex(ComboStopBits, settings.StopBits);
    EditTimeout->setText(QString::number(settings.Timeout));
}

ConnectionChoice TFormConnectionParameters::ShownChoice() const {
    ConnectionChoice choice;
    choice.Port = ShownPort();
    choice.BaudRate = ComboSecondBits->currentIndex();
    choice.DataBits = ComboDataBits->currentIndex();
    choice.Parity = ComboParity->currentIndex();
    choice.StopBits = ComboStopBits->currentIndex();
    bool read = false;
    // Empty text, and digit strings above the int range such as "9999999999", fail to convert and
    // become -1, which FirstMissingChoice reports as an invalid timeout.
    const int timeout = EditTimeout->text().toInt(&read);
    choice.Timeout = read ? timeout : -1;
    return choice;
}

bool TFormConnectionParameters::StoreSettings() {
    const ConnectionChoice choice = ShownChoice();
    if (const int missing = FirstMissingChoice(choice); missing != 0) {
        PromptService::ShowMessage(GetText(missing), PromptService::MessageIcon::Warning);
        return false;
    }
    // A port the system did not list is stored only if the user answers yes; the message names it
    // in place of [PORT].
    if (!IsPortPresent(choice.Port, ports_) &&
        !PromptService::Confirm(
            GetText(TextNumber::PortMissing).replace(QStringLiteral("[PORT]"), choice.Port),
            PromptService::MessageButtons::YesNo, PromptService::MessageIcon::Warning)) {
        // Declining leaves the dialog open with nothing stored.
        return false;
    }
    CConfigurationController::SetCommunicationSettings(SettingsOfChoice(choice));
    return true;
}

void TFormConnectionParameters::ButtonOkClick() {
    if (StoreSettings()) {
        accept();
    }
}

void TFormConnectionParameters::ButtonCancelClick() {
    // Cancel closes without storing; the settings keep their earlier values.
    reject();
}
