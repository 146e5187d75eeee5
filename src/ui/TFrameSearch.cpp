#include "ui/TFrameSearch.h"

#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <QLabel>
#include <QVBoxLayout>

TFrameSearch::TFrameSearch(QWidget* parent)
    : TFrameScreen(parent) {
    setObjectName(QStringLiteral("TFrameSearch"));
    LabelSearch = new QLabel(this);
    LabelSearch->setObjectName(QStringLiteral("LabelSearch"));
    LabelSearch->setAlignment(Qt::AlignCenter);
    LabelSearch->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(LabelSearch);
}

void TFrameSearch::ShowSearchButton() {
    LabelSearch->setText(CTranslationController::GetText(48));
}

void TFrameSearch::ShowDevicePanel() {
    LabelSearch->setText(CTranslationController::TranslateText(
        CConfigurationController::GetCurrentDevice().About.ComercialName));
}

void TFrameSearch::ApplyTexts() {
    ShowSearchButton();
}
