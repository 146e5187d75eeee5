#pragma once

#include "model/Interface.h"
#include "screens/ScreenLoading.h"

#include <QSplitter>

#include <vector>

class QGroupBox;
class QPlainTextEdit;
class QTextEdit;
class TValueListEditor;

// The registers of a screen with those they depend on, a register's description beside them and
// the log below: the working area that the configuration and the batch screens share. A screen
// may put a part of its own left of the registers and another under the description.
//
// The panel is the splitter between the log and everything above it, so that the screen's
// layout holds the same widgets it held when each screen built its own.
class TRegisterPanel : public QSplitter {
    Q_OBJECT

public:
    struct Options {
        // Left of the registers, with its width when first shown; none when null.
        QWidget* Leading = nullptr;
        int LeadingWidth = 0;
        // Under the description, in a splitter of its own; none when null.
        QWidget* UnderDescription = nullptr;
        // The description's width in a maximised window; a normal window gives it less.
        int DescriptionWidthMaximised = 0;
        // Whether the messages of failed transfers follow the setting that silences them, or
        // always show.
        bool MessagesMaySilence = false;
    };

    explicit TRegisterPanel(const Options& options, QWidget* parent = nullptr);

    // One action of the user's, however many transfers it makes: only its first failure shows a
    // message, the others go to the log. Scopes may nest; the outermost is the action.
    class ActionScope {
    public:
        explicit ActionScope(TRegisterPanel& panel);
        ActionScope(const ActionScope&) = delete;
        ActionScope& operator=(const ActionScope&) = delete;
        ~ActionScope();

    private:
        TRegisterPanel& panel_;
    };

    // Fills the editor with the rows, and remembers the registers behind them for their
    // descriptions.
    void ShowScreenRegisters(const RegisterIdentificationList& registers,
                             const std::vector<ScreenLoading::EditorRow>& rows);
    void ShowRelatedRegisters(const RegisterIdentificationList& registers,
                              const std::vector<ScreenLoading::EditorRow>& rows);
    // Any editor, also one outside the panel.
    static void FillEditor(TValueListEditor* editor,
                           const std::vector<ScreenLoading::EditorRow>& rows);

    // The registers behind the rows of EditorScreen and EditorRelated, in row order.
    const RegisterIdentificationList& ScreenRegisters() const { return screen_; }
    const RegisterIdentificationList& RelatedRegisters() const { return related_; }

    // Captions from their text numbers; the rows, the description and the log stay.
    void ApplyTexts();
    void ShowRegisterDescription(const QString& uniqueIdentifier);
    // Shows or hides the rule behind the permitted values, for this register and the next; the
    // description's link does it.
    void ToggleRule();
    ScreenLoading::RuleDisclosure Rule() const { return rule_; }
    // `row` counts from the first row under the titles.
    void EditorSelectCell(TValueListEditor* editor, int column, int row);

    // Shows and logs the message of a failed transfer; true when there was one.
    bool ReportResult(ControllerResult result);
    void ShowAndLog(const QString& text);
    // The log follows its new lines while its end is in view; a user who scrolled up keeps the
    // lines being read.
    void AddLogLine(const QString& text);

    // Sizes the parts for a maximised or a normal window, once the panel has sizes of its own.
    void ApplyWindowLayout(bool maximised);
    // The sizes again, once the parts hold what they show.
    void FitToContent();
    // The parts take their sizes when the screen is first shown; the user's sizes stay after.
    void ScreenShown();

    QWidget* PanelRegisters = nullptr;
    QGroupBox* GroupScreenRegisters = nullptr;
    TValueListEditor* EditorScreen = nullptr;
    QWidget* PanelRelatedRegisters = nullptr;
    QGroupBox* GroupRelatedRegisters = nullptr;
    TValueListEditor* EditorRelated = nullptr;
    QWidget* PanelDescription = nullptr;
    QGroupBox* GroupDescription = nullptr;
    QTextEdit* EditDescription = nullptr;
    QWidget* PanelLog = nullptr;
    QGroupBox* GroupLog = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    // Leading part | registers | description; screen registers | related registers; description |
    // the part under it, when there is one.
    QSplitter* SplitterMain = nullptr;
    QSplitter* SplitterRegisters = nullptr;
    QSplitter* SplitterDescription = nullptr;

private:
    void FollowLogWhileAtItsEnd();

    Options options_;
    int actions_ = 0;
    bool actionMessageShown_ = false;
    bool followLog_ = true;
    RegisterIdentificationList screen_;
    RegisterIdentificationList related_;
    QString describedRegister_;
    ScreenLoading::RuleDisclosure rule_ = ScreenLoading::RuleDisclosure::Hidden;
    bool maximisedLayout_ = false;
    bool laidOut_ = false;
};
