/*
 * Checks the category tree used to pick screens. SetUp builds three categories with screens, folds
 * the last one, gives the tree focus and marks the first screen. Tests then send key presses and
 * read the current item. Keys must move only between visible screens and never land on a category,
 * and exactly one selected item must follow the current one.
 */
#include "ui/CategoryPanels.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

// The one tree of categories and screens: the keys go from screen to screen over the
// categories, and one screen at a time is marked.

namespace {

class CategoryTree : public testing::Test {
protected:
    void SetUp() override {
        QTreeWidgetItem* display = tree_.AddCategory(QStringLiteral("Display"));
        tree_.AddScreen(display, QStringLiteral("Indication"), 0);
        tree_.AddScreen(display, QStringLiteral("Scale"), 1);
        QTreeWidgetItem* alarms = tree_.AddCategory(QStringLiteral("Alarms"));
        tree_.AddScreen(alarms, QStringLiteral("Alarm 1"), 2);
        QTreeWidgetItem* folded = tree_.AddCategory(QStringLiteral("Folded"));
        tree_.AddScreen(folded, QStringLiteral("Hidden"), 3);
        // Folded stays collapsed, so keys cannot reach its screen Hidden; that is why End stops at
        // Alarm 1.
        folded->setExpanded(false);
        tree_.show();
        tree_.setFocus();
        tree_.MarkCurrent(tree_.FindScreen(QStringLiteral("Indication")));
    }

    QString Current() const { return tree_.currentItem()->text(0); }

    TCategoryTree tree_;
};

TEST_F(CategoryTree, KeysPassOverCategoriesFromScreenToScreen) {
    struct Step {
        Qt::Key Key;
        const char* Current;
    };
    // Down from Scale skips the Alarms category. At the last or first reachable screen, Down and
    // Up stay put, and Left does not climb to the category.
    const std::vector<Step> steps{
        {Qt::Key_Down, "Scale"},    {Qt::Key_Down, "Alarm 1"}, {Qt::Key_Down, "Alarm 1"},
        {Qt::Key_Left, "Alarm 1"},  {Qt::Key_Up, "Scale"},     {Qt::Key_Up, "Indication"},
        {Qt::Key_Up, "Indication"}, {Qt::Key_End, "Alarm 1"},  {Qt::Key_Home, "Indication"},
    };
    for (const Step& step : steps) {
        QKeyEvent press(QEvent::KeyPress, step.Key, Qt::NoModifier);
        QCoreApplication::sendEvent(&tree_, &press);
        EXPECT_EQ(Current(), QString::fromLatin1(step.Current)) << "after key " << step.Key;
        ASSERT_EQ(tree_.selectedItems().size(), 1);
        EXPECT_EQ(tree_.selectedItems().front(), tree_.currentItem());
    }
}

TEST_F(CategoryTree, FindsScreensOnlyAndMarksOneQuietly) {
    EXPECT_EQ(tree_.FindScreen(QStringLiteral("Alarms")), nullptr) << "a category";
    QTreeWidgetItem* hidden = tree_.FindScreen(QStringLiteral("Hidden"));
    ASSERT_NE(hidden, nullptr);
    int changes = 0;
    QObject::connect(&tree_, &QTreeWidget::currentItemChanged, [&changes] { ++changes; });
    // Hidden is found although it is collapsed. Marking it selects only that item and emits no
    // currentItemChanged.
    tree_.MarkCurrent(hidden);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(tree_.selectedItems(), QList<QTreeWidgetItem*>{hidden});
}

} // namespace
