/*
 * Builds and drives a two-level tree: top-level category rows that cannot be selected, with screen
 * rows under them that carry their screen number under ScreenNumberRole. AddCategory and AddScreen
 * build the tree, FindScreen looks a screen up by its caption, and MarkCurrent selects a screen
 * without emitting signals. The moveCursor override keeps keyboard navigation on screen rows by
 * stepping past any category row it lands on.
 */
#include "ui/CategoryPanels.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace {

// Feeds the style sheet's item height; setUniformRowHeights lets the view assume every row has
// this one height.
constexpr int kRowHeight = 20;

} // namespace

TCategoryTree::TCategoryTree(QWidget* parent)
    : QTreeWidget(parent) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setIndentation(12);
    // The current screen keeps its highlight while the user edits its values elsewhere.
    setStyleSheet(QStringLiteral("QTreeWidget::item { height: %1px; }"
                                 "QTreeWidget::item:selected:!active { background: #2F6FD6;"
                                 " color: white; }")
                      .arg(kRowHeight));
}

QTreeWidgetItem* TCategoryTree::AddCategory(const QString& caption) {
    auto* category = new QTreeWidgetItem(this, {caption});
    // A category holds screens; it is no screen to be shown.
    category->setFlags(Qt::ItemIsEnabled);
    QFont bold = font();
    bold.setBold(true);
    category->setFont(0, bold);
    category->setExpanded(true);
    return category;
}

QTreeWidgetItem* TCategoryTree::AddScreen(QTreeWidgetItem* category, const QString& caption,
                                          int number) {
    auto* screen = new QTreeWidgetItem(category, {caption});
    screen->setData(0, ScreenNumberRole, number);
    return screen;
}

QTreeWidgetItem* TCategoryTree::FindScreen(const QString& caption) const {
    // MatchRecursive searches the children as well; a category whose caption equals a screen's is
    // passed over by the parent check, and the first matching screen wins.
    const QList<QTreeWidgetItem*> found = findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* node : found) {
        if (node->parent()) {
            return node;
        }
    }
    return nullptr;
}

void TCategoryTree::MarkCurrent(QTreeWidgetItem* screen) {
    // The blocker holds back the current-item and selection signals until it goes out of scope, so
    // listeners do not load the shown screen a second time.
    const QSignalBlocker quiet(this);
    setCurrentItem(screen);
    scrollToItem(screen);
}

QModelIndex TCategoryTree::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Left and Right would collapse or expand a category or jump to it; returning the current
    // index keeps the cursor where it is.
    if (action == MoveLeft || action == MoveRight) {
        return currentIndex();
    }
    const QModelIndex next = QTreeWidget::moveCursor(action, modifiers);
    // No move, or a move onto a screen row, passes through unchanged; only a top-level row needs
    // redirecting.
    if (!next.isValid() || next.parent().isValid()) {
        return next;
    }
    // A category on the way: the nearest screen past it, else the nearest before it.
    const bool upwards = action == MoveUp || action == MovePrevious || action == MovePageUp;
    // Steps over top-level rows in one direction until a child row is found or the tree ends,
    // which gives an invalid index. Example: Down on the last screen of category A lands on
    // category B, and the walk below reaches B's first screen.
    const auto screenFrom = [this](QModelIndex index, bool up) {
        while (index.isValid() && !index.parent().isValid()) {
            index = up ? indexAbove(index) : indexBelow(index);
        }
        return index;
    };
    QModelIndex screen = screenFrom(next, upwards);
    // Up on the first screen of the first category lands on that category; nothing lies above it,
    // so the downward walk returns that same first screen.
    if (!screen.isValid()) {
        screen = screenFrom(next, !upwards);
    }
    // A tree of categories without screens yields no screen either way, and the cursor stays put.
    return screen.isValid() ? screen : currentIndex();
}
