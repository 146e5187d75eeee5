#pragma once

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
