#pragma once

#include "ui/PromptService.h"

#include <QApplication>

// The program's application object: one look on every platform, the prompt service of the run,
// and the last net for errors that escape an event handler.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // An error thrown while an event is delivered is shown and the event counts as handled.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    PromptService::Service prompts_;
    PromptService::UseService usePrompts_{prompts_};
};
