#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Texts already read, by their UTF-8 bytes. Descriptions repeat the same identifiers, mnemonics,
// expressions and enumeration texts many times, within a file and across files; each distinct
// text is converted once, and every register that holds it shares that one copy.
class TextPool {
public:
    // The text of the NUL-terminated UTF-8 `bytes`, as `QString::fromUtf8` gives it.
    QString Text(const char* bytes);

private:
    struct Slot {
        std::uint64_t Hash = 0;
        std::size_t KeyOffset = 0; // into keys_
        std::size_t KeyLength = 0;
        QString Value;
        bool Used = false;
    };

    std::size_t SlotOf(const char* bytes, std::size_t length, std::uint64_t hash) const;
    void Grow();

    // Kept at most half full; open addressing with the hashes in place, as the texts are short
    // and looked up far more often than added.
    std::vector<Slot> slots_ = std::vector<Slot>(4096);
    std::size_t used_ = 0;
    std::string keys_; // every distinct text's bytes, one after another
};
