/*
 * Holds read registers in an open-addressing hash table keyed by unique identifier, using linear
 * probing over a slot vector whose size must be a power of two. `SlotOf` returns either the slot
 * holding the identifier or the first empty slot it probes. `Append` and `Find` both rely on that.
 */
#include "ReadRegisterList.h"

#include <QHash>

#include <utility>

void ReadRegisterList::Append(const RegisterPtr& reg) {
    QString identifier = UniqueIdentifierOf(*reg);
    const std::size_t hash = qHash(identifier);
    std::size_t index = SlotOf(identifier, hash);
    // A duplicate identifier is ignored; the first register kept under it wins.
    if (slots_[index].Register) {
        return;
    }
    // Kept at most half full, so that probe sequences stay short.
    if (2 * (used_ + 1) > slots_.size()) {
        // Example: with 8 slots, the fifth register grows the table to 16 (2 × 5 > 8). There is
        // always an empty slot, so probing ends.
        Grow();
        index = SlotOf(identifier, hash);
    }
    slots_[index] = {hash, std::move(identifier), reg};
    ++used_;
}

RegisterPtr ReadRegisterList::Find(const QString& uniqueIdentifier) const {
    // An empty slot means the identifier is absent, giving null.
    return slots_[SlotOf(uniqueIdentifier, qHash(uniqueIdentifier))].Register;
}

std::size_t ReadRegisterList::SlotOf(const QString& identifier, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t index = hash & mask;
    while (slots_[index].Register &&
           (slots_[index].Hash != hash || slots_[index].Identifier != identifier)) {
        index = (index + 1) & mask;
    }
    return index;
}

void ReadRegisterList::Grow() {
    // Doubling keeps the size a power of two; identifiers are distinct, so each lands in an empty
    // slot.
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(2 * slots_.size()));
    for (Slot& slot : old) {
        if (slot.Register) {
            slots_[SlotOf(slot.Identifier, slot.Hash)] = std::move(slot);
        }
    }
}
