#pragma once

#include "Statements.h"

// When a register may be written, shown and re-read.
struct Access {
    StatementPtr Writable = MakePlainStatement();
    StatementPtr Displayable = MakePlainStatement();
    StatementPtr Dynamic = MakePlainStatement();
};

// The limits a raw value must respect before it is written.
struct Range {
    StatementPtr LowerLimit = MakePlainStatement();
    StatementPtr UpperLimit = MakePlainStatement();
};

struct Constraints {
    ::Access Access;
    ::Range Range;
};
