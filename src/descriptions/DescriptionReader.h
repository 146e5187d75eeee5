#pragma once

#include "descriptions/ReadRegisterList.h"
#include "descriptions/TextPool.h"

// The registers the description readers have finished, by format, where a later description
// finds the base register it names (a version 6 register never bases a version 5 one). Whoever
// reads a set of descriptions owns one and makes it current (the program and the command-line
// tool for their runs); each test gets a fresh one.
struct DescriptionReader {
    ReadRegisterList Version5Registers;
    ReadRegisterList Version6Registers;
    TextPool Texts;
};

// The reader made current last; one of the process's own while none has been.
DescriptionReader& CurrentDescriptionReader();

// Makes `reader` current while it lives, and the one before it current again afterwards.
class UseDescriptionReader {
public:
    explicit UseDescriptionReader(DescriptionReader& reader);
    UseDescriptionReader(const UseDescriptionReader&) = delete;
    UseDescriptionReader& operator=(const UseDescriptionReader&) = delete;
    ~UseDescriptionReader();

private:
    DescriptionReader* previous_;
};
