/*
 * Creates a dialog's closing-button row: a QDialogButtonBox owned by the dialog, with an accept
 * button and an optional reject button. Each button is named for lookup, has a fixed minimum size
 * and starts without a caption. AddDialogButtons then appends the box to the dialog's column.
 */
#include "ui/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {

// One size for the closing buttons of every dialog, so that their rows look alike.
constexpr int kButtonWidth = 105;
constexpr int kButtonHeight = 28;

QPushButton* AddButton(QDialogButtonBox* box, const char* name, QDialogButtonBox::ButtonRole role) {
    // Starts with an empty caption; the role decides where the platform places the button in the
    // row.
    QPushButton* button = box->addButton(QString(), role);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    return button;
}

} // namespace

DialogButtons MakeDialogButtons(QDialog* dialog, const char* acceptName, const char* rejectName) {
    DialogButtons buttons;
    buttons.Box = new QDialogButtonBox(Qt::Horizontal, dialog);
    buttons.Box->setObjectName(QStringLiteral("ButtonBox"));
    buttons.Accept = AddButton(buttons.Box, acceptName, QDialogButtonBox::AcceptRole);
    buttons.Accept->setDefault(true);
    if (rejectName) {
        buttons.Reject = AddButton(buttons.Box, rejectName, QDialogButtonBox::RejectRole);
    }
    return buttons;
}

void AddDialogButtons(QBoxLayout* column, const DialogButtons& buttons) {
    // Copies the column's spacing into the box's own layout before the box joins the column.
    buttons.Box->layout()->setSpacing(column->spacing());
    column->addWidget(buttons.Box);
}
