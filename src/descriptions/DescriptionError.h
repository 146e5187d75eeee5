#pragma once

#include <QString>

#include <stdexcept>

// Raised by the XML access layer and the description readers when a file cannot be read; the
// loaders catch it per file. The message names the element and the reason.
class DescriptionError : public std::runtime_error {
public:
    explicit DescriptionError(const QString& message)
        : std::runtime_error(message.toStdString()) {}

    QString Message() const { return QString::fromUtf8(what()); }
};
