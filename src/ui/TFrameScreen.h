#pragma once

#include <QWidget>

// A screen that the main window shows under the feature bar. The main window talks to the screen
// shown only through these operations.
class TFrameScreen : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Sets every caption from its text number. Called when the screen is shown and again after
    // the options dialog closes.
    virtual void ApplyTexts() = 0;
    // Whether the user lets the screen go, asked before anything replaces it, covers it or
    // closes the window; false keeps the screen as it is.
    virtual bool MayLeave() { return true; }
    // Ends the screen's work before the main window replaces it or closes.
    virtual void LeaveScreen() {}
    // Appends one log line; a screen without a log drops it.
    virtual void AddLogLine(const QString& line) { Q_UNUSED(line) }
    // Sizes the screen's panels for a maximised or a normal window.
    virtual void ApplyWindowLayout(bool maximised) { Q_UNUSED(maximised) }
    // Whether the feature bar's write button acts on this screen, and that action.
    virtual bool CanWrite() const { return false; }
    virtual void Write() {}
};
