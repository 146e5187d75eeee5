#pragma once

#include <QString>

#include <ostream>

// Texts in failure messages as text rather than bytes. Every test source that compares texts
// includes this, so that all of them print texts the same way.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
