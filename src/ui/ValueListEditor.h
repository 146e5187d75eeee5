#pragma once

#include <QTableWidget>

// How wide the key column is when the keys need `keyNeed` pixels, the values `valueNeed` and the
// list has `room`: as wide as its keys while both fit, else each column gives up its share of
// what is missing, so that both are cut about alike.
int KeyColumnWidth(int keyNeed, int valueNeed, int room);

// A two-column list of keys and values. Keys are fixed; each value row is plain text, read-only,
// or a pick list whose options are the only values it takes. Rows are numbered from 0, the first
// row under the column titles.
class TValueListEditor : public QTableWidget {
    Q_OBJECT

public:
    explicit TValueListEditor(QWidget* parent = nullptr);

    void SetTitles(const QString& key, const QString& value);
    void SetTitlesShown(bool shown);
    // Whether values can be changed at all; an editor that cannot shows every row as it is.
    void SetEditable(bool editable);
    bool IsEditable() const { return editable_; }
    // Selection of whole rows instead of single cells.
    void SetRowSelection(bool rows);
    // The key column's font; the value column keeps the editor's font.
    void SetKeyFont(const QFont& font);
    // The room above and below the text of a row.
    void SetRowPadding(int pixels);
    // The key column's width before it grows to fit its keys.
    void SetDefaultColumnWidth(int width);
    // Wide enough for the widest key and the widest value.
    QSize sizeHint() const override;

    void ClearRows();
    // Appends a plain, changeable row and returns its number.
    int AppendRow(const QString& key, const QString& value);
    // A read-only row without pick list cannot be changed; one with a pick list only by picking.
    void SetRowReadOnly(int row, bool readOnly);
    void SetPickList(int row, const QStringList& options);

    int RowCount() const { return rowCount(); }
    QString Key(int row) const;
    QString Value(int row) const;
    bool IsRowReadOnly(int row) const;
    QStringList PickList(int row) const;
    // Whether the user can change the row's value, by typing or by picking.
    bool IsRowChangeable(int row) const;
    // Takes a value still being typed or picked into its row, as leaving the cell would.
    void CommitEdit();

    // A row whose value differs from the one it was filled with is unwritten, and set apart
    // until it is filled again or its edit discarded.
    bool IsRowEdited(int row) const;
    bool HasEditedRows() const;
    // Every edited row takes back the value it was filled with.
    void DiscardEdits();
    // The values shown become those the rows were filled with: the edits are written.
    void AcceptEdits();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A text cut short shows whole in its tooltip.
    bool viewportEvent(QEvent* event) override;

signals:
    // The value of `row` was changed by the user (or by whoever sets a value item's text).
    void ValueEdited(int row);

private:
    void UpdateValueItem(int row);
    void MarkEdit(QTableWidgetItem* value);
    void FitRows();
    // The key column as wide as its widest key, at least the default width, but leaving the
    // values room.
    void FitKeyColumn();
    int KeyNeed() const;
    int ValueNeed() const;

    bool editable_ = true;
    bool filling_ = false;
    int defaultColumnWidth_ = 120;
    int widestKey_ = 0;
    int widestValue_ = 0;
    int rowPadding_ = 6;
    QFont keyFont_;
};
