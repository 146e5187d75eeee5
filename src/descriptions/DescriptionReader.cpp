#include "descriptions/DescriptionReader.h"

namespace {

// Not owned: the owner of a reader outlives its UseDescriptionReader.
DescriptionReader* current = nullptr;

} // namespace

DescriptionReader& CurrentDescriptionReader() {
    if (!current) {
        static DescriptionReader processReader;
        return processReader;
    }
    return *current;
}

UseDescriptionReader::UseDescriptionReader(DescriptionReader& reader)
    : previous_(current) {
    current = &reader;
}

UseDescriptionReader::~UseDescriptionReader() {
    current = previous_;
}
