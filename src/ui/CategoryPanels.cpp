#include "ui/CategoryPanels.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kHeaderHeight = 26;
constexpr int kRowHeight = 20;

} // namespace

TCategoryPanel::TCategoryPanel(const QString& caption, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TCategoryPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#TCategoryPanel { background: #FFFFFF; border: 1px solid #D9DEE6;"
                                 " border-radius: 4px; }"));

    Header = new QToolButton(this);
    Header->setObjectName(QStringLiteral("Header"));
    Header->setText(caption);
    Header->setCheckable(true);
    Header->setChecked(true);
    Header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Header->setArrowType(Qt::DownArrow);
    Header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Header->setFixedHeight(kHeaderHeight);
    Header->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; border-bottom: 1px solid #D9DEE6; border-top-left-radius: 4px;"
        " border-top-right-radius: 4px; background: #E9EEF5; font-weight: bold; text-align: left;"
        " padding-left: 4px; color: #1B2F4E; }"
        "QToolButton:hover { background: #DCE5F1; }"));

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setHeaderHidden(true);
    Tree->setRootIsDecorated(false);
    Tree->setUniformRowHeights(true);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree->setFrameShape(QFrame::NoFrame);
    Tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Tree->setStyleSheet(
        QStringLiteral("QTreeWidget::item { height: %1px; padding-left: 4px; }").arg(kRowHeight));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(Header);
    column->addWidget(Tree, 1);

    connect(Header, &QToolButton::toggled, this, [this](bool open) { SetCollapsed(!open); });
}

void TCategoryPanel::SetExpandedHeight(int height) {
    expandedHeight_ = height;
    if (!IsCollapsed()) {
        setFixedHeight(expandedHeight_);
    }
}

void TCategoryPanel::SetCollapsed(bool collapsed) {
    Header->setChecked(!collapsed);
    Header->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    Tree->setVisible(!collapsed);
    setFixedHeight(collapsed ? kHeaderHeight + 2 : expandedHeight_);
}

bool TCategoryPanel::IsCollapsed() const {
    return !Header->isChecked();
}

TCategoryPanelGroup::TCategoryPanelGroup(QWidget* parent)
    : QScrollArea(parent) {
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("PanelCategoriesContent"));
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(4, 4, 4, 4);
    column_->setSpacing(6);
    column_->addStretch(1);
    setWidget(content);
}

TCategoryPanel* TCategoryPanelGroup::AddPanel(const QString& caption) {
    auto* panel = new TCategoryPanel(caption, widget());
    // Before the stretch that keeps the panels at the top.
    column_->insertWidget(column_->count() - 1, panel);
    panels_.append(panel);
    return panel;
}

void TCategoryPanelGroup::ClearPanels() {
    for (TCategoryPanel* panel : std::as_const(panels_)) {
        column_->removeWidget(panel);
        panel->hide();
        // A tree's own signal may be what led here.
        panel->deleteLater();
    }
    panels_.clear();
}

void TCategoryPanelGroup::ScrollToTop() {
    verticalScrollBar()->setValue(0);
}
