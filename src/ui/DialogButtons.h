#pragma once

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QPushButton;

// The closing buttons of a dialog, in the order the platform lays them out. The accepting button
// is the default, so Enter presses it; Escape and the close box reject the dialog as ever. The
// dialog gives the captions from its language texts and connects the box's signals.
struct DialogButtons {
    QDialogButtonBox* Box = nullptr;
    QPushButton* Accept = nullptr;
    // None when `rejectName` is null: the dialog only informs.
    QPushButton* Reject = nullptr;
};

DialogButtons MakeDialogButtons(QDialog* dialog, const char* acceptName,
                                const char* rejectName = nullptr);

// Puts the row at the end of the dialog's column; its buttons stand as far apart as the column's
// rows, as a row of the column's own would.
void AddDialogButtons(QBoxLayout* column, const DialogButtons& buttons);
