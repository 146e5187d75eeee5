#include "TextPool.h"

#include <cstring>
#include <utility>

namespace {

// FNV-1a: the texts are a few dozen bytes, too short for a block-wise hash to pay off. The length
// comes out of the same pass.
std::uint64_t HashOf(const char* bytes, std::size_t& length) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const char* at = bytes;
    for (; *at != '\0'; ++at) {
        hash = (hash ^ static_cast<unsigned char>(*at)) * 0x100000001b3ull;
    }
    length = static_cast<std::size_t>(at - bytes);
    return hash;
}

} // namespace

QString TextPool::Text(const char* bytes) {
    std::size_t length = 0;
    const std::uint64_t hash = HashOf(bytes, length);
    std::size_t index = SlotOf(bytes, length, hash);
    if (slots_[index].Used) {
        return slots_[index].Value;
    }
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
