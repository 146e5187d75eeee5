#pragma once

#include "model/Registers.h"

#include <QString>

#include <cstddef>
#include <vector>

// The registers a reader has finished, across all files it has read, where base-register
// references are resolved. Never emptied: a base register named in a later file
// may come from an earlier file, even one that turned out unreadable.
class ReadRegisterList {
public:
    void Append(const RegisterPtr& reg);
    // The first appended register with this unique identifier (compared with case), or none.
    RegisterPtr Find(const QString& uniqueIdentifier) const;

private:
    struct Slot {
        std::size_t Hash = 0;
        QString Identifier;
        RegisterPtr Register; // none: the slot is free
    };

    // The slot holding `identifier`, or the free slot where it belongs.
    std::size_t SlotOf(const QString& identifier, std::size_t hash) const;
    void Grow();

    // Lookups always take the first match in reading order, so only the first register of each
    // identifier is kept. Every register of every file is looked up here once, so the table is
    // open-addressed with the hashes stored in place: a probe reads one slot, and an identifier's
    // text only when the hashes agree.
    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    std::size_t used_ = 0;
};
