/*
 * Interns texts by their UTF-8 bytes in an open-addressed table with linear probing. Text hashes
 * the bytes, and SlotOf finds either the matching slot or the free one where they belong. On a
 * miss, the text is converted once, its key bytes are appended to keys_, and the slot is filled.
 * Grow doubles the table and reinserts by stored hash alone, with no key comparison, because the
 * stored keys are already distinct.
 */
#include "TextPool.h"

#include <cstring>
#include <utility>

namespace {

// Eight bytes a step, then a full mix of the result: identifiers differ in their last bytes,
// which a multiplication alone leaves in the high bits, and the table is indexed by the low ones.
std::uint64_t Mix(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 33);
}

// Full eight-byte words are folded in one at a time. The remaining zero to seven bytes are packed
// lowest byte first into one word, so a 10-byte text makes one word step plus a two-byte tail.
std::uint64_t HashOf(const char* bytes, std::size_t length) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = length;
    std::size_t at = 0;
    for (; at + 8 <= length; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, 8);
        hash = (hash ^ Mix(word)) * kMultiplier;
    }
    std::uint64_t tail = 0;
    for (std::size_t shift = 0; at < length; ++at, shift += 8) {
        tail |= std::uint64_t{static_cast<unsigned char>(bytes[at])} << shift;
    }
    return Mix(hash ^ tail);
}

} // namespace

QString TextPool::Text(const char* bytes) {
    const std::size_t length = std::strlen(bytes);
    const std::uint64_t hash = HashOf(bytes, length);
    std::size_t index = SlotOf(bytes, length, hash);
    if (slots_[index].Used) {
        return slots_[index].Value;
    }
    // Keeps at most half the slots used, which also guarantees SlotOf's probe reaches a free slot.
    // With 4096 slots, the 2048th new text still fits, but the 2049th grows the table to 8192
    // first. The index is searched again because the mask changed.
    if (2 * (used_ + 1) > slots_.size()) {
        Grow();
        index = SlotOf(bytes, length, hash);
    }
    Slot& slot = slots_[index];
    slot.Hash = hash;
    slot.KeyOffset = keys_.size();
    slot.KeyLength = length;
    slot.Value = QString::fromUtf8(bytes, static_cast<qsizetype>(length));
    slot.Used = true;
    keys_.append(bytes, length);
    ++used_;
    return slot.Value;
}

// The mask needs a power-of-two size, which 4096 and every doubling keep. Key bytes are compared
// only when both hash and length agree.
std::size_t TextPool::SlotOf(const char* bytes, std::size_t length, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t index = static_cast<std::size_t>(hash) & mask;
    while (slots_[index].Used &&
           (slots_[index].Hash != hash || slots_[index].KeyLength != length ||
            std::memcmp(keys_.data() + slots_[index].KeyOffset, bytes, length) != 0)) {
        index = (index + 1) & mask;
    }
    return index;
}

void TextPool::Grow() {
    // Slots are moved whole, so each QString and key offset carries over. keys_ is left untouched,
    // so the stored offsets stay valid.
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(2 * slots_.size()));
    const std::size_t mask = slots_.size() - 1;
    for (Slot& slot : old) {
        if (slot.Used) {
            std::size_t index = static_cast<std::size_t>(slot.Hash) & mask;
            while (slots_[index].Used) {
                index = (index + 1) & mask;
            }
            slots_[index] = std::move(slot);
        }
    }
}
