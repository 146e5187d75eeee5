/*
 * Builds the start screen. A gradient banner carries the logo, program title and version. Below it
 * sit three equal-width cards, centred vertically between stretches, and a link to the maker's
 * site at the bottom right. MakeCard builds each card and hands back its button, caption and
 * explanation through reference parameters, which the constructor stores in public members.
 * ApplyTexts sets only the translated texts. Title and version number come from the program
 * identity once, at construction.
 */
#include "ui/TFrameStart.h"

#include "services/CTranslationController.h"
#include "services/ProgramIdentity.h"
#include "services/TextNumbers.h"
#include "ui/Artwork.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using CTranslationController::GetText;

namespace {

// Side, in pixels, of the square icon on each card's button.
constexpr int kCardIconSize = 72;

// One way in: a large button, a bold caption and an explanation, on a white card.
QWidget* MakeCard(QWidget* parent, const char* name, Glyph glyph, QToolButton*& button,
                  QLabel*& caption, QLabel*& explanation) {
    // The card's name serves as its object name and as the id selector in its sheet, so the
    // background and border rule applies only to the card. Without it, the same rule would apply
    // to the labels and button inside it too.
    auto* card = new QWidget(parent);
    card->setObjectName(QString::fromLatin1(name));
    card->setAttribute(Qt::WA_StyledBackground);
    // arg fills %1 with the card's object name.
    card->setStyleSheet(
        QStringLiteral(
            "#%1 { background: #FFFFFF; border: 1px solid #D9DEE6; border-radius: 10px; }"
            "QToolButton { border: 1px solid transparent; border-radius: 12px; padding: 6px; }"
            "QToolButton:hover { background: #EDF3FC; border-color: #D3E1F7; }"
            "QToolButton:pressed { background: #DCE8FA; }")
            .arg(card->objectName()));

    // Assigning through the reference parameters here and below leaves the caller's pointers set
    // when the card returns.
    button = new QToolButton(card);
    button->setIcon(FeatureIcon(glyph));
    button->setIconSize(QSize(kCardIconSize, kCardIconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);

    caption = new QLabel(card);
    caption->setAlignment(Qt::AlignHCenter);
    caption->setWordWrap(true);
    QFont bold = caption->font();
    bold.setBold(true);
    // The caption is bold and 15 percent larger than the label's default font.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    caption->setFont(bold);

    explanation = new QLabel(card);
    explanation->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    explanation->setWordWrap(true);
    explanation->setStyleSheet(QStringLiteral("color: #5B6675;"));

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 22, 16, 22);
    column->setSpacing(8);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(caption);
    // The explanation takes the card's spare height and is aligned to the top. Since the cards in
    // one row share a height, the captions line up across them whatever the explanations' lengths.
    column->addWidget(explanation, 1);
    return card;
}

} // namespace

TFrameStart::TFrameStart(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TFrameStart"));

    auto* banner = new QWidget(this);
    banner->setObjectName(QStringLiteral("Banner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(QStringLiteral("#Banner { background: qlineargradient(x1:0, y1:0, x2:1, "
                                         "y2:0, stop:0 #1B2F4E, stop:1 #27456F); }"
                                         "QLabel { color: #FFFFFF; }"));
    Logo = new QLabel(banner);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setPixmap(LogoPixmap(64));
    LabelTitle = new QLabel(ProgramName(), banner);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = LabelTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.1);
    LabelTitle->setFont(titleFont);
    LabelVersionCaption = new QLabel(banner);
    LabelVersionCaption->setObjectName(QStringLiteral("LabelVersionCaption"));
    // The caption stays hidden, yet ApplyTexts still sets its text.
    LabelVersionCaption->hide();
    LabelVersionNumber = new QLabel(ProgramVersion(), banner);
    LabelVersionNumber->setObjectName(QStringLiteral("LabelVersionNumber"));
    LabelVersionNumber->setStyleSheet(QStringLiteral("color: #B8C7DD;"));
    LabelVersionNumber->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // As wide as the logo, so that the title sits in the middle of the banner.
    LabelVersionNumber->setMinimumWidth(64);

    auto* bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(22, 14, 22, 12);
    bannerRow->setSpacing(16);
    bannerRow->addWidget(Logo);
    // Stretch 1 gives the title all the width left between the logo and the version.
    bannerRow->addWidget(LabelTitle, 1);
    bannerRow->addWidget(LabelVersionCaption, 0, Qt::AlignBottom);
    bannerRow->addWidget(LabelVersionNumber, 0, Qt::AlignBottom);

    Panel1 = MakeCard(this, "Panel1", Glyph::Communication, ButtonComm, LabelCommButton, MemoComm);
    Panel2 = MakeCard(this, "Panel2", Glyph::Search, ButtonConfig, LabelConfigButton, MemoConfig);
    PanelButtons =
        MakeCard(this, "PanelButtons", Glyph::Batch, ButtonBatch, LabelBatchButton, MemoBatch);
    // MakeCard names only the card, so the buttons get their object names here.
    ButtonComm->setObjectName(QStringLiteral("ButtonComm"));
    ButtonConfig->setObjectName(QStringLiteral("ButtonConfig"));
    ButtonBatch->setObjectName(QStringLiteral("ButtonBatch"));

    LinkLabel1 = new QLabel(this);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    const QString address = MakerSiteAddress();
    // The link's text is only the address's host; its target is the full address.
    LinkLabel1->setText(QStringLiteral("<a href=\"%1\" style=\"color:#2F6FD6;\">%2</a>")
                            .arg(address, QUrl(address).host()));
    // The flags let mouse and keyboard activate the link, and linkActivated then delivers the href
    // to the slot below.
    LinkLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(LinkLabel1, &QLabel::linkActivated, this, &TFrameStart::LinkLabel1LinkClick);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(16);
    cards->addWidget(Panel1, 1);
    cards->addWidget(Panel2, 1);
    cards->addWidget(PanelButtons, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(22, 20, 22, 12);
    body->setSpacing(10);
    // Equal stretches above and below centre the row of cards; the link follows the lower stretch,
    // so it sits at the bottom.
    body->addStretch(1);
    body->addLayout(cards);
    body->addStretch(1);
    body->addWidget(LinkLabel1, 0, Qt::AlignRight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(banner);
    column->addLayout(body, 1);

    // Runs last, once every label it fills exists.
    ApplyTexts();
}

void TFrameStart::ApplyTexts() {
    LabelVersionCaption->setText(GetText(TextNumber::VersionLabel));
    LabelCommButton->setText(GetText(TextNumber::SetUpConnection));
    MemoComm->setText(GetText(TextNumber::SetUpConnectionHint));
    LabelConfigButton->setText(GetText(TextNumber::ConfigureDevice));
    MemoConfig->setText(GetText(TextNumber::ConfigureDeviceHint));
    LabelBatchButton->setText(GetText(TextNumber::BatchConfiguration));
    MemoBatch->setText(GetText(TextNumber::BatchConfigurationHint));
}

void TFrameStart::LinkLabel1LinkClick(const QString& link) {
    // The link is handed to the desktop's default handler; the result of openUrl is not checked.
    QDesktopServices::openUrl(QUrl(link));
}
