#pragma once

#include <exception>
#include <utility>

// Shows an error that no handler dealt with, in an error box; the program goes on.
void ShowEscapedError(const std::exception& error);

// Wraps an event handler so that an error it throws is shown instead of unwinding through the
// widgets that called it.
template <typename Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)]() {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowEscapedError(error);
        }
    };
}
