/*
 * Implements a two-column key/value table whose value cells can be typed, picked from a drop-down
 * or locked, and which marks values that differ from those the rows were filled with. Each value
 * item carries extra roles: its pick list, its read-only flag and its filled value; IsRowEdited
 * compares the text with the filled value, and MarkEdit sets bold, background and tooltip from
 * that comparison. The filling_ flag is raised around every change the code makes to items itself,
 * so the itemChanged handler marks and reports only the user's edits. Column widths are refitted
 * after rows, fonts or size change.
 */
#include "ui/ValueListEditor.h"

#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/Artwork.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Extra data kept on each value item; all three roles lie above Qt::UserRole so they cannot clash
// with Qt's own roles.
constexpr int kPickListRole = Qt::UserRole + 1;
constexpr int kReadOnlyRole = Qt::UserRole + 2;
// The value a row was filled with, against which an edit is told apart.
constexpr int kFilledValueRole = Qt::UserRole + 3;
// A light amber behind unwritten values: it stands out on white and keeps dark text legible.
constexpr QRgb kEditedBackground = 0xFFFFF1C2;

constexpr int kKeyColumn = 0;
constexpr int kValueColumn = 1;
// Room around a key: its text starts 2 pixels in and must not touch the column's edge.
constexpr int kKeyPadding = 16;
// Room around a value: its text's margins and the arrow of a pick list.
constexpr int kValuePadding = 16;
// The width of the drop-down arrow drawn on pick-list rows, in pixels; its height is half of this.
constexpr int kArrowSize = 8;
// Editing starts as soon as a value cell becomes current, as well as on the usual gestures.
constexpr QAbstractItemView::EditTriggers kEditTriggers =
    QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
    QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
    QAbstractItemView::AnyKeyPressed;

// Offers a row's pick list as a drop-down and draws an arrow on the rows that have one.
class PickListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const QStringList options = index.data(kPickListRole).toStringList();
        // A row without pick list is edited as plain text by the default editor.
        if (options.isEmpty()) {
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
        auto* box = new QComboBox(parent);
        box->addItems(options);
        box->setFrame(false);
        // A pick is a complete edit: it is taken at once, as a typed value is taken on Enter.
        // The signals belong to the delegate, which a const member may still ask to emit.
        auto* self = const_cast<PickListDelegate*>(this);
        // Picking, even the value already shown, commits and closes the editor at once instead of
        // waiting for focus to leave.
        connect(box, &QComboBox::activated, self, [self, box] {
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // A value not among the options gives index -1, so the box opens with nothing picked.
            box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Nothing is written when no option is picked or the pick equals the shown value, so
            // reopening and leaving a cell raises no itemChanged and no edit.
            if (box->currentIndex() >= 0 && box->currentText() != index.data().toString()) {
                model->setData(index, box->currentText());
            }
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // The delegate is created with the editor as its parent, which gives the row's
        // changeability; any other parent draws no arrow.
        const auto* table = qobject_cast<const TValueListEditor*>(parent());
        if (!table || !table->IsRowChangeable(index.row()) ||
            index.data(kPickListRole).toStringList().isEmpty()) {
            return;
        }
        const QRect cell = option.rect;
        // The arrow sits 10 pixels in from the cell's right edge and one pixel below its middle.
        const QPointF centre(cell.right() - kArrowSize - 2, cell.center().y() + 1);
        const qreal half = kArrowSize / 2.0;
        // A downward triangle 8 pixels wide and 4 high: two top corners 4 left and right of the
        // centre, 2 above it, and the tip 2 below it.
        const QPointF arrow[3] = {centre + QPointF(-half, -half / 2),
                                  centre + QPointF(half, -half / 2), centre + QPointF(0, half / 2)};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        // On a selected row the arrow takes the selection's text colour so it stays visible
        // against the highlight.
        painter->setBrush(option.state.testFlag(QStyle::State_Selected)
                              ? option.palette.highlightedText()
                              : QBrush(QColor(Colours::MutedText)));
        painter->drawPolygon(arrow, 3);
        painter->restore();
    }
};

} // namespace

int KeyColumnWidth(int keyNeed, int valueNeed, int room) {
    // The second test keeps the division below from dividing by zero or a negative sum.
    if (keyNeed + valueNeed <= room || keyNeed + valueNeed <= 0) {
        return keyNeed;
    }
    // Shares the room in proportion to need: keys needing 200 and values 300 in 400 pixels give
    // keys 400*200/500 = 160, so both lose a fifth. The 64-bit product cannot overflow, and
    // negative room gives 0.
    return static_cast<int>(static_cast<qint64>(qMax(room, 0)) * keyNeed / (keyNeed + valueNeed));
}

TValueListEditor::TValueListEditor(QWidget* parent)
    : QTableWidget(0, 2, parent) {
    keyFont_ = font();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(kKeyColumn, QHeaderView::Interactive);
    // The value column takes all width the key column leaves, which is why the horizontal scroll
    // bar is switched off below.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(kEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only the value column gets the pick-list delegate; key cells are never editable.
    setItemDelegateForColumn(kValueColumn, new PickListDelegate(this));
    setColumnWidth(kKeyColumn, defaultColumnWidth_);
    FitRows();

    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Changes the code makes itself run with filling_ raised and are ignored here; only value
        // cells count as edits.
        if (!filling_ && item->column() == kValueColumn) {
            MarkEdit(item);
            emit ValueEdited(item->row());
        }
    });
}

void TValueListEditor::SetTitles(const QString& key, const QString& value) {
    setHorizontalHeaderLabels({key, value});
}

void TValueListEditor::SetTitlesShown(bool shown) {
    horizontalHeader()->setVisible(shown);
}

void TValueListEditor::SetEditable(bool editable) {
    editable_ = editable;
    setEditTriggers(editable ? kEditTriggers : QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < rowCount(); ++row) {
        // Flags and text colour of every row follow the editor's new state.
        UpdateValueItem(row);
    }
}

void TValueListEditor::SetRowSelection(bool rows) {
    setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TValueListEditor::SetKeyFont(const QFont& font) {
    keyFont_ = font;
    for (int row = 0; row < rowCount(); ++row) {
        // Every row has a key item, since AppendRow always sets one.
        item(row, kKeyColumn)->setFont(keyFont_);
    }
    FitRows();
}

void TValueListEditor::SetRowPadding(int pixels) {
    rowPadding_ = pixels;
    FitRows();
}

void TValueListEditor::SetDefaultColumnWidth(int width) {
    defaultColumnWidth_ = width;
    FitKeyColumn();
}

void TValueListEditor::ClearRows() {
    // Raised so that the items removed with the rows are not taken for edits.
    filling_ = true;
    setRowCount(0);
    filling_ = false;
    // The widths start again from nothing, as the next rows are measured afresh.
    widestKey_ = 0;
    widestValue_ = 0;
    FitKeyColumn();
}

int TValueListEditor::AppendRow(const QString& key, const QString& value) {
    // Raised before the row is inserted, so neither the new items nor their flags count as edits.
    filling_ = true;
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(key);
    keyItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    keyItem->setFont(keyFont_);
    setItem(row, kKeyColumn, keyItem);
    auto* valueItem = new QTableWidgetItem(value);
    // The filled value equals the shown text, so a new row starts unedited.
    valueItem->setData(kFilledValueRole, value);
    setItem(row, kValueColumn, valueItem);
    UpdateValueItem(row);
    filling_ = false;

    // Keys are measured in the key font, values in the editor's own font, as they are drawn.
    widestKey_ = qMax(widestKey_, QFontMetrics(keyFont_).horizontalAdvance(key));
    widestValue_ = qMax(widestValue_, fontMetrics().horizontalAdvance(value));
    FitKeyColumn();
    return row;
}

void TValueListEditor::SetRowReadOnly(int row, bool readOnly) {
    if (QTableWidgetItem* value = item(row, kValueColumn)) {
        filling_ = true;
        // The read-only flag and pick list are item data changes that raise itemChanged, hence the
        // raised filling_ in both setters.
        value->setData(kReadOnlyRole, readOnly);
        UpdateValueItem(row);
        filling_ = false;
    }
}

void TValueListEditor::SetPickList(int row, const QStringList& options) {
    if (QTableWidgetItem* value = item(row, kValueColumn)) {
        filling_ = true;
        value->setData(kPickListRole, options);
        UpdateValueItem(row);
        filling_ = false;
    }
}

QString TValueListEditor::Key(int row) const {
    const QTableWidgetItem* key = item(row, kKeyColumn);
    return key ? key->text() : QString();
}

QString TValueListEditor::Value(int row) const {
    const QTableWidgetItem* value = item(row, kValueColumn);
    return value ? value->text() : QString();
}

bool TValueListEditor::IsRowReadOnly(int row) const {
    const QTableWidgetItem* value = item(row, kValueColumn);
    return value && value->data(kReadOnlyRole).toBool();
}

QStringList TValueListEditor::PickList(int row) const {
    const QTableWidgetItem* value = item(row, kValueColumn);
    return value ? value->data(kPickListRole).toStringList() : QStringList();
}

bool TValueListEditor::IsRowChangeable(int row) const {
    // A read-only row stays changeable while it has a pick list; when the whole editor is not
    // editable, no row is.
    return editable_ && (!IsRowReadOnly(row) || !PickList(row).isEmpty());
}

void TValueListEditor::CommitEdit() {
    // Only an open editor has anything to hand over; otherwise the current cell is left as it is.
    if (state() == QAbstractItemView::EditingState) {
        // Moving away from the cell hands the open editor's text to its row.
        setCurrentIndex(QModelIndex());
    }
}

bool TValueListEditor::IsRowEdited(int row) const {
    const QTableWidgetItem* value = item(row, kValueColumn);
    // A value typed back to the filled one counts as unedited again, and a row without value item
    // is never edited.
    return value && value->text() != value->data(kFilledValueRole).toString();
}

bool TValueListEditor::HasEditedRows() const {
    for (int row = 0; row < rowCount(); ++row) {
        if (IsRowEdited(row)) {
            return true;
        }
    }
    return false;
}

void TValueListEditor::DiscardEdits() {
    for (int row = 0; row < rowCount(); ++row) {
        if (IsRowEdited(row)) {
            // Taking back the filled value is no edit for those who listen to edits.
            QTableWidgetItem* value = item(row, kValueColumn);
            filling_ = true;
            // Restoring the text would otherwise reach the itemChanged handler and be reported as
            // a new edit.
            value->setText(value->data(kFilledValueRole).toString());
            filling_ = false;
            // Called after the text is restored, so the marks are cleared because the row now
            // matches its filled value.
            MarkEdit(value);
        }
    }
}

void TValueListEditor::AcceptEdits() {
    for (int row = 0; row < rowCount(); ++row) {
        if (IsRowEdited(row)) {
            QTableWidgetItem* value = item(row, kValueColumn);
            filling_ = true;
            // The shown text becomes the filled value, so the row compares as unedited and
            // MarkEdit removes its marks.
            value->setData(kFilledValueRole, value->text());
            filling_ = false;
            MarkEdit(value);
        }
    }
}

void TValueListEditor::MarkEdit(QTableWidgetItem* value) {
    // The marks follow the comparison at the time of the call, so the same function sets and
    // clears them.
    const bool edited = IsRowEdited(value->row());
    QFont font = value->font();
    font.setBold(edited);
    // The marks are changes of the item too; they must not count as edits.
    filling_ = true;
    value->setFont(font);
    value->setBackground(edited ? QBrush(QColor(kEditedBackground)) : QBrush());
    // The tooltip shows the value the row was filled with, put into the translated text.
    value->setToolTip(edited ? CTranslationController::GetText(TextNumber::UnwrittenValueTip)
                                   .arg(value->data(kFilledValueRole).toString())
                             : QString());
    // Lowered on return, so callers must not be inside their own filled section when they call
    // this.
    filling_ = false;
}

void TValueListEditor::UpdateValueItem(int row) {
    QTableWidgetItem* value = item(row, kValueColumn);
    if (!value) {
        return;
    }
    // Read-only rows with a pick list remain editable, since their editor is the drop-down.
    const bool changeable = IsRowChangeable(row);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (changeable) {
        flags |= Qt::ItemIsEditable;
    }
    value->setFlags(flags);
    // Values the user cannot change are set apart from those that can be edited.
    value->setForeground(changeable || !editable_ ? palette().text()
                                                  : QBrush(QColor(Colours::MutedText)));
}

void TValueListEditor::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    // The key column's share depends on the viewport width, which changes with the editor's size.
    FitKeyColumn();
}

int TValueListEditor::KeyNeed() const {
    // Never narrower than the default width, even when every key is shorter.
    return qMax(defaultColumnWidth_, widestKey_ + kKeyPadding);
}

int TValueListEditor::ValueNeed() const {
    return widestValue_ + kValuePadding;
}

QSize TValueListEditor::sizeHint() const {
    const QSize table = QTableWidget::sizeHint();
    // Frames on both sides are added, so a layout that grants the hint shows the widest key and
    // value uncut.
    return {qMax(table.width(), KeyNeed() + ValueNeed() + 2 * frameWidth()), table.height()};
}

void TValueListEditor::FitKeyColumn() {
    int width = KeyNeed();
    // Before the editor is laid out its width says nothing.
    if (isVisible() && viewport()->width() > 0) {
        width = KeyColumnWidth(width, ValueNeed(), viewport()->width());
    }
    setColumnWidth(kKeyColumn, width);
    // The size hint depends on the widths just measured, so the layout is told to ask again.
    updateGeometry();
}

bool TValueListEditor::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QTableWidgetItem* cell = itemAt(help->pos());
        // Cells with their own tooltip, such as edited values, are left to Qt's handling.
        if (cell && cell->toolTip().isEmpty()) {
            const QFontMetrics metrics(cell->column() == kKeyColumn ? keyFont_ : font());
            const int padding = cell->column() == kKeyColumn ? kKeyPadding : kValuePadding;
            // A text counts as cut short when its width and padding exceed the column: a 110-pixel
            // key in a 120-pixel column, with padding 16, needs 126 and shows its tooltip.
            if (metrics.horizontalAdvance(cell->text()) + padding > columnWidth(cell->column())) {
                QToolTip::showText(help->globalPos(), cell->text(), this);
            } else {
                QToolTip::hideText();
            }
            // Handled here in both cases, so the base class shows no tooltip of its own for the
            // cell.
            return true;
        }
    }
    return QTableWidget::viewportEvent(event);
}

void TValueListEditor::FitRows() {
    // Rows fit the taller of the two fonts plus the padding, split above and below the text.
    const int height =
        qMax(QFontMetrics(keyFont_).height(), QFontMetrics(font()).height()) + rowPadding_;
    // The minimum is set too, so rows cannot be made shorter than their text.
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}
