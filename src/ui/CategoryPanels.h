#pragma once

#include <QList>
#include <QScrollArea>

class QToolButton;
class QTreeWidget;
class QVBoxLayout;

// One category: a header that folds and unfolds the panel, and the tree of its screens below.
class TCategoryPanel : public QWidget {
    Q_OBJECT

public:
    TCategoryPanel(const QString& caption, QWidget* parent = nullptr);

    // The panel's height when unfolded, header included.
    void SetExpandedHeight(int height);
    void SetCollapsed(bool collapsed);
    bool IsCollapsed() const;

    QToolButton* Header = nullptr;
    QTreeWidget* Tree = nullptr;

private:
    int expandedHeight_ = 0;
};

// Category panels stacked from the top in a scroll area that follows its scroll bar as it moves.
class TCategoryPanelGroup : public QScrollArea {
    Q_OBJECT

public:
    explicit TCategoryPanelGroup(QWidget* parent = nullptr);

    TCategoryPanel* AddPanel(const QString& caption);
    // Removes and destroys every panel.
    void ClearPanels();
    const QList<TCategoryPanel*>& Panels() const { return panels_; }
    void ScrollToTop();

private:
    QVBoxLayout* column_ = nullptr;
    QList<TCategoryPanel*> panels_;
};
