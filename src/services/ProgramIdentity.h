#pragma once

#include <QString>

// The fixed texts that name the program; they are the same in every language.

inline QString ProgramName() {
    return QStringLiteral("Velmora Pandrel");
}

inline QString ProgramVersion() {
    return QStringLiteral("1.3.0.01");
}

// The maker's web site behind the start screen's link.
inline QString MakerSiteAddress() {
    return QStringLiteral("https://www.trevik.example/");
}
