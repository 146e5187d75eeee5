#pragma once

#include <QTreeWidget>

// The categories of an interface description in one tree, each with its screens under it. Only a
// screen can become current, one at a time, and it stays highlighted while the user works on it;
// the arrow keys move from screen to screen across the categories.
class TCategoryTree : public QTreeWidget {
    Q_OBJECT

public:
    // The number a screen node carries, for the one who built the tree.
    static constexpr int ScreenNumberRole = Qt::UserRole;

    explicit TCategoryTree(QWidget* parent = nullptr);

    QTreeWidgetItem* AddCategory(const QString& caption);
    QTreeWidgetItem* AddScreen(QTreeWidgetItem* category, const QString& caption, int number);
    // The screen node of that caption, in any category; none when there is no such screen.
    QTreeWidgetItem* FindScreen(const QString& caption) const;
    // Makes the node current and highlighted without telling anyone: the screen is shown already.
    void MarkCurrent(QTreeWidgetItem* screen);

protected:
    // The keys pass over the categories from screen to screen.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};
