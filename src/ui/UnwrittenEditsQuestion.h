#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// What becomes of the unwritten edits of a screen the user is leaving.
enum class UnwrittenEditsAnswer { Write, Discard, Stay };

// The question asked when a screen with unwritten edits is left: write them, discard them, or
// stay on the screen with the edits as they are. Escape and the close box stay.
class TUnwrittenEditsQuestion : public QDialog {
    Q_OBJECT

public:
    // The results the window ends with; a test's script answers with them.
    static constexpr int ResultWrite = 1;
    static constexpr int ResultDiscard = 3;

    explicit TUnwrittenEditsQuestion(QWidget* parent = nullptr);

    static UnwrittenEditsAnswer AnswerOf(int result);

    QLabel* LabelQuestion = nullptr;
    QPushButton* ButtonWrite = nullptr;
    QPushButton* ButtonDiscard = nullptr;
    QPushButton* ButtonStay = nullptr;
};

// Asks through the prompt service, so that a test answers from its script.
UnwrittenEditsAnswer AskAboutUnwrittenEdits();
