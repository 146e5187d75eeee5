/*
 * Builds the about dialog, which shows the program's name and version above a list of the devices
 * in the catalogue. FormShow fills that list and then calls ApplyTexts, which sets every caption
 * from a text number. The name and version number are fixed at construction and are never
 * translated.
 */
#include "ui/TDialogAbout.h"

#include "descriptions/CDescriptionsController.h"
#include "services/CTranslationController.h"
#include "services/ProgramIdentity.h"
#include "services/TextNumbers.h"
#include "ui/Artwork.h"
#include "ui/DialogButtons.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using CTranslationController::GetText;

// Example: a device whose translated name is X, with firmware 3 and version 12, gives "X - f3 -
// v12". An empty vector gives an empty list and a blank memo.
QStringList AboutDeviceLines(const std::vector<DevicePtr>& devices) {
    QStringList lines;
    for (const DevicePtr& device : devices) {
        lines.append(CTranslationController::TranslateText(device->About.ComercialName) +
                     QStringLiteral(" - f") +
                     QString::number(device->Identification.FirmwareVersion) +
                     QStringLiteral(" - v") + QString::number(device->Identification.Version));
    }
    return lines;
}

TDialogAbout::TDialogAbout(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TDialogAbout"));

    auto* logo = new QLabel(this);
    logo->setPixmap(LogoPixmap(56));
    LabelName = new QLabel(ProgramName(), this);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    QFont nameFont = LabelName->font();
    nameFont.setBold(true);
    // The program name is bold at 1.9 times the inherited point size.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.9);
    LabelName->setFont(nameFont);
    LabelName->setStyleSheet(QStringLiteral("color: #1B2F4E;"));
    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setStyleSheet(QStringLiteral("color: #5B6675;"));
    LabelVersionNumber = new QLabel(ProgramVersion(), this);
    LabelVersionNumber->setObjectName(QStringLiteral("LabelVersionNumber"));
    LabelVersionNumber->setStyleSheet(QStringLiteral("color: #5B6675;"));

    GroupDevices = new QGroupBox(this);
    GroupDevices->setObjectName(QStringLiteral("GroupDevices"));
    MemoDevices = new QPlainTextEdit(GroupDevices);
    MemoDevices->setObjectName(QStringLiteral("MemoDevices"));
    MemoDevices->setReadOnly(true);
    // The scroll bar is always shown and lines never wrap, so a long device line scrolls sideways
    // instead of breaking.
    MemoDevices->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoDevices->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* devicesColumn = new QVBoxLayout(GroupDevices);
    devicesColumn->addWidget(MemoDevices);

    const DialogButtons buttons = MakeDialogButtons(this, "ButtonOk");
    ButtonOk = buttons.Accept;
    // There is only an accept button; Escape still rejects through QDialog's own handling.
    connect(buttons.Box, &QDialogButtonBox::accepted, this, &TDialogAbout::accept);

    auto* versionRow = new QHBoxLayout;
    versionRow->setSpacing(6);
    versionRow->addWidget(LabelVersion);
    versionRow->addWidget(LabelVersionNumber);
    versionRow->addStretch(1);
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(2);
    nameColumn->addWidget(LabelName);
    nameColumn->addLayout(versionRow);
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(logo);
    header->addLayout(nameColumn, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 14);
    column->setSpacing(14);
    column->addLayout(header);
    column->addWidget(GroupDevices, 1);
    AddDialogButtons(column, buttons);
    // This is a starting size; layout minimums can make the dialog larger.
    resize(440, 360);

    // The dialog is created each time it is opened, so this is the moment it is shown.
    FormShow();
}

void TDialogAbout::FormShow() {
    MemoDevices->setPlainText(
        AboutDeviceLines(CDescriptionsController::GetCatalogueDevices()).join(QLatin1Char('\n')));
    ApplyTexts();
}

void TDialogAbout::ApplyTexts() {
    // Every caption here is looked up again on each call, so calling it again shows the texts of
    // the current language.
    setWindowTitle(GetText(TextNumber::About));
    LabelVersion->setText(GetText(TextNumber::VersionLabel));
    GroupDevices->setTitle(GetText(TextNumber::SupportedDevices));
    ButtonOk->setText(GetText(TextNumber::Ok));
}
