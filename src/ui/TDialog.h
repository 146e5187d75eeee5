#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The generic modal question: a message, optionally an input field with its label, and two
// buttons. Callers open it through PromptService, never with exec() of their own.
class TDialog : public QDialog {
    Q_OBJECT

public:
    // The positive button; every caller takes any result but ResultNegative as acceptance.
    static constexpr int ResultPositive = 1;
    // The negative button, the Escape key or the close box.
    static constexpr int ResultNegative = 2;

    enum class Layout { WithInput = 0, MessageOnly = 1 };
    // Yes/No (texts 21 and 19) or OK/Cancel (texts 36 and 37).
    enum class Buttons { YesNo = 0, OkCancel = 1 };

    TDialog(QWidget* owner, Layout layout, Buttons buttons);

    // Caption, message and input label by text number.
    void SetTexts(int captionNumber, int messageNumber, int labelNumber);
    // The same texts taken from a description, each passed through the translation tables.
    void SetTranslatedTexts(const QString& caption, const QString& message, const QString& label);
    // Texts shown as given, for callers that translated them already.
    void SetShownTexts(const QString& caption, const QString& message, const QString& label);
    void SetInputText(const QString& text);
    QString GetInputText() const;

    // Escape and the close box end here.
    void reject() override;

    QLabel* LabelText = nullptr;
    QLabel* LabelEdit = nullptr;
    QLineEdit* EditInput = nullptr;
    QPushButton* ButtonPositive = nullptr;
    QPushButton* ButtonNegative = nullptr;
};
