#pragma once

#include <QString>

#include <vector>

// One thing a description checker found in a file, for the person who wrote the file.
enum class CheckSeverity {
    Error,   // the program leaves the file out, or trips over it when it is used
    Warning, // the program copes, but shows something other than the author meant
};

struct CheckFinding {
    QString File;
    int Line = 0;   // from 1; 0 where the finding has no one place
    int Column = 0; // from 1
    CheckSeverity Severity = CheckSeverity::Error;
    // Stable, for scripts: "unreadable", "unknown-register", "duplicate-identifier", ...
    QString Code;
    QString Message;
};

using CheckFindings = std::vector<CheckFinding>;
